// The event engine against an oracle that shares no code with it: planetscalc's longitudes
// sampled every ten minutes, an event wherever the watched difference less its target changes
// sign between samples (wraps at half a turn aside), placed by halving the interval on
// planetscalc's own longitudes. Events are matched one to one, each instant within a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

#include "../support/angles.h"
#include "../support/instants.h"
#include "astro/events.h"
#include "astro/globals.h"
#include "astro/planets.h"

namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr double kStep = 10.0 / 1440;
using testsupport::kJan2027;

double point_at(int point, double jd) {
    astro::juldate = jd;
    astro::planetscalc();
    return point == astro::kNodePoint ? astro::nnode : *astro::kLongitudes[point];
}

using testsupport::wrap180;

struct Found {
    int crossing, target;
    double jd;
};

// Every sign change of wrap180(point - reference - target) over [from, to).
std::vector<Found> oracle(const astro::EventQuery& q) {
    std::vector<Found> out;
    std::vector<double> t;
    std::vector<std::array<double, astro::kMovingCount>> sky;
    for (double x = q.from_jd - kStep; x <= q.to_jd + kStep; x += kStep) {
        t.push_back(x);
        astro::juldate = x;
        astro::planetscalc();
        std::array<double, astro::kMovingCount> l{};
        for (int p = 0; p < astro::kBodyCount; ++p)
            l[static_cast<std::size_t>(p)] = *astro::kLongitudes[p];
        l[astro::kNodePoint] = astro::nnode;
        sky.push_back(l);
    }
    for (std::size_t ci = 0; ci < q.crossings.size(); ++ci) {
        const astro::Crossing& c = q.crossings[ci];
        // A sidereal longitude is the tropical one less the ayanamsa, by definition.
        auto fixed_at = [&](double jd) {
            return c.fixed + (c.zodiac.sidereal ? astro::ayanamsa_deg(c.zodiac, jd) : 0);
        };
        auto diff = [&](double jd) {
            const double ref = c.other < 0 ? fixed_at(jd) : point_at(c.other, jd);
            return point_at(c.point, jd) - ref;
        };
        std::vector<double> d;
        for (std::size_t i = 0; i < sky.size(); ++i) {
            const auto& l = sky[i];
            const double ref = c.other < 0 ? fixed_at(t[i]) : l[static_cast<std::size_t>(c.other)];
            d.push_back(l[static_cast<std::size_t>(c.point)] - ref);
        }
        for (std::size_t k = 0; k < c.targets.size(); ++k) {
            const double T = c.targets[k];
            for (std::size_t i = 1; i < t.size(); ++i) {
                const double a = wrap180(d[i - 1] - T), b = wrap180(d[i] - T);
                if ((a < 0) == (b < 0) || std::fabs(a - b) > 90) continue;
                double lo = t[i - 1], hi = t[i];
                const bool rising = a < 0;
                while (hi - lo > 1e-8) {
                    const double m = 0.5 * (lo + hi);
                    ((wrap180(diff(m) - T) < 0) == rising ? lo : hi) = m;
                }
                const double at = 0.5 * (lo + hi);
                if (at >= q.from_jd && at < q.to_jd)
                    out.push_back({static_cast<int>(ci), static_cast<int>(k), at});
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Found& x, const Found& y) { return x.jd < y.jd; });
    return out;
}

std::vector<astro::Event> engine(const astro::EventQuery& q) {
    std::vector<astro::Event> all;
    astro::EventStream s(q);
    while (const auto e = s.next()) all.push_back(*e);
    return all;
}

void expect_matched(const astro::EventQuery& q) {
    const std::vector<astro::Event> found = engine(q);
    std::vector<Found> expected = oracle(q);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 1; i < found.size(); ++i) EXPECT_LE(found[i - 1].jd, found[i].jd);
    // Pair each event with the oracle's of the same crossing and target nearest in time.
    std::vector<bool> used(expected.size());
    for (const astro::Event& e : found) {
        double best = 1e9;
        std::size_t at = 0;
        for (std::size_t j = 0; j < expected.size(); ++j) {
            if (used[j] || expected[j].crossing != e.crossing || expected[j].target != e.target)
                continue;
            if (std::fabs(expected[j].jd - e.jd) < best)
                best = std::fabs(expected[j].jd - e.jd), at = j;
        }
        ASSERT_LT(best, kSecond) << "crossing " << e.crossing << " target " << e.target << " at "
                                 << e.jd;
        used[at] = true;
    }
}

std::vector<double> aspect_targets(double orb) {
    std::vector<double> t;
    for (double a : {0.0, 60.0, -60.0, 90.0, -90.0, 120.0, -120.0, 180.0})
        for (double e : {-orb, 0.0, orb}) t.push_back(a + e);
    return t;
}

// A year of every moving point against three fixed longitudes, all major aspects with their
// one-degree windows: retrograde loops, the node's backward motion, the Moon's speed.
TEST(Events, YearOfAspectsToFixedPointsAgainstTenMinuteSamples) {
    astro::EventQuery q;
    q.from_jd = kJan2027;
    q.to_jd = kJan2027 + 365;
    for (int p = 0; p < astro::kMovingCount; ++p)
        for (double fixed : {13.25, 147.5, 301.0})
            q.crossings.push_back({p, -1, fixed, aspect_targets(1)});
    expect_matched(q);
}

