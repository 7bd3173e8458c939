/*
 * Stores the two zodiac options as plain text while parsing and turns them into an astro::Zodiac,
 * with all checks, only when a command asks for it.
 */
#include "cli/zodiacopts.h"

#include <CLI/CLI.hpp>

#include "cli/parse.h"
#include "cli/quote.h"

namespace cli {

// o must outlive the parsing, since CLI11 writes into it by reference.
void add_zodiac_options(CLI::App* app, ZodiacOptions& o) {
    app->add_option("--zodiac", o.zodiac,
                    "tropical (default) or sidereal: every longitude printed less the ayanamsa")
        ->type_name("tropical|sidereal");
    app->add_option("--ayanamsa", o.ayanamsa,
                    "lahiri (default), fagan-bradley, krishnamurti, raman, yukteshwar, or DEG "
                    "at 2000-01-01 12:00 TT; implies --zodiac sidereal")
        ->type_name("NAME|DEG");
}

astro::Zodiac resolve_zodiac(const ZodiacOptions& o) {
    // Empty means not given and passes; the comparison is case-sensitive.
    if (!o.zodiac.empty() && o.zodiac != "tropical" && o.zodiac != "sidereal")
        throw InputError("--zodiac: " + quote_value(o.zodiac) +
                         " is not one of tropical, sidereal");
    if (o.ayanamsa.empty()) return astro::Zodiac{o.zodiac == "sidereal"};
    // Only an explicit "tropical" conflicts; with --zodiac left out the ayanamsa alone decides.
    if (o.zodiac == "tropical")
        throw InputError("--ayanamsa: the tropical zodiac has none (use --zodiac sidereal)");
    const auto z = astro::parse_ayanamsa(o.ayanamsa);
    if (!z)
        throw InputError("--ayanamsa: " + quote_value(o.ayanamsa) +
                         " is not one of lahiri, fagan-bradley, krishnamurti, raman, "
                         "yukteshwar, or degrees from -360 to 360");
    return *z;
}

}  // namespace cli
