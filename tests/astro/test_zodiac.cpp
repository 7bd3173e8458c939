// Charts A and B, convpl and the sign forms.
#include <gtest/gtest.h>

#include <cstring>

#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"

namespace {

// A longitude and its expected form: degrees within the sign (0 to 29), minutes, seconds and the
// two-letter sign code.
struct SignCase {
    double longitude;
    int deg, min, sec;
    const char* sign;
};

// The convpl reference cases.
const SignCase kConvpl[] = {
    {0, 0, 0, 0, "AR"},
    {30, 0, 0, 0, "TA"},
    {29.999999, 29, 59, 59, "AR"},
    {359.9999999, 29, 59, 59, "PI"},
    {10.9999999, 10, 59, 59, "AR"},
};

// convpl returns its result in the PL* globals and cuts off instead of rounding. For 29.999999 the
// fraction gives 59.99994 minutes, so 59, and then 59.9964 seconds, so 59; rounding up would give
// 30 degrees of AR, which is no valid form.
TEST(Zodiac, Convpl) {
    for (const SignCase& c : kConvpl) {
        SCOPED_TRACE(c.longitude);
        astro::convpl(c.longitude);
        EXPECT_EQ(astro::PLDEG, c.deg);
        EXPECT_EQ(astro::PLMIN, c.min);
        EXPECT_EQ(astro::PLSEC, c.sec);
        EXPECT_STREQ(astro::PLSGN, c.sign);
    }
}

TEST(Zodiac, ConvplSignTable) {
    const char* const kCodes[] = {"AR", "TA", "GE", "CN", "LE", "VI",
                                  "LI", "SC", "SG", "CP", "AQ", "PI"};
    for (int s = 0; s < 12; ++s) {
        // Half a degree is exact in binary, so the expected 30 minutes and 0 seconds are not at
        // the mercy of the cutting. For s = 3 the longitude is 105.5, which is 15 degrees 30
        // minutes of CN.
        astro::convpl(30.0 * s + 15.5);
        EXPECT_STREQ(astro::PLSGN, kCodes[s]);
        EXPECT_EQ(astro::PLDEG, 15);
        EXPECT_EQ(astro::PLMIN, 30);
        EXPECT_EQ(astro::PLSEC, 0);
    }
    // Outside 0 to 11 the sign text is kept.
    astro::convpl(100);
    // 100 / 30 is 3.33, so index 3 is written. This known text is what the two calls below must
    // leave in place; 400 gives index 13.
    EXPECT_STREQ(astro::PLSGN, "CN");
    astro::convpl(400);
    EXPECT_STREQ(astro::PLSGN, "CN");
    astro::convpl(-5);
    // Cutting -5 / 30 toward zero would give index 0 and write AR. The kept CN shows that a small
    // negative longitude counts as outside the table.
    EXPECT_STREQ(astro::PLSGN, "CN");
}

// The conversion of the position record at juldate 2451545.0.
TEST(Zodiac, SignFormsAtJ2000) {
    // The tests share the core's globals, so each computation begins from the default start and
    // place. planetscalc then has to run before the fill and convert steps, which take their
    // values from its results.
    astro::reset_start_globals();
    astro::juldate = 2451545.0;
    astro::planetscalc();
    astro::fillplanetsA();
    astro::convertplanetsA();
    struct Form {
        const char* body;
        const astro::SignForm& form;
        int deg, min, sec;
        const char* sign;
    };
    // The Sun's longitude at this date is 280.37794: index 9 (CP) starts at 270, which leaves 10
    // degrees, then 0.37794 * 60 = 22.68 minutes, then 0.68 * 60 = 40 seconds after cutting.
    const Form kForms[] = {
        {"Sun", astro::signformA[0], 10, 22, 40, "CP"},
        {"Mercury", astro::signformA[2], 1, 54, 15, "CP"},
        {"Venus", astro::signformA[3], 1, 34, 32, "SG"},
        {"Mars", astro::signformA[4], 27, 58, 42, "AQ"},
        {"Jupiter", astro::signformA[5], 25, 15, 57, "AR"},
        {"Saturn", astro::signformA[6], 10, 23, 44, "TA"},
        {"Uranus", astro::signformA[7], 14, 49, 39, "AQ"},
        {"Neptune", astro::signformA[8], 3, 13, 4, "AQ"},
        {"Pluto", astro::signformA[9], 11, 23, 45, "SG"},
        {"node", astro::signformA[10], 5, 2, 36, "LE"},
    };
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.body);
        EXPECT_EQ(f.form.DEG, f.deg);
        EXPECT_EQ(f.form.MIN, f.min);
        EXPECT_EQ(f.form.SEC, f.sec);
        EXPECT_STREQ(f.form.STR, f.sign);
    }
    // The named globals are the same fields.
    EXPECT_EQ(astro::P1ADEG, 10);
    EXPECT_EQ(astro::P1AMIN, 22);
    EXPECT_EQ(astro::P1ASEC, 40);
    EXPECT_STREQ(astro::P1ASTR, "CP");
    EXPECT_EQ(astro::NODADEG, 5);
    EXPECT_STREQ(astro::P0ASTR, "SG");
    // Equal values could be a coincidence; equal addresses prove that the name and the array
    // element are one object.
    EXPECT_EQ(&astro::MHADEG, &astro::signformA[12].DEG);
    EXPECT_EQ(&astro::ASCADEG, &astro::signformA[11].DEG);
}

