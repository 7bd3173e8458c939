// Declaring a subcommand's options without the option parser's header.
//
// The parser is a header-only library that costs every file including it some ten seconds of
// compiling, so only cli.cpp includes it; the commands declare their options through this:
//
//     Options table = Options::subcommand(app, "table", "The nineteen-day ephemeris table.");
//     table->option_defaults()->group("Options");      // for the options declared after it
//     table->add_option("--days", a->days, "Number of rows")->type_name("N")->required();
//     table->add_flag("--speeds", a->speeds, "Add the speeds");
//     table->footer("Example: ...");
//     return {table.app(), [a](Io& io) { ... }};
//
// An Options converts from and to the parser's CLI::App*, so code that does include the
// parser's header works with both.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace cli {

// One option being declared. The arrow keeps the parser's chained style.
class OptionDecl {
  public:
    explicit OptionDecl(CLI::Option* option) : option_(option) {}
    OptionDecl* operator->() { return this; }
    // The placeholder the help shows for the value (N, YYYY-MM-DD).
    OptionDecl* type_name(const std::string& name);
    OptionDecl* required();
    OptionDecl* description(const std::string& text);
    // For an option that may be repeated: each value needs its own --name.
    OptionDecl* allow_extra_args(bool allow);

  private:
    CLI::Option* option_;
};

class Options {
  public:
    Options(CLI::App* app) : app_(app) {}  // NOLINT: converts, as the parser's pointer did
    static Options subcommand(CLI::App& parent, const std::string& name,
                              const std::string& description);

    Options* operator->() { return this; }
    CLI::App* app() const { return app_; }
    operator CLI::App*() const { return app_; }  // NOLINT

    OptionDecl add_option(const std::string& name, std::string& value,
                          const std::string& description);
    OptionDecl add_option(const std::string& name, std::vector<std::string>& values,
                          const std::string& description);
    void add_flag(const std::string& name, bool& value, const std::string& description);
    // An option declared before, to change its description.
    OptionDecl get_option(const std::string& name);
    // group() on the result sets the help group of the options declared after it.
    Options* option_defaults() { return this; }
    void group(const std::string& name);
    void footer(const std::string& text);
    // Whether any option whose name starts with prefix (such as "--b-") was given.
    bool any_given(const std::string& prefix) const;

  private:
    CLI::App* app_;
};

}  // namespace cli
