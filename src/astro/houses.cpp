// House cusps. Every system takes the sidereal time, obliquity and latitude of the chart angles,
// and the systems whose cusps 1 and 10 are the Ascendant and Midheaven take those very values.
#include "astro/houses.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "astro/circle.h"
#include "astro/planets.h"
#include "astro/series.h"
#include "astro/units.h"

namespace astro {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegPerRad = 180 / kPi;
constexpr double kRadPerDeg = kPi / 180;

struct SystemRow {
    HouseSystem system;
    const char* name;
    const char* key;
    char code;
    bool quadrant;
};
constexpr SystemRow kSystems[kHouseSystemCount] = {
    {HouseSystem::placidus, "Placidus", "placidus", 'P', true},
    {HouseSystem::koch, "Koch", "koch", 'K', true},
    {HouseSystem::regiomontanus, "Regiomontanus", "regiomontanus", 'R', true},
    {HouseSystem::campanus, "Campanus", "campanus", 'C', true},
    {HouseSystem::porphyry, "Porphyry", "porphyry", 'O', false},
    {HouseSystem::alcabitius, "Alcabitius", "alcabitius", 'B', true},
    {HouseSystem::topocentric, "Topocentric", "topocentric", 'T', true},
    {HouseSystem::meridian, "Meridian", "meridian", 'X', false},
    {HouseSystem::morinus, "Morinus", "morinus", 'M', false},
    {HouseSystem::equal, "Equal", "equal", 'E', false},
    {HouseSystem::whole_sign, "Whole Sign", "whole-sign", 'W', false},
};
// The systems in the table's order, which row_of relies on being the enum's.
constexpr auto kSystemList = [] {
    std::array<HouseSystem, kHouseSystemCount> list{};
    for (int i = 0; i < kHouseSystemCount; ++i)
        list[static_cast<std::size_t>(i)] = kSystems[i].system;
    return list;
}();
static_assert([] {
    for (int i = 0; i < kHouseSystemCount; ++i)
        if (static_cast<int>(kSystemList[static_cast<std::size_t>(i)]) != i) return false;
    return true;
}());

const SystemRow& row_of(HouseSystem s) {
    return kSystems[static_cast<int>(s)];
}

// Forward arc from a to b along the ecliptic, in [0, 360).
double arc(double a, double b) {
    return normalise(b - a);
}

// What every system needs, computed once.
struct Sky {
    double armc;  // radians
    double se, ce;
    double lat, tan_lat;  // radians
};

// The ecliptic point whose oblique ascension under a pole of tangent tan_pole is a (radians):
// with tan_pole 0 the point of right ascension a, with the latitude's the rising point.
double oblique_point(const Sky& k, double a, double tan_pole) {
    return normalise(std::atan2(std::sin(a), std::cos(a) * k.ce - tan_pole * k.se) * kDegPerRad);
}

// Declination of the ecliptic point at a longitude (degrees), in radians.
double declination(const Sky& k, double longitude) {
    return std::asin(k.se * std::sin(longitude * kRadPerDeg));
}

// Diurnal semi-arc (radians) of a declination; only called where it is defined.
double diurnal_semi_arc(const Sky& k, double dec) {
    return std::acos(std::clamp(-k.tan_lat * std::tan(dec), -1.0, 1.0));
}

// A Placidus cusp's right ascension R solves R - armc = c + m * AD(R), where AD is the
// ascensional difference of the ecliptic point at R, asin(tan(lat) tan(e) sin R): the cusp's
// hour angle is a fixed part of its diurnal (or nocturnal) semi-arc, 90 degrees plus AD (or
// minus it). Newton's method converges in a few steps; the result is the point's longitude.
double placidus_cusp(const Sky& k, double c, double m) {
    const double tk = k.tan_lat * k.se / k.ce;
    double r = k.armc + c;
    double sr = std::sin(r), cr = std::cos(r);
    for (int i = 0; i < 30; ++i) {
        const double x = tk * sr;
        const double g = r - k.armc - c - m * std::asin(x);
        const double dg = 1 - m * tk * cr / std::sqrt(1 - x * x);
        const double step = g / dg;
        r -= step;
        // The sine and cosine of r turned back by the step: by their series once the steps
        // are small, which they are after the first.
        double ss, cs;
        if (std::abs(step) < 1e-3) {
            const double s2 = step * step;
            ss = step * (1 - s2 / 6 * (1 - s2 / 20));
            cs = 1 - s2 / 2 * (1 - s2 / 12);
        } else {
            ss = std::sin(step);
            cs = std::cos(step);
        }
        const double sr_next = sr * cs - cr * ss;
        cr = cr * cs + sr * ss;
        sr = sr_next;
        if (std::abs(step) < 1e-12) break;
    }
    return normalise(std::atan2(sr, cr * k.ce) * kDegPerRad);
}

// The twelve cusps of a system from the sky and the two angles.
void fill_cusps(std::array<double, 12>& c, HouseSystem used, const Sky& k, double asc, double mc) {
    c[0] = asc;
    c[9] = mc;
    auto at = [&c](int n) -> double& { return c[static_cast<std::size_t>(n - 1)]; };
    // The equator from the meridian in steps of 30 degrees: cusps 11, 12, 1, 2, 3.
    constexpr int kCusps[5] = {11, 12, 1, 2, 3};
    switch (used) {
        case HouseSystem::porphyry: {
            const double q1 = arc(mc, asc) / 3;
            const double q2 = arc(asc, normalise(mc + 180)) / 3;
            at(11) = normalise(mc + q1);
            at(12) = normalise(mc + 2 * q1);
            at(2) = normalise(asc + q2);
            at(3) = normalise(asc + 2 * q2);
            break;
        }
        case HouseSystem::placidus: {
            // Cusps 11 and 12 lie 1/3 and 2/3 of the diurnal semi-arc east of the upper
            // meridian; 3 and 2, 1/3 and 2/3 of the nocturnal semi-arc east of the lower one.
            at(11) = placidus_cusp(k, kPi / 6, 1.0 / 3);
            at(12) = placidus_cusp(k, kPi / 3, 2.0 / 3);
            at(2) = placidus_cusp(k, 2 * kPi / 3, 2.0 / 3);
            at(3) = placidus_cusp(k, 5 * kPi / 6, 1.0 / 3);
            break;
        }
        case HouseSystem::koch: {
            // Cusps 11 to 3 are the points rising when the Midheaven's degree had gone 1/3 and
            // 2/3 of its diurnal semi-arc, and will go 1/3 and 2/3 of it towards setting.
            const double sa = diurnal_semi_arc(k, declination(k, mc));
            constexpr double kSteps[5] = {-2, -1, 0, 1, 2};
            for (int i = 0; i < 5; ++i) {
                if (kCusps[i] == 1) continue;
                at(kCusps[i]) = oblique_point(k, k.armc + kPi / 2 + kSteps[i] * sa / 3, k.tan_lat);
            }
            break;
        }
        case HouseSystem::regiomontanus:
        case HouseSystem::topocentric: {
            // Circles through the north and south points that divide the equator (Regiomontanus)
            // or whose pole grows in thirds of the latitude's tangent (Topocentric).
            constexpr double kThirds[5] = {1.0 / 3, 2.0 / 3, 1, 2.0 / 3, 1.0 / 3};
            for (int i = 0; i < 5; ++i) {
                if (kCusps[i] == 1) continue;
                const double u = (i + 1) * kPi / 6;
                const double tan_pole = used == HouseSystem::regiomontanus
                                            ? k.tan_lat * std::abs(std::sin(u))
                                            : k.tan_lat * kThirds[i];
                at(kCusps[i]) = oblique_point(k, k.armc + u, tan_pole);
            }
            break;
        }
        case HouseSystem::campanus: {
            // Circles through the north and south points that divide the prime vertical.
            for (int i = 0; i < 5; ++i) {
                if (kCusps[i] == 1) continue;
                const double hpv = (i + 1) * kPi / 6;
                const double u = std::atan2(std::sin(hpv) * std::cos(k.lat), std::cos(hpv));
                const double sin_pole = std::sin(k.lat) * std::sin(hpv);
                const double tan_pole = sin_pole / std::sqrt(1 - sin_pole * sin_pole);
                at(kCusps[i]) = oblique_point(k, k.armc + u, tan_pole);
            }
            break;
        }
        case HouseSystem::alcabitius: {
            // The Ascendant's diurnal and nocturnal semi-arcs in thirds of right ascension.
            const double sa = diurnal_semi_arc(k, declination(k, asc));
            const double sn = kPi - sa;
            at(11) = oblique_point(k, k.armc + sa / 3, 0);
            at(12) = oblique_point(k, k.armc + 2 * sa / 3, 0);
            at(2) = oblique_point(k, k.armc + sa + sn / 3, 0);
            at(3) = oblique_point(k, k.armc + sa + 2 * sn / 3, 0);
            break;
        }
        case HouseSystem::meridian:
        case HouseSystem::morinus: {
            // Thirty degrees of the equator each, from the meridian, carried to the ecliptic
            // along hour circles (Meridian, whose cusp 10 is the Midheaven) or along circles
            // through the ecliptic's poles (Morinus).
            for (int i = used == HouseSystem::meridian ? 1 : 0; i < 6; ++i) {
                const int n = i == 0 ? 10 : kCusps[i - 1];
                const double a = k.armc + i * kPi / 6;
                at(n) = used == HouseSystem::meridian
                            ? oblique_point(k, a, 0)
                            : normalise(std::atan2(std::sin(a) * k.ce, std::cos(a)) * kDegPerRad);
            }
            break;
        }
        case HouseSystem::equal:
            for (int n = 2; n <= 12; ++n) at(n) = normalise(asc + 30 * (n - 1));
            break;
        case HouseSystem::whole_sign: {
            const double first = std::floor(asc / 30) * 30;
            for (int n = 1; n <= 12; ++n) at(n) = normalise(first + 30 * (n - 1));
            break;
        }
    }
    // Cusps 4 to 9 oppose 10 to 3.
    for (int n = 10; n <= 12; ++n) at(n - 6) = normalise(at(n) + 180);
    for (int n = 1; n <= 3; ++n) at(n + 6) = normalise(at(n) + 180);
}

}  // namespace

