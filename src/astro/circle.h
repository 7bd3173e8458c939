// Longitudes on the circle of the zodiac.
#pragma once

#include <cmath>

namespace astro {

// deg reduced into [0, 360). Nearly every value is at most a turn out: no division for those.
// A value a hair below 0 gives 0, never 360, which is not a longitude.
inline double normalise(double deg) {
    if (deg >= 0 && deg < 360) return deg;
    if (deg < 0 && deg >= -360) return deg + 360 < 360 ? deg + 360 : 0;
    if (deg >= 360 && deg < 720) return deg - 360;
    double d = std::fmod(deg, 360.0);
    if (d < 0) d += 360;
    return d >= 360 ? 0 : d;
}

}  // namespace astro
