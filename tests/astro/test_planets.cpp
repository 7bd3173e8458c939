// The planet step: the reference rows, Saturn's negative TT, the retrograde stations and
// Pluto's radius.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/series_tables.h"
#include "astro/trace.h"
#include "reference_value.h"
#include "trace_at.h"

namespace {

using astro::debug::Trace;

// Runs the planet step at chosen Julian dates through trace_at and compares the intermediate
// values in the returned trace, and the globals left by the same run, with reference values.
// Further tests follow single globals from day to day, evaluate series directly on hand-set
// arguments and scan two centuries for range errors. The enumerators index the trace's planet
// array, kNames and the pointer arrays in ReferenceRows, so their order ties all of these
// together. Globals hold the latest run, so a test must read them before it calls trace_at again.
enum Planet { Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto };
// Must stay in the order of Planet, since it is indexed both by enumerators and by the plain 0 to
// 7 loop of the range test.
const char* const kNames[] = {"Mercury", "Venus",  "Mars",    "Jupiter",
                              "Saturn",  "Uranus", "Neptune", "Pluto"};

using astro_test::trace_at;

// One planet at one date, with the expected numbers kept as text for EXPECT_REFERENCE. The columns
// can be cross-checked by hand: in the Jupiter row at 2451545, TA is 180 - 115.92135 = 64.07865,
// BN is 115.92135 - 11.03337 = 104.88798 and P_geo is 36.29930 - 11.03337 = 25.26593.
struct PlanetRow {
    double juldate;
    Planet planet;
    const char *PL, *R, *BETA, *P_helio, *TT, *TA, *AN, *BN, *P_geo;  // BN nullptr: blank
    int retro;
};

// The reference tables: the inner planets, Jupiter and Saturn, then Uranus to Pluto.
const PlanetRow kRows[] = {
    // Mercury, Venus, Mars
    {2451545.0, Mercury, "1.53105", "0.46644", "-3.02142", "253.78125", "513.40330", "-153.40330",
     "-8.47361", nullptr, "271.90433", 0},
    {2451545.0, Venus, "0.62589", "0.72021", "3.26343", "182.60517", "442.22722", "-82.22722",
     "-38.80219", nullptr, "241.57576", 0},
    {2451545.0, Mars, "4.00237", "1.39125", "-1.42229", "359.44945", "439.07151", "259.07151",
     "-31.47103", "-47.60048", "327.97843", 0},
    {2448000.5, Mercury, "23.74749", "0.37490", "5.92524", "170.56727", "321.88690", "38.11310",
     "17.93864", nullptr, "46.61901", 0},
    {2448000.5, Venus, "0.56430", "0.72663", "-0.41831", "263.65654", "414.97617", "-54.97617",
     "-45.37347", nullptr, "343.30690", 0},
    {2448000.5, Mars, "-7.24484", "1.41725", "-1.62362", "290.63194", "621.95157", "441.95157",
     "37.92943", "-299.88101", "328.56138", 0},
    // Jupiter, Saturn
    {2451545.0, Jupiter, "4.04042", "4.96632", "-1.17348", "36.29930", "115.92135", "64.07865",
     "11.03337", "104.88798", "25.26593", 0},
    {2451545.0, Saturn, "-2.26529", "9.18092", "-2.30344", "45.72091", "125.34297", "54.65703",
     "5.32521", "120.01776", "40.39570", 1},
    {2448000.5, Jupiter, "7.52308", "5.19003", "0.11272", "105.26515", "436.58478", "256.58478",
     "-10.21200", "-66.37278", "95.05315", 0},
    {2448000.5, Saturn, "-0.00519", "10.01842", "0.18156", "289.38297", "620.70260", "440.70260",
     "5.74242", "-266.44502", "295.12539", 0},
    // Uranus, Neptune, Pluto
    {2451545.0, Uranus, "3.16672", "19.92270", "-0.68440", "316.42756", "396.04962", "216.04962",
     "-1.59995", "-34.44967", "314.82761", 0},
    {2451545.0, Neptune, "-0.94445", "30.11884", "0.24233", "303.94387", "383.56593", "203.56593",
     "-0.72607", "-22.83986", "303.21780", 0},
    {2451545.0, Pluto, "11.48939", "30.27738", "11.25170", "250.47683", "330.09889", "150.09889",
     "0.91928", "28.98184", "251.39610", 0},
    {2448000.5, Uranus, "5.23441", "19.39752", "-0.30046", "276.77656", "608.09619", "428.09619",
     "2.80443", "-250.90062", "279.58099", 1},
    {2448000.5, Neptune, "-0.82011", "30.20607", "0.85785", "282.73198", "614.05161", "434.05161",
     "1.84818", "-255.89979", "284.58016", 1},
    {2448000.5, Pluto, "1.43834", "29.72171", "15.47662", "226.19200", "557.51163", "377.51163",
     "0.62538", "-198.13701", "226.81738", 1},
};

TEST(Planets, ReferenceRows) {
    for (const PlanetRow& row : kRows) {
        SCOPED_TRACE(testing::Message() << kNames[row.planet] << " at " << row.juldate);
        // Each row gets its own run, even where the date repeats, so the globals compared further
        // down belong to the same run as this trace.
        const Trace t = trace_at(row.juldate);
        const astro::debug::PlanetTrace& p = t.planet[row.planet];
        EXPECT_REFERENCE(p.PL, row.PL);
        EXPECT_REFERENCE(p.R, row.R);
        EXPECT_REFERENCE(p.BETA, row.BETA);
        EXPECT_REFERENCE(p.P_helio, row.P_helio);
        EXPECT_REFERENCE(p.TT, row.TT);
        EXPECT_REFERENCE(p.TA, row.TA);
        EXPECT_REFERENCE(p.AN, row.AN);
        // A null BN means the trace must hold NaN, which shows that the value was not formed; a
        // number there would fail the row.
        if (row.BN) {
            EXPECT_REFERENCE(p.BN, row.BN);
        } else {
            EXPECT_TRUE(std::isnan(p.BN)) << "BN is formed for Mars to Pluto only";
        }
        EXPECT_REFERENCE(p.P_geo, row.P_geo);
        EXPECT_EQ(p.retro, row.retro);
        // The trace and the globals agree.
        const double* const geo[] = {&astro::planet3, &astro::planet4, &astro::planet5,
                                     &astro::planet6, &astro::planet7, &astro::planet8,
                                     &astro::planet9, &astro::planet0};
        // Like geo above and retro below, listed in Planet order: the global numbered 3 belongs to
        // Mercury, and Pluto's, numbered 0, comes last.
        const double* const beta[] = {&astro::BETA3, &astro::BETA4, &astro::BETA5, &astro::BETA6,
                                      &astro::BETA7, &astro::BETA8, &astro::BETA9, &astro::BETA0};
        const int* const retro[] = {&astro::retro3, &astro::retro4, &astro::retro5, &astro::retro6,
                                    &astro::retro7, &astro::retro8, &astro::retro9, &astro::retro0};
        // Exact equality is intended here: trace and global come from one run, so no rounding
        // tolerance is needed.
        EXPECT_EQ(*geo[row.planet], p.P_geo);
        EXPECT_EQ(*beta[row.planet], p.BETA);
        EXPECT_EQ(*retro[row.planet], p.retro);
    }
}

// Saturn with P1 just below 360 and a slightly negative heliocentric longitude.
TEST(Planets, SaturnNegativeTT) {
    struct Day {
        double juldate;
        const char *TT, *P7;
    };
    // TT falls by about 0.96 a day and passes zero without being reduced. Between the last two
    // days it goes from -2.11902 to 356.92071, the same daily fall plus a whole turn, while
    // planet7 must move on by its usual 0.124.
    const Day kDays[] = {
        {2450159.5, "0.76514", "357.37872"},   {2450160.5, "-0.19678", "357.50291"},
        {2450161.5, "-1.15818", "357.62710"},  {2450162.5, "-2.11902", "357.75127"},
        {2450163.5, "356.92071", "357.87540"},
    };
    // A negative start marks that there is no earlier day yet, as the expected longitudes are all
    // positive.
    double previous = -1;
    for (const Day& d : kDays) {
        SCOPED_TRACE(d.juldate);
        const Trace t = trace_at(d.juldate);
        EXPECT_REFERENCE(t.planet[Saturn].TT, d.TT);
        EXPECT_REFERENCE(astro::planet7, d.P7);
        if (previous >= 0) {
            // Plain subtraction is enough because these five longitudes stay between 357 and 358
            // and do not cross 360.
            EXPECT_NEAR(astro::planet7 - previous, 0.124, 0.001);
        }
        previous = astro::planet7;
    }
}

// Retrograde stations of Mars and Mercury.
TEST(Planets, RetrogradeStations) {
    // The returned trace is dropped; the call is made for the globals it sets. The pair holds
    // copies, Mars first and Mercury second, so a later run cannot change a result already
    // returned.
    auto flags_at = [](double jd) {
        trace_at(jd);
        return std::pair{astro::retro5, astro::retro3};
    };
    EXPECT_EQ(flags_at(2448188.5).first, 0);
    // Dates ending in .5 and steps of 1.0 are exact in a double, so the loop reaches its last day.
    // The single days tested before and after it pin both stations to within a day.
    for (double jd = 2448189.5; jd <= 2448259.5; jd += 1.0) {
        EXPECT_EQ(flags_at(jd).first, 1) << "Mars at " << jd;
    }
    EXPECT_EQ(flags_at(2448260.5).first, 0);

    EXPECT_EQ(flags_at(2448241.5).second, 0);
    // The same scheme for Mercury: 16 flagged days, with a direct day on either side.
    for (double jd = 2448242.5; jd <= 2448257.5; jd += 1.0) {
        EXPECT_EQ(flags_at(jd).second, 1) << "Mercury at " << jd;
    }
    EXPECT_EQ(flags_at(2448258.5).second, 0);
}

// Pluto's radius runs from 29.72055 AU at PB = 0 to 49.33823 at PB = pi.
TEST(Planets, PlutoRadiusRange) {
    // With all arguments zero each cosine is 1, so the result is the plain sum of the
    // coefficients, the same 29.72055 that the checksum table gives for kPlutoRadius. That table
    // counts no V rows in this series, so the 1.0 passed for V has no effect.
    double arg[astro::args::kArgCount] = {};
    EXPECT_REFERENCE((astro::series::evaluate_direct<astro::series::kPlutoRadius>(arg, 1.0)),
                     "29.72055");
    arg[astro::args::PB] = M_PI;
    EXPECT_REFERENCE((astro::series::evaluate_direct<astro::series::kPlutoRadius>(arg, 1.0)),
                     "49.33823");
}

// The constant rows act at every instant, V = 0 included: with every argument 0
// (sines 0, cosines 1), Jupiter's longitude series is 2511" plus its cosine rows.
TEST(Planets, ConstantRowsAtVZero) {
    double arg[astro::args::kArgCount] = {};
    double cosines = 0;
    for (const astro::series::Row& r : astro::series::kJupiterLongitude) {
        // Rows marked V are left out because V is 0 here, and sine rows vanish at argument zero.
        // The constant row is not a cosine row, so it is added separately as 2511.
        if (r.fn == astro::series::Fn::cos && !r.timesV) cosines += r.coef;
    }
    EXPECT_DOUBLE_EQ((astro::series::evaluate_direct<astro::series::kJupiterLongitude>(arg, 0.0)),
                     2511 + cosines);
    double sat_cos = 0;
    for (const astro::series::Row& r : astro::series::kSaturnLatitude) {
        if (r.fn == astro::series::Fn::cos && !r.timesV) sat_cos += r.coef;
    }
    EXPECT_DOUBLE_EQ((astro::series::evaluate_direct<astro::series::kSaturnLatitude>(arg, 0.0)),
                     185 + sat_cos);
}

// Every geocentric longitude lies in [0, 360) and the unreduced TT lies within about -30 to
// 750, over two centuries.
TEST(Planets, RangesOverTwoCenturies) {
    // The step of 13.7 days gives about 5300 instants and, not being a whole number, shifts the
    // time of day from one to the next.
    for (double jd = 2415020.5; jd < 2488070.5; jd += 13.7) {
        const Trace t = trace_at(jd);
        for (int p = 0; p < 8; ++p) {
            ASSERT_GE(t.planet[p].P_geo, 0.0) << kNames[p] << " " << jd;
            ASSERT_LT(t.planet[p].P_geo, 360.0) << kNames[p] << " " << jd;
            // The limits sit one degree outside the stated range. A NaN would fail these
            // comparisons too.
            ASSERT_GT(t.planet[p].TT, -31.0) << kNames[p] << " " << jd;
            ASSERT_LT(t.planet[p].TT, 751.0) << kNames[p] << " " << jd;
        }
    }
}

}  // namespace
