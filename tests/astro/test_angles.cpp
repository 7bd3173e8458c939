// Obliquity, sidereal time and chart angles, for the three reference places.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/trace.h"
#include "reference_value.h"

namespace {

struct AngleCase {
    const char* name;
    // Clock and place globals.
    int month, day, year, hours, minutes, seconds, morneve, zone, war, savings;
    int latdeg, latmin, latsec, longdeg, longmin, longsec;
    const char* juldate;  // reference value; juldate itself comes from caljuldt2 of the clock
    const char *OB, *LAT4, *RTASC4, *ASCENDANT, *MIDHEAVEN, *VTX, *EASTPOINT;
};

// clang-format off
const AngleCase kCases[] = {
    {"J2000, place 0", 1, 1, 2000, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "2451545.0", "0.40909",
     nullptr, "4.89497", "11.37863", "279.61446", "180.00261", "11.37814"},
    {"New York, 15 June 1992", 6, 15, 1992, 8, 30, 0, 1, 5, 0, 1, 40, 45, 0, 73, 59, 0,
     "2448789.5208333", nullptr, "0.71122", "3.45657", "266.47722", "199.55140", "128.11352",
     "286.64315"},
    {"London, 21 March 1990", 3, 21, 1990, 6, 0, 0, 0, -1, 0, 0, 51, 30, 0, 0, 0, 0,
     "2447971.7083333", nullptr, nullptr, nullptr, "323.10868", "254.75453", "166.60649",
     "342.05895"},
};
// clang-format on

void set_clock_and_place(const AngleCase& c) {
    astro::reset_start_globals();
    astro::hours = static_cast<std::int16_t>(c.hours);
    astro::minutes = static_cast<std::int16_t>(c.minutes);
    astro::seconds = static_cast<std::int16_t>(c.seconds);
    astro::morneve = static_cast<std::int16_t>(c.morneve);
    astro::TIMEZONE = static_cast<std::int16_t>(c.zone);
    astro::WAR = static_cast<std::int16_t>(c.war);
    astro::SAVINGS = static_cast<std::int16_t>(c.savings);
    astro::LATDEG = static_cast<std::int16_t>(c.latdeg);
    astro::LATMIN = static_cast<std::int16_t>(c.latmin);
    astro::LATSEC = static_cast<std::int16_t>(c.latsec);
    astro::LONGDEG = static_cast<std::int16_t>(c.longdeg);
    astro::LONGMIN = static_cast<std::int16_t>(c.longmin);
    astro::LONGSEC = static_cast<std::int16_t>(c.longsec);
}

TEST(Angles, ReferenceAngles) {
    for (const AngleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        set_clock_and_place(c);
        astro::caljuldt2(c.month, c.day, c.year, c.hours, c.minutes, c.seconds, c.morneve, c.zone,
                         c.war, c.savings);
        EXPECT_REFERENCE(astro::juldate, c.juldate);
        astro::planetscalc();
        if (c.OB) {
            EXPECT_REFERENCE(astro::OB, c.OB);
        }
        if (c.LAT4) {
            EXPECT_REFERENCE(astro::LAT4, c.LAT4);
        }
        if (c.RTASC4) {
            EXPECT_REFERENCE(astro::RTASC4, c.RTASC4);
        }
        EXPECT_REFERENCE(astro::ASCENDANT, c.ASCENDANT);
        EXPECT_REFERENCE(astro::MIDHEAVEN, c.MIDHEAVEN);
        EXPECT_REFERENCE(astro::VTX, c.VTX);
        EXPECT_REFERENCE(astro::EASTPOINT, c.EASTPOINT);
    }
}

// With every place global 0: LAT4 = 0.0001, t about 0.0001, se / t about 3979, and the Vertex
// within 0.015 degrees of 180.
TEST(Angles, PlaceZeroVertexNear180) {
    astro::reset_start_globals();
    for (double jd = 2415020.5; jd < 2488070.5; jd += 7.3) {
        astro::juldate = jd;
        astro::planetscalc();
        ASSERT_EQ(astro::LAT4, 0.0001);
        ASSERT_NEAR(astro::VTX, 180.0, 0.015) << jd;
        ASSERT_NEAR(std::sin(astro::OB) / std::tan(astro::LAT4), 3979, 5);  // 3979.5 in 1900
    }
}

// 30 seconds on the clock move GMT1 by 1/120 hour; 30 seconds of arc move BV3 or LAT3 by 1/120
// degree.
TEST(Angles, ThirtySeconds) {
    astro::debug::Trace a{}, b{};
    astro::reset_start_globals();
    astro::juldate = 2451545.0;
    astro::debug::planetscalc(astro::debug::Method::fast, &a);
    astro::seconds = 30;
    astro::LONGSEC = 30;
    astro::LATSEC = 30;
    astro::debug::planetscalc(astro::debug::Method::fast, &b);
    EXPECT_NEAR(b.GMT1 - a.GMT1, 1.0 / 120, 1e-12);
    EXPECT_NEAR(b.BV3 - a.BV3, 1.0 / 120, 1e-12);
    EXPECT_NEAR(b.LAT3 - a.LAT3, 1.0 / 120, 1e-12);
}

// A leading minus: the three parts are added as signed numbers.
TEST(Angles, SignedPlaceParts) {
    astro::debug::Trace t{};
    astro::reset_start_globals();
    astro::juldate = 2451545.0;
    astro::LATDEG = -40;
    astro::LATMIN = -45;
    astro::LONGDEG = -73;
    astro::LONGMIN = -59;
    astro::debug::planetscalc(astro::debug::Method::fast, &t);
    EXPECT_DOUBLE_EQ(t.LAT3, -40.75);
    EXPECT_DOUBLE_EQ(t.BV3, -(73 + 59.0 / 60));
}

}  // namespace
