// Obliquity, sidereal time and chart angles, for the three reference places.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "../support/angles.h"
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
const AngleCase kAngleCases[] = {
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
    for (const AngleCase& c : kAngleCases) {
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

// With every place global 0: LAT4 = 0.0001, t about 0.0001, se / t about 3979. The prime
// vertical of a place on the equator is the celestial equator, so the Vertex lies within 0.015
// degrees of an equinox: the one west of the meridian, Aries while the sidereal angle is below
// half a turn and Libra after it.
TEST(Angles, PlaceZeroVertexIsTheWesternEquinox) {
    astro::reset_start_globals();
    int aries = 0, libra = 0;
    for (double jd = 2415020.5; jd < 2488070.5; jd += 7.3) {
        astro::juldate = jd;
        astro::planetscalc();
        ASSERT_EQ(astro::LAT4, 0.0001);
        const bool aries_west = std::sin(astro::RTASC4) > 0;
        const double equinox = aries_west ? 0.0 : 180.0;
        const double off = std::remainder(astro::VTX - equinox, 360.0);
        ASSERT_NEAR(off, 0.0, 0.015) << jd;
        ++(aries_west ? aries : libra);
        ASSERT_NEAR(std::sin(astro::OB) / std::tan(astro::LAT4), 3979, 5);  // 3979.5 in 1900
    }
    // Both halves of the day occur: the check above is not one-sided.
    EXPECT_GT(aries, 1000);
    EXPECT_GT(libra, 1000);
}

// The Vertex from its definition, sharing nothing with the program's formula: the western of
// the two points where the prime vertical (the great circle through the zenith and the east
// and west points) meets the ecliptic. Vectors in equatorial coordinates, x towards the
// equinox. Returns the longitude in degrees and, in *east, the cosine of the angle between the
// point and the east point (near 0 the point is near the meridian and east or west is moot).
double textbook_vertex(double obliquity, double sidereal, double latitude, double* east) {
    const double st = std::sin(sidereal), ct = std::cos(sidereal);
    const double sp = std::sin(latitude), cp = std::cos(latitude);
    const double se = std::sin(obliquity), ce = std::cos(obliquity);
    // The north point of the horizon is the pole of the prime vertical; the ecliptic's pole is
    // (0, -sin e, cos e). Their cross product lies on both circles.
    const double n[3] = {-sp * ct, -sp * st, cp};
    const double k[3] = {0, -se, ce};
    double d[3] = {n[1] * k[2] - n[2] * k[1], n[2] * k[0] - n[0] * k[2], n[0] * k[1] - n[1] * k[0]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double toward_east = (-st * d[0] + ct * d[1]) / len;  // east point (-sin t, cos t, 0)
    if (toward_east > 0) {
        for (double& x : d) x = -x;
    }
    *east = std::abs(toward_east);
    const double lon = std::atan2(d[1] * ce + d[2] * se, d[0]) * 180 / M_PI;
    return lon < 0 ? lon + 360 : lon;
}

using testsupport::separation;

// Over random instants and places below the polar circles: the Vertex lies 90 to 270 degrees
// past the Ascendant and is the textbook point. Both the default place and tropical latitudes
// (below the obliquity, where the formula alone went wrong) are well represented.
TEST(Angles, VertexIsTheWesternPointEverywhere) {
    std::mt19937_64 rng(1106);
    std::uniform_real_distribution<double> jd(2415020.5, 2488070.5);
    std::uniform_int_distribution<int> tropical(-23, 23), temperate(-65, 65), lon(-179, 179),
        arcmin(0, 59), hour(0, 11), half(0, 1), zone(-12, 12);
    int flips_checked = 0, default_place = 0;
    for (int n = 0; n < 6000; ++n) {
        astro::reset_start_globals();
        astro::juldate = jd(rng);
        if (n % 3 == 0) {
            ++default_place;
        } else {
            const int deg = n % 3 == 1 ? tropical(rng) : temperate(rng);
            const int sign = deg < 0 ? -1 : 1;
            astro::LATDEG = static_cast<std::int16_t>(deg);
            astro::LATMIN = static_cast<std::int16_t>(sign * arcmin(rng));
            astro::LATSEC = static_cast<std::int16_t>(sign * arcmin(rng));
            const int ldeg = lon(rng);
            const int lsign = ldeg < 0 ? -1 : 1;
            astro::LONGDEG = static_cast<std::int16_t>(ldeg);
            astro::LONGMIN = static_cast<std::int16_t>(lsign * arcmin(rng));
            astro::hours = static_cast<std::int16_t>(hour(rng));
            astro::minutes = static_cast<std::int16_t>(arcmin(rng));
            astro::morneve = static_cast<std::int16_t>(half(rng));
            astro::TIMEZONE = static_cast<std::int16_t>(zone(rng));
        }
        astro::planetscalc();
        double east = 0;
        const double expected = textbook_vertex(astro::OB, astro::RTASC4, astro::LAT4, &east);
        if (east < 1e-6) continue;  // the Vertex on the meridian: either side is right
        double past = astro::VTX - astro::ASCENDANT;
        if (past < 0) past += 360;
        ASSERT_GT(past, 90) << "juldate " << astro::juldate << " latitude " << astro::LAT4;
        ASSERT_LT(past, 270) << "juldate " << astro::juldate << " latitude " << astro::LAT4;
        // The formula's truncated half turn and unit constants keep it within 0.001 degrees.
        ASSERT_LT(separation(astro::VTX, expected), 1e-3)
            << "juldate " << astro::juldate << " latitude " << astro::LAT4 << ": " << astro::VTX
            << " against " << expected;
        if (std::abs(astro::LAT4) < astro::OB) ++flips_checked;
    }
    EXPECT_GT(default_place, 1900);
    EXPECT_GT(flips_checked, 3000);
}

// Instants and places where the formula alone gave the eastern point (the values it gave in
// brackets); the Vertex is now the opposite point, and the textbook one.
struct VertexCase {
    const char* juldate;
    int latdeg, latmin, longdeg, longmin;
    const char* VTX;  // reference value; the formula alone gave it plus or minus 180
};
const VertexCase kFlipped[] = {
    {"2451545.0", 0, 0, 0, 0, "359.99738"},         // (179.99738) the default place
    {"2460000.1", 23, 0, 73, 59, "79.06327"},       // (259.06327)
    {"2460000.1", -10, -30, -77, -2, "203.63613"},  // (23.63613)
    {"2460000.1", 19, 26, 99, 8, "56.77061"},       // (236.77061)
    {"2451545.0", 1, 17, -36, -49, "357.54481"},    // (177.54481)
};

TEST(Angles, VertexWhereTheFormulaGaveTheEasternPoint) {
    for (const VertexCase& c : kFlipped) {
        SCOPED_TRACE(testing::Message() << c.juldate << " " << c.latdeg << ":" << c.latmin);
        astro::reset_start_globals();
        astro::juldate = std::stod(c.juldate);
        astro::LATDEG = static_cast<std::int16_t>(c.latdeg);
        astro::LATMIN = static_cast<std::int16_t>(c.latmin);
        astro::LONGDEG = static_cast<std::int16_t>(c.longdeg);
        astro::LONGMIN = static_cast<std::int16_t>(c.longmin);
        astro::planetscalc();
        EXPECT_REFERENCE(astro::VTX, c.VTX);
        double east = 0;
        EXPECT_LT(
            separation(astro::VTX, textbook_vertex(astro::OB, astro::RTASC4, astro::LAT4, &east)),
            1e-3);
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
