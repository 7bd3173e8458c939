// The wheel's geometry: angles from the Ascendant, glyphs spread apart, aspect lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "astro/aspects.h"
#include "astro/wheel_layout.h"
#include "astro/zodiac.h"

namespace {

// The smallest circular distance between consecutive display angles.
double smallest_gap(std::vector<double> a) {
    // The vector arrives by value, so sorting it leaves the caller's glyph order untouched.
    std::sort(a.begin(), a.end());
    // The gap across 0 degrees joins the last angle to the first: for 355 and 10 it is 10 + 360 -
    // 355 = 15. This needs at least one angle, and angles that already lie within one turn.
    double gap = a.front() + 360.0 - a.back();
    for (std::size_t k = 1; k < a.size(); ++k) gap = std::min(gap, a[k] - a[k - 1]);
    return gap;
}

// Signed shortest turn from a to b, in (-180, 180].
double turn(double a, double b) {
    // fmod keeps the sign of its first argument, so d lies in (-360, 360) and one correction is
    // enough: from 350 to 10 it is -340, then 20. A half turn comes out as +180 in either
    // direction.
    double d = std::fmod(b - a, 360.0);
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

// The input indices in the order met going round the ring from the first one.
std::vector<std::size_t> ring_order(const std::vector<double>& a) {
    std::vector<std::size_t> idx(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) idx[i] = i;
    // Distances run from entry 0, which therefore comes first whatever its angle. That lets two
    // lists be compared even when one has been shifted across 0 degrees.
    auto from_first = [&](std::size_t i) {
        double d = std::fmod(a[i] - a[0], 360.0);
        return d < 0 ? d + 360 : d;
    };
    std::stable_sort(idx.begin(), idx.end(),
                     [&](std::size_t x, std::size_t y) { return from_first(x) < from_first(y); });
    return idx;
}

TEST(WheelAngle, IsTheLongitudeMeasuredFromTheAscendant) {
    struct Case {
        double lon, asc, angle;
    } cases[] = {
        {100, 100, 0}, {130, 100, 30}, {70, 100, 330},    {5, 350, 15},
        {350, 5, 345}, {0, 0, 0},      {359.5, 0.5, 359}, {180, 0, 180},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(astro::wheel_angle(c.lon, c.asc), c.angle, 1e-9) << c.lon << " " << c.asc;
        // A result of -1e-12 would pass the nearness check for 0, so the half-open range is
        // checked separately.
        const double a = astro::wheel_angle(c.lon, c.asc);
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 360.0);
    }
}

TEST(SpreadGlyphs, LeavesGlyphsThatDoNotTouchWhereTheyAre) {
    // The closest pair meets across 0 degrees: 355 to 10 is 15, well over the 6 asked for, so
    // nothing has a reason to move.
    const std::vector<double> angles = {10, 40, 75.5, 200, 330, 355};
    const std::vector<double> shown = astro::spread_glyphs(angles, 6);
    ASSERT_EQ(shown.size(), angles.size());
    for (std::size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(shown[i], angles[i], 1e-9);
}

TEST(SpreadGlyphs, KeepsNeighboursOneGlyphApartAndTheirOrder) {
    std::mt19937 rng(1958);
    std::uniform_real_distribution<double> where(0, 360), spread(0, 20);
    for (int trial = 0; trial < 300; ++trial) {
        // Trials have 2 to 15 glyphs and the gap below is 3 to 7 degrees. The worst case takes 15
        // * 7 = 105 degrees, so the full gap always fits and can be demanded.
        const std::size_t n = 2 + trial % 14;
        const double centre = where(rng), width = spread(rng) * (trial % 3 == 0 ? 10 : 1);
        std::vector<double> angles;
        for (std::size_t i = 0; i < n; ++i)
            angles.push_back(std::fmod(centre + width * (where(rng) / 360.0) + 360.0, 360.0));
        const double gap = 3 + trial % 5;
        const std::vector<double> shown = astro::spread_glyphs(angles, gap);
        ASSERT_EQ(shown.size(), n);
        EXPECT_GE(smallest_gap(shown), gap - 1e-6) << "trial " << trial;
        // Ties aside, going round the ring meets the glyphs in the order of their bodies.
        std::set<double> distinct(angles.begin(), angles.end());
        // Bodies at equal angles have no order of their own to preserve, so a trial with
        // duplicates is left out of this comparison.
        if (distinct.size() == n) {
            EXPECT_EQ(ring_order(shown), ring_order(angles)) << trial;
        }
        for (double a : shown) {
            EXPECT_GE(a, 0.0);
            EXPECT_LT(a, 360.0);
        }
    }
}

TEST(SpreadGlyphs, FitsATwelveBodyStellium) {
    // Twelve bodies within two degrees, once in mid-sign and once across 0 degrees.
    for (double centre : {101.0, 359.5}) {
        std::vector<double> angles;
        // With centre 359.5 the bodies wrap from i = 3 on: 359.5 + 0.51 becomes 0.01.
        for (int i = 0; i < 12; ++i) angles.push_back(std::fmod(centre + 0.17 * i, 360.0));
        const double gap = 6;
        const std::vector<double> shown = astro::spread_glyphs(angles, gap);
        EXPECT_GE(smallest_gap(shown), gap - 1e-6);
        EXPECT_EQ(ring_order(shown), ring_order(angles));
        // Packed into one fan of 11 gaps around the bodies, balanced on them.
        double sum = 0;
        for (std::size_t i = 0; i < angles.size(); ++i) {
            const double moved = turn(angles[i], shown[i]);
            // Twelve glyphs 6 degrees apart span 66, so an end glyph moves at most about half of
            // that, 33; the 2 covers the spread of the bodies themselves (11 * 0.17 = 1.87).
            EXPECT_LE(std::abs(moved), 11 * gap / 2 + 2) << i;
            sum += moved;
        }
        // Moves to either side cancel when the fan is centred on the bodies; a fan pushed to one
        // side would leave a sum.
        EXPECT_NEAR(sum, 0.0, 1e-6);
    }
}

TEST(SpreadGlyphs, SpreadsEvenlyWhenTheRingIsTooSmall) {
    // Fifteen glyphs of 30 degrees would need 450, so the gap shrinks to 360 / 15 = 24.
    const std::vector<double> angles(15, 42.0);
    const std::vector<double> shown = astro::spread_glyphs(angles, 30);
    EXPECT_NEAR(smallest_gap(shown), 24.0, 1e-6);
}

TEST(SpreadGlyphs, ReachesRoundTheWholeRing) {
    // Wide glyphs on a crowded ring: packed on the ring cut open at its widest gap, the two
    // ends meet across the cut, so the packing must carry on round the ring.
    const std::vector<double> angles = {0.26,   20.47,  120.48, 123.02, 124.12,
                                        156.48, 166.23, 201.84, 272.41};
    // Nine gaps of 37.5 take 337.5 degrees, which leaves only 22.5 spare on the whole ring.
    const std::vector<double> shown = astro::spread_glyphs(angles, 37.5);
    EXPECT_GE(smallest_gap(shown), 37.5 - 1e-6);
    EXPECT_EQ(ring_order(shown), ring_order(angles));
    EXPECT_TRUE(astro::spread_glyphs({}, 5).empty());
    EXPECT_NEAR(astro::spread_glyphs({-30}, 5)[0], 330, 1e-9);
}

TEST(AspectLines, AreTheGridsNonEmptyCells) {
    for (int i = 0; i < 15; ++i) {
        astro::chartA[i] = 17.0 * i + 3.5 * (i % 4);
        astro::chartB[i] = 29.0 * i + 1.25;
    }
    // Both orbs must be set before matrixcalc, which fills aspgrid with them.
    astro::sunorb = 8;
    astro::plnorb = 6;
    astro::matrixcalc();
    const int points = 11;
    std::set<std::pair<int, int>> two, one;
    for (const astro::AspectLine& l : astro::aspect_lines(points, false)) {
        two.insert({l.a, l.b});
        EXPECT_STREQ(l.code, astro::aspgrid[l.a][l.b]);
    }
    for (const astro::AspectLine& l : astro::aspect_lines(points, true)) one.insert({l.a, l.b});
    std::set<std::pair<int, int>> cells, upper;
    for (int i = 0; i < points; ++i)
        for (int j = 0; j < points; ++j)
            if (std::strcmp(astro::aspgrid[i][j], "---") != 0) {
                cells.insert({i, j});
                // Within one chart a pair would show up twice, as (i, j) and (j, i), and each
                // point would meet itself; i < j keeps one of each pair.
                if (i < j) upper.insert({i, j});
            }
    // Without this check two empty sets would compare equal and the test would prove nothing.
    EXPECT_FALSE(cells.empty());
    EXPECT_EQ(two, cells);
    EXPECT_EQ(one, upper);
}

TEST(AspectClass, SortsTheCodesIntoTheScreensThreeKinds) {
    using astro::AspectClass;
    for (const char* c : {"CJN", "SQU", "OPP", "SEM", "SQD"})
        EXPECT_EQ(astro::aspect_class(c), AspectClass::hard) << c;
    for (const char* c : {"SXT", "TRI"}) EXPECT_EQ(astro::aspect_class(c), AspectClass::soft);
    for (const char* c : {"SSX", "QTL", "BIQ", "INC"})
        EXPECT_EQ(astro::aspect_class(c), AspectClass::minor) << c;
    EXPECT_EQ(astro::aspect_class("---"), AspectClass::none);
    EXPECT_EQ(astro::aspect_class(""), AspectClass::none);
}

}  // namespace
