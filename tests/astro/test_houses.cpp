// House cusps, each system against its definition built here from vectors on the sphere or by
// bisection, the chart angles they share, the polar fallbacks and the house of a longitude.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>

#include "../support/angles.h"
#include "astro/calendar.h"
#include "astro/globals.h"
#include "astro/houses.h"
#include "astro/planets.h"

namespace {

using astro::HouseCusps;
using astro::HouseSystem;

constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180;
constexpr double kEps = 23.44 * kRad;
// The chart angles' half turn is 3.1415926, which moves them by up to 1.6e-6 degrees; Koch
// takes the Midheaven's semi-arc, which near the polar circles multiplies that tenfold.
constexpr double kTolerance = 1e-4;

struct Vec {
    double x, y, z;
};
Vec operator*(double s, Vec v) {
    return {s * v.x, s * v.y, s * v.z};
}
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec unit(Vec v) {
    return (1 / std::sqrt(dot(v, v))) * v;
}

using testsupport::norm360;
using testsupport::separation;

// The sky of one place and sidereal time, in equatorial coordinates of date.
struct Sphere {
    double armc, lat, eps;
    Vec pole{0, 0, 1};
    Vec ecliptic_pole() const { return {0, -std::sin(eps), std::cos(eps)}; }
    Vec zenith() const {
        return {std::cos(lat) * std::cos(armc), std::cos(lat) * std::sin(armc), std::sin(lat)};
    }
    Vec east() const { return {-std::sin(armc), std::cos(armc), 0}; }
    Vec north() const { return cross(zenith(), east()); }
    Vec meridian_equator() const { return {std::cos(armc), std::sin(armc), 0}; }
    double longitude(Vec v) const {
        return norm360(std::atan2(v.y * std::cos(eps) + v.z * std::sin(eps), v.x) / kRad);
    }
    Vec ecliptic_point(double lon) const {
        const double l = lon * kRad;
        return {std::cos(l), std::sin(l) * std::cos(eps), std::sin(l) * std::sin(eps)};
    }
    // Where the great circle of the given normal meets the ecliptic, on the side of `side`.
    double meet(Vec normal, Vec side) const {
        Vec d = unit(cross(normal, ecliptic_pole()));
        if (dot(d, side) < 0) d = -1.0 * d;
        return longitude(d);
    }
    double ascendant() const { return meet(zenith(), east()); }
    double midheaven() const { return meet(east(), meridian_equator()); }
    double ra(double lon) const {
        const Vec v = ecliptic_point(lon);
        return norm360(std::atan2(v.y, v.x) / kRad);
    }
    double declination(double lon) const { return std::asin(ecliptic_point(lon).z); }
    // The ecliptic point on the hour circle of right ascension a (degrees).
    double on_hour_circle(double a) const {
        const Vec q{std::cos(a * kRad), std::sin(a * kRad), 0};
        return meet(cross(pole, q), q);
    }
    // Diurnal semi-arc of an ecliptic point, degrees.
    double semi_arc(double lon) const {
        return std::acos(-std::tan(lat) * std::tan(declination(lon))) / kRad;
    }
    // Hour angle east of the upper meridian, (-180, 180].
    double east_of_meridian(double lon) const {
        const double d = norm360(ra(lon) - armc / kRad);
        return d > 180 ? d - 360 : d;
    }
};

// A root of f on the ecliptic arc from a forward to b: the arc is scanned for a sign change
// that is not a jump between +180 and -180, which is then bisected.
double bisect(double a, double b, const std::function<double(double)>& f) {
    const double len = norm360(b - a);
    constexpr int kScan = 720;
    double lo = 0, hi = len;
    for (int i = 0; i < kScan; ++i) {
        const double x0 = len * i / kScan, x1 = len * (i + 1) / kScan;
        const double f0 = f(norm360(a + x0)), f1 = f(norm360(a + x1));
        if ((f0 < 0) != (f1 < 0) && std::abs(f0 - f1) < 90) {
            lo = x0;
            hi = x1;
            break;
        }
    }
    const bool lo_negative = f(norm360(a + lo)) < 0;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        if ((f(norm360(a + mid)) < 0) == lo_negative) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return norm360(a + (lo + hi) / 2);
}

// Cusps 1 to 12 built from their opposites.
std::array<double, 12> with_opposites(std::array<double, 12> c) {
    for (std::size_t i = 0; i < 3; ++i) {
        c[i + 3] = norm360(c[i + 9] + 180);  // 4, 5, 6 oppose 10, 11, 12
        c[i + 6] = norm360(c[i] + 180);      // 7, 8, 9 oppose 1, 2, 3
    }
    return c;
}

// Each system from its definition. Index n - 1 is cusp n; cusps 11, 12, 1, 2, 3 and 10 are
// built, the rest are their opposites.
std::array<double, 12> expected_cusps(HouseSystem s, const Sphere& k) {
    std::array<double, 12> c{};
    const double asc = k.ascendant(), mc = k.midheaven(), th = k.armc / kRad;
    c[0] = asc;
    c[9] = mc;
    constexpr int kCusps[5] = {11, 12, 1, 2, 3};
    auto at = [&c](int n) -> double& { return c[static_cast<std::size_t>(n - 1)]; };
    switch (s) {
        case HouseSystem::placidus: {
            // Above the horizon: hour angle east = f * diurnal semi-arc; below it, the point is
            // f of its nocturnal semi-arc past the horizon.
            const double ic = norm360(mc + 180);
            for (double f : {1.0 / 3, 2.0 / 3}) {
                at(f < 0.5 ? 11 : 12) = bisect(
                    mc, asc, [&](double l) { return k.east_of_meridian(l) - f * k.semi_arc(l); });
                at(f < 0.5 ? 2 : 3) = bisect(asc, ic, [&](double l) {
                    const double sa = k.semi_arc(l);
                    const double md = norm360(k.ra(l) - th);
                    return md - (sa + f * (180 - sa));
                });
            }
            break;
        }
        case HouseSystem::koch: {
            // The points rising when the Midheaven's degree stood 1/3 and 2/3 of its diurnal
            // semi-arc from culmination, before and after.
            const double sa = k.semi_arc(mc);
            const int steps[5] = {-2, -1, 0, 1, 2};
            for (int i = 0; i < 5; ++i) {
                Sphere then = k;
                then.armc = k.armc + steps[i] * sa / 3 * kRad;
                at(kCusps[i]) = then.ascendant();
            }
            break;
        }
        case HouseSystem::regiomontanus:
            // Circles through the north and south points through the equator's 30-degree marks.
            for (int i = 0; i < 5; ++i) {
                const double u = (i + 1) * 30 * kRad;
                const Vec q = std::cos(u) * k.meridian_equator() + std::sin(u) * k.east();
                const Vec side = q + (-dot(q, k.north())) * k.north();
                at(kCusps[i]) = k.meet(cross(k.north(), q), side);
            }
            break;
        case HouseSystem::campanus:
            // The same circles through the prime vertical's 30-degree marks.
            for (int i = 0; i < 5; ++i) {
                const double h = (i + 1) * 30 * kRad;
                const Vec v = std::cos(h) * k.zenith() + std::sin(h) * k.east();
                at(kCusps[i]) = k.meet(cross(k.north(), v), v);
            }
            break;
        case HouseSystem::topocentric: {
            // The point whose oblique ascension under a pole of tangent n/3 tan(lat) is the
            // sidereal time plus 30 degrees a house.
            const double thirds[5] = {1.0 / 3, 2.0 / 3, 1, 2.0 / 3, 1.0 / 3};
            for (int i = 0; i < 5; ++i) {
                if (kCusps[i] == 1) continue;
                const double tp = thirds[i] * std::tan(k.lat);
                const double target = norm360(th + 90 + (i - 2) * 30);
                // Oblique ascension grows with longitude under a pole below the polar circle:
                // one root on the whole circle.
                at(kCusps[i]) = bisect(mc, norm360(mc - 1e-9), [&](double l) {
                    const double ad = std::asin(tp * std::tan(k.declination(l))) / kRad;
                    const double d = norm360(k.ra(l) - ad - target);
                    return d > 180 ? d - 360 : d;
                });
            }
            break;
        }
        case HouseSystem::porphyry: {
            const double q1 = norm360(asc - mc) / 3, q2 = norm360(mc + 180 - asc) / 3;
            at(11) = mc + q1;
            at(12) = mc + 2 * q1;
            at(2) = asc + q2;
            at(3) = asc + 2 * q2;
            break;
        }
        case HouseSystem::alcabitius: {
            const double sa = k.semi_arc(asc), sn = 180 - sa;
            at(11) = k.on_hour_circle(th + sa / 3);
            at(12) = k.on_hour_circle(th + 2 * sa / 3);
            at(2) = k.on_hour_circle(th + sa + sn / 3);
            at(3) = k.on_hour_circle(th + sa + 2 * sn / 3);
            break;
        }
        case HouseSystem::meridian:
            for (int i = 0; i < 5; ++i) at(kCusps[i]) = k.on_hour_circle(th + 30 * (i + 1));
            break;
        case HouseSystem::morinus:
            // Circles through the ecliptic's poles through the equator's 30-degree marks.
            for (int i = 0; i < 6; ++i) {
                const double a = (th + 30 * i) * kRad;
                const Vec q{std::cos(a), std::sin(a), 0};
                at(i == 0 ? 10 : kCusps[i - 1]) = k.meet(cross(k.ecliptic_pole(), q), q);
            }
            break;
        case HouseSystem::equal:
            for (int n = 1; n <= 12; ++n) at(n) = asc + 30 * (n - 1);
            for (double& x : c) x = norm360(x);
            return c;
        case HouseSystem::whole_sign:
            for (int n = 1; n <= 12; ++n) at(n) = std::floor(asc / 30) * 30 + 30 * (n - 1);
            for (double& x : c) x = norm360(x);
            return c;
    }
    for (double& x : c) x = norm360(x);
    return with_opposites(c);
}

std::string describe(HouseSystem s, double lat, double armc) {
    return std::string(astro::house_system_name(s)) + " lat " + std::to_string(lat) + " armc " +
           std::to_string(armc);
}

TEST(Houses, EverySystemMatchesItsDefinition) {
    for (HouseSystem s : astro::house_systems()) {
        for (double lat : {-66.0, -51.5, -30.0, -5.0, 0.0, 12.0, 40.75, 60.0, 66.0}) {
            for (double armc = 0.5; armc < 360; armc += 23.7) {
                SCOPED_TRACE(describe(s, lat, armc));
                const HouseCusps h = astro::house_cusps(s, armc, kEps, lat * kRad);
                ASSERT_EQ(h.used, s);
                // The tested sphere takes the sidereal time as the code turns it into radians.
                const Sphere k{armc * 0.017453292, lat * kRad, kEps};
                const auto want = expected_cusps(s, k);
                for (int i = 0; i < 12; ++i) {
                    EXPECT_LT(separation(h.cusp[static_cast<std::size_t>(i)],
                                         want[static_cast<std::size_t>(i)]),
                              kTolerance)
                        << "cusp " << i + 1;
                    EXPECT_GE(h.cusp[static_cast<std::size_t>(i)], 0);
                    EXPECT_LT(h.cusp[static_cast<std::size_t>(i)], 360);
                }
            }
        }
    }
}

// Sets the place globals from signed degrees and runs planetscalc at a Julian date.
void compute_at(double jd, int latdeg, int latmin, int longdeg) {
    astro::reset_start_globals();
    astro::LATDEG = static_cast<std::int16_t>(latdeg);
    astro::LATMIN = static_cast<std::int16_t>(latmin);
    astro::LONGDEG = static_cast<std::int16_t>(longdeg);
    astro::juldate = jd;
    astro::planetscalc();
}

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Houses, CuspsOneAndTenAreTheRecordsAnglesToTheBit) {
    for (double jd : {2451545.0, 2448789.5208333, 2447971.7083333, 2460000.25}) {
        for (auto [latdeg, latmin, longdeg] :
             {std::array{0, 0, 0}, std::array{40, 45, 73}, std::array{51, 30, 0},
              std::array{-33, 52, -151}, std::array{65, 59, 20}}) {
            compute_at(jd, latdeg, latmin, longdeg);
            for (HouseSystem s : astro::house_systems()) {
                SCOPED_TRACE(describe(s, latdeg, jd));
                const HouseCusps h = astro::record_house_cusps(s);
                EXPECT_TRUE(same_bits(h.ascendant, astro::ASCENDANT));
                EXPECT_TRUE(same_bits(h.midheaven, astro::MIDHEAVEN));
                const bool asc_is_cusp = s != HouseSystem::meridian && s != HouseSystem::morinus &&
                                         s != HouseSystem::whole_sign;
                const bool mc_is_cusp = astro::is_quadrant_system(s) ||
                                        s == HouseSystem::porphyry || s == HouseSystem::meridian;
                if (asc_is_cusp) {
                    EXPECT_TRUE(same_bits(h.cusp[0], astro::ASCENDANT));
                }
                if (mc_is_cusp) {
                    EXPECT_TRUE(same_bits(h.cusp[9], astro::MIDHEAVEN));
                }
            }
        }
    }
}

