// Stations, ingresses and speeds against an oracle that shares no code with the searches: the
// engine's longitudes sampled every hour, a station where the hourly change of longitude
// changes sign (placed by linear interpolation of the two changes), a sign entry where the
// sign number of consecutive samples differs (placed by linear interpolation of the longitude).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "../support/angles.h"
#include "../support/instants.h"
#include "astro/globals.h"
#include "astro/motion.h"
#include "astro/planets.h"

namespace {

constexpr double kMinute = 1.0 / 1440;
constexpr double kHour = 1.0 / 24;
using testsupport::kJan2027;
constexpr double kJan2028 = 2461771.5;
constexpr int kPlanets[] = {2, 3, 4, 5, 6, 7, 8, 9};

struct Sampled {
    std::vector<double> jd;
    std::vector<std::vector<double>> lon;  // [body][sample]
};

Sampled sample_hourly(double from, double to) {
    Sampled s;
    s.lon.resize(astro::kBodyCount);
    for (double t = from; t <= to + 1e-9; t += kHour) {
        astro::juldate = t;
        astro::planetscalc();
        s.jd.push_back(t);
        for (int b = 0; b < astro::kBodyCount; ++b) s.lon[b].push_back(*astro::kLongitudes[b]);
    }
    return s;
}

using testsupport::wrap180;

struct Expected {
    int body;
    astro::Motion kind;
    double jd;
};

std::vector<Expected> oracle_stations(const Sampled& s, int body) {
    std::vector<Expected> out;
    const std::vector<double>& l = s.lon[body];
    for (std::size_t i = 2; i < l.size(); ++i) {
        const double d0 = wrap180(l[i - 1] - l[i - 2]);  // the motion at the middle of its hour
        const double d1 = wrap180(l[i] - l[i - 1]);
        if ((d0 < 0) == (d1 < 0)) continue;
        const double mid0 = s.jd[i - 1] - kHour / 2;
        out.push_back({body, d0 > 0 ? astro::Motion::retrograde : astro::Motion::direct,
                       mid0 + kHour * d0 / (d0 - d1)});
    }
    return out;
}

std::vector<Expected> oracle_ingresses(const Sampled& s, int body) {
    std::vector<Expected> out;
    const std::vector<double>& l = s.lon[body];
    for (std::size_t i = 1; i < l.size(); ++i) {
        const int s0 = static_cast<int>(l[i - 1] / 30), s1 = static_cast<int>(l[i] / 30);
        if (s0 == s1) continue;
        const double d = wrap180(l[i] - l[i - 1]);
        const bool forward = d > 0;
        const double boundary = forward ? s1 * 30.0 : s0 * 30.0;
        const double part = wrap180(boundary - l[i - 1]) / d;
        out.push_back({body, forward ? astro::Motion::direct : astro::Motion::retrograde,
                       s.jd[i - 1] + kHour * part});
    }
    return out;
}

void expect_same(const std::vector<astro::MotionEvent>& found, std::vector<Expected> expected,
                 double from, double to) {
    std::erase_if(expected, [&](const Expected& e) { return e.jd < from || e.jd >= to; });
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "event " << i << " body " << found[i].body << " at " << found[i].jd);
        EXPECT_EQ(found[i].body, expected[i].body);
        EXPECT_EQ(found[i].kind, expected[i].kind);
        EXPECT_NEAR(found[i].jd, expected[i].jd, kMinute / 2);
    }
}

std::vector<Expected> merged(std::vector<std::vector<Expected>> lists) {
    std::vector<Expected> all;
    for (auto& l : lists) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end(),
              [](const Expected& a, const Expected& b) { return a.jd < b.jd; });
    return all;
}

TEST(Stations, YearOfAllPlanetsAgainstHourlySamples) {
    const Sampled s = sample_hourly(kJan2027 - 1, kJan2028 + 1);
    std::vector<std::vector<Expected>> lists;
    for (int b : kPlanets) lists.push_back(oracle_stations(s, b));
    const auto found = astro::find_stations(kJan2027, kJan2028, kPlanets);
    expect_same(found, merged(lists), kJan2027, kJan2028);
    // Mercury turns three times each way in a year; every outer planet at least once.
    int mercury = 0;
    for (const auto& e : found) mercury += e.body == 2;
    EXPECT_GE(mercury, 6);
    for (const auto& e : found) {
        astro::juldate = e.jd;
        astro::planetscalc();
        EXPECT_NEAR(wrap180(e.longitude - *astro::kLongitudes[e.body]), 0, 1e-9);
        EXPECT_EQ(e.sign, static_cast<int>(e.longitude / 30));
    }
}

// Mid-February 2027 Mercury is retrograde: the first station of a range that starts then is
// the one where it turns direct, and nothing is invented at the start of the range.
TEST(Stations, RangeStartingInsideARetrogradePeriod) {
    const int mercury[] = {2};
    const double from = kJan2027 + 50;  // 2027-02-20
    astro::juldate = from - 0.5;
    astro::planetscalc();
    const double before = astro::planet3;
    astro::juldate = from + 0.5;
    astro::planetscalc();
    ASSERT_LT(wrap180(astro::planet3 - before), 0) << "Mercury is retrograde on 2027-02-20";
    const auto found = astro::find_stations(from, from + 60, mercury);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].kind, astro::Motion::direct);
    const Sampled s = sample_hourly(from - 1, from + 61);
    expect_same(found, oracle_stations(s, 2), from, from + 60);
}

