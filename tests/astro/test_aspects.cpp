// calcasp and matrixcalc.
#include <gtest/gtest.h>

#include <cstring>

#include "astro/aspects.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"

namespace {

struct AspectCase {
    double a, b, orb;
    const char* aspect;
};

// The calcasp reference cases.
const AspectCase kAspectCases[] = {
    {10, 100, 5, "SQU"}, {100, 10, 5, "SQU"}, {10, 340, 5, "SSX"},
    {340, 10, 5, "SSX"}, {10, 105, 5, "---"}, {0, 140, 8, "BIQ"},
    {0, 15, 16, "SSX"},  {0, 180, 3, "OPP"},  {45, 45, 0, "CJN"},
};

TEST(Aspects, Calcasp) {
    for (const AspectCase& c : kAspectCases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.orb);
        astro::calcasp(c.a, c.b, c.orb);
        EXPECT_STREQ(astro::ASPECT, c.aspect);
    }
}

TEST(Aspects, EveryAspectAngle) {
    for (int row = 1; row < 12; ++row) {
        astro::calcasp(200, 200 + astro::kAspectAngles[row] + 0.5, 1);
        EXPECT_STREQ(astro::ASPECT, astro::kAspectCodes[row]) << row;
    }
    // Strict windows: exactly angle + orb is no aspect; a negative orb finds only c = 0.
    astro::calcasp(0, 61, 1);
    EXPECT_STREQ(astro::ASPECT, "---");
    astro::calcasp(0, 60, -1);
    EXPECT_STREQ(astro::ASPECT, "---");
    astro::calcasp(12, 12, -1);
    EXPECT_STREQ(astro::ASPECT, "CJN");
}

void fill_both(double jd_a, double jd_b) {
    astro::reset_start_globals();
    astro::juldate = jd_a;
    astro::planetscalc();
    astro::fillplanetsA();
    astro::juldate = jd_b;
    astro::planetscalc();
    astro::fillplanetsB();
}

TEST(Aspects, OrbsZeroOnlyExactConjunctions) {
    fill_both(2451545.0, 2448000.5);
    astro::sunorb = 0;
    astro::plnorb = 0;
    astro::matrixcalc();
    for (int i = 0; i < 15; ++i) {
        for (int j = 0; j < 15; ++j) {
            const char* expected = astro::chartA[i] == astro::chartB[j] ? "CJN" : "---";
            EXPECT_STREQ(astro::aspgrid[i][j], expected) << i << "," << j;
        }
    }
}

TEST(Aspects, SameChartDiagonal) {
    fill_both(2451545.0, 2451545.0);
    for (double orb : {0.0, 5.0, 30.0}) {
        astro::sunorb = orb;
        astro::plnorb = orb;
        astro::matrixcalc();
        for (int i = 0; i < 15; ++i) {
            EXPECT_STREQ(astro::aspgrid[i][i], "CJN") << orb << " " << i;
        }
    }
    astro::sunorb = 31;
    astro::plnorb = 31;
    astro::matrixcalc();
    for (int i = 0; i < 15; ++i) {
        EXPECT_STREQ(astro::aspgrid[i][i], "SSX") << i;
    }
    EXPECT_STREQ(astro::aspA1, "SSX");
    EXPECT_STREQ(astro::aspO15, "SSX");
    astro::sunorb = astro::plnorb = 0;
}

// The orb rule: sunorb for rows A, B and for columns 1, 2, 14, 15; plnorb elsewhere.
TEST(Aspects, OrbRule) {
    // Charts whose every pair is 3 degrees apart from a square: with sunorb 4 and plnorb 2,
    // exactly the sunorb cells find SQU.
    for (int i = 0; i < 15; ++i) {
        astro::chartA[i] = 10;
        astro::chartB[i] = 103;
    }
    astro::sunorb = 4;
    astro::plnorb = 2;
    astro::matrixcalc();
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j) {
            const bool sun = i <= 2 || j <= 2 || j >= 14;
            EXPECT_STREQ(astro::aspgrid[i - 1][j - 1], sun ? "SQU" : "---") << i << "," << j;
        }
    }
    EXPECT_STREQ(astro::aspN14, "SQU");
    EXPECT_STREQ(astro::aspN13, "---");
    EXPECT_STREQ(astro::aspC5, "---");
    EXPECT_STREQ(astro::aspK1, "SQU");
    EXPECT_EQ(&astro::aspC5[0], &astro::aspgrid[2][4][0]);
    astro::sunorb = astro::plnorb = 0;
}

// At 2451545.0 the default place's Vertex is 0 Aries, the equinox west of the meridian; the
// Vertex formula alone gave 0 Libra. Chart A's Vertex row against 2448000.5 with the orbs 8 and
// 6, with the Vertex and with the point the formula gave, shows the cells the mend changes.
TEST(Aspects, VertexRowWithTheWesternPoint) {
    fill_both(2451545.0, 2448000.5);
    astro::sunorb = 8;
    astro::plnorb = 6;
    astro::matrixcalc();
    const char* const kNow[15] = {"SSX", "SXT", "SEM", "---", "SSX", "SQU", "SXT", "---",
                                  "QTL", "SQD", "SEM", "SXT", "INC", "OPP", "QTL"};
    for (int j = 0; j < 15; ++j) EXPECT_STREQ(astro::aspgrid[13][j], kNow[j]) << j + 1;
    EXPECT_STREQ(astro::aspN14, "OPP");

    astro::vtxA = astro::vtxA >= 180 ? astro::vtxA - 180 : astro::vtxA + 180;
    astro::matrixcalc();
    const char* const kFormula[15] = {"INC", "TRI", "SQD", "---", "INC", "SQU", "TRI", "---",
                                      "---", "SEM", "SQD", "TRI", "SSX", "CJN", "TRI"};
    for (int j = 0; j < 15; ++j) EXPECT_STREQ(astro::aspgrid[13][j], kFormula[j]) << j + 1;
    astro::sunorb = astro::plnorb = 0;
}

}  // namespace
