// The series tables: row counts and checksums taken from the published tables, and the row
// parser.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "astro/series.h"
#include "astro/series_tables.h"

namespace {

using namespace astro::series;
using astro::args::Arg;

// Guards the series tables against copying errors by comparing each one with stored counts and
// sums, then checks the parser that turns a row's text into terms, and finally the fast sine and
// cosine kernel against the standard library. The expected figures are independent of the code, so
// a deliberate change to a table needs its kSums entry worked out again. The parser checks run in
// the compiler, the other two at run time.
struct TableSum {
    const char* name;
    std::span<const Row> rows;
    int count;
    double sum;       // sum of the coefficients
    double sum_abs;   // sum of their absolute values
    double weighted;  // sum of coefficient * (row number from 1): catches reordered rows
    int timesV;       // rows marked V
    int cosines;      // rows with cos
};

// Computed from the published tables, table by table; the series written as one formula
// (radii of the Sun, Mercury, Venus, Mars and Pluto; latitudes of Venus, Mars, Uranus and
// Neptune) by hand from their terms.
const TableSum kSums[] = {
    {"kSunLongitude", kSunLongitude, 12, 6953, 7039, 6893, 1, 3},
    {"kSunRadius", kSunRadius, 3, 0.98325, 1.01703, 0.96622, 0, 2},
    {"kMoonLongitude", kMoonLongitude, 55, 19931, 33141, 16538, 2, 2},
    {"kMoonLatitude", kMoonLatitude, 37, 19683, 21893, 20236, 0, 0},
    {"kMercuryLongitude", kMercuryLongitude, 15, 96171, 98881, 107421, 1, 1},
    {"kMercuryLatitude", kMercuryLatitude, 11, 35834, 35872, 56434, 0, 0},
    {"kMercuryRadius", kMercuryRadius, 5, 0.30756, 0.483, 0.20881, 0, 4},
    {"kVenusLongitude", kVenusLongitude, 6, 2622, 3044, 2432, 1, 2},
    {"kVenusLatitude", kVenusLatitude, 3, 12381, 12381, 12630, 0, 0},
    {"kVenusRadius", kVenusRadius, 2, 0.71842, 0.72828, 0.71349, 0, 1},
    {"kMarsLongitude", kMarsLongitude, 23, 40820, 41130, 43165, 2, 9},
    {"kMarsLatitude", kMarsLatitude, 4, 7904, 7904, 9948, 0, 0},
    {"kMarsRadius", kMarsRadius, 4, 1.38154, 1.67908, 1.22523, 0, 3},
    {"kJupiterLongitude", kJupiterLongitude, 54, 28646, 31002, 232238, 9, 24},
    {"kJupiterLatitude", kJupiterLatitude, 12, -4377, 5521, -4088, 2, 6},
    {"kJupiterRadius", kJupiterRadius, 18, 4.94955, 5.47781, 4.66443, 2, 9},
    {"kSaturnLongitude", kSaturnLongitude, 78, 29200, 38120, 294480, 17, 36},
    {"kSaturnLatitude", kSaturnLatitude, 28, 5427, 12879, 3217, 5, 12},
    {"kSaturnRadius", kSaturnRadius, 25, 8.99958, 10.16462, 8.44905, 3, 12},
    {"kUranusLongitude", kUranusLongitude, 38, 19927, 21451, 11519, 10, 16},
    {"kUranusLatitude", kUranusLatitude, 3, 3036, 3036, 3427, 0, 0},
    {"kUranusRadius", kUranusRadius, 13, 18.25484, 20.18466, 17.20368, 3, 7},
    {"kNeptuneLongitude", kNeptuneLongitude, 13, 3489, 3739, 3665, 2, 6},
    {"kNeptuneLatitude", kNeptuneLatitude, 4, 6481, 6547, 6547, 1, 0},
    {"kNeptuneRadius", kNeptuneRadius, 8, 29.81023, 30.35015, 29.55100, 1, 4},
    {"kPlutoLongitude", kPlutoLongitude, 12, 113512, 130926, 119847, 2, 0},
    {"kPlutoLatitude", kPlutoLatitude, 10, 92544, 93292, 153686, 0, 0},
    {"kPlutoRadius", kPlutoRadius, 5, 29.72055, 51.77221, 16.92483, 0, 4},
};

TEST(SeriesTables, CountsAndChecksums) {
    for (const TableSum& t : kSums) {
        SCOPED_TRACE(t.name);
        // Stops at the first table of the wrong length, since its sums would then say nothing
        // useful.
        ASSERT_EQ(static_cast<int>(t.rows.size()), t.count);
        double sum = 0, sum_abs = 0, weighted = 0;
        int v = 0, c = 0;
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            sum += t.rows[i].coef;
            // The absolute sum catches errors that cancel in the plain sum, such as two
            // coefficients with their signs exchanged.
            sum_abs += std::abs(t.rows[i].coef);
            // Counting from 1 gives the first row weight too. For kVenusRadius the coefficients
            // 0.72335 and -0.00493 give 0.72335 - 0.00986 = 0.71349; exchanged, they would give
            // 1.44177 while the plain sum stayed 0.71842.
            weighted += t.rows[i].coef * static_cast<double>(i + 1);
            // A bool adds as 0 or 1, so this counts the marked rows, as the next line counts
            // cosines.
            v += t.rows[i].timesV;
            c += t.rows[i].fn == Fn::cos;
        }
        // The tolerance absorbs the rounding of decimal coefficients in binary, yet is far below
        // the 0.00001 step of the radius tables.
        EXPECT_NEAR(sum, t.sum, 1e-9);
        EXPECT_NEAR(sum_abs, t.sum_abs, 1e-9);
        EXPECT_NEAR(weighted, t.weighted, 1e-9);
        EXPECT_EQ(v, t.timesV);
        EXPECT_EQ(c, t.cosines);
    }
}

