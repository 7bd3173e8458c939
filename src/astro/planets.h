// planetscalc and the position record it leaves.
#pragma once

#include <span>

namespace astro {

// ---- The position record. All start at 0; every planetscalc call rewrites all. ----
// Geocentric ecliptic longitudes in degrees, [0, 360). Body digits: 1 Sun, 2 Moon, 3 Mercury,
// 4 Venus, 5 Mars, 6 Jupiter, 7 Saturn, 8 Uranus, 9 Neptune, 0 Pluto.
extern double planet1, planet2, planet3, planet4, planet5, planet6, planet7, planet8, planet9,
    planet0;
extern double nnode;  // mean ascending node of the Moon, degrees, [0, 360)
// Retrograde flags, 0 or 1 (none for the Sun, the Moon and the node).
extern int retro3, retro4, retro5, retro6, retro7, retro8, retro9, retro0;
// Latitudes in degrees: the Moon's geocentric, the planets' heliocentric.
extern double BETA2, BETA3, BETA4, BETA5, BETA6, BETA7, BETA8, BETA9, BETA0;
extern double RP;         // Earth-Sun distance, AU
extern double OB;         // obliquity, radians
extern double LAT4;       // latitude of the place, radians (0 replaced by 0.0001)
extern double RTASC4;     // right ascension of the meridian, radians (0 replaced by 0.0001)
extern double ASCENDANT;  // degrees, [0, 360)
extern double MIDHEAVEN;  // degrees, [0, 360)
extern double VTX;        // degrees, [0, 360)
extern double EASTPOINT;  // degrees, [0, 360)

// Computes the whole record for the global juldate and the clock and place globals
// (astro/globals.h). No arguments, no result, no state kept between calls.
void planetscalc();

// ---- Typed views over the record (conveniences; the globals above stay the interface). ----

// Display order Sun, Moon, Mercury ... Pluto (index 0..9), i.e. planet1, planet2, ..., planet0.
inline const double* const kLongitudes[10] = {&planet1, &planet2, &planet3, &planet4, &planet5,
                                              &planet6, &planet7, &planet8, &planet9, &planet0};
// Retrograde flag in the same display order; nullptr for the Sun and the Moon.
inline const int* const kRetro[10] = {nullptr, nullptr, &retro3, &retro4, &retro5,
                                      &retro6, &retro7, &retro8, &retro9, &retro0};

// One global of the record by name: exactly one of real / flag is non-null.
struct RecordField {
    const char* name;
    const double* real;
    const int* flag;
};
// Every global of the record, in this order: planet1 ... planet9, planet0, nnode,
// retro3 ... retro9, retro0, BETA2 ... BETA9, BETA0, RP, OB, LAT4, RTASC4, ASCENDANT,
// MIDHEAVEN, VTX, EASTPOINT.
std::span<const RecordField> record_fields();

// A value copy of the record, members named as the globals.
struct PositionRecord {
    double planet1, planet2, planet3, planet4, planet5, planet6, planet7, planet8, planet9, planet0;
    double nnode;
    int retro3, retro4, retro5, retro6, retro7, retro8, retro9, retro0;
    double BETA2, BETA3, BETA4, BETA5, BETA6, BETA7, BETA8, BETA9, BETA0;
    double RP, OB, LAT4, RTASC4, ASCENDANT, MIDHEAVEN, VTX, EASTPOINT;
};
PositionRecord snapshot();

}  // namespace astro