// The Moon against the Sun and each planet, and the Moon's sign entries.
TEST(Events, YearOfMoonAgainstMovingPoints) {
    astro::EventQuery q;
    q.from_jd = kJan2027;
    q.to_jd = kJan2027 + 365;
    for (int p : {0, 2, 5, 9}) q.crossings.push_back({1, p, 0, {0, 90, 180, 270, 60, 300}});
    astro::Crossing signs{1, -1, 0, {}};
    for (int s = 0; s < 12; ++s) signs.targets.push_back(30.0 * s);
    q.crossings.push_back(signs);
    expect_matched(q);
}

// Sign entries in the sidereal zodiac, where the boundaries move with the equinox, and a
// fixed sidereal point: the Sun, the Moon and Mercury through its retrograde loops.
TEST(Events, SiderealSignEntries) {
    astro::EventQuery q;
    q.from_jd = kJan2027;
    q.to_jd = kJan2027 + 365;
    astro::Zodiac lahiri;
    lahiri.sidereal = true;
    for (int p : {0, 1, 2}) {
        astro::Crossing c{p, -1, 0, {}, lahiri};
        for (int s = 0; s < 12; ++s) c.targets.push_back(30.0 * s);
        q.crossings.push_back(c);
    }
    q.crossings.push_back({4, -1, 101.5, {0, 90, -90, 180}, lahiri});
    expect_matched(q);
    for (const astro::Event& e : engine(q)) {
        const double tropical = point_at(e.point, e.jd);
        EXPECT_NEAR(wrap180(tropical - astro::ayanamsa_deg(lahiri, e.jd) - e.longitude), 0, 1e-4);
    }
}

// A point in the middle of Saturn's 2027 retrograde loop is passed three times: forward,
// back, forward again, with the motion of each pass.
TEST(Events, RetrogradeTriplePass) {
    const int saturn[] = {6};
    const auto stations = astro::find_stations(kJan2027, kJan2027 + 730, saturn);
    ASSERT_GE(stations.size(), 2u);
    const double middle =
        stations[0].longitude + wrap180(stations[1].longitude - stations[0].longitude) / 2;
    astro::EventQuery q;
    q.from_jd = stations[0].jd - 200;
    q.to_jd = stations[1].jd + 200;
    q.crossings.push_back({6, -1, middle, {0}});
    const auto found = engine(q);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].motion, astro::Motion::direct);
    EXPECT_EQ(found[1].motion, astro::Motion::retrograde);
    EXPECT_EQ(found[2].motion, astro::Motion::direct);
    EXPECT_TRUE(found[0].jd < stations[0].jd && found[1].jd > stations[0].jd &&
                found[1].jd < stations[1].jd && found[2].jd > stations[1].jd);
    expect_matched(q);
}

// An instant is the same whatever the range around it and wherever the range starts in the
// day; an empty or reversed range has nothing; the globals are left as they were.
TEST(Events, InstantsDoNotDependOnTheRange) {
    astro::EventQuery wide;
    wide.from_jd = kJan2027 - 3650.3;
    wide.to_jd = kJan2027 + 400;
    wide.stations = {2, 6};
    wide.crossings.push_back({1, 0, 0, {0, 180}});
    astro::EventQuery narrow = wide;
    narrow.from_jd = kJan2027 + 0.37;
    narrow.to_jd = kJan2027 + 200.61;
    std::vector<astro::Event> a = engine(wide), b = engine(narrow);
    std::erase_if(
        a, [&](const astro::Event& e) { return e.jd < narrow.from_jd || e.jd >= narrow.to_jd; });
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(b.size(), 10u);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].jd, b[i].jd);

    astro::juldate = 2450000.25;
    astro::planetscalc();
    const double moon = astro::planet2;
    astro::EventQuery none = narrow;
    none.to_jd = none.from_jd;
    EXPECT_TRUE(engine(none).empty());
    none.to_jd = none.from_jd - 10;
    EXPECT_TRUE(engine(none).empty());
    engine(narrow);
    EXPECT_EQ(astro::juldate, 2450000.25);
    EXPECT_EQ(astro::planet2, moon);
}

// Streams on several threads at once give what one alone gives, and leave the globals alone.
TEST(Events, StreamsOnThreadsAtOnce) {
    astro::EventQuery q;
    q.from_jd = kJan2027;
    q.to_jd = kJan2027 + 120;
    q.stations = {2, 3};
    q.crossings.push_back({1, 0, 0, {0, 90, 180, 270}});
    q.crossings.push_back({4, -1, 200.0, aspect_targets(1)});
    const std::vector<astro::Event> alone = engine(q);
    ASSERT_GT(alone.size(), 8u);
    astro::juldate = 2450000.25;
    std::vector<std::vector<astro::Event>> found(4);
    std::vector<std::thread> threads;
    for (auto& f : found) threads.emplace_back([&q, &f] { f = engine(q); });
    for (auto& t : threads) t.join();
    for (const auto& f : found) {
        ASSERT_EQ(f.size(), alone.size());
        for (std::size_t i = 0; i < f.size(); ++i) EXPECT_EQ(f[i].jd, alone[i].jd);
    }
    EXPECT_EQ(astro::juldate, 2450000.25);
}

}  // namespace
