// Time base, fundamental arguments, and the whole computation's headline values.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/trace.h"
#include "reference_value.h"
#include "trace_at.h"

namespace {

using astro::debug::Trace;

// This is 2 pi cut to ten digits. EXPECT_DOUBLE_EQ allows only 4 ULP, so the computed arguments
// have to be scaled by this same short constant; a fuller 2 pi here would break the comparisons.
constexpr double A = 6.283185307;

using astro_test::trace_at;

// c0 of every argument, in the order of the published argument table (OM is the fifth).
const double kC0[astro::args::kArgCount] = {
    0.606434, 0.374897, 0.259091, 0.827362, 0.347343, 0.779072, 0.993126, 0.700695,
    0.485541, 0.566441, 0.505498, 0.140023, 0.292498, 0.987353, 0.053856, 0.849694,
    0.089608, 0.056531, 0.133295, 0.882987, 0.870169, 0.400589, 0.664614, 0.846912,
    0.725368, 0.480856, 0.663854, 0.041020, 0.357355};

TEST(Arguments, AtJ2000TIsZeroAndVIsOne) {
    const Trace t = trace_at(2451545.0);
    EXPECT_EQ(t.T, 0.0);
    EXPECT_EQ(t.V, 1.0);
    // Every argument but OM is (c0 - 1) * A, OM is c0 * A.
    EXPECT_DOUBLE_EQ(t.arg[astro::args::LM], -0.393566 * A);
    EXPECT_DOUBLE_EQ(t.arg[astro::args::OM], 0.347343 * A);
    for (int a = 0; a < astro::args::kArgCount; ++a) {
        SCOPED_TRACE(a);
        if (a == astro::args::OM) {
            EXPECT_DOUBLE_EQ(t.arg[a], kC0[a] * A);
        } else {
            // The constants are fractions of a revolution, and taking off one whole turn puts them
            // in (-A, 0]: LM is 0.606434 - 1 = -0.393566 of a turn.
            EXPECT_DOUBLE_EQ(t.arg[a], (kC0[a] - 1) * A);
        }
    }
}

TEST(Arguments, WholeRevolutionGivesZeroNotMinusTwoPi) {
    EXPECT_EQ(astro::args::normalise_argument(3.0, false), 0.0);
    EXPECT_EQ(astro::args::normalise_argument(-2.0, false), 0.0);
    EXPECT_EQ(astro::args::normalise_argument(0.0, false), 0.0);
    EXPECT_EQ(astro::args::normalise_argument(5.0, true), 0.0);
    // With false the result lies in (-A, 0]: 2.25 turns leave 0.25, less one is -0.75, while -2.25
    // leaves -0.25 as it stands. With true it lies in [0, A), so -2.25 becomes 0.75.
    EXPECT_DOUBLE_EQ(astro::args::normalise_argument(2.25, false), -0.75 * A);
    EXPECT_DOUBLE_EQ(astro::args::normalise_argument(-2.25, false), -0.25 * A);
    EXPECT_DOUBLE_EQ(astro::args::normalise_argument(2.25, true), 0.25 * A);
    EXPECT_DOUBLE_EQ(astro::args::normalise_argument(-2.25, true), 0.75 * A);
}

TEST(Arguments, ArgumentRangesBeforeAndAfter2000) {
    // The fixed seed repeats the same dates on every run with a given standard library. The span
    // has dates on both sides of 2451545.0, so T takes both signs.
    std::mt19937_64 rng(31);
    std::uniform_real_distribution<double> jd(2000000.0, 2800000.0);
    for (int i = 0; i < 500; ++i) {
        const Trace t = trace_at(jd(rng));
        for (int a = 0; a < astro::args::kArgCount; ++a) {
            if (a == astro::args::OM) {
                EXPECT_GE(t.arg[a], 0.0);
                EXPECT_LT(t.arg[a], A);
            } else {
                // Open at -A and closed at 0, the mirror of OM's range, so a whole turn has one
                // representation.
                EXPECT_GT(t.arg[a], -A);
                EXPECT_LE(t.arg[a], 0.0);
            }
        }
    }
}

TEST(Arguments, HeadlineValuesAtJ2000) {
    // The returned trace is dropped: the call is made for the globals it leaves behind, which the
    // checks below read.
    trace_at(2451545.0);
    EXPECT_REFERENCE(astro::planet1, "280.3779");
    EXPECT_REFERENCE(astro::planet2, "223.3119");
    EXPECT_REFERENCE(astro::nnode, "125.0435");
}

}  // namespace
