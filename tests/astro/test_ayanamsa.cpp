// The sidereal zodiac: ayanamsas against the reference ephemeris' values that the manual
// states, the custom value, the conversion and the parsing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "astro/aspects.h"
#include "astro/ayanamsa.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"

namespace {

using astro::Ayanamsa;
using astro::Zodiac;

// One row of the reference table: which ayanamsa, at which Julian date, and the degrees expected
// there.
struct ReferenceCase {
    const char* name;
    Ayanamsa ayanamsa;
    double jd;
    double degrees;  // the reference ephemeris' mean ayanamsa, as the manual page lists it
};

TEST(Ayanamsa, NamedOnesWithinThreeArcsecondsOfTheReference) {
    // Lahiri is taken at three dates two centuries apart, so its drift is checked as well as its
    // value at 2451545.0; the others are checked at that date alone.
    const ReferenceCase cases[] = {
        {"Lahiri 2000", Ayanamsa::lahiri, 2451545.0, 23.857092},
        {"Lahiri 1800", Ayanamsa::lahiri, 2378496.5, 21.064602},
        {"Lahiri 2200", Ayanamsa::lahiri, 2524593.5, 26.652039},
        {"Fagan-Bradley 2000", Ayanamsa::fagan_bradley, 2451545.0, 24.740300},
        {"Krishnamurti 2000", Ayanamsa::krishnamurti, 2451545.0, 23.760240},
        {"Raman 2000", Ayanamsa::raman, 2451545.0, 22.410791},
        {"Yukteshwar 2000", Ayanamsa::yukteshwar, 2451545.0, 22.478803},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is in degrees: 3 / 3600 is about 0.00083. The zero is the J2000 value,
        // which matters for Ayanamsa::fixed and not for a named one.
        EXPECT_NEAR(astro::ayanamsa_deg(Zodiac{true, c.ayanamsa, 0}, c.jd), c.degrees, 3.0 / 3600);
    }
}

TEST(Ayanamsa, FixedValueMovesWithPrecession) {
    // A fixed ayanamsa is stated for J2000, so 24.5 comes back unchanged at 2451545.0 and drifts
    // away from it at other dates.
    const Zodiac z{true, Ayanamsa::fixed, 24.5};
    EXPECT_DOUBLE_EQ(astro::ayanamsa_deg(z, 2451545.0), 24.5);
    // About 50.29 arcseconds a year, the general precession in longitude.
    const double per_year = (astro::ayanamsa_deg(z, 2451545.0 + 365.25) - 24.5) * 3600;
    // The difference over 365.25 days, one Julian year, was turned from degrees into arcseconds by
    // the factor 3600.
    EXPECT_NEAR(per_year, 50.29, 0.01);
    // A century moves it by 5028.8", less the quadratic term backwards.
    EXPECT_NEAR((astro::ayanamsa_deg(z, 2451545.0 - 36525) - 24.5) * 3600, -5028.796 + 1.105, 0.01);
}

TEST(Ayanamsa, TropicalIsZeroAndLongitudesWrap) {
    // A default Zodiac is the tropical one, so the ayanamsa is exactly 0 and a longitude must pass
    // through without any rounding.
    const Zodiac tropical{};
    EXPECT_EQ(astro::ayanamsa_deg(tropical, 2451545.0), 0);
    EXPECT_EQ(astro::zodiac_longitude(tropical, 2451545.0, 123.25), 123.25);
    const Zodiac fixed{true, Ayanamsa::fixed, 24};
    // The ayanamsa is subtracted and the result brought back into one turn: 10 - 24 = -14, which
    // wraps to 346.
    EXPECT_DOUBLE_EQ(astro::zodiac_longitude(fixed, 2451545.0, 10), 346);
    EXPECT_DOUBLE_EQ(astro::zodiac_longitude(fixed, 2451545.0, 30), 6);
    // The longitude equals the ayanamsa, so the difference sits on the wrap itself. A tiny
    // negative rounding must not come out as 360, hence the half-open range instead of an exact
    // value.
    const double l = astro::zodiac_longitude(fixed, 2451545.0, 24);
    EXPECT_GE(l, 0);
    EXPECT_LT(l, 360);
}

TEST(Ayanamsa, Parsing) {
    struct Case {
        const char* text;
        bool ok;
        Ayanamsa ayanamsa;
        double value;
    };
    // Names match whatever their case, and a hyphen or an underscore will do, but a shortened name
    // is refused. A number becomes a fixed ayanamsa only if the whole text is used up, it is
    // finite and it is within range: "23.5x", "nan" and "361" fail.
    const Case cases[] = {
        {"lahiri", true, Ayanamsa::lahiri, 0},
        {"LAHIRI", true, Ayanamsa::lahiri, 0},
        {"fagan-bradley", true, Ayanamsa::fagan_bradley, 0},
        {"Fagan_Bradley", true, Ayanamsa::fagan_bradley, 0},
        {"krishnamurti", true, Ayanamsa::krishnamurti, 0},
        {"raman", true, Ayanamsa::raman, 0},
        {"yukteshwar", true, Ayanamsa::yukteshwar, 0},
        {"23.5", true, Ayanamsa::fixed, 23.5},
        {"-1", true, Ayanamsa::fixed, -1},
        {"+2", true, Ayanamsa::fixed, 2},
        {"", false, Ayanamsa::lahiri, 0},
        {"fagan", false, Ayanamsa::lahiri, 0},
        {"23.5x", false, Ayanamsa::lahiri, 0},
        {"nan", false, Ayanamsa::lahiri, 0},
        {"inf", false, Ayanamsa::lahiri, 0},
        {"361", false, Ayanamsa::lahiri, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto z = astro::parse_ayanamsa(c.text);
        // ASSERT, not EXPECT: on a mismatch the test ends here, before an empty result could be
        // dereferenced below.
        ASSERT_EQ(z.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_TRUE(z->sidereal);
        EXPECT_EQ(z->ayanamsa, c.ayanamsa);
        // Named ayanamsas carry 0 here; only a typed number fills the field.
        EXPECT_EQ(z->j2000_deg, c.value);
    }
    EXPECT_EQ(astro::zodiac_title(Zodiac{}), "tropical");
    EXPECT_EQ(astro::zodiac_title(Zodiac{true, Ayanamsa::lahiri, 0}), "sidereal (Lahiri)");
    EXPECT_EQ(astro::zodiac_title(Zodiac{true, Ayanamsa::fixed, 24.5}), "sidereal (24.5 deg)");
}

TEST(Ayanamsa, TheRecordsLongitudesMoveAndNothingElse) {
    astro::reset_start_globals();
    astro::LATDEG = 40;
    astro::juldate = 2448000.5;
    astro::planetscalc();
    // The tropical record has to be copied first, because apply_zodiac_to_record changes the
    // globals that snapshot reads.
    const astro::PositionRecord tropical = astro::snapshot();
    const Zodiac z{true, Ayanamsa::fixed, 20};
    const double a = astro::ayanamsa_deg(z, 2448000.5);
    astro::apply_zodiac_to_record(z);
    const astro::PositionRecord sidereal = astro::snapshot();
    const double moved[] = {
        tropical.planet1 - sidereal.planet1,     tropical.planet0 - sidereal.planet0,
        tropical.nnode - sidereal.nnode,         tropical.ASCENDANT - sidereal.ASCENDANT,
        tropical.MIDHEAVEN - sidereal.MIDHEAVEN, tropical.VTX - sidereal.VTX,
        tropical.EASTPOINT - sidereal.EASTPOINT};
    // Both longitudes are held within one turn, so a raw difference may be off by 360: 10 tropical
    // and 350 sidereal give -340, which less 20 is -360, and the remainder is 0.
    for (double m : moved) EXPECT_NEAR(std::remainder(m - a, 360.0), 0, 1e-9);
    // Exact equality, since the retrograde flags, latitudes, right ascensions and the obliquity do
    // not depend on where the zodiac starts.
    EXPECT_EQ(sidereal.retro7, tropical.retro7);
    EXPECT_EQ(sidereal.BETA2, tropical.BETA2);
    EXPECT_EQ(sidereal.RTASC4, tropical.RTASC4);
    EXPECT_EQ(sidereal.OB, tropical.OB);
}

TEST(Ayanamsa, TheGridOfTwoDatesIsTheBodiesOwn) {
    // Two charts ten years apart: their ayanamsas differ by 0.14 degrees, which would move
    // aspects across the edge of an orb.
    astro::reset_start_globals();
    astro::sunorb = 5;
    astro::plnorb = 3;
    astro::juldate = 2451545.0;
    astro::planetscalc();
    astro::fillplanetsA();
    astro::juldate = 2447892.5;
    astro::planetscalc();
    astro::fillplanetsB();
    astro::matrixcalc();
    // A copy of the tropical grid is needed because both later calls write over aspgrid. Its
    // dimensions follow the grid's, fifteen by fifteen codes of three letters and a null, so one
    // memcmp covers it all.
    char tropical[15][15][4];
    std::memcpy(tropical, astro::aspgrid, sizeof tropical);

    const Zodiac z{true, Ayanamsa::lahiri, 0};
    // Each chart is shifted by the ayanamsa of its own date, so the two move by different amounts
    // and the angles between them change.
    for (double& v : astro::chartA) v = astro::zodiac_longitude(z, 2451545.0, v);
    for (double& v : astro::chartB) v = astro::zodiac_longitude(z, 2447892.5, v);
    double chartA[15], chartB[15];
    // Taken after the conversion: these sidereal values are what matrixcalc_tropical must leave in
    // the charts, bit for bit, although it compares tropical ones.
    std::memcpy(chartA, astro::chartA, sizeof chartA);
    std::memcpy(chartB, astro::chartB, sizeof chartB);
    astro::matrixcalc_tropical(z, 2451545.0, 2447892.5);
    EXPECT_EQ(std::memcmp(tropical, astro::aspgrid, sizeof tropical), 0);
    EXPECT_EQ(std::memcmp(chartA, astro::chartA, sizeof chartA), 0);
    EXPECT_EQ(std::memcmp(chartB, astro::chartB, sizeof chartB), 0);
    // The sidereal longitudes compared as they stand would give another grid.
    astro::matrixcalc();
    // This guards the check above: if the shift moved no aspect over an orb's edge, the equal
    // grids would prove nothing.
    EXPECT_NE(std::memcmp(tropical, astro::aspgrid, sizeof tropical), 0);
}

}  // namespace
