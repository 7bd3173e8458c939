// skyvane-ephem places: the towns a name matches, as --place would look them up.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli.h"
#include "cli/command.h"
#include "cli/places.h"
#include "cli/quote.h"
#include "cli/zoneopts.h"

namespace cli {

namespace {

// The option texts as typed; run_places checks them.
struct PlacesArgs {
    std::string query, format = "text";
};

int run_places(const PlacesArgs& a, std::ostream& out) {
    // Checked before the lookup, so a wrong format fails without reading the place files.
    if (a.format != "text" && a.format != "json")
        throw InputError("--format: " + quote_value(a.format) + " is not one of text, json");
    // The first argument is the name that find_towns puts in front of its error messages.
    const std::vector<Town> towns = find_towns("places", a.query);
    if (towns.empty())
        throw InputError("places: no town of over 15,000 people is called " + quote_value(a.query));
    for (const Town& t : towns) {
        if (a.format == "json") {
            // An ordered document keeps the keys in this order; the plain json type would sort
            // them.
            const nlohmann::ordered_json j = {
                {"name", t.name}, {"region", t.region}, {"country", t.country_code}, {"lat", t.lat},
                {"lon", t.lon},   {"zone", t.zone},     {"population", t.population}};
            // An indent of -1 keeps each town on one line. With `replace`, bytes in a name that
            // are not UTF-8 print as U+FFFD instead of making dump throw.
            out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            continue;
        }
        // find_towns passes only latitudes within 90 and longitudes within 180 degrees, so the
        // text takes 20 characters.
        char where[64];
        std::snprintf(where, sizeof where, "%9.5f %10.5f", t.lat, t.lon);
        out << t.name << ", " << (t.region.empty() ? "" : t.region + ", ") << t.country_code << "  "
            << where << "  " << t.zone << "  " << t.population << '\n';
    }
    return kExitOk;
}

}  // namespace

Command add_places(CLI::App& app) {
    // CLI11 writes the parsed values into these members after this function has returned. The
    // callback's copy of the pointer keeps them alive until the command has run.
    auto a = std::make_shared<PlacesArgs>();
    CLI::App* places = app.add_subcommand(
        "places", "The towns of over 15,000 people a name matches, most populous first.");
    places
        ->add_option("query", a->query,
                     "A town's name, then optionally \", REGION\" and \", COUNTRY\" (a name or "
                     "a code such as FR)")
        ->type_name("QUERY")
        ->required();
    places->add_option("--format", a->format, "text (default) or json")->type_name("text|json");
    places->footer(
        "Each line: name, region, country code, latitude and longitude (degrees, north and "
        "east positive), time zone and population.\n"
        "Example: skyvane-ephem places \"Springfield, US\"\n"
        "Places from GeoNames (geonames.org), licensed CC BY 4.0.");
    return {places, [a](Io& io) { return run_places(*a, io.out); }};
}

}  // namespace cli
