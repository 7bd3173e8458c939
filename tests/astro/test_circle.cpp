// Reducing a longitude into one turn: every result is a longitude, and the same point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "astro/circle.h"

namespace {

TEST(Circle, NormaliseGivesTheSamePointWithinOneTurn) {
    // The fast paths' edges, values a hair either side of a turn, far ones (fmod's path), and
    // those whose sum with a turn rounds to 360 itself.
    const double cases[] = {0.0,          -0.0,       359.75, 360.0,       -360.0,
                            -359.75,      719.5,      720.0,  -720.25,     1e-300,
                            -1e-300,      -1e-14,     -2e-14, 360 - 1e-13, 360 + 1e-13,
                            -360 - 1e-13, 1e17 + 128, -1e17,  123456.789,  -98765.4321};
    for (double x : cases) {
        const double r = astro::normalise(x);
        SCOPED_TRACE(x);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 360.0);
        // The same point: the difference is whole turns, to the rounding of x itself.
        const double turns = (x - r) / 360.0;
        EXPECT_NEAR(turns, std::round(turns), 1e-12 * std::max(1.0, std::fabs(turns)));
    }
}

TEST(Circle, ValuesAlreadyInATurnAreUntouched) {
    for (double x = 0; x < 360; x += 0.37) EXPECT_EQ(astro::normalise(x), x);
}

}  // namespace
