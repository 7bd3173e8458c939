// Test and debug view of planetscalc: the intermediates the reference tables give, and the plain
// direct evaluator that the fast one is checked against. Filling a trace never changes a result.
#pragma once

#include "astro/args.h"
#include "astro/positions.h"

namespace astro::debug {

// One planet section (the planet step). NaN where the step does not form the value (BN for
// Mercury and Venus; TA, AN, BN when TT is exactly 180 or 0).
struct PlanetTrace {
    double PL;       // longitude series, degrees
    double R;        // radius vector Rn, AU
    double BETA;     // latitude, degrees
    double P_helio;  // heliocentric Pn, unreduced
    double PLA;      // retrograde test value PLnA
    double RM;       // RnM
    double TP, TT, TA, AN, BN;
    double P_geo;  // geocentric Pn in [0, 360)
    int retro;
};

struct Trace {
    double T, V;
    double arg[args::kArgCount];  // radians, after normalisation
    double ECC1, ECC3, ECC4, ECC5, ECC6, ECC7, ECC8, ECC9, ECC0;
    // Sun
    double sun_PL, P1_unreduced, P1, RP, EP, EPL1;
    // Moon and node
    double moon_PL, P2_unreduced, P2, BETA2, NN;
    // Planets in section order: Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto.
    PlanetTrace planet[8];
    // Obliquity, sidereal time and chart angles
    double GMT1, BV3, LAT3, LAT4, OB, RTASC1, RTASC3, RTASC4;
    double ASCENDANT, MIDHEAVEN, VTX, EASTPOINT;
};

enum class Method {
    fast,    // what planetscalc() uses: each argument's sine and cosine once, rest by recurrence
    direct,  // std::sin / std::cos of every row's combined argument
};

// planetscalc() with a choice of series evaluator; fills *trace when it is not null.
void planetscalc(Method method, Trace* trace = nullptr);

// compute_positions() (no speeds) with a choice of series evaluator; fills *trace when it is
// not null.
Positions compute_positions(const Instant& when, const Location& where, Method method,
                            Trace* trace = nullptr);

}  // namespace astro::debug
