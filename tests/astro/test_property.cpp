// Properties over many pseudo-random instants (issue 2, item 3), and the fast evaluator
// against the plain direct one (item 4).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/trace.h"

namespace {

TEST(Property, RangesFlagsFinitenessAndRepeatability) {
    astro::reset_start_globals();
    std::mt19937_64 rng(20240229);
    std::uniform_real_distribution<double> jd(0.0, 5000000.0);
    const double* const angles[] = {
        &astro::planet1, &astro::planet2,   &astro::planet3,   &astro::planet4, &astro::planet5,
        &astro::planet6, &astro::planet7,   &astro::planet8,   &astro::planet9, &astro::planet0,
        &astro::nnode,   &astro::ASCENDANT, &astro::MIDHEAVEN, &astro::VTX,     &astro::EASTPOINT};
    for (int n = 0; n < 20000; ++n) {
        astro::juldate = jd(rng);
        astro::planetscalc();
        const astro::PositionRecord first = astro::snapshot();
        for (const double* a : angles) {
            ASSERT_GE(*a, 0.0) << astro::juldate;
            ASSERT_LT(*a, 360.0) << astro::juldate;
        }
        ASSERT_GT(astro::RTASC4, 0.0);
        ASSERT_LT(astro::RTASC4, 2 * M_PI);
        for (const astro::RecordField& f : astro::record_fields()) {
            if (f.flag) {
                ASSERT_TRUE(*f.flag == 0 || *f.flag == 1) << f.name << " at " << astro::juldate;
            } else {
                ASSERT_TRUE(std::isfinite(*f.real)) << f.name << " at " << astro::juldate;
            }
        }
        astro::planetscalc();
        const astro::PositionRecord second = astro::snapshot();
        ASSERT_EQ(std::memcmp(&first, &second, sizeof first), 0) << astro::juldate;
    }
}

// The fast evaluator (each fundamental argument's sine and cosine once, multiples and sums by
// angle addition) against std::sin / std::cos of every row's combined argument: within 1e-9
// degrees for every longitude, latitude and angle, and the same flags.
TEST(FastAgainstDirect, FewThousandDates) {
    astro::reset_start_globals();
    std::mt19937_64 rng(1979);
    std::uniform_real_distribution<double> jd(2305447.5, 2597641.5);  // 1600 to 2400
    std::uniform_real_distribution<double> wide(0.0, 5000000.0);
    double worst = 0;
    const char* worst_name = "";
    double worst_jd = 0;
    for (int n = 0; n < 4000; ++n) {
        const double when = n % 4 == 3 ? wide(rng) : jd(rng);
        astro::juldate = when;
        astro::debug::Trace tf{}, td{};
        astro::debug::planetscalc(astro::debug::Method::direct, &td);
        const astro::PositionRecord direct = astro::snapshot();
        astro::debug::planetscalc(astro::debug::Method::fast, &tf);
        const astro::PositionRecord fast = astro::snapshot();
        auto check = [&](const char* name, double a, double b, double scale) {
            const double d = std::abs(a - b) * scale;
            if (d > worst) {
                worst = d;
                worst_name = name;
                worst_jd = when;
            }
            EXPECT_LE(d, 1e-9) << name << " at " << when;
        };
#define CHECK_DEG(m) check(#m, fast.m, direct.m, 1.0)
#define CHECK_RAD(m) check(#m, fast.m, direct.m, 57.29577951)
        CHECK_DEG(planet1);
        CHECK_DEG(planet2);
        CHECK_DEG(planet3);
        CHECK_DEG(planet4);
        CHECK_DEG(planet5);
        CHECK_DEG(planet6);
        CHECK_DEG(planet7);
        CHECK_DEG(planet8);
        CHECK_DEG(planet9);
        CHECK_DEG(planet0);
        CHECK_DEG(nnode);
        CHECK_DEG(BETA2);
        CHECK_DEG(BETA3);
        CHECK_DEG(BETA4);
        CHECK_DEG(BETA5);
        CHECK_DEG(BETA6);
        CHECK_DEG(BETA7);
        CHECK_DEG(BETA8);
        CHECK_DEG(BETA9);
        CHECK_DEG(BETA0);
        CHECK_RAD(OB);
        CHECK_RAD(LAT4);
        CHECK_RAD(RTASC4);
        CHECK_DEG(ASCENDANT);
        CHECK_DEG(MIDHEAVEN);
        CHECK_DEG(VTX);
        CHECK_DEG(EASTPOINT);
#undef CHECK_DEG
#undef CHECK_RAD
        EXPECT_LE(std::abs(fast.RP - direct.RP), 1e-12) << when;
        EXPECT_EQ(fast.retro3, direct.retro3) << when;
        EXPECT_EQ(fast.retro4, direct.retro4) << when;
        EXPECT_EQ(fast.retro5, direct.retro5) << when;
        EXPECT_EQ(fast.retro6, direct.retro6) << when;
        EXPECT_EQ(fast.retro7, direct.retro7) << when;
        EXPECT_EQ(fast.retro8, direct.retro8) << when;
        EXPECT_EQ(fast.retro9, direct.retro9) << when;
        EXPECT_EQ(fast.retro0, direct.retro0) << when;
        // The series sums themselves.
        for (int p = 0; p < 8; ++p) {
            check("planet PL", tf.planet[p].PL, td.planet[p].PL, 1.0);
            check("planet BETA", tf.planet[p].BETA, td.planet[p].BETA, 1.0);
            EXPECT_LE(std::abs(tf.planet[p].R - td.planet[p].R), 1e-12);
        }
        check("sun PL", tf.sun_PL, td.sun_PL, 1.0);
        check("moon PL", tf.moon_PL, td.moon_PL, 1.0);
    }
    std::printf("largest |fast - direct|: %.3g degrees (%s at juldate %.6f)\n", worst, worst_name,
                worst_jd);
    RecordProperty("largest_fast_direct_difference_degrees", std::to_string(worst));
}

}  // namespace
