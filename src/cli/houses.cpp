// skyvane-ephem houses: the twelve cusps of one instant and place in a house system, and the
// house each body is in.
#include "astro/houses.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <ostream>

#include "astro/ayanamsa.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/columns.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/quote.h"
#include "cli/zodiacopts.h"
#include "cli/zoneopts.h"

namespace cli {

namespace {

// The parser fills these in; the initial values stand for options that are not given.
struct HousesArgs {
    StartOptions start;
    PlaceOptions place;
    ZodiacOptions zodiac;
    std::string system = "placidus", format = "text";
};

// The longitudes whose houses are given: the ten bodies, then the node.
constexpr int kHoused = astro::kBodyCount + 1;
// Reads astro's globals, so the result belongs to this run only after planetscalc and the zodiac
// step in run_houses. Index kBodyCount is the node.
double housed_longitude(int i) {
    return i < astro::kBodyCount ? *astro::kLongitudes[i] : astro::nnode;
}
std::string housed_key(int i) {
    return i < astro::kBodyCount ? body_key(i) : "node";
}

// Used only when the system asked for and the one used differ.
std::string fallback_line(const astro::HouseCusps& h) {
    return std::string(astro::house_system_name(h.asked)) +
           " is undefined at this latitude: the cusps are " + astro::house_system_name(h.used) +
           "'s";
}

// Options are checked and resolved before astro's globals are touched, so a bad value throws with
// nothing calculated or printed. The output is then built whole in buf and written once.
int run_houses(const HousesArgs& a, Io& io) {
    const auto system = astro::parse_house_system(a.system);
    if (!system)
        throw InputError("--system: " + quote_value(a.system) +
                         " is not a house system (placidus, koch, regiomontanus, campanus, "
                         "porphyry, alcabitius, topocentric, meridian, morinus, equal, "
                         "whole-sign, or P K R C O B T X M E W)");
    // With the other values refused here, the last branch below can take the format to be text.
    if (a.format != "text" && a.format != "csv" && a.format != "json")
        throw InputError("--format: " + quote_value(a.format) + " is not one of text, csv, json");
    const Start start = resolve_start(a.start, a.place);
    const astro::Place place = resolve_place(a.place);
    const astro::Zodiac zodiac = resolve_zodiac(a.zodiac);

    // These calls work on shared globals, so their order counts: reset, then the start and the
    // place, then the calculation that reads them, then the zodiac applied to its results.
    astro::reset_start_globals();
    use_start(start);
    astro::set_place(place);
    astro::planetscalc();
    astro::apply_zodiac_to_record(zodiac);
    // The cusps are brought into the same zodiac as the record's longitudes. Were only one of them
    // converted, house_of would set bodies against cusps counted from another zero point.
    const astro::HouseCusps h =
        astro::cusps_in_zodiac(astro::record_house_cusps(*system), zodiac, astro::juldate);

    std::string buf;
    if (a.format == "json") {
        JsonWriter j(buf);
        j.begin_object();
        j.key("system").text(astro::house_system_key(h.asked));
        // Differs from "system" when the cusps had to come from a fallback; csv and JSON show that
        // through this pair instead of the sentence the text form prints.
        j.key("used").text(astro::house_system_key(h.used));
        j.key("zodiac").text(astro::zodiac_title(zodiac));
        j.key("juldate").real(astro::juldate);
        j.key("cusps").begin_array();
        for (double c : h.cusp) j.real(c);
        j.end_array();
        j.key("ascendant").real(h.ascendant);
        j.key("midheaven").real(h.midheaven);
        j.key("armc").real(h.armc);
        j.key("houses").begin_object();
        for (int i = 0; i < kHoused; ++i)
            j.key(housed_key(i)).integer(astro::house_of(h, housed_longitude(i)));
        j.end_object();
        j.end_object();
        buf += '\n';
    } else if (a.format == "csv") {
        // The header has 4 + 12 + 3 + 11 = 30 cells, and the row below must write its values in
        // the same order, since nothing ties a value to its name.
        CsvRow header(buf);
        for (const char* name : {"system", "used", "zodiac", "juldate"}) header.text(name);
        for (int n = 1; n <= 12; ++n) header.text("cusp" + std::to_string(n));
        for (const char* name : {"ascendant", "midheaven", "armc"}) header.text(name);
        // Columns are named by body digit, so Sun is "house1" and Pluto "house0", with "housenode"
        // last. JSON uses the bodies' names instead.
        for (int i = 0; i < kHoused; ++i)
            header.text("house" + (i < astro::kBodyCount ? std::string(1, body_digit(i))
                                                         : std::string("node")));
        header.end();
        CsvRow row(buf);
        row.text(astro::house_system_key(h.asked));
        row.text(astro::house_system_key(h.used));
        row.text(astro::zodiac_title(zodiac));
        row.real(astro::juldate);
        for (double c : h.cusp) row.real(c);
        row.real(h.ascendant);
        row.real(h.midheaven);
        row.real(h.armc);
        // Runs over the same indices as the header's loop, which keeps each house under its body.
        for (int i = 0; i < kHoused; ++i) row.integer(astro::house_of(h, housed_longitude(i)));
        row.end();
    } else {
        buf += std::string(astro::house_system_name(h.asked)) + " houses, " +
               astro::zodiac_title(zodiac) + "\n";
        if (h.used != h.asked) buf += fallback_line(h) + "\n";
        // Houses count from 1 and the array from 0, so cusp 1 is h.cusp[0] and cusp 12 is
        // h.cusp[11].
        for (int n = 1; n <= 12; ++n) {
            char line[32];
            std::snprintf(line, sizeof line, "%-3d %s\n", n,
                          astro::sign_form_text(h.cusp[static_cast<std::size_t>(n - 1)]).c_str());
            buf += line;
        }
        for (int i = 0; i < kHoused; ++i) {
            char line[48];
            // The name is padded to 9 and the house right-aligned in 2, so houses 1 to 12 line up
            // in one column.
            std::snprintf(
                line, sizeof line, "%-9s %2d\n",
                i < astro::kBodyCount ? astro::kBodyNames[static_cast<std::size_t>(i)] : "Node",
                astro::house_of(h, housed_longitude(i)));
            buf += line;
        }
    }
    io.out << buf;
    return kExitOk;
}

}  // namespace

// Parsing happens after this function has returned, so the option values live in a shared object.
// The action holds a reference to it, which keeps the parser's targets alive as long as the
// action.
Command add_houses(CLI::App& app) {
    auto a = std::make_shared<HousesArgs>();
    CLI::App* houses = app.add_subcommand(
        "houses", "The twelve house cusps of one instant and place, and each body's house.");
    add_start_options(houses, a->start, "", true);
    add_place_options(houses, a->place);
    houses
        ->add_option("--system", a->system,
                     "House system: placidus (default), koch, regiomontanus, campanus, "
                     "porphyry, alcabitius, topocentric, meridian, morinus, equal, whole-sign, "
                     "or its letter P K R C O B T X M E W")
        ->type_name("NAME");
    add_zodiac_options(houses, a->zodiac);
    houses->add_option("--format", a->format, "text (default), csv or json")
        ->type_name("text|csv|json");
    houses->footer(
        "Example: skyvane-ephem houses --date 1949-03-02 --time 20:06 --zone 5 --lat 40:43N "
        "--lon 74:00W --system koch");
    return {houses, [a](Io& io) { return run_houses(*a, io); }};
}

}  // namespace cli
