// The value computation: its speeds against the derivative of its own longitudes taken by
// differences, and its independence of the globals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../support/angles.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/positions.h"
#include "astro/start.h"

namespace {

using astro::compute_positions;
using astro::Instant;
using astro::kBodyCount;
using astro::Location;
using astro::Options;

using testsupport::wrap180;

double longitude_at(int body, double jd) {
    return compute_positions(Instant{jd, 0}, Location{}).longitude[body];
}

// The central difference over [jd - h, jd + h], degrees per day.
double difference(int body, double jd, double h) {
    return wrap180(longitude_at(body, jd + h) - longitude_at(body, jd - h)) / (2 * h);
}

// Two central differences combined so that the error in h^2 cancels (Richardson): with h a
// power of two and jd a multiple of it every instant is exact, and what is left is below 1e-8
// degrees per day for the Moon.
double oracle_speed(int body, double jd) {
    constexpr double h = 1.0 / 64;
    return (4 * difference(body, jd, h / 2) - difference(body, jd, h)) / 3;
}

// The program's longitudes jump by a few millionths of a degree where an angle of its
// reduction wraps (the Sun passing 0 degrees, with its constants rounded): a difference across
// such a jump is no derivative. The speed is differentiable there all the same.
bool smooth_around(int body, double jd) {
    constexpr double h = 1.0 / 64;
    const double d1 = difference(body, jd - h, h / 2), d2 = difference(body, jd + h, h / 2);
    const double d0 = difference(body, jd, h / 2);
    return std::abs(d1 + d2 - 2 * d0) < 1e-4 * (std::abs(d0) + 1);
}

TEST(PositionSpeeds, EqualTheDerivativeOfTheLongitudesFrom1600To2400) {
    int compared = 0;
    // Every 7.25 days: a multiple of 1/64, and every phase of the Moon and of the planets.
    for (double jd = 2305447.5; jd < 2597640.5; jd += 7.25 * 41) {
        const astro::Positions p = compute_positions(Instant{jd, 0}, Location{}, Options{true});
        for (int b = 0; b < kBodyCount; ++b) {
            if (!smooth_around(b, jd)) continue;
            ++compared;
            EXPECT_NEAR(p.speed[b], oracle_speed(b, jd), 1e-6) << "body " << b << " at " << jd;
        }
    }
    EXPECT_GT(compared, 9000);
}

TEST(PositionSpeeds, NodeAndMotionFlags) {
    // The node's speed by its own differences (it is linear in time but for its wrap).
    const double jd = 2451545.0;
    const astro::Positions p = compute_positions(Instant{jd, 0}, Location{}, Options{true});
    const double node_before = compute_positions(Instant{jd - 1, 0}, Location{}).node;
    const double node_after = compute_positions(Instant{jd + 1, 0}, Location{}).node;
    EXPECT_NEAR(p.node_speed, wrap180(node_after - node_before) / 2, 1e-12);
    EXPECT_LT(p.node_speed, 0);
    // Saturn is retrograde at J2000 and its speed says so.
    EXPECT_TRUE(p.retrograde[6]);
    EXPECT_LT(p.speed[6], 0);
    // Without the option no speed is made up.
    const astro::Positions q = compute_positions(Instant{jd, 0}, Location{});
    for (int b = 0; b < kBodyCount; ++b) EXPECT_TRUE(std::isnan(q.speed[b])) << b;
    EXPECT_TRUE(std::isnan(q.node_speed));
    // Asking for the speeds changes no other value.
    for (int b = 0; b < kBodyCount; ++b) {
        EXPECT_EQ(p.longitude[b], q.longitude[b]) << b;
        EXPECT_EQ(p.latitude[b], q.latitude[b]) << b;
        EXPECT_EQ(p.retrograde[b], q.retrograde[b]) << b;
    }
}

TEST(PositionValues, DependOnTheArgumentsOnlyNotOnTheGlobals) {
    const Instant when{2447893.75, 6.5};
    const Location where{40.75, -73.9};
    const astro::Positions a = compute_positions(when, where);
    astro::juldate = 2400000.5;
    astro::LATDEG = 12;
    astro::LONGDEG = -100;
    astro::hours = 3;
    astro::TIMEZONE = -5;
    const astro::Positions b = compute_positions(when, where);
    astro::reset_start_globals();
    EXPECT_EQ(std::memcmp(a.longitude, b.longitude, sizeof a.longitude), 0);
    EXPECT_EQ(a.ascendant, b.ascendant);
    EXPECT_EQ(a.midheaven, b.midheaven);
}

TEST(PositionValues, EastPositiveLongitudeIsTheProgramsWestNegated) {
    // The place globals are west positive: 73 deg 54 min W. Sidereal time at the place grows
    // eastward, so the library's east-positive longitude of the same place is its negative.
    astro::reset_start_globals();
    astro::LATDEG = 40;
    astro::LATMIN = 45;
    astro::LONGDEG = 73;
    astro::LONGMIN = 54;
    astro::hours = 6;
    astro::minutes = 30;
    astro::juldate = 2447893.75;
    astro::planetscalc();
    const astro::Positions p =
        compute_positions(Instant{2447893.75, 6.5}, Location{40.75, -(73 + 54 / 60.0)});
    EXPECT_EQ(p.ascendant, astro::ASCENDANT);
    EXPECT_EQ(p.midheaven, astro::MIDHEAVEN);
    // An hour later, a place 15 degrees further west has the meridian where this one had it.
    const astro::Positions later =
        compute_positions(Instant{2447893.75, 7.5}, Location{40.75, -(73 + 54 / 60.0) - 15});
    EXPECT_NEAR(later.sidereal, p.sidereal, 1e-9);
    astro::reset_start_globals();
}

TEST(PositionValues, InstantAtReadsTheUniversalTimeOfDay) {
    // 2000-01-01 18:27:30.25 UT: the clock to the fraction of a second, to within the Julian
    // date's own resolution (about 40 microseconds).
    const double hours = 18 + 27 / 60.0 + 30.25 / 3600.0;
    const double jd = 2451545.0 + (hours - 12) / 24;
    const Instant i = astro::instant_at(jd);
    EXPECT_EQ(i.jd, jd);
    EXPECT_NEAR(i.clock_hours, hours, 2e-8);
}

}  // namespace
