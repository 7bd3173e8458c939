/*
 * Declares and resolves the options of a natal chart, then computes it into one flat array of
 * longitudes. That array, the keys and the names share one index: the named points first, then the
 * twelve cusps. resolve_natal and chart_at both work through astro's shared state: they set the
 * instant and the place, run planetscalc and only then read results, so each call replaces the
 * chart held there.
 */
#include "cli/natal.h"

#include <CLI/CLI.hpp>

#include "astro/globals.h"
#include "astro/names.h"
#include "astro/planets.h"
#include "cli/columns.h"
#include "cli/parse.h"
#include "cli/quote.h"

namespace cli {

std::vector<std::string> natal_point_keys() {
    std::vector<std::string> keys = point_keys(kAnglePointCount);
    for (int c = 1; c <= 12; ++c) keys.push_back("cusp" + std::to_string(c));
    return keys;
}

// The caller keeps point within 0 to kNatalPointCount - 1. The first index past the named points,
// kAnglePointCount, gives "Cusp 1".
std::string natal_point_name(int point) {
    if (point < kAnglePointCount) return astro::kPointNames[point];
    return "Cusp " + std::to_string(point - kAnglePointCount + 1);
}

void add_natal_options(CLI::App* app, NatalOptions& o) {
    add_start_options(app, o.start, "natal-");
    add_place_options(app, o.place, "natal-");
    // Looked up by name, so add_start_options has to have declared it first.
    app->get_option("--natal-date")->required();
}

void add_houses_option(CLI::App* app, std::string& system) {
    app->add_option("--houses", system,
                    "House system of the cusps: placidus (default), koch, regiomontanus, "
                    "campanus, porphyry, alcabitius, topocentric, meridian, morinus, equal, "
                    "whole-sign")
        ->type_name("SYSTEM");
}

astro::HouseSystem resolve_houses(const std::string& system) {
    if (system.empty()) return astro::HouseSystem::placidus;
    const auto s = astro::parse_house_system(system);
    if (!s) {
        std::string names;
        for (astro::HouseSystem h : astro::house_systems())
            names += (names.empty() ? "" : ", ") + std::string(astro::house_system_key(h));
        throw InputError("--houses: " + quote_value(system) + " is not a house system (" + names +
                         ")");
    }
    return *s;
}

Natal resolve_natal(const NatalOptions& o, astro::HouseSystem houses, const astro::Zodiac& zodiac) {
    const Start start = resolve_start(o.start, o.place);
    Natal n{start.juldate, resolve_place(o.place), {}};
    // planetscalc takes no arguments: the instant and the place must stand in astro's state before
    // it runs.
    use_start(start);
    astro::set_place(n.place);
    astro::planetscalc();
    const astro::HouseCusps cusps =
        astro::cusps_in_zodiac(astro::record_house_cusps(houses), zodiac, astro::juldate);
    astro::apply_zodiac_to_record(zodiac);
    // Copied after apply_zodiac_to_record, so that these longitudes are in the zodiac asked; the
    // cusps had theirs from cusps_in_zodiac.
    for (int b = 0; b < astro::kBodyCount; ++b) n.longitude[b] = *astro::kLongitudes[b];
    n.longitude[astro::kBodyCount] = astro::nnode;
    n.longitude[kAscendantPoint] = astro::ASCENDANT;
    n.longitude[kMidheavenPoint] = astro::MIDHEAVEN;
    for (int c = 0; c < 12; ++c)
        n.longitude[kAnglePointCount + c] = cusps.cusp[static_cast<std::size_t>(c)];
    return n;
}

// Only the returned cusps are put in the zodiac: unlike resolve_natal, this does not call
// apply_zodiac_to_record.
astro::HouseCusps chart_at(double jd, const astro::Place& place, astro::HouseSystem houses,
                           const astro::Zodiac& zodiac) {
    astro::set_start(astro::start_at_juldate(jd));
    // The exact instant's clock, to the fraction of a second, as a chart given by a Julian
    // date reads it.
    astro::second_fraction = second_fraction_of(jd);
    // Assigned after set_start so that the exact jd stands, whatever that call left here.
    astro::juldate = jd;
    astro::set_place(place);
    astro::planetscalc();
    return astro::cusps_in_zodiac(astro::record_house_cusps(houses), zodiac, jd);
}

}  // namespace cli
