// planetscalc and the position record it leaves.
#pragma once

#include <span>

#include "astro/names.h"

namespace astro {

// ---- The position record. All start at 0; every planetscalc call rewrites all. ----
// Body digits: 1 Sun, 2 Moon, 3 Mercury, 4 Venus, 5 Mars, 6 Jupiter, 7 Saturn, 8 Uranus,
// 9 Neptune, 0 Pluto.
//
// The one list of the record: X(type, name, unit) for every global, in the order the batch
// tool prints them. It is expanded into the declarations below, their definitions, the field
// table (record_fields) and the value copy (PositionRecord).
//   longitude: degrees, [0, 360)    degrees: latitudes, signed    radians    au    flag: 0 or 1
#define SKYVANE_POSITION_RECORD(X)                                                         \
    /* geocentric ecliptic longitudes */                                                   \
    X(double, planet1, longitude)                                                          \
    X(double, planet2, longitude)                                                          \
    X(double, planet3, longitude)                                                          \
    X(double, planet4, longitude)                                                          \
    X(double, planet5, longitude)                                                          \
    X(double, planet6, longitude)                                                          \
    X(double, planet7, longitude)                                                          \
    X(double, planet8, longitude)                                                          \
    X(double, planet9, longitude)                                                          \
    X(double, planet0, longitude)                                                          \
    X(double, nnode, longitude) /* the Moon's mean ascending node */                       \
    /* retrograde flags (none for the Sun, the Moon and the node) */                       \
    X(int, retro3, flag)                                                                   \
    X(int, retro4, flag)                                                                   \
    X(int, retro5, flag)                                                                   \
    X(int, retro6, flag)                                                                   \
    X(int, retro7, flag)                                                                   \
    X(int, retro8, flag)                                                                   \
    X(int, retro9, flag)                                                                   \
    X(int, retro0, flag)                                                                   \
    /* latitudes: the Moon's geocentric, the planets' heliocentric */                      \
    X(double, BETA2, degrees)                                                              \
    X(double, BETA3, degrees)                                                              \
    X(double, BETA4, degrees)                                                              \
    X(double, BETA5, degrees)                                                              \
    X(double, BETA6, degrees)                                                              \
    X(double, BETA7, degrees)                                                              \
    X(double, BETA8, degrees)                                                              \
    X(double, BETA9, degrees)                                                              \
    X(double, BETA0, degrees)                                                              \
    X(double, RP, au)          /* Earth-Sun distance */                                    \
    X(double, OB, radians)     /* obliquity */                                             \
    X(double, LAT4, radians)   /* latitude of the place, 0 replaced by 0.0001 */           \
    X(double, RTASC4, radians) /* right ascension of the meridian, 0 replaced by 0.0001 */ \
    X(double, ASCENDANT, longitude)                                                        \
    X(double, MIDHEAVEN, longitude)                                                        \
    X(double, VTX, longitude)                                                              \
    X(double, EASTPOINT, longitude)

#define SKYVANE_DECLARE_FIELD(type, name, unit) extern type name;
SKYVANE_POSITION_RECORD(SKYVANE_DECLARE_FIELD)
#undef SKYVANE_DECLARE_FIELD

// Computes the whole record for the global juldate and the clock and place globals
// (astro/globals.h). No arguments, no result, no state kept between calls.
void planetscalc();

// planetscalc, and in the same pass each body's longitude speed in degrees per day, display
// order (compute_positions with the speeds).
void planetscalc_with_speeds(double speeds[kBodyCount]);

// ---- Typed views over the record (conveniences; the globals above stay the interface). ----

// Display order Sun, Moon, Mercury ... Pluto (index 0..9), i.e. planet1, planet2, ..., planet0.
inline const double* const kLongitudes[10] = {&planet1, &planet2, &planet3, &planet4, &planet5,
                                              &planet6, &planet7, &planet8, &planet9, &planet0};
// Retrograde flag in the same display order; nullptr for the Sun and the Moon.
inline const int* const kRetro[10] = {nullptr, nullptr, &retro3, &retro4, &retro5,
                                      &retro6, &retro7, &retro8, &retro9, &retro0};

// What a value of the record measures (the third column of the list).
enum class Unit { longitude, degrees, radians, au, flag };

// One global of the record by name: exactly one of real / flag is non-null.
struct RecordField {
    const char* name;
    const double* real;
    const int* flag;
    Unit unit;
};
// Every global of the record, in the order of the list.
std::span<const RecordField> record_fields();

// A value copy of the record, members named as the globals.
struct PositionRecord {
#define SKYVANE_RECORD_MEMBER(type, name, unit) type name;
    SKYVANE_POSITION_RECORD(SKYVANE_RECORD_MEMBER)
#undef SKYVANE_RECORD_MEMBER
};
PositionRecord snapshot();

}  // namespace astro