TEST(Houses, TheAscendantRisesInTheEastBeyondThePolarCircles) {
    // The record's Ascendant against the eastern meeting point of horizon and ecliptic, every
    // 15 minutes of a day, at places within the polar circles and outside them.
    // The plain formula gives the western point for part of the day at the polar places.
    int formula_west = 0;
    for (auto [latdeg, latmin] : {std::array{70, 0}, std::array{80, 30}, std::array{89, 0},
                                  std::array{-75, 0}, std::array{51, 30}, std::array{-20, 0}}) {
        for (int step = 0; step < 96; ++step) {
            const double jd = 2451545.0 + step / 96.0;
            compute_at(jd, latdeg, latmin, 0);
            const Sphere k{astro::RTASC4, astro::LAT4, astro::OB};
            SCOPED_TRACE(describe(HouseSystem::equal, latdeg, astro::RTASC4));
            EXPECT_LT(separation(astro::ASCENDANT, k.ascendant()), kTolerance);
            const double plain =
                norm360(std::atan2(std::cos(k.armc), -std::sin(k.armc) * std::cos(k.eps) -
                                                         std::tan(k.lat) * std::sin(k.eps)) /
                        kRad);
            if (separation(plain, k.ascendant()) > 90) {
                EXPECT_GT(std::abs(latdeg), 66);
                ++formula_west;
            }
        }
    }
    EXPECT_GT(formula_west, 4 * 96 / 8);
}

