// The motion of the bodies in longitude, from planetscalc's own longitudes: speeds, stations
// (where a planet turns retrograde or direct) and ingresses (where a body enters a sign).
// Bodies are numbered in display order, 0 Sun, 1 Moon, 2 Mercury ... 9 Pluto (kBodyNames).
// Every function here leaves juldate and the position record as it found them.
#pragma once

#include <span>
#include <vector>

#include "astro/names.h"

namespace astro {

// Half the interval over which the station search reads the direction of motion, in days (30
// minutes): the sign of the change of longitude across it.
inline constexpr double kSpeedHalfStep = 1.0 / 48;

// The sampling step of the searches, in days. Two stations fewer than two steps apart could
// fall between samples unseen; from 1600 to 2400 a planet's consecutive stations are never
// closer than 19.7 days (Mercury's retrograde arcs; Venus 40, Mars 59, the others over 100),
// so one day misses none and costs one planetscalc call per day of the range.
inline constexpr double kSearchStep = 1.0;

// Refinement stops when the instant is known to this many days (about a second).
inline constexpr double kInstantTolerance = 1e-5;

// The longitude speed in degrees per day of every body at jd, display order: the series
// differentiated in the same pass as the longitudes (compute_positions with the speeds).
void longitude_speeds(double jd, double speeds[kBodyCount]);

enum class Motion { retrograde, direct };

struct MotionEvent {
    int body;          // display order, 0 Sun ... 9 Pluto
    Motion kind;       // station: the motion that begins; ingress: the motion at the crossing
    double jd;         // the instant, Julian date (UT)
    double longitude;  // degrees, [0, 360); for an ingress the boundary crossed
    int sign;          // 0 Aries ... 11 Pisces; for an ingress the sign entered
};

// Every station of the given bodies with from_jd <= jd < to_jd, in time order. The Sun and
// the Moon never station and are passed over. Nothing when to_jd <= from_jd.
std::vector<MotionEvent> find_stations(double from_jd, double to_jd, std::span<const int> bodies);

// Every sign entry of the given bodies with from_jd <= jd < to_jd, in time order, both ways:
// a retrograde planet that falls back into a sign enters it again.
std::vector<MotionEvent> find_ingresses(double from_jd, double to_jd, std::span<const int> bodies);

}  // namespace astro
