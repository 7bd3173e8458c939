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
    for (int n = 0; n < 20000; ++n) {
        astro::juldate = jd(rng);
        astro::planetscalc();
        const astro::PositionRecord first = astro::snapshot();
        for (const astro::RecordField& f : astro::record_fields()) {
            if (f.flag) {
                ASSERT_TRUE(*f.flag == 0 || *f.flag == 1) << f.name << " at " << astro::juldate;
                continue;
            }
            ASSERT_TRUE(std::isfinite(*f.real)) << f.name << " at " << astro::juldate;
            if (f.unit == astro::Unit::longitude) {
                ASSERT_GE(*f.real, 0.0) << f.name << " at " << astro::juldate;
                ASSERT_LT(*f.real, 360.0) << f.name << " at " << astro::juldate;
            }
        }
        ASSERT_GT(astro::RTASC4, 0.0);
        ASSERT_LT(astro::RTASC4, 2 * M_PI);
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
        // Every value of the record: angles within 1e-9 degrees (radians scaled to degrees),
        // the distance within 1e-12 AU, the flags equal.
#define CHECK_FIELD(type, name, unit)                                                   \
    if constexpr (astro::Unit::unit == astro::Unit::flag) {                             \
        EXPECT_EQ(fast.name, direct.name) << #name << " at " << when;                   \
    } else if constexpr (astro::Unit::unit == astro::Unit::au) {                        \
        EXPECT_LE(std::abs(fast.name - direct.name), 1e-12) << #name << " at " << when; \
    } else {                                                                            \
        check(#name, fast.name, direct.name,                                            \
              astro::Unit::unit == astro::Unit::radians ? 57.29577951 : 1.0);           \
    }
        SKYVANE_POSITION_RECORD(CHECK_FIELD)
#undef CHECK_FIELD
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