TEST(Houses, MidheavenAtTheEquinox) {
    // A sidereal time of 0 is taken as 0.0001 radian, as planetscalc takes it: the Midheaven
    // is just past 0 Aries, and the Morinus and Meridian cusps 10 lie beside it.
    for (HouseSystem s : astro::house_systems()) {
        SCOPED_TRACE(astro::house_system_name(s));
        const HouseCusps h = astro::house_cusps(s, 0, kEps, 40 * kRad);
        EXPECT_NEAR(h.midheaven, 0.0001 / kRad / std::cos(kEps), 1e-6);
        if (s == HouseSystem::placidus) {
            const Sphere k{0.0001, 40 * kRad, kEps};
            const auto want = expected_cusps(s, k);
            for (int i = 0; i < 12; ++i) {
                EXPECT_LT(separation(h.cusp[static_cast<std::size_t>(i)],
                                     want[static_cast<std::size_t>(i)]),
                          kTolerance);
            }
        }
    }
}

struct FallbackCase {
    double lat;
    bool semi_arc_systems_fall_back;  // Placidus, Koch, Topocentric
    bool quadrant_systems_fall_back;  // every quadrant system
};

TEST(Houses, UndefinedSystemsFallBackToPorphyry) {
    const FallbackCase cases[] = {
        {0, false, false},    {66, false, false}, {-66, false, false},
        {67, true, false},    {-67, true, false}, {89, true, false},
        {89.99, true, false}, {90, true, true},   {-90, true, true},
    };
    for (const FallbackCase& c : cases) {
        for (HouseSystem s : astro::house_systems()) {
            for (double armc = 3; armc < 360; armc += 31) {
                SCOPED_TRACE(describe(s, c.lat, armc));
                const HouseCusps h = astro::house_cusps(s, armc, kEps, c.lat * 0.017453292);
                const bool semi = s == HouseSystem::placidus || s == HouseSystem::koch ||
                                  s == HouseSystem::topocentric;
                const bool falls = (semi && c.semi_arc_systems_fall_back) ||
                                   (astro::is_quadrant_system(s) && c.quadrant_systems_fall_back);
                EXPECT_EQ(h.asked, s);
                EXPECT_EQ(h.used, falls ? HouseSystem::porphyry : s);
                if (falls) {
                    const HouseCusps p =
                        astro::house_cusps(HouseSystem::porphyry, armc, kEps, c.lat * 0.017453292);
                    EXPECT_EQ(h.cusp, p.cusp);
                }
                for (double x : h.cusp) {
                    EXPECT_TRUE(std::isfinite(x));
                    EXPECT_GE(x, 0);
                    EXPECT_LT(x, 360);
                }
            }
        }
    }
}