double chart_ascendant(double armc_rad, double obliquity_rad, double latitude_rad) {
    double sn, cs, se, ce;
    series::small_sincos(armc_rad, &sn, &cs);
    const double t = std::tan(latitude_rad);
    series::small_sincos(obliquity_rad, &se, &ce);
    double as = std::atan(cs / (-sn * ce - t * se));
    if (as < 0) as += H;
    if (cs < 0) as += H;
    double asc = as * QY;
    // The formula gives one of the two points where the horizon meets the ecliptic. Beyond the
    // polar circles it gives the western one, the Descendant, for part of the day: that happens
    // exactly where cos(e) + tan(lat) sin(e) sin(armc) is negative; take the opposite point.
    if (ce + t * se * sn < 0) {
        asc += 180;
        if (asc >= 360) asc -= 360;
    }
    return asc;
}

double chart_midheaven(double armc_rad, double obliquity_rad) {
    double sn, cs, se, ce;
    series::small_sincos(armc_rad, &sn, &cs);
    series::small_sincos(obliquity_rad, &se, &ce);
    double mc = std::atan(std::tan(armc_rad) / ce);
    if (mc < 0) mc += H;
    if (sn < 0) mc += H;
    return mc * QY;
}

HouseCusps house_cusps(HouseSystem s, double armc_deg, double obliquity_rad, double latitude_rad) {
    double armc = QZ * armc_deg;
    if (armc == 0) armc = 0.0001;
    return house_cusps_rad(s, armc, obliquity_rad, latitude_rad);
}

