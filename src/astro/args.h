// The 29 fundamental arguments of the series, named as the published argument table names
// them, and their reduction from revolutions to radians. Kept in a namespace of their own
// because single-letter names such as I, J, K and L would otherwise crowd the core's.
#pragma once

#include <cmath>

namespace astro::args {

// The order of the published argument table.
// clang-format off
enum Arg : int {
    LM, GM, FM, DM, OM, LS, I, MA, MB, MC, LA, LB, LC, MD, ME, MF,
    JA, K, SA, J, UA, L, UC, NA, NB, NC, PA, PB, PC,
    kArgCount
};
// clang-format on

// Radians in one revolution, as the arguments are reduced with it (A).
inline constexpr double kRevolution = 6.283185307;

// A value X in revolutions to a fundamental argument in radians.
// Every argument but the node: (X + floor(-X)) * A, in (-2pi, 0]; the node OM: (X - floor(X)) * A,
// in [0, 2pi).
inline double normalise_argument(double X, bool node) {
    constexpr double A = kRevolution;
    return node ? (X - std::floor(X)) * A : (X + std::floor(-X)) * A;
}

}  // namespace astro::args
