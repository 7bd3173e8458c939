// The natal chart of the commands that measure the sky against one (transits, returns): its
// instant and place by the start and place options with the prefix natal-.
#pragma once

#include "astro/start.h"
#include "cli/zoneopts.h"

namespace CLI {
class App;
}

namespace cli {

// The natal points: the ten bodies, the node, the Ascendant and the Midheaven (kPointNames).
inline constexpr int kNatalPointCount = 13;
inline constexpr int kAscendantPoint = 11;
inline constexpr int kMidheavenPoint = 12;

struct NatalOptions {
    StartOptions start;
    PlaceOptions place;
};

// --natal-date (required), --natal-time, --natal-tz, --natal-utc-offset, --natal-zone,
// --natal-war, --natal-savings, --natal-lat, --natal-lon.
void add_natal_options(CLI::App* app, NatalOptions& o);

struct Natal {
    double jd;
    astro::Place place;
    double longitude[kNatalPointCount];
};

Natal resolve_natal(const NatalOptions& o);

// The Ascendant and Midheaven of the instant jd at a place.
struct Angles {
    double ascendant, midheaven;
};
Angles angles_at(double jd, const astro::Place& place);

}  // namespace cli
