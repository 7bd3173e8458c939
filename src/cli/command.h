// What the subcommands of the batch tool share: the streams they run on, the names they print
// and the shape in which each one is registered with the option parser.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "astro/names.h"

namespace CLI {
class App;
}

namespace cli {

inline constexpr const char* kProgram = "skyvane-ephem";

using astro::kBodyNames;
using astro::kPointNames;
using astro::kPointShort;

struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// One subcommand: its parser (owned by the top-level app) and what runs once it has parsed.
// The action throws InputError for a bad value; run() turns that into the one-line message.
struct Command {
    CLI::App* parser;
    std::function<int(Io&)> run;
};

// Each adds its subcommand to the app and keeps its option values in the returned action.
Command add_table(CLI::App& app);
Command add_positions(CLI::App& app);
Command add_aspects(CLI::App& app);
Command add_stations(CLI::App& app);
Command add_ingresses(CLI::App& app);
Command add_chart(CLI::App& app);
Command add_houses(CLI::App& app);
Command add_places(CLI::App& app);
Command add_transits(CLI::App& app);
Command add_returns(CLI::App& app);
Command add_lunar(CLI::App& app);

std::string iso_date(int y, int m, int d);
// HH:MM:SS.
std::string clock_text(int hours, int minutes, int seconds);

}  // namespace cli