// The closest consecutive stations of each planet over 1900 to 2100 are found as a pair, and
// none is closer than two search steps (the condition for the search to see every station).
TEST(Stations, ClosestPairsOverTwoCenturies) {
    const double from = 2415020.5, to = 2488069.5;
    const auto all = astro::find_stations(from, to, kPlanets);
    for (int body : kPlanets) {
        SCOPED_TRACE(body);
        std::vector<astro::MotionEvent> mine;
        for (const auto& e : all)
            if (e.body == body) mine.push_back(e);
        ASSERT_GE(mine.size(), 100u);
        double closest = 1e9, at = 0;
        for (std::size_t i = 1; i < mine.size(); ++i) {
            EXPECT_NE(mine[i].kind, mine[i - 1].kind) << "stations alternate";
            if (mine[i].jd - mine[i - 1].jd < closest) {
                closest = mine[i].jd - mine[i - 1].jd;
                at = mine[i - 1].jd;
            }
        }
        EXPECT_GT(closest, 2 * astro::kSearchStep);
        // The pair against hourly samples around it.
        const Sampled s = sample_hourly(at - 3, at + closest + 3);
        const int one[] = {body};
        expect_same(astro::find_stations(at - 2, at + closest + 2, one), oracle_stations(s, body),
                    at - 2, at + closest + 2);
    }
}

TEST(Stations, EmptyAndReversedRangesGiveNothing) {
    const int mercury[] = {2};
    // Early February 2027: Mercury moves forward throughout.
    EXPECT_TRUE(astro::find_stations(kJan2027 + 31, kJan2027 + 36, mercury).empty());
    EXPECT_TRUE(astro::find_stations(kJan2027, kJan2027, kPlanets).empty());
    EXPECT_TRUE(astro::find_stations(kJan2028, kJan2027, kPlanets).empty());
    const int lights[] = {0, 1};
    EXPECT_TRUE(astro::find_stations(kJan2027, kJan2028, lights).empty());
}

TEST(Ingresses, MoonOverAYear) {
    const int moon[] = {1};
    const auto found = astro::find_ingresses(kJan2027, kJan2028, moon);
    EXPECT_GE(found.size(), 160u);
    EXPECT_LE(found.size(), 170u);
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].kind, astro::Motion::direct);
        EXPECT_EQ(found[i].longitude, found[i].sign * 30.0);
        if (i > 0) {
            EXPECT_EQ(found[i].sign, (found[i - 1].sign + 1) % 12);
        }
    }
    const Sampled s = sample_hourly(kJan2027, kJan2028);
    expect_same(found, oracle_ingresses(s, 1), kJan2027, kJan2028);
}

// Every body over two years, retrograde re-entries included (Mercury's 2027 retrograde arcs
// cross sign boundaries).
TEST(Ingresses, AllBodiesBothWays) {
    const int all[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const double to = kJan2027 + 730;
    const auto found = astro::find_ingresses(kJan2027, to, all);
    const Sampled s = sample_hourly(kJan2027, to);
    std::vector<std::vector<Expected>> lists;
    for (int b : all) lists.push_back(oracle_ingresses(s, b));
    expect_same(found, merged(lists), kJan2027, to);
    int backward = 0;
    for (const auto& e : found) {
        backward += e.kind == astro::Motion::retrograde;
        const int boundary_sign = static_cast<int>(e.longitude / 30);
        EXPECT_EQ(e.sign,
                  e.kind == astro::Motion::direct ? boundary_sign : (boundary_sign + 11) % 12);
    }
    EXPECT_GT(backward, 0);
}

TEST(Speeds, AgreeWithSampledMotionAndLeaveTheRecord) {
    astro::reset_start_globals();
    astro::juldate = 2451545.0;
    astro::planetscalc();
    const astro::PositionRecord before = astro::snapshot();
    double speeds[astro::kBodyCount];
    astro::longitude_speeds(2451545.0, speeds);
    EXPECT_EQ(astro::juldate, 2451545.0);
    const astro::PositionRecord after = astro::snapshot();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    // Against the change over one hour either side, read from the record directly.
    for (int b = 0; b < astro::kBodyCount; ++b) {
        astro::juldate = 2451545.0 - kHour;
        astro::planetscalc();
        const double l0 = *astro::kLongitudes[b];
        astro::juldate = 2451545.0 + kHour;
        astro::planetscalc();
        const double l1 = *astro::kLongitudes[b];
        EXPECT_NEAR(speeds[b], wrap180(l1 - l0) / (2 * kHour), 1e-4) << b;
    }
    EXPECT_GT(speeds[1], 11);  // the Moon
    EXPECT_LT(speeds[6], 0);   // Saturn, retrograde at 2451545.0 (retro7 is 1)
}

}  // namespace
