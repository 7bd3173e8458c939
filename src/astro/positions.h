// The computation as a pure function: an instant and a place in, every position, speed and
// chart angle out. Nothing is read or written beside the arguments and the result, so any
// number of threads may call it at once. planetscalc (astro/planets.h) is this function over
// the globals.
#pragma once

#include "astro/names.h"

namespace astro {

// When. The angles read a clock of their own beside the Julian date: the program forms the
// date and the sidereal time's hours separately from the start globals, and a chart keeps
// that arithmetic.
struct Instant {
    double jd = 0;           // Julian date, Universal Time days
    double clock_hours = 0;  // Universal Time hours the sidereal time adds (may pass 24)
};

// The instant jd with its own Universal Time of day as the clock the angles read, its whole
// seconds and the fraction beyond them as the start globals carry them (second_fraction):
// what the batch tool's positions does without --clock.
Instant instant_at(double jd);

// The seconds by which jd lies beyond its clock rounded to the second (start_at_juldate):
// -0.5 to 0.5.
double second_fraction_at(double jd);

// The Julian dates the computation is for (about 32,000 BC to AD 22,700). Far beyond them the
// series' secular terms outgrow the single reduction into [0, 360) and, at the extreme, the
// sums overflow into values that are not numbers at all.
inline constexpr double kMinJd = -10000000.0;
inline constexpr double kMaxJd = 10000000.0;
// Finite and within kMinJd to kMaxJd.
constexpr bool computable_jd(double jd) {
    return jd >= kMinJd && jd <= kMaxJd;
}

// Where, for the angles. Degrees, north and EAST positive (the program's west-positive
// longitudes are negated where they are read).
struct Location {
    double latitude = 0;
    double longitude = 0;
};

struct Options {
    bool speeds = false;  // fill Positions::speed and node_speed
};

// Bodies in display order, 0 Sun, 1 Moon, 2 Mercury ... 9 Pluto (kBodyNames).
struct Positions {
    double longitude[kBodyCount];  // geocentric ecliptic, degrees, [0, 360)
    // Degrees: the Moon's geocentric, the planets' heliocentric; 0 for the Sun, whose series
    // has none.
    double latitude[kBodyCount];
    // Degrees per day of the longitudes above, the series differentiated term by term; NaN
    // unless Options::speeds.
    double speed[kBodyCount];
    bool retrograde[kBodyCount];  // never for the Sun and the Moon
    double node;                  // the Moon's mean ascending node, degrees, [0, 360)
    double node_speed;            // degrees per day; NaN unless Options::speeds
    double earth_sun_au;          // the Sun's distance
    // What the angles are formed from, in radians: the obliquity, the place's latitude and the
    // right ascension of the meridian, the last two never exactly 0 (0.0001 instead: the
    // Vertex divides by the latitude's tangent, the East Point by the sidereal time's sine).
    double obliquity;
    double latitude_rad;
    double sidereal;
    double ascendant, midheaven, vertex, east_point;  // degrees, [0, 360)
};

Positions compute_positions(const Instant& when, const Location& where,
                            const Options& options = {});

}  // namespace astro