HouseCusps house_cusps_rad(HouseSystem asked, double armc_rad, double obliquity_rad,
                           double latitude_rad) {
    HouseCusps h{};
    h.asked = asked;
    h.ascendant = chart_ascendant(armc_rad, obliquity_rad, latitude_rad);
    h.midheaven = chart_midheaven(armc_rad, obliquity_rad);
    h.armc = armc_rad * QY;

    Sky k{};
    k.armc = armc_rad;
    k.se = std::sin(obliquity_rad);
    k.ce = std::cos(obliquity_rad);
    k.tan_lat = std::tan(latitude_rad);
    k.lat = latitude_rad;

    // At a pole the horizon is the equator and the meridian is any circle: no quadrant system
    // divides anything there. Within the polar circles some degrees never rise or set, and the
    // systems that divide their semi-arcs or times of rising are undefined.
    const bool at_pole = std::abs(latitude_rad) >= kPi / 2 - 1e-6;
    const bool in_polar_circle = std::abs(latitude_rad) >= kPi / 2 - obliquity_rad;
    HouseSystem used = asked;
    if (at_pole && row_of(asked).quadrant) used = HouseSystem::porphyry;
    if (in_polar_circle && (asked == HouseSystem::placidus || asked == HouseSystem::koch ||
                            asked == HouseSystem::topocentric)) {
        used = HouseSystem::porphyry;
    }
    h.used = used;

    fill_cusps(h.cusp, used, k, h.ascendant, h.midheaven);
    return h;
}