TEST(Zodiac, FillCopiesTheFifteenPoints) {
    astro::reset_start_globals();
    astro::juldate = 2448000.5;
    astro::planetscalc();
    astro::fillplanetsB();
    const double expected[15] = {
        astro::planet1, astro::planet2,   astro::planet3,   astro::planet4, astro::planet5,
        astro::planet6, astro::planet7,   astro::planet8,   astro::planet9, astro::planet0,
        astro::nnode,   astro::ASCENDANT, astro::MIDHEAVEN, astro::VTX,     astro::EASTPOINT};
    // The fill is a plain copy without arithmetic, so the values must match exactly and no
    // tolerance is allowed.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(astro::chartB[i], expected[i]) << i;
    }
    EXPECT_EQ(astro::planetB1, astro::planet1);
    EXPECT_EQ(astro::planetB0, astro::planet0);
    EXPECT_EQ(astro::nnodeB, astro::nnode);
    EXPECT_EQ(astro::ascB, astro::ASCENDANT);
    EXPECT_EQ(astro::mhB, astro::MIDHEAVEN);
    EXPECT_EQ(astro::vtxB, astro::VTX);
    EXPECT_EQ(astro::epB, astro::EASTPOINT);
    astro::convertplanetsB();
    astro::convpl(astro::MIDHEAVEN);
    EXPECT_EQ(astro::MHBDEG, astro::PLDEG);
    EXPECT_EQ(astro::MHBMIN, astro::PLMIN);
    EXPECT_STREQ(astro::MHBSTR, astro::PLSGN);
    // convertplanetsB converts the Ascendant last: PL* hold its form afterwards.
    astro::convertplanetsB();
    // The conversion was repeated just above because convpl(MIDHEAVEN) had overwritten PL* since
    // the first one.
    EXPECT_EQ(astro::PLDEG, astro::ASCBDEG);
    EXPECT_EQ(astro::PLMIN, astro::ASCBMIN);
    EXPECT_EQ(astro::PLSEC, astro::ASCBSEC);
}

// Converting after a later planetscalc gives sign forms of the later instant beside the
// longitudes of the earlier one.
TEST(Zodiac, ConvertReadsTheRecordNotTheChart) {
    astro::reset_start_globals();
    astro::juldate = 2451545.0;
    astro::planetscalc();
    astro::fillplanetsA();
    const double sun_then = astro::planetA1;
    // The second planetscalc replaces the shared record while chart A keeps its copy, so the two
    // now belong to different instants.
    astro::juldate = 2451545.0 + 40;
    astro::planetscalc();
    astro::convertplanetsA();
    EXPECT_EQ(astro::planetA1, sun_then);
    // planet1 holds the later Sun, so converting it directly gives the form that convertplanetsA
    // must have stored.
    astro::convpl(astro::planet1);
    EXPECT_EQ(astro::P1ADEG, astro::PLDEG);
    EXPECT_STREQ(astro::P1ASTR, astro::PLSGN);
    EXPECT_STRNE(astro::P1ASTR, "CP");  // 40 days later the Sun is in Aquarius
}

}  // namespace
