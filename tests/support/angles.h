// Angle arithmetic the tests' own oracles share, written from the definitions and independent of
// the code under test.
#pragma once

#include <cmath>

namespace testsupport {

// The signed difference of two longitudes, -180 to 180 degrees.
inline double wrap180(double d) {
    return std::remainder(d, 360.0);
}

// A longitude in [0, 360).
inline double norm360(double d) {
    d = std::fmod(d, 360);
    return d < 0 ? d + 360 : d;
}

// The arc between two longitudes, 0 to 180 degrees.
inline double separation(double a, double b) {
    return std::abs(wrap180(a - b));
}

}  // namespace testsupport
