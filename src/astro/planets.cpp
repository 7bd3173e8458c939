// planetscalc: from the time to every position, node and chart angle of the record.
#include "astro/planets.h"

#include <cmath>
#include <limits>

#include "astro/globals.h"
#include "astro/houses.h"
#include "astro/series.h"
#include "astro/series_tables.h"
#include "astro/trace.h"
#include "astro/units.h"

namespace astro {

// ---- The position record. ----
#define SKYVANE_DEFINE_FIELD(type, name, unit) type name = 0;
SKYVANE_POSITION_RECORD(SKYVANE_DEFINE_FIELD)
#undef SKYVANE_DEFINE_FIELD

namespace {

using args::Arg;
using args::kArgCount;
using debug::PlanetTrace;
using debug::Trace;
using namespace series;

// The unit constants are in astro/units.h (A, one revolution, is in args::normalise_argument).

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

// What the Sun section leaves for the planets.
struct SunValues {
    double P1;  // reduced
    double EP;
    double EPL1;
    double ECC1;
};

enum class Reduction { inferior, superior };
// The order of the tests of step 9 of the planet step; all give the same result.
enum class Wrap {
    below_above_below,  // Mercury
    below_above,        // Venus, Mars
    above_below,        // Jupiter to Pluto
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The planet step, steps 4 to 9 (steps 1 to 3, the series, are the caller's).
// M: the mean-longitude argument; PL, Rn, BETAn: the series values. Sets retro; returns the
// geocentric Pn.
template <class Series, Reduction Red, Wrap Order>
[[gnu::always_inline]] inline double planet_step(double M, double PL, double Rn, double BETAn,
                                                 double ECCn, const SunValues& sun, int& retro,
                                                 PlanetTrace* tr) {
    // 4. Heliocentric longitude.
    double Pn = M * QY + 360 + PL;
    if (tr) {
        tr->PL = PL;
        tr->R = Rn;
        tr->BETA = BETAn;
        tr->P_helio = Pn;
        tr->TP = tr->TT = tr->TA = tr->AN = tr->BN = kNaN;
    }
    // 5. Direct until the test below finds otherwise; PLn keeps the heliocentric longitude.
    retro = 0;
    const double PLn = Pn;
    // 6. Retrograde test.
    const double a = RP + sun.ECC1;
    const double b = Rn + ECCn;
    const double ra = std::sqrt(a);
    const double rb = std::sqrt(b);
    const double PLnA = (ra + rb) * (rb * ra) / (Series::pow15(a, ra) + Series::pow15(b, rb)) -
                        Series::cos(sun.EPL1 * QZ - PLn * QZ);
    if (PLnA < 0) retro = 1;
    // 7. The distance projected onto the ecliptic, for the reduction.
    const double RnM = Series::cos(BETAn / QY) * Rn;
    if (tr) {
        tr->PLA = PLnA;
        tr->RM = RnM;
        tr->retro = retro;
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
        } else {
            const double TA = TT < 180 ? TT : 360 - TT;
            double sTA, cTA;
            Series::sincos(TA * QZ, &sTA, &cTA);
            const double AN = std::atan(sTA * RnM / (RP - cTA * RnM)) * QY;
            Pn = TT < 180 ? sun.P1 - AN : sun.P1 + AN;
            if (tr) {
                tr->TA = TA;
                tr->AN = AN;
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
        } else if (TT == 0) {
            Pn = sun.P1;
        } else {
            const double TA = TT < 180 ? 180 - TT : TT - 180;
            double sTA, cTA;
            Series::sincos(TA * QZ, &sTA, &cTA);
            const double AN = std::atan(sTA * RP / (RnM - cTA * RP)) * QY;
            const double BN = 180 - (AN + TA);
            Pn = TT < 180 ? sun.P1 + BN : sun.P1 - BN;
            if (tr) {
                tr->TA = TA;
                tr->AN = AN;
                tr->BN = BN;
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

template <class Series>
[[gnu::always_inline]] inline void compute(Trace* tr) {
    // ---- 1. Time variables, fundamental arguments, eccentricity terms. ----
    const double T = juldate - 2451545.0;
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
    double PL = s.template sum<kSunLongitude>() / 3600;
    RP = s.template sum<kSunRadius>();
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

    const SunValues sun{P1, EP, EPL1, ECC1};
    PlanetTrace* pt = tr ? tr->planet : nullptr;
    auto at = [pt](int i) { return pt ? pt + i : nullptr; };

    // ---- 4. The planets. ----
    double R;
    // Mercury
    PL = s.template sum<kMercuryLongitude>() / 3600;
    R = s.template sum<kMercuryRadius>();
    BETA3 = s.template sum<kMercuryLatitude>() / 3600;
    const double P3 = planet_step<Series, Reduction::inferior, Wrap::below_above_below>(
        arg[args::MA], PL, R, BETA3, ECC3, sun, retro3, at(0));
    // Venus
    PL = s.template sum<kVenusLongitude>() / 3600;
    R = s.template sum<kVenusRadius>();
    BETA4 = s.template sum<kVenusLatitude>() / 3600;
    const double P4 = planet_step<Series, Reduction::inferior, Wrap::below_above>(
        arg[args::LA], PL, R, BETA4, ECC4, sun, retro4, at(1));
    // Mars
    PL = s.template sum<kMarsLongitude>() / 3600;
    R = s.template sum<kMarsRadius>();
    BETA5 = s.template sum<kMarsLatitude>() / 3600;
    const double P5 = planet_step<Series, Reduction::superior, Wrap::below_above>(
        arg[args::MD], PL, R, BETA5, ECC5, sun, retro5, at(2));
    // Jupiter
    PL = s.template sum<kJupiterLongitude>() / 3600;
    R = s.template sum<kJupiterRadius>();
    BETA6 = s.template sum<kJupiterLatitude>() / 3600;
    const double P6 = planet_step<Series, Reduction::superior, Wrap::above_below>(
        arg[args::JA], PL, R, BETA6, ECC6, sun, retro6, at(3));
    // Saturn
    PL = s.template sum<kSaturnLongitude>() / 3600;
    R = s.template sum<kSaturnRadius>();
    BETA7 = s.template sum<kSaturnLatitude>() / 3600;
    const double P7 = planet_step<Series, Reduction::superior, Wrap::above_below>(
        arg[args::SA], PL, R, BETA7, ECC7, sun, retro7, at(4));
    // Uranus
    PL = s.template sum<kUranusLongitude>() / 3600;
    R = s.template sum<kUranusRadius>();
    BETA8 = s.template sum<kUranusLatitude>() / 3600;
    const double P8 = planet_step<Series, Reduction::superior, Wrap::above_below>(
        arg[args::UA], PL, R, BETA8, ECC8, sun, retro8, at(5));
    // Neptune
    PL = s.template sum<kNeptuneLongitude>() / 3600;
    R = s.template sum<kNeptuneRadius>();
    BETA9 = s.template sum<kNeptuneLatitude>() / 3600;
    const double P9 = planet_step<Series, Reduction::superior, Wrap::above_below>(
        arg[args::NA], PL, R, BETA9, ECC9, sun, retro9, at(6));
    // Pluto
    PL = s.template sum<kPlutoLongitude>() / 3600;
    R = s.template sum<kPlutoRadius>();
    BETA0 = s.template sum<kPlutoLatitude>() / 3600;
    const double P0 = planet_step<Series, Reduction::superior, Wrap::above_below>(
        arg[args::PA], PL, R, BETA0, ECC0, sun, retro0, at(7));

    // ---- 5. The Moon. ----
    PL = s.template sum<kMoonLongitude>() / 3600;
    double P2 = arg[args::LM] * QY + 360 + PL;
    const double P2_unreduced = P2;
    if (P2 < 0) P2 += 360;
    if (P2 >= 360) P2 -= 360;
    BETA2 = s.template sum<kMoonLatitude>() / 3600;
    if (tr) {
        tr->moon_PL = PL;
        tr->P2_unreduced = P2_unreduced;
        tr->P2 = P2;
        tr->BETA2 = BETA2;
        tr->NN = NN;
    }

    // ---- 6. Obliquity, sidereal time and chart angles. ----
    {
        // 1. Universal Time in hours.
        const double TIMEH1 = morneve == 1 ? hours + 12 : hours;
        const double TM1 = (seconds + second_fraction) / 60.0;
        const double TM2 = (minutes + TM1) / 60;
        const double TM3 = TIMEH1 + TM2 - WAR - SAVINGS;
        const double GMT1 = TIMEZONE + TM3;
        // 2. Longitude in degrees.
        const double BV1 = LONGSEC / 60.0;
        const double BV2 = (LONGMIN + BV1) / 60;
        const double BV3 = LONGDEG + BV2;
        // 3. Latitude in degrees.
        const double LAT1 = LATSEC / 60.0;
        const double LAT2 = (LATMIN + LAT1) / 60;
        const double LAT3 = LATDEG + LAT2;
        // 4. Latitude in radians, never exactly 0 (the Vertex divides by its tangent).
        LAT4 = QZ * LAT3;
        if (LAT4 == 0) LAT4 = 0.0001;
        // 5. Obliquity.
        OB = (23.452294 - 0.0130125 * V) * QZ;
        // 6. Sidereal time in hours.
        const double RTASC1 = 6.6460656 + 2400.0513 * V + 0.0000258 * (V * V) + GMT1;
        // 7. Local sidereal time in degrees.
        const double RTASC2 = 15 * RTASC1 - BV3;
        const double RTASC3 = RTASC2 - std::floor(RTASC2 / 360) * 360;
        // 8. Sidereal time in radians, never exactly 0 (the East Point divides by its sine).
        RTASC4 = QZ * RTASC3;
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
        ASCENDANT = chart_ascendant(RTASC4, OB, LAT4);
        MIDHEAVEN = chart_midheaven(RTASC4, OB);
        // 12. Vertex.
        const double VTX1 = cRH;
        const double VTX2 = -sRH * ce - se / t;
        double VTX3 = std::atan(VTX1 / VTX2);
        if (VTX3 < 0) VTX3 += H;
        if (VTX1 < 0) VTX3 += H;
        VTX = VTX3 * QY;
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
        EASTPOINT = EP1 * QY;
        if (tr) {
            tr->GMT1 = GMT1;
            tr->BV3 = BV3;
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
    }

    // ---- 7. The results. ----
    planet1 = P1;
    planet2 = P2;
    planet3 = P3;
    planet4 = P4;
    planet5 = P5;
    planet6 = P6;
    planet7 = P7;
    planet8 = P8;
    planet9 = P9;
    planet0 = P0;
    nnode = NN;
}

}  // namespace

void planetscalc() {
    compute<FastSeries>(nullptr);
}

namespace debug {
void planetscalc(Method method, Trace* trace) {
    if (method == Method::fast) {
        compute<FastSeries>(trace);
    } else {
        compute<DirectSeries>(trace);
    }
}
}  // namespace debug

namespace {
constexpr RecordField field_of(const char* name, const double* real, Unit unit) {
    return {name, real, nullptr, unit};
}
constexpr RecordField field_of(const char* name, const int* flag, Unit unit) {
    return {name, nullptr, flag, unit};
}
}  // namespace

std::span<const RecordField> record_fields() {
#define SKYVANE_FIELD_ROW(type, name, unit) field_of(#name, &name, Unit::unit),
    static constexpr RecordField fields[] = {SKYVANE_POSITION_RECORD(SKYVANE_FIELD_ROW)};
#undef SKYVANE_FIELD_ROW
    return fields;
}

PositionRecord snapshot() {
#define SKYVANE_COPY_FIELD(type, name, unit) name,
    return PositionRecord{SKYVANE_POSITION_RECORD(SKYVANE_COPY_FIELD)};
#undef SKYVANE_COPY_FIELD
}

}  // namespace astro