HouseCusps offset_cusps(HouseCusps h, double offset_deg) {
    h.ascendant = normalise(h.ascendant - offset_deg);
    h.midheaven = normalise(h.midheaven - offset_deg);
    for (double& c : h.cusp) c = normalise(c - offset_deg);
    if (h.used == HouseSystem::whole_sign) fill_cusps(h.cusp, h.used, Sky{}, h.ascendant, 0);
    return h;
}

HouseCusps record_house_cusps(HouseSystem s) {
    return house_cusps_rad(s, RTASC4, OB, LAT4);
}

int house_of(const HouseCusps& h, double longitude) {
    // The house whose cusp lies least far behind the longitude; of cusps that coincide, the
    // house that is not empty.
    int best = 0;
    double best_behind = 360;
    for (int i = 0; i < 12; ++i) {
        const double behind = arc(h.cusp[static_cast<std::size_t>(i)], normalise(longitude));
        const double span = arc(h.cusp[static_cast<std::size_t>(i)],
                                h.cusp[static_cast<std::size_t>((i + 1) % 12)]);
        if (behind < best_behind || (behind == best_behind && span > 0)) {
            best = i;
            best_behind = behind;
        }
    }
    return best + 1;
}

std::optional<HouseSystem> parse_house_system(std::string_view text) {
    std::string t;
    for (char ch : text) {
        if (ch == '_' || ch == ' ') ch = '-';
        t += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    for (const SystemRow& r : kSystems) {
        if (t == r.key) return r.system;
        if (t.size() == 1 && std::tolower(static_cast<unsigned char>(r.code)) == t[0]) {
            return r.system;
        }
    }
    if (t == "wholesign" || t == "whole") return HouseSystem::whole_sign;
    return std::nullopt;
}

const char* house_system_name(HouseSystem s) {
    return row_of(s).name;
}
const char* house_system_key(HouseSystem s) {
    return row_of(s).key;
}
char house_system_code(HouseSystem s) {
    return row_of(s).code;
}
std::span<const HouseSystem> house_systems() {
    return kSystemList;
}
bool is_quadrant_system(HouseSystem s) {
    return row_of(s).quadrant;
}

}  // namespace astro