TEST(Houses, EquatorialSystemsHoldBeyondThePolarCircle) {
    for (HouseSystem s : {HouseSystem::meridian, HouseSystem::morinus}) {
        for (double armc = 5; armc < 360; armc += 40) {
            SCOPED_TRACE(describe(s, 80, armc));
            const HouseCusps h = astro::house_cusps(s, armc, kEps, 80 * kRad);
            const auto want = expected_cusps(s, Sphere{armc * 0.017453292, 80 * kRad, kEps});
            for (int i = 0; i < 12; ++i) {
                EXPECT_LT(separation(h.cusp[static_cast<std::size_t>(i)],
                                     want[static_cast<std::size_t>(i)]),
                          kTolerance)
                    << "cusp " << i + 1;
            }
        }
    }
}

TEST(Houses, HouseOfALongitude) {
    for (HouseSystem s : astro::house_systems()) {
        for (double lat : {0.0, 45.0, -60.0}) {
            const HouseCusps h = astro::house_cusps(s, 123.4, kEps, lat * kRad);
            for (int i = 0; i < 12; ++i) {
                SCOPED_TRACE(describe(s, lat, i + 1));
                const double cusp = h.cusp[static_cast<std::size_t>(i)];
                const double next = h.cusp[static_cast<std::size_t>((i + 1) % 12)];
                EXPECT_EQ(astro::house_of(h, cusp), i + 1);  // on a cusp: the house it begins
                EXPECT_EQ(astro::house_of(h, norm360(cusp + norm360(next - cusp) / 2)), i + 1);
                EXPECT_EQ(astro::house_of(h, norm360(cusp - 1e-9)), i == 0 ? 12 : i);
            }
        }
    }
    // Coinciding cusps: the empty house gets nothing.
    HouseCusps h{};
    for (int i = 0; i < 12; ++i) h.cusp[static_cast<std::size_t>(i)] = 30.0 * i;
    h.cusp[2] = h.cusp[1];
    EXPECT_EQ(astro::house_of(h, 30), 3);
    EXPECT_EQ(astro::house_of(h, 45), 3);
    EXPECT_EQ(astro::house_of(h, 359.5), 12);
    EXPECT_EQ(astro::house_of(h, 365), 1);
}

