// Ayanamsas: each named one is fixed by one published value; precession carries it.
#include "astro/ayanamsa.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "astro/aspects.h"
#include "astro/circle.h"
#include "astro/globals.h"
#include "astro/names.h"
#include "astro/planets.h"
#include "astro/zodiac.h"

namespace astro {

namespace {

// Converts tropical longitudes to a sidereal zodiac and back. An ayanamsa is a known value at one
// epoch plus the precession since then; zodiac_longitude subtracts it, and matrixcalc_tropical
// adds it again before aspects are tested. In a tropical Zodiac the conversions leave longitudes
// unchanged.
constexpr double kJ2000 = 2451545.0;

// Degrees, minutes and seconds of arc as degrees.
constexpr double dms(double d, double m, double s) {
    return d + m / 60 + s / 3600;
}

// Mean values (without nutation) at their epochs. Lahiri's is the Indian ephemeris' 23 15
// 00.658 of 1956-03-21 0h, a true value, less that day's nutation in longitude (16.769").
constexpr AyanamsaDefinition kDefinitions[] = {
    {Ayanamsa::lahiri, "Lahiri", "lahiri", 2435553.5, dms(23, 15, 0.658) - 16.769 / 3600},
    {Ayanamsa::fagan_bradley, "Fagan-Bradley", "fagan-bradley", 2433282.42346, dms(24, 2, 31.36)},
    {Ayanamsa::krishnamurti, "Krishnamurti", "krishnamurti", 2415020.0, dms(22, 21, 49.2)},
    {Ayanamsa::raman, "Raman", "raman", 2415020.0, dms(21, 0, 51.2)},
    {Ayanamsa::yukteshwar, "Yukteshwar", "yukteshwar", 2415020.0, dms(21, 4, 56)},
};

// Ayanamsa::fixed has no row in the table, so it yields nullptr, which sends callers to j2000_deg
// instead.
const AyanamsaDefinition* definition_of(Ayanamsa a) {
    for (const AyanamsaDefinition& d : kDefinitions) {
        if (d.ayanamsa == a) return &d;
    }
    return nullptr;
}

// The macro in apply_zodiac_to_record calls this for every field of the record; the unit decides
// which doubles move, and the int overload lets integer fields compile and stay as they are.
void shift_if_longitude(double& value, Unit unit, const Zodiac& z, double jd) {
    if (unit == Unit::longitude) value = zodiac_longitude(z, jd, value);
}
void shift_if_longitude(int&, Unit, const Zodiac&, double) {}

}  // namespace

Zodiac zodiac;

// Works in place, so a second call on the same record would subtract the ayanamsa twice; the
// positions must be computed afresh before each call.
void apply_zodiac_to_record(const Zodiac& z) {
    if (!z.sidereal) return;
    const double jd = juldate;
#define SKYVANE_SHIFT_FIELD(type, name, unit) shift_if_longitude(name, Unit::unit, z, jd);
    SKYVANE_POSITION_RECORD(SKYVANE_SHIFT_FIELD)
#undef SKYVANE_SHIFT_FIELD
}

// matrixcalc reads the global charts, so they are overwritten with tropical values for the call
// and restored afterwards.
void matrixcalc_tropical(const Zodiac& z, double jd_a, double jd_b) {
    if (!z.sidereal) {
        matrixcalc();
        return;
    }
    double savedA[kPointCount], savedB[kPointCount];
    std::copy(std::begin(chartA), std::end(chartA), savedA);
    std::copy(std::begin(chartB), std::end(chartB), savedB);
    // Each chart needs its own date's value: charts 50 years apart differ by about 0.7 degrees,
    // enough to move an aspect across its orb.
    const double a = ayanamsa_deg(z, jd_a), b = ayanamsa_deg(z, jd_b);
    for (int i = 0; i < kPointCount; ++i) {
        chartA[i] = normalise(chartA[i] + a);
        chartB[i] = normalise(chartB[i] + b);
    }
    matrixcalc();
    std::copy(savedA, savedA + kPointCount, chartA);
    std::copy(savedB, savedB + kPointCount, chartB);
}

HouseCusps cusps_in_zodiac(HouseCusps h, const Zodiac& z, double jd) {
    if (!z.sidereal) return h;
    return offset_cusps(h, ayanamsa_deg(z, jd));
}

double general_precession_deg(double jd) {
    // The general precession in longitude of the IAU 2006 precession, in arcseconds.
    const double t = (jd - kJ2000) / 36525;
    // t is in Julian centuries from J2000, so the result is 0 there, negative before it and about
    // 1.397 degrees at t = 1.
    const double p =
        t *
        (5028.796195 + t * (1.1054348 + t * (0.00007964 + t * (-0.000023857 + t * -0.0000000383))));
    return p / 3600;
}

double ayanamsa_deg(const Zodiac& z, double jd) {
    if (!z.sidereal) return 0;
    if (const AyanamsaDefinition* d = definition_of(z.ayanamsa)) {
        // The two precession terms cancel at the epoch, leaving value_deg. Lahiri's 23.2455 of
        // 1956 grows by about 0.6115 to 23.857 at J2000.
        return d->value_deg + general_precession_deg(jd) - general_precession_deg(d->epoch_jd);
    }
    // No epoch term is subtracted, since precession is counted from J2000, where j2000_deg
    // applies.
    return z.j2000_deg + general_precession_deg(jd);
}

double zodiac_longitude(const Zodiac& z, double jd, double tropical_longitude) {
    if (!z.sidereal) return tropical_longitude;
    return normalise(tropical_longitude - ayanamsa_deg(z, jd));
}

std::optional<Zodiac> parse_ayanamsa(std::string_view text) {
    std::string t;
    for (char ch : text) {
        if (ch == '_' || ch == ' ' || ch == '/') ch = '-';
        t += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    for (const AyanamsaDefinition& d : kDefinitions) {
        if (t == d.key) return Zodiac{true, d.ayanamsa, 0};
    }
    double v = 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // from_chars does not accept a leading plus sign, so it is skipped here.
    if (!t.empty() && t[0] == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, v);
    // Requiring end to reach last refuses trailing text such as "24.5x". from_chars also reads
    // "nan", which would pass both range comparisons, hence isfinite.
    if (ec != std::errc() || end != last || first == last || !std::isfinite(v) || v < -360 ||
        v > 360) {
        return std::nullopt;
    }
    return Zodiac{true, Ayanamsa::fixed, v};
}

std::string ayanamsa_name(const Zodiac& z) {
    if (const AyanamsaDefinition* d = definition_of(z.ayanamsa)) return d->name;
    // Six significant digits are for display: 24.123456 shows as "24.1235 deg".
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6g deg", z.j2000_deg);
    return buf;
}

std::string zodiac_title(const Zodiac& z) {
    if (!z.sidereal) return "tropical";
    return "sidereal (" + ayanamsa_name(z) + ")";
}

std::span<const AyanamsaDefinition> ayanamsa_definitions() {
    // The span views the static table, so it stays valid for the whole run.
    return kDefinitions;
}

}  // namespace astro
