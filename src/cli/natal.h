// The natal chart of the commands that measure the sky against one (transits, returns): its
// instant and place by the start and place options with the prefix natal-, its houses and the
// zodiac its longitudes are read in.
#pragma once

#include <string>
#include <vector>

#include "astro/ayanamsa.h"
#include "astro/houses.h"
#include "astro/names.h"
#include "astro/start.h"
#include "cli/options.h"
#include "cli/zoneopts.h"

namespace cli {

// The natal points: the ten bodies, the node, the Ascendant and the Midheaven (kPointNames),
// then the twelve house cusps.
inline constexpr int kAnglePointCount = astro::kMidheaven + 1;
inline constexpr int kAscendantPoint = astro::kAscendant;
inline constexpr int kMidheavenPoint = astro::kMidheaven;
inline constexpr int kNatalPointCount = kAnglePointCount + 12;

// "sun" ... "midheaven", "cusp1" ... "cusp12".
std::vector<std::string> natal_point_keys();
// "Sun" ... "Midheaven", "Cusp 1" ... "Cusp 12".
std::string natal_point_name(int point);

struct NatalOptions {
    StartOptions start;
    PlaceOptions place;
};

// --natal-date (required), --natal-time, --natal-tz, --natal-utc-offset, --natal-zone,
// --natal-war, --natal-savings, --natal-lat, --natal-lon.
void add_natal_options(Options app, NatalOptions& o);

// --houses SYSTEM (default placidus).
void add_houses_option(Options app, std::string& system);
// Its value; a bad one throws InputError.
astro::HouseSystem resolve_houses(const std::string& system);

struct Natal {
    double jd;
    astro::Place place;
    double longitude[kNatalPointCount];  // in the zodiac asked
};

Natal resolve_natal(const NatalOptions& o, astro::HouseSystem houses, const astro::Zodiac& zodiac);

// The angles and cusps of the instant jd at a place, in the zodiac.
astro::HouseCusps chart_at(double jd, const astro::Place& place, astro::HouseSystem houses,
                           const astro::Zodiac& zodiac);

}  // namespace cli
