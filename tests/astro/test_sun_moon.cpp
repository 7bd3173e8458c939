// The Sun, the Moon and the mean node.
#include <gtest/gtest.h>

#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/trace.h"
#include "reference_value.h"
#include "trace_at.h"

namespace {

using astro::debug::Trace;

using astro_test::trace_at;

TEST(Sun, SunAtJ2000) {
    const Trace t = trace_at(2451545.0);
    EXPECT_REFERENCE(t.sun_PL, "-0.08798");
    EXPECT_REFERENCE(t.P1, "280.37794");
    EXPECT_REFERENCE(astro::RP, "0.983266");
    EXPECT_REFERENCE(t.EP, "100.37794");
    EXPECT_REFERENCE(t.EPL1, "100.37794");
    EXPECT_EQ(t.EP, t.EPL1);
    EXPECT_EQ(astro::planet1, t.P1);
}

// The anti-Sun point is formed from the unreduced P1 and lies in [0, 360); P1 in [0, 360).
TEST(Sun, AntiSunPointIsOppositeTheSun) {
    for (double jd = 2440000.5; jd < 2470000.5; jd += 37.25) {
        const Trace t = trace_at(jd);
        ASSERT_GE(t.P1, 0.0);
        ASSERT_LT(t.P1, 360.0);
        ASSERT_GE(t.EP, 0.0);
        ASSERT_LT(t.EP, 360.0);
        double d = t.EP - t.P1;
        if (d < 0) d += 360;
        ASSERT_NEAR(d, 180.0, 1e-9) << jd;
    }
}

struct MoonCase {
    double juldate;
    const char *PL, *P2, *BETA2, *NN;  // nullptr: no reference value
};

const MoonCase kMoon[] = {
    {2451545.0, "4.99570", "223.31194", "5.17086", "125.04348"},
    {2448000.5, nullptr, nullptr, nullptr, "312.73825"},
};

TEST(Moon, MoonAndNode) {
    for (const MoonCase& c : kMoon) {
        SCOPED_TRACE(c.juldate);
        const Trace t = trace_at(c.juldate);
        if (c.PL) {
            EXPECT_REFERENCE(t.moon_PL, c.PL);
        }
        if (c.P2) {
            EXPECT_REFERENCE(astro::planet2, c.P2);
        }
        if (c.BETA2) {
            EXPECT_REFERENCE(astro::BETA2, c.BETA2);
        }
        if (c.NN) {
            EXPECT_REFERENCE(astro::nnode, c.NN);
        }
    }
}

TEST(Moon, NodeMovesBackwards) {
    const Trace a = trace_at(2448000.5);
    const Trace b = trace_at(2448001.5);
    double d = b.NN - a.NN;
    EXPECT_LT(d, 0.0);
    EXPECT_NEAR(d, -0.0529539, 1e-6);  // 0.00014709391 revolutions a day
}

// The reduction wraps both ends. The published bound puts the unreduced P2 "between about
// -6.4 and 366.4"; the Moon's longitude series in fact reaches about +-8.05 degrees (1600 to 2400:
// -8.047 to 8.051), so the unreduced P2 spans about -7.8 to 367.8; the bound below is that.
TEST(Moon, MoonReductionWrapsBothEnds) {
    bool below = false, above = false;
    for (double jd = 2451545.0; jd < 2451545.0 + 3000; jd += 0.25) {
        const Trace t = trace_at(jd);
        ASSERT_GT(t.P2_unreduced, -8.1);
        ASSERT_LT(t.P2_unreduced, 368.1);
        ASSERT_GE(t.P2, 0.0);
        ASSERT_LT(t.P2, 360.0);
        if (t.P2_unreduced < 0) {
            below = true;
            EXPECT_NEAR(t.P2, t.P2_unreduced + 360, 1e-12);
        }
        if (t.P2_unreduced >= 360) {
            above = true;
            EXPECT_NEAR(t.P2, t.P2_unreduced - 360, 1e-12);
        }
    }
    EXPECT_TRUE(below);
    EXPECT_TRUE(above);
}

}  // namespace
