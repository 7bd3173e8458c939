// The computation: from the time to every position, node and chart angle, and on request the
// speeds, the series and the planet step differentiated in the same pass.
#include "astro/positions.h"

#include <array>
#include <cmath>
#include <limits>

#include "astro/houses.h"
#include "astro/series.h"
#include "astro/series_tables.h"
#include "astro/start.h"
#include "astro/trace.h"
#include "astro/units.h"

namespace astro {

namespace {

using args::Arg;
using args::kArgCount;
using debug::PlanetTrace;
using debug::Trace;
using namespace series;

// The unit constants are in astro/units.h (A, one revolution, is args::kRevolution).

// The fundamental arguments: c0 + c1 * T revolutions (OM: c0 - c1 * T), in the order of
// args::Arg, which is the order of the published argument table.
struct ArgRow {
    Arg arg;
    double c0;
    double c1;
};
constexpr ArgRow kFundamental[kArgCount] = {
    {args::LM, 0.606434, 0.03660110129},  // Moon, mean longitude
    {args::GM, 0.374897, 0.03629164709},  // Moon, mean anomaly
    {args::FM, 0.259091, 0.0367481952},   // Moon, argument of latitude
    {args::DM, 0.827362, 0.03386319198},  // Moon, mean elongation from the Sun
    {args::OM, 0.347343, 0.00014709391},  // Moon, mean longitude of the node (subtracted)
    {args::LS, 0.779072, 0.00273790931},  // Sun, mean longitude
    {args::I, 0.993126, 0.0027377785},    // Sun, mean anomaly
    {args::MA, 0.700695, 0.011367714},    // Mercury, mean longitude
    {args::MB, 0.485541, 0.01136759566},  // Mercury, mean anomaly
    {args::MC, 0.566441, 0.01136762384},  // Mercury, argument of latitude
    {args::LA, 0.505498, 0.00445046867},  // Venus, mean longitude
    {args::LB, 0.140023, 0.00445036173},  // Venus, mean anomaly
    {args::LC, 0.292498, 0.00445040017},  // Venus, argument of latitude
    {args::MD, 0.987353, 0.00145575328},  // Mars, mean longitude
    {args::ME, 0.053856, 0.00145561327},  // Mars, mean anomaly
    {args::MF, 0.849694, 0.00145569465},  // Mars, argument of latitude
    {args::JA, 0.089608, 0.00023080893},  // Jupiter, mean longitude
    {args::K, 0.056531, 0.00023080893},   // Jupiter, mean anomaly
    {args::SA, 0.133295, 0.00009294371},  // Saturn, mean longitude
    {args::J, 0.882987, 0.00009294371},   // Saturn, mean anomaly
    {args::UA, 0.870169, 0.00003269438},  // Uranus, mean longitude
    {args::L, 0.400589, 0.00003269438},   // Uranus, mean anomaly
    {args::UC, 0.664614, 0.00003265562},  // Uranus, argument of latitude
    {args::NA, 0.846912, 0.00001672092},  // Neptune, mean longitude
    {args::NB, 0.725368, 0.00001672092},  // Neptune, mean anomaly
    {args::NC, 0.480856, 0.00001663715},  // Neptune, argument of latitude
    {args::PA, 0.663854, 0.00001115482},  // Pluto, mean longitude
    {args::PB, 0.041020, 0.00001104864},  // Pluto, mean anomaly
    {args::PC, 0.357355, 0.00001104864},  // Pluto, argument of latitude
};
constexpr bool fundamental_in_order() {
    for (int a = 0; a < kArgCount; ++a) {
        if (kFundamental[a].arg != a) return false;
    }
    return true;
}
static_assert(fundamental_in_order());

// Every multiple of every fundamental argument that some row uses.
consteval MultipleLayout all_multiples() {
    MultipleSet m{};
    note_multiples(kSunLongitude, m);
    note_multiples(kSunRadius, m);
    note_multiples(kMoonLongitude, m);
    note_multiples(kMoonLatitude, m);
    note_multiples(kMercuryLongitude, m);
    note_multiples(kMercuryLatitude, m);
    note_multiples(kMercuryRadius, m);
    note_multiples(kVenusLongitude, m);
    note_multiples(kVenusLatitude, m);
    note_multiples(kVenusRadius, m);
    note_multiples(kMarsLongitude, m);
    note_multiples(kMarsLatitude, m);
    note_multiples(kMarsRadius, m);
    note_multiples(kJupiterLongitude, m);
    note_multiples(kJupiterLatitude, m);
    note_multiples(kJupiterRadius, m);
    note_multiples(kSaturnLongitude, m);
    note_multiples(kSaturnLatitude, m);
    note_multiples(kSaturnRadius, m);
    note_multiples(kUranusLongitude, m);
    note_multiples(kUranusLatitude, m);
    note_multiples(kUranusRadius, m);
    note_multiples(kNeptuneLongitude, m);
    note_multiples(kNeptuneLatitude, m);
    note_multiples(kNeptuneRadius, m);
    note_multiples(kPlutoLongitude, m);
    note_multiples(kPlutoLatitude, m);
    note_multiples(kPlutoRadius, m);
    return make_layout(m);
}
constexpr MultipleLayout kLayout = all_multiples();

// The arguments' rates, radians per day: each is c0 + c1 * T revolutions (the node's c0 - c1 * T).
constexpr std::array<double, kArgCount> kArgRate = [] {
    std::array<double, kArgCount> r{};
    for (int a = 0; a < kArgCount; ++a)
        r[a] = (a == args::OM ? -kFundamental[a].c1 : kFundamental[a].c1) * args::kRevolution;
    return r;
}();
constexpr double kVRate = 1.0 / 36525;  // V = T / 36525 + 1

// The two ways of evaluating a table (astro/series.h).
struct FastSeries {
    Multiples<kLayout> m;
    double V;
    FastSeries(const double* arg, double v) : V(v) { m.compute(arg); }
    // x^1.5 given sqrt(x).
    static double pow15(double x, double sqrt_x) { return x * sqrt_x; }
    static double cos(double x) { return small_cos(x); }
    static void sincos(double x, double* s, double* c) { small_sincos(x, s, c); }
    template <const auto& Table>
    [[gnu::always_inline]] inline double sum() const {
        return evaluate<Table>(m, V);
    }
    // The sum, and its rate per day in *rate.
    template <const auto& Table>
    [[gnu::always_inline]] inline double sum(double* rate) const {
        return evaluate_with_rate<Table, kArgRate>(m, V, kVRate, rate);
    }
};

struct DirectSeries {
    const double* arg;
    double V;
    DirectSeries(const double* a, double v) : arg(a), V(v) {}
    static double pow15(double x, double) { return std::pow(x, 1.5); }
    static double cos(double x) { return std::cos(x); }
    static void sincos(double x, double* s, double* c) {
        *s = std::sin(x);
        *c = std::cos(x);
    }
    template <const auto& Table>
    double sum() const {
        return evaluate_direct<Table>(arg, V);
    }
};

// One series, with its rate when the speeds are asked for (rate untouched otherwise).
template <bool Rates, const auto& Table, class Series>
[[gnu::always_inline]] inline double series_sum(const Series& s, double& rate) {
    if constexpr (Rates) {
        return s.template sum<Table>(&rate);
    } else {
        return s.template sum<Table>();
    }
}

// What the Sun section leaves for the planets; the rates per day beside the values.
struct SunValues {
    double P1;  // reduced
    double EP;
    double EPL1;
    double ECC1;
    double RP;
    double dP1, dRP;  // EP moves with P1
};

// A planet's series values and their rates per day.
struct PlanetSeries {
    double M;  // the mean-longitude argument
    double PL, Rn, BETAn;
    double dM, dPL, dRn, dBETAn;
};

enum class Reduction { inferior, superior };
// The order of the tests of step 9 of the planet step; all give the same result.
enum class Wrap {
    below_above_below,  // Mercury
    below_above,        // Venus, Mars
    above_below,        // Jupiter to Pluto
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// d/dt of atan(y / x) * QY from y, x and their rates.
inline double atan_rate(double y, double x, double dy, double dx) {
    return QY * (x * dy - y * dx) / (x * x + y * y);
}

// The planet step, steps 4 to 9 (steps 1 to 3, the series, are the caller's). Sets retro;
// returns the geocentric Pn, and with Rates its rate per day in *speed.
template <class Series, Reduction Red, Wrap Order, bool Rates>
[[gnu::always_inline]] inline double planet_step(const PlanetSeries& p, double ECCn,
                                                 const SunValues& sun, bool& retro, double* speed,
                                                 PlanetTrace* tr) {
    const double PL = p.PL, Rn = p.Rn, BETAn = p.BETAn;
    // 4. Heliocentric longitude.
    double Pn = p.M * QY + 360 + PL;
    if (tr) {
        tr->PL = PL;
        tr->R = Rn;
        tr->BETA = BETAn;
        tr->P_helio = Pn;
        tr->TP = tr->TT = tr->TA = tr->AN = tr->BN = kNaN;
    }
    // 5. Direct until the test below finds otherwise; PLn keeps the heliocentric longitude.
    int retro_flag = 0;
    const double PLn = Pn;
    // 6. Retrograde test.
    const double a = sun.RP + sun.ECC1;
    const double b = Rn + ECCn;
    const double ra = std::sqrt(a);
    const double rb = std::sqrt(b);
    const double PLnA = (ra + rb) * (rb * ra) / (Series::pow15(a, ra) + Series::pow15(b, rb)) -
                        Series::cos(sun.EPL1 * QZ - PLn * QZ);
    if (PLnA < 0) retro_flag = 1;
    retro = retro_flag != 0;
    // 7. The distance projected onto the ecliptic, for the reduction.
    const double RnM = Series::cos(BETAn / QY) * Rn;
    if (tr) {
        tr->PLA = PLnA;
        tr->RM = RnM;
        tr->retro = retro_flag;
    }
    [[maybe_unused]] double dPn = 0, dRnM = 0;
    if constexpr (Rates) {
        dPn = p.dM * QY + p.dPL;
        double sB, cB;
        Series::sincos(BETAn / QY, &sB, &cB);
        dRnM = -sB * (p.dBETAn / QY) * Rn + cB * p.dRn;
    }
    // 8. Geocentric longitude.
    if constexpr (Red == Reduction::inferior) {
        const double TP = std::abs(360 - sun.EP);
        const double TT = Pn + TP;
        if (tr) {
            tr->TP = TP;
            tr->TT = TT;
        }
        if (TT == 180) {
            Pn = sun.P1;
            if constexpr (Rates) *speed = sun.dP1;
        } else {
            const double TA = TT < 180 ? TT : 360 - TT;
            double sTA, cTA;
            Series::sincos(TA * QZ, &sTA, &cTA);
            const double AN = std::atan(sTA * RnM / (sun.RP - cTA * RnM)) * QY;
            Pn = TT < 180 ? sun.P1 - AN : sun.P1 + AN;
            if (tr) {
                tr->TA = TA;
                tr->AN = AN;
            }
            if constexpr (Rates) {
                const double dTP = 360 - sun.EP < 0 ? sun.dP1 : -sun.dP1;
                const double dTT = dPn + dTP;
                const double dTA = (TT < 180 ? dTT : -dTT) * QZ;
                const double dAN =
                    atan_rate(sTA * RnM, sun.RP - cTA * RnM, cTA * dTA * RnM + sTA * dRnM,
                              sun.dRP + sTA * dTA * RnM - cTA * dRnM);
                *speed = TT < 180 ? sun.dP1 - dAN : sun.dP1 + dAN;
            }
        }
    } else {
        const double TP = std::abs(360 - sun.P1);
        const double TT = Pn + TP;
        if (tr) {
            tr->TP = TP;
            tr->TT = TT;
        }
        if (TT == 180) {
            Pn = sun.EP;
            if constexpr (Rates) *speed = sun.dP1;
        } else if (TT == 0) {
            Pn = sun.P1;
            if constexpr (Rates) *speed = sun.dP1;
        } else {
            const double TA = TT < 180 ? 180 - TT : TT - 180;
            double sTA, cTA;
            Series::sincos(TA * QZ, &sTA, &cTA);
            const double AN = std::atan(sTA * sun.RP / (RnM - cTA * sun.RP)) * QY;
            const double BN = 180 - (AN + TA);
            Pn = TT < 180 ? sun.P1 + BN : sun.P1 - BN;
            if (tr) {
                tr->TA = TA;
                tr->AN = AN;
                tr->BN = BN;
            }
            if constexpr (Rates) {
                const double dTP = 360 - sun.P1 < 0 ? sun.dP1 : -sun.dP1;
                const double dTT = dPn + dTP;
                const double dTA = TT < 180 ? -dTT : dTT;  // degrees per day
                const double dAN = atan_rate(sTA * sun.RP, RnM - cTA * sun.RP,
                                             cTA * dTA * QZ * sun.RP + sTA * sun.dRP,
                                             dRnM + sTA * dTA * QZ * sun.RP - cTA * sun.dRP);
                const double dBN = -(dAN + dTA);
                *speed = TT < 180 ? sun.dP1 + dBN : sun.dP1 - dBN;
            }
        }
    }
    // 9. Into [0, 360).
    if constexpr (Order == Wrap::below_above_below) {
        if (Pn < 0) Pn += 360;
        if (Pn >= 360) Pn -= 360;
        if (Pn < 0) Pn += 360;
    } else if constexpr (Order == Wrap::below_above) {
        if (Pn < 0) Pn += 360;
        if (Pn >= 360) Pn -= 360;
    } else {
        if (Pn >= 360) Pn -= 360;
        if (Pn < 0) Pn += 360;
    }
    if (tr) tr->P_geo = Pn;
    return Pn;
}

// The series of one planet, in the order the record has always formed them: longitude,
// radius, latitude.
template <bool Rates, const auto& Lon, const auto& Rad, const auto& Lat, class Series>
[[gnu::always_inline]] inline PlanetSeries planet_series(const Series& s, const double* arg,
                                                         Arg mean) {
    PlanetSeries p{};
    p.M = arg[mean];
    p.dM = kArgRate[mean];
    p.PL = series_sum<Rates, Lon>(s, p.dPL) / 3600;
    p.Rn = series_sum<Rates, Rad>(s, p.dRn);
    p.BETAn = series_sum<Rates, Lat>(s, p.dBETAn) / 3600;
    if constexpr (Rates) {
        p.dPL /= 3600;
        p.dBETAn /= 3600;
    }
    return p;
}

template <class Series, bool Rates>
[[gnu::always_inline]] inline Positions compute(const Instant& when, const Location& where,
                                                Trace* tr) {
    Positions out;
    // ---- 1. Time variables, fundamental arguments, eccentricity terms. ----
    const double T = when.jd - 2451545.0;
    const double V = T / 36525 + 1;
    double arg[kArgCount];
    for (int a = 0; a < kArgCount; ++a) {
        if (a == args::OM) {
            arg[a] = args::normalise_argument(kFundamental[a].c0 - kFundamental[a].c1 * T, true);
        } else {
            arg[a] = args::normalise_argument(kFundamental[a].c0 + kFundamental[a].c1 * T, false);
        }
    }
    const double ECC1 = (0.01675104 - 0.0000418 * V - 0.000000126 * (V * V)) * QZ;
    const double ECC3 = (0.20561421 + 0.0000204 * V + 0.00000003 * (V * V)) * QZ;
    const double ECC4 = (0.00682069 + 0.00004774 * V + 0.000000091 * (V * V)) * QZ;
    const double ECC5 = (0.0933129 + 0.000092064 * V + 0.000000077 * (V * V)) * QZ;
    const double ECC6 = (0.04833475 + 0.00016418 * V - 0.000000467 * (V * V)) * QZ;
    const double ECC7 = (0.05589232 - 0.0003455 * V - 0.000000728 * (V * V)) * QZ;
    const double ECC8 = (0.0463444 - 0.00002658 * V + 0.000000077 * (V * V)) * QZ;
    const double ECC9 = (0.00899704 + 0.00000633 * V - 0.000000002 * (V * V)) * QZ;
    const double ECC0 = 0.25515 * QZ;
    if (tr) {
        tr->T = T;
        tr->V = V;
        for (int a = 0; a < kArgCount; ++a) tr->arg[a] = arg[a];
        tr->ECC1 = ECC1;
        tr->ECC3 = ECC3;
        tr->ECC4 = ECC4;
        tr->ECC5 = ECC5;
        tr->ECC6 = ECC6;
        tr->ECC7 = ECC7;
        tr->ECC8 = ECC8;
        tr->ECC9 = ECC9;
        tr->ECC0 = ECC0;
    }

    // ---- 2. The trigonometric values the series share. ----
    const Series s(arg, V);

    // ---- 3. The Sun, then the mean node. ----
    double dPL = 0, dRP = 0;
    const double PL = series_sum<Rates, kSunLongitude>(s, dPL) / 3600;
    const double RP = series_sum<Rates, kSunRadius>(s, dRP);
    double P1 = arg[args::LS] * QY + 360 + PL;
    const double P1_unreduced = P1;
    double EP = P1 > 180 ? P1 - 180 : P1 + 180;
    if (P1 >= 360) P1 -= 360;
    if (P1 < 0) P1 += 360;
    if (EP < 0) EP += 360;
    if (EP >= 360) EP -= 360;
    const double EPL1 = EP;
    if (tr) {
        tr->sun_PL = PL;
        tr->P1_unreduced = P1_unreduced;
        tr->P1 = P1;
        tr->RP = RP;
        tr->EP = EP;
        tr->EPL1 = EPL1;
    }
    double NN = arg[args::OM] * QY;
    if (NN < 0) NN += 360;
    if (NN >= 360) NN -= 360;

    const double dP1 = kArgRate[args::LS] * QY + dPL / 3600;
    const SunValues sun{P1, EP, EPL1, ECC1, RP, dP1, dRP};
    PlanetTrace* pt = tr ? tr->planet : nullptr;
    auto at = [pt](int i) { return pt ? pt + i : nullptr; };

    // ---- 4. The planets. ----
    out.latitude[0] = 0;
    out.retrograde[0] = out.retrograde[1] = false;
    out.speed[0] = Rates ? dP1 : kNaN;
    const PlanetSeries mercury =
        planet_series<Rates, kMercuryLongitude, kMercuryRadius, kMercuryLatitude>(s, arg, args::MA);
    const double P3 = planet_step<Series, Reduction::inferior, Wrap::below_above_below, Rates>(
        mercury, ECC3, sun, out.retrograde[2], &out.speed[2], at(0));
    const PlanetSeries venus =
        planet_series<Rates, kVenusLongitude, kVenusRadius, kVenusLatitude>(s, arg, args::LA);
    const double P4 = planet_step<Series, Reduction::inferior, Wrap::below_above, Rates>(
        venus, ECC4, sun, out.retrograde[3], &out.speed[3], at(1));
    const PlanetSeries mars =
        planet_series<Rates, kMarsLongitude, kMarsRadius, kMarsLatitude>(s, arg, args::MD);
    const double P5 = planet_step<Series, Reduction::superior, Wrap::below_above, Rates>(
        mars, ECC5, sun, out.retrograde[4], &out.speed[4], at(2));
    const PlanetSeries jupiter =
        planet_series<Rates, kJupiterLongitude, kJupiterRadius, kJupiterLatitude>(s, arg, args::JA);
    const double P6 = planet_step<Series, Reduction::superior, Wrap::above_below, Rates>(
        jupiter, ECC6, sun, out.retrograde[5], &out.speed[5], at(3));
    const PlanetSeries saturn =
        planet_series<Rates, kSaturnLongitude, kSaturnRadius, kSaturnLatitude>(s, arg, args::SA);
    const double P7 = planet_step<Series, Reduction::superior, Wrap::above_below, Rates>(
        saturn, ECC7, sun, out.retrograde[6], &out.speed[6], at(4));
    const PlanetSeries uranus =
        planet_series<Rates, kUranusLongitude, kUranusRadius, kUranusLatitude>(s, arg, args::UA);
    const double P8 = planet_step<Series, Reduction::superior, Wrap::above_below, Rates>(
        uranus, ECC8, sun, out.retrograde[7], &out.speed[7], at(5));
    const PlanetSeries neptune =
        planet_series<Rates, kNeptuneLongitude, kNeptuneRadius, kNeptuneLatitude>(s, arg, args::NA);
    const double P9 = planet_step<Series, Reduction::superior, Wrap::above_below, Rates>(
        neptune, ECC9, sun, out.retrograde[8], &out.speed[8], at(6));
    const PlanetSeries pluto =
        planet_series<Rates, kPlutoLongitude, kPlutoRadius, kPlutoLatitude>(s, arg, args::PA);
    const double P0 = planet_step<Series, Reduction::superior, Wrap::above_below, Rates>(
        pluto, ECC0, sun, out.retrograde[9], &out.speed[9], at(7));
    out.latitude[2] = mercury.BETAn;
    out.latitude[3] = venus.BETAn;
    out.latitude[4] = mars.BETAn;
    out.latitude[5] = jupiter.BETAn;
    out.latitude[6] = saturn.BETAn;
    out.latitude[7] = uranus.BETAn;
    out.latitude[8] = neptune.BETAn;
    out.latitude[9] = pluto.BETAn;

    // ---- 5. The Moon. ----
    double dPLmoon = 0, dBETA2 = 0;
    const double PLmoon = series_sum<Rates, kMoonLongitude>(s, dPLmoon) / 3600;
    double P2 = arg[args::LM] * QY + 360 + PLmoon;
    const double P2_unreduced = P2;
    if (P2 < 0) P2 += 360;
    if (P2 >= 360) P2 -= 360;
    const double BETA2 = series_sum<Rates, kMoonLatitude>(s, dBETA2) / 3600;
    out.latitude[1] = BETA2;
    out.speed[1] = Rates ? kArgRate[args::LM] * QY + dPLmoon / 3600 : kNaN;
    if (tr) {
        tr->moon_PL = PLmoon;
        tr->P2_unreduced = P2_unreduced;
        tr->P2 = P2;
        tr->BETA2 = BETA2;
        tr->NN = NN;
    }
    if constexpr (!Rates) {
        for (int b = 2; b < kBodyCount; ++b) out.speed[b] = kNaN;
    }

    // ---- 6. Obliquity, sidereal time and chart angles. ----
    {
        // 1. Universal Time in hours, as the clock gives it.
        const double GMT1 = when.clock_hours;
        // 2, 3. Longitude (here east positive) and latitude in degrees.
        const double east = where.longitude;
        const double LAT3 = where.latitude;
        // 4. Latitude in radians, never exactly 0 (the Vertex divides by its tangent).
        double LAT4 = QZ * LAT3;
        if (LAT4 == 0) LAT4 = 0.0001;
        // 5. Obliquity.
        const double OB = (23.452294 - 0.0130125 * V) * QZ;
        // 6. Sidereal time in hours.
        const double RTASC1 = 6.6460656 + 2400.0513 * V + 0.0000258 * (V * V) + GMT1;
        // 7. Local sidereal time in degrees.
        const double RTASC2 = 15 * RTASC1 + east;
        const double RTASC3 = RTASC2 - std::floor(RTASC2 / 360) * 360;
        // 8. Sidereal time in radians, never exactly 0 (the East Point divides by its sine).
        double RTASC4 = QZ * RTASC3;
        if (RTASC4 == 0) RTASC4 = 0.0001;
        // 9. Shared values.
        double sn, cs, se, ce;
        Series::sincos(RTASC4, &sn, &cs);
        const double t = std::tan(LAT4);
        Series::sincos(OB, &se, &ce);
        const double RH = RTASC4 + H;
        double sRH, cRH;
        Series::sincos(RH, &sRH, &cRH);
        // 10, 11. Ascendant and Midheaven (shared with the house cusps).
        const double ASCENDANT = chart_ascendant(RTASC4, OB, LAT4);
        const double MIDHEAVEN = chart_midheaven(RTASC4, OB);
        // 12. Vertex.
        const double VTX1 = cRH;
        const double VTX2 = -sRH * ce - se / t;
        double VTX3 = std::atan(VTX1 / VTX2);
        if (VTX3 < 0) VTX3 += H;
        if (VTX1 < 0) VTX3 += H;
        double VTX = VTX3 * QY;
        // The formula above finds one of the two points where the prime vertical meets the
        // ecliptic. Where the co-latitude exceeds 90 degrees minus the obliquity it returns the
        // eastern one for part of the day. The Vertex is the western one, which always lies
        // between 90 and 270 degrees past the Ascendant; otherwise take the opposite point.
        double past_ascendant = VTX - ASCENDANT;
        if (past_ascendant < 0) past_ascendant += 360;
        if (!(past_ascendant > 90 && past_ascendant < 270)) {
            VTX += 180;
            if (VTX >= 360) VTX -= 360;
        }
        // 13. East Point.
        double EP1 = std::atan(cs / (ce * (-sn)));  // ce is cos(OB)
        if (EP1 < 0) EP1 += H;
        if (cs < 0) EP1 += H;
        const double EASTPOINT = EP1 * QY;
        if (tr) {
            tr->GMT1 = GMT1;
            tr->BV3 = -east;
            tr->LAT3 = LAT3;
            tr->LAT4 = LAT4;
            tr->OB = OB;
            tr->RTASC1 = RTASC1;
            tr->RTASC3 = RTASC3;
            tr->RTASC4 = RTASC4;
            tr->ASCENDANT = ASCENDANT;
            tr->MIDHEAVEN = MIDHEAVEN;
            tr->VTX = VTX;
            tr->EASTPOINT = EASTPOINT;
        }
        out.obliquity = OB;
        out.latitude_rad = LAT4;
        out.sidereal = RTASC4;
        out.ascendant = ASCENDANT;
        out.midheaven = MIDHEAVEN;
        out.vertex = VTX;
        out.east_point = EASTPOINT;
    }

    // ---- 7. The results. ----
    out.longitude[0] = P1;
    out.longitude[1] = P2;
    out.longitude[2] = P3;
    out.longitude[3] = P4;
    out.longitude[4] = P5;
    out.longitude[5] = P6;
    out.longitude[6] = P7;
    out.longitude[7] = P8;
    out.longitude[8] = P9;
    out.longitude[9] = P0;
    out.node = NN;
    out.node_speed = Rates ? kArgRate[args::OM] * QY : kNaN;
    out.earth_sun_au = RP;
    return out;
}

}  // namespace

double second_fraction_at(double jd) {
    // As start_at_juldate rounds it: from the same product, to the same second.
    const double t = (jd - kUnixEpochJd) * 86400;
    return t - static_cast<double>(std::llround(t));
}

Instant instant_at(double jd) {
    const StartInstant ut = start_at_juldate(jd);
    // The clock arithmetic of the start globals, with no zone, war or saving hours.
    const double TM1 = (ut.seconds + second_fraction_at(jd)) / 60.0;
    const double TM2 = (ut.minutes + TM1) / 60;
    return {jd, ut.hours + TM2};
}

Positions compute_positions(const Instant& when, const Location& where, const Options& options) {
    return options.speeds ? compute<FastSeries, true>(when, where, nullptr)
                          : compute<FastSeries, false>(when, where, nullptr);
}

namespace debug {
Positions compute_positions(const Instant& when, const Location& where, Method method,
                            Trace* trace) {
    return method == Method::fast ? compute<FastSeries, false>(when, where, trace)
                                  : compute<DirectSeries, false>(when, where, trace);
}
}  // namespace debug

}  // namespace astro