TEST(SeriesTables, RowParser) {
    // Being constexpr, the row is parsed during compilation, so a parser error here breaks the
    // build instead of failing a test. A term without a number gets multiplier 1, and a minus sign
    // goes into the multiplier, as in -18.
    constexpr Row r{-11, "sin", "GM + 16LS - 18LA", ""};
    static_assert(r.fn == Fn::sin && r.nterms == 3 && !r.timesV);
    static_assert(r.term[0].arg == astro::args::GM && r.term[0].mult == 1);
    static_assert(r.term[1].arg == astro::args::LS && r.term[1].mult == 16);
    static_assert(r.term[2].arg == astro::args::LA && r.term[2].mult == -18);
    // A dash in place of the function and the argument gives a constant row with no terms.
    constexpr Row k{+2511, "—", "—", ""};
    static_assert(k.fn == Fn::constant && k.nterms == 0);
    // The published minus takes three bytes in UTF-8 and must yield the same -18 as the ASCII sign
    // above.
    constexpr Row u{+4, "cos", "GM + 16LS \xE2\x88\x92 18LA", "V"};  // U+2212 minus, as published
    static_assert(u.fn == Fn::cos && u.timesV && u.term[2].mult == -18);
    // The leading 2 has no sign before it and must still be read as a multiplier, not as part of
    // the name.
    constexpr Row l{-28, "sin", "2K - 6J + 3L", ""};
    static_assert(l.term[0].arg == astro::args::K && l.term[0].mult == 2);
    static_assert(l.term[1].arg == astro::args::J && l.term[1].mult == -6);
    static_assert(l.term[2].arg == astro::args::L && l.term[2].mult == 3);
    // LB begins with the letter of another argument, L, so the parser must take the longer name.
    constexpr Row lb{+3, "cos", "LB - 3ME", ""};
    static_assert(lb.term[0].arg == astro::args::LB && lb.term[1].arg == astro::args::ME);
    SUCCEED();
}

// The fast kernel against std::sin / std::cos over the fundamental arguments' range.
TEST(SeriesTables, SmallSincosMatchesLibm) {
    double worst = 0;
    for (int i = -200000; i <= 200000; ++i) {
        // Covers -4 pi to 4 pi, two turns each way, in 400001 steps. The small offset keeps the
        // samples off exact grid points such as 0.
        const double x = i * (4 * M_PI / 200000.0) + 1e-7;
        double s, c;
        small_sincos(x, &s, &c);
        worst = std::max(worst, std::abs(s - std::sin(x)));
        worst = std::max(worst, std::abs(c - std::cos(x)));
    }
    // The bound is on absolute error, just under two units of double epsilon; near a zero of
    // either function it says nothing about relative error.
    EXPECT_LT(worst, 4e-16);
}

}  // namespace