TEST(Houses, NamesAndCodes) {
    struct Case {
        const char* text;
        std::optional<HouseSystem> want;
    };
    const Case cases[] = {
        {"placidus", HouseSystem::placidus},
        {"PLACIDUS", HouseSystem::placidus},
        {"p", HouseSystem::placidus},
        {"K", HouseSystem::koch},
        {"r", HouseSystem::regiomontanus},
        {"C", HouseSystem::campanus},
        {"o", HouseSystem::porphyry},
        {"B", HouseSystem::alcabitius},
        {"t", HouseSystem::topocentric},
        {"X", HouseSystem::meridian},
        {"m", HouseSystem::morinus},
        {"E", HouseSystem::equal},
        {"w", HouseSystem::whole_sign},
        {"Whole Sign", HouseSystem::whole_sign},
        {"whole-sign", HouseSystem::whole_sign},
        {"whole_sign", HouseSystem::whole_sign},
        {"Topocentric", HouseSystem::topocentric},
        {"", std::nullopt},
        {"q", std::nullopt},
        {"placid", std::nullopt},
        {"pp", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(astro::parse_house_system(c.text), c.want);
    }
    for (HouseSystem s : astro::house_systems()) {
        EXPECT_EQ(astro::parse_house_system(astro::house_system_name(s)), s);
        EXPECT_EQ(astro::parse_house_system(astro::house_system_key(s)), s);
        EXPECT_EQ(astro::parse_house_system(std::string(1, astro::house_system_code(s))), s);
    }
    EXPECT_STREQ(astro::house_system_name(HouseSystem::whole_sign), "Whole Sign");
}

}  // namespace
