// skyvane-accuracy houses: the report's sections on house cusps and ayanamsas, as Markdown.
// Formula agreement feeds the reference the program's own sidereal time, obliquity and
// latitude; end to end gives it the instant and the place, so that its own sidereal time and
// true obliquity of date count too.
#include "astro/houses.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "astro/ayanamsa.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/start.h"

namespace {

// Turns the program's angles, which are in radians, into the degrees the Swiss Ephemeris calls
// take.
constexpr double kDeg = 180 / std::numbers::pi;
// Swiss Ephemeris house letters, indexed by the numeric value of astro::HouseSystem. The order
// must follow that enum: a letter out of place compares one system's cusps with another's, and the
// report would show it only as large differences.
constexpr char kCodes[] = "PKRCOBTXMEW";

// Distance between two longitudes the short way round, in arcminutes. Adding 540 keeps the
// argument of fmod positive for longitudes from 0 to 360. For 359.99 and 0.01 it is 899.98, which
// leaves 179.98, then -0.02 degrees, so 1.2 arcminutes and not nearly 21600.
double diff_arcmin(double a, double b) {
    double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
    return std::abs(d) * 60;
}

// The program's record for an instant (UT Julian date) at a place in whole degrees.
void compute(double jd, int lat, int lon) {
    // The results stay in the astro globals, where the callers read the angles, sidereal time and
    // obliquity, so each chart has to be used before the next call. The places passed here,
    // latitudes within 89 and longitudes from -180 to 179, fit the 16-bit fields.
    astro::reset_start_globals();
    astro::set_start(astro::start_at_juldate(jd));
    astro::LATDEG = static_cast<std::int16_t>(lat);
    astro::LONGDEG = static_cast<std::int16_t>(lon);
    astro::juldate = jd;
    astro::planetscalc();
}

// Instants over 1900-2100, a step that is not a whole number of days.
std::vector<double> instants(int n) {
    std::vector<double> v;
    // The span runs from 1900-01-01 0h over 73049 days to 2100-01-01. With 120 instants the step
    // is about 608.74 days, so the time of day, and with it the sidereal time, shifts from one
    // instant to the next.
    for (int i = 0; i < n; ++i) v.push_back(2415020.5 + 73049.0 * (i + 0.37) / n);
    return v;
}

void quadrant_sections() {
    // 120 instants at 23 latitudes make 2760 charts a system. The 23 is written out in both
    // printed counts and the range in the text, so they must change together with the latitude
    // loop.
    const std::vector<double> jds = instants(120);
    std::printf("## House cusps\n\n");
    std::printf(
        "Every system's twelve cusps against the reference's `swe_houses_armc` and `swe_houses`, "
        "over latitudes -66 to 66 degrees every 6 degrees, %zu instants from 1900 to 2100 and "
        "a longitude that changes with each instant (%zu charts a system). *Formula*: the "
        "reference given the program's own sidereal time, obliquity and latitude (goal 0.01'). "
        "*End to end*: the reference given the instant and the place, with its own apparent "
        "sidereal time and true obliquity of date (goal: within 1' where the angles are; the "
        "Ascendant and Midheaven columns show where they are). Worst absolute differences, "
        "arcminutes.\n\n",
        jds.size(), jds.size() * 23);
    std::printf(
        "| System | Formula, worst (') | End to end, worst (') | End to end, median (') | "
        "Ascendant, worst (') | Midheaven, worst (') |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    int whole_other = 0;
    for (astro::HouseSystem s : astro::house_systems()) {
        const int code = kCodes[static_cast<int>(s)];
        double formula = 0, e2e = 0, asc = 0, mc = 0;
        int other_sign = 0;  // Whole Sign: the Ascendant's sign not the reference's
        std::vector<double> all;
        int k = 0;
        // 66 degrees is still just inside the polar circles, at about 66.56, so the reference has
        // real cusps for every system and no fallback enters these figures.
        for (int lat = -66; lat <= 66; lat += 6) {
            for (double jd : jds) {
                // Starts at -180, then -143, -106 and so on. As 37 and 360 share no factor, 360
                // charts pass before a longitude repeats. The counter restarts for each system, so
                // all systems are measured on the same charts.
                const int lon = (k++ * 37) % 360 - 180;
                compute(jd, lat, lon);
                const astro::HouseCusps h = astro::record_house_cusps(s);
                // The library numbers cusps from 1 and leaves element 0 unused, hence cu[c + 1]
                // against h.cusp[c]. In the second array, element 0 is the Ascendant and element 1
                // the Midheaven.
                double cu[13], am[10];
                swe_houses_armc(astro::RTASC4 * kDeg, astro::LAT4 * kDeg, astro::OB * kDeg, code,
                                cu, am);
                for (int c = 0; c < 12; ++c)
                    formula = std::max(formula, diff_arcmin(h.cusp[c], cu[c + 1]));
                // The library counts longitude positive to the east, the program to the west,
                // hence the minus sign. This call overwrites cu and am, so the formula comparison
                // must be finished before it.
                swe_houses(jd, lat, -lon, code, cu, am);
                double worst = 0;
                for (int c = 0; c < 12; ++c)
                    worst = std::max(worst, diff_arcmin(h.cusp[c], cu[c + 1]));
                e2e = std::max(e2e, worst);
                // One value a chart, its worst cusp, so the median is taken over charts and not
                // over single cusps.
                all.push_back(worst);
                asc = std::max(asc, diff_arcmin(astro::ASCENDANT, am[0]));
                // Only meaningful for Whole Sign, whose first cusp is the start of the Ascendant's
                // sign. Ascendants at 29.99 and 30.01 give first cusps 0 and 30, an end to end
                // difference of 1800 arcminutes from a tiny one in the angle.
                other_sign += std::floor(h.cusp[0] / 30) != std::floor(cu[1] / 30);
                mc = std::max(mc, diff_arcmin(astro::MIDHEAVEN, am[1]));
            }
        }
        // Sorted for the median alone. The count is even, so the element taken is the upper of the
        // two middle ones.
        std::sort(all.begin(), all.end());
        std::printf("| %s | %.4f | %.2f | %.2f | %.2f | %.2f |\n", astro::house_system_name(s),
                    formula, e2e, all[all.size() / 2], asc, mc);
        if (s == astro::HouseSystem::whole_sign) whole_other = other_sign;
    }
    std::printf(
        "\nThe cusps of the quadrant systems err as the angles do, and more where they lie "
        "close to the horizon near the polar circles (Koch most). A Whole Sign cusp is a whole "
        "sign off where the two Ascendants fall on either side of a sign's boundary: %d of "
        "%zu charts here.\n\n",
        whole_other, jds.size() * 23);
}

void polar_section() {
    const std::vector<double> jds = instants(200);
    std::printf("## House cusps beyond the polar circles\n\n");
    std::printf(
        "At latitudes 70 and 89 degrees north and south, %zu instants each: how often each "
        "system falls back to Porphyry (`used` in the batch tool's output), how often the "
        "reference does (its result flag), and in how many charts the cusps then differ from "
        "the reference's by more than 0.01' (formula agreement, the program's sidereal time, "
        "obliquity and latitude). Topocentric falls back where Placidus and Koch do, which the "
        "reference does not. For part of the day the reference takes the lower meridian's point "
        "as cusp 10 of Regiomontanus and Campanus, where the program keeps the Midheaven, so "
        "the cusps between differ too.\n\n",
        jds.size() * 2);
    std::printf(
        "| System | Falls back at 70 | Reference falls back at 70 | Differ at 70 | "
        "Falls back at 89 | Reference falls back at 89 | Differ at 89 |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    for (astro::HouseSystem s : astro::house_systems()) {
        const int code = kCodes[static_cast<int>(s)];
        std::printf("| %s", astro::house_system_name(s));
        // One table row a system: each latitude adds three columns, with counters that start
        // afresh and cover both hemispheres. The latitudes also stand in the heading and the text
        // above.
        for (int lat : {70, 89}) {
            int ours = 0, ref = 0, differ = 0;
            for (int sign : {1, -1}) {
                for (double jd : jds) {
                    compute(jd, sign * lat, 0);
                    const astro::HouseCusps h = astro::record_house_cusps(s);
                    double cu[13], am[10];
                    // On a negative result the library has still filled the cusps, with
                    // Porphyry's, so the comparison below goes on for those charts too.
                    const int rc = swe_houses_armc(astro::RTASC4 * kDeg, astro::LAT4 * kDeg,
                                                   astro::OB * kDeg, code, cu, am);
                    ours += h.used != h.asked;
                    ref += rc < 0;
                    double worst = 0;
                    for (int c = 0; c < 12; ++c)
                        worst = std::max(worst, diff_arcmin(h.cusp[c], cu[c + 1]));
                    differ += worst > 0.01;
                }
            }
            std::printf(" | %d | %d | %d", ours, ref, differ);
        }
        std::printf(" |\n");
    }
    std::printf("\n");
}

void ayanamsa_section() {
    // Taken one by one alongside astro::ayanamsa_definitions(), so it must have the same order and
    // at least as many entries.
    constexpr int kModes[] = {SE_SIDM_LAHIRI, SE_SIDM_FAGAN_BRADLEY, SE_SIDM_KRISHNAMURTI,
                              SE_SIDM_RAMAN, SE_SIDM_YUKTESHWAR};
    std::printf("## Ayanamsas\n\n");
    std::printf(
        "Each named ayanamsa against the reference's mean ayanamsa (without nutation) on the "
        "first day of every year from 1800 to 2200 (goal 3\"), and both at 2000-01-01 12:00 TT, "
        "the values the manual page states.\n\n");
    std::printf("| Ayanamsa | Worst 1800-2200 (\") | Reference at J2000 | Ours at J2000 |\n");
    std::printf("|---|---:|---:|---:|\n");
    int i = 0;
    for (const astro::AyanamsaDefinition& d : astro::ayanamsa_definitions()) {
        // The mode is global state in the library and governs both ayanamsa calls below, so it
        // must be set before them for each definition.
        swe_set_sid_mode(kModes[i++], 0, 0);
        const astro::Zodiac z{true, d.ayanamsa, 0};
        double worst = 0;
        char serr[AS_MAXCH];
        for (int year = 1800; year <= 2200; ++year) {
            const double jd = swe_julday(year, 1, 1, 0, SE_GREG_CAL);
            double ref = 0;
            swe_get_ayanamsa_ex(jd, SEFLG_MOSEPH | SEFLG_NONUT, &ref, serr);
            // Degrees to arcseconds. A plain difference will do, as these ayanamsas stay far from
            // the 0/360 boundary throughout the four centuries.
            worst = std::max(worst, std::abs(astro::ayanamsa_deg(z, jd) - ref) * 3600);
        }
        double ref2000 = 0;
        swe_get_ayanamsa_ex(2451545.0, SEFLG_MOSEPH | SEFLG_NONUT, &ref2000, serr);
        std::printf("| %s | %.2f | %.6f | %.6f |\n", d.name, worst, ref2000,
                    astro::ayanamsa_deg(z, 2451545.0));
    }
    std::printf("\n");
}

}  // namespace

// The calls print straight to standard output, so their order is the order of the report. The
// goals are only stated in the text: missing one does not change the exit status.
int run_houses() {
    quadrant_sections();
    polar_section();
    ayanamsa_section();
    return 0;
}
