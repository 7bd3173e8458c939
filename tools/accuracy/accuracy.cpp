// skyvane-accuracy: the reference side of the accuracy report (tools/accuracy/run.sh).
//
//   skyvane-accuracy ref  < julian-dates   one line per date: the reference ephemeris' longitudes
//                                          (several frames) and daily motions of the ten bodies and
//                                          the mean node, for the Universal Time date given
//   skyvane-accuracy helio < julian-dates  heliocentric positions of the planets (row checks)
//   skyvane-accuracy time [N] [ROUNDS]      times planetscalc against the reference ephemeris for
//                                          the same ten bodies and the node on N dates
//   skyvane-accuracy events FIRST LAST FRAME the reference's stations of Mercury ... Pluto and
//                                          sign entries of the ten bodies between two Julian
//                                          dates (UT), in frame geom or apptrue
//   skyvane-accuracy lunar FIRST LAST FRAME NATAL the reference's lunar phases, and the
//                                          returns of the Sun and the Moon to their longitudes
//                                          at the Julian date NATAL, between two dates
//   skyvane-accuracy houses                  the report's house cusp and ayanamsa sections,
//                                          as Markdown (houses.cpp)
//
// The reference is the Swiss Ephemeris library, always with its built-in analytic ephemeris
// (SEFLG_MOSEPH), so that no data file is read.
#include <swephexp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "astro/globals.h"
#include "astro/planets.h"

namespace {

// Sun, Moon, Mercury ... Pluto (the record's display order), then the mean node.
constexpr int kBodies[11] = {SE_SUN,    SE_MOON,   SE_MERCURY, SE_VENUS, SE_MARS,     SE_JUPITER,
                             SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO, SE_MEAN_NODE};

// The frames of the comparison, all geocentric ecliptic of date. The first is the one of the
// report's main table; the daily motions printed come from the third.
struct Frame {
    const char* name;
    bool ut;  // true: the date is Universal Time (swe_calc_ut applies delta T)
    int flags;
};
constexpr int kGeometric = SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL;
constexpr Frame kFrames[] = {
    {"geom", true, SEFLG_MOSEPH | SEFLG_NONUT | kGeometric},     // geometric, mean equinox
    {"app", true, SEFLG_MOSEPH | SEFLG_NONUT},                   // apparent, mean equinox
    {"apptrue", true, SEFLG_MOSEPH | SEFLG_SPEED},               // apparent, true equinox
    {"geomtt", false, SEFLG_MOSEPH | SEFLG_NONUT | kGeometric},  // as geom, the date taken as TT
};
constexpr int kSpeedFrame = 2;

double calc(double jd, const Frame& f, int body, double* speed) {
    double xx[6] = {};
    char serr[AS_MAXCH] = "";
    const int rc =
        f.ut ? swe_calc_ut(jd, body, f.flags, xx, serr) : swe_calc(jd, body, f.flags, xx, serr);
    if (rc < 0 || (rc & SEFLG_MOSEPH) == 0) {
        std::fprintf(stderr, "skyvane-accuracy: reference failed at JD %.5f body %d: %s\n", jd,
                     body, serr);
        std::exit(1);
    }
    if (speed != nullptr) *speed = xx[3];
    return xx[0];
}

int run_ref() {
    std::printf("# jd deltat_s");
    for (const Frame& f : kFrames) std::printf(" [%s: 11 longitudes]", f.name);
    std::printf(" [11 daily motions, frame %s]\n", kFrames[kSpeedFrame].name);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty() || line[0] == '#') continue;
        const double jd = std::strtod(line.c_str(), nullptr);
        char serr[AS_MAXCH] = "";
        std::printf("%.6f %.3f", jd, swe_deltat_ex(jd, SEFLG_MOSEPH, serr) * 86400.0);
        double speeds[11];
        for (const Frame& f : kFrames) {
            for (int b = 0; b < 11; ++b) {
                double* sp = (&f == &kFrames[kSpeedFrame]) ? &speeds[b] : nullptr;
                std::printf(" %.9f", calc(jd, f, kBodies[b], sp));
            }
        }
        for (double s : speeds) std::printf(" %.9f", s);
        std::printf("\n");
    }
    return 0;
}

// Heliocentric geometric positions of Mercury ... Pluto, mean equinox of date: longitude,
// latitude (degrees) and distance (AU) each, then the Earth-Sun distance. For checking the
// series rows of one planet against the reference.
int run_helio() {
    constexpr int flags = SEFLG_MOSEPH | SEFLG_NONUT | SEFLG_TRUEPOS | SEFLG_HELCTR;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty() || line[0] == '#') continue;
        const double jd = std::strtod(line.c_str(), nullptr);
        std::printf("%.6f", jd);
        for (int b = 2; b < 10; ++b) {
            double xx[6] = {};
            char serr[AS_MAXCH] = "";
            if (swe_calc_ut(jd, kBodies[b], flags, xx, serr) < 0) {
                std::fprintf(stderr, "skyvane-accuracy: %s\n", serr);
                return 1;
            }
            std::printf(" %.9f %.9f %.9f", xx[0], xx[1], xx[2]);
        }
        double xx[6] = {};
        char serr[AS_MAXCH] = "";
        swe_calc_ut(jd, SE_SUN, SEFLG_MOSEPH | SEFLG_NONUT | SEFLG_TRUEPOS, xx, serr);
        std::printf(" %.9f\n", xx[2]);
    }
    return 0;
}

// ---- Stations and ingresses of the reference, for comparing the batch tool's with them.

struct Sample {
    double lon, speed;
};

Sample sample(double jd, int body, int flags) {
    const Frame f = {"events", true, flags | SEFLG_SPEED};
    double speed = 0;
    const double lon = calc(jd, f, body, &speed);
    return {lon, speed};
}

double turn(double a, double b) {
    double d = std::fmod(b - a, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Bisection to a tenth of a second: the instant in [a, b] where holds becomes true.
template <class F>
double first_true(F holds, double a, double b) {
    while (b - a > 1e-6) {
        const double m = 0.5 * (a + b);
        (holds(m) ? b : a) = m;
    }
    return 0.5 * (a + b);
}

// Lines "station BODY KIND JD LONGITUDE" and "ingress BODY KIND JD BOUNDARY", BODY in display
// order 0 Sun ... 9 Pluto, KIND r (retrograde) or d (direct). Stations from the sign changes
// of the reference's own daily motion, sampled daily; sign entries from samples every six
// hours (the Moon moves under 4 degrees in that time), on both sides of each station.
int run_events(double first, double last, int flags) {
    for (int b = 0; b < 10; ++b) {
        const int body = kBodies[b];
        std::vector<double> turns;
        if (b >= 2) {
            Sample prev = sample(first - 1, body, flags);
            for (double t = first; t <= last + 1; t += 1) {
                const Sample now = sample(t, body, flags);
                if ((prev.speed < 0) != (now.speed < 0)) {
                    const bool back = prev.speed > 0;
                    const double at = first_true(
                        [&](double x) { return (sample(x, body, flags).speed < 0) == back; }, t - 1,
                        t);
                    turns.push_back(at);
                    if (at >= first && at < last)
                        std::printf("station %d %c %.8f %.9f\n", b, back ? 'r' : 'd', at,
                                    sample(at, body, flags).lon);
                }
                prev = now;
            }
        }
        std::size_t next_turn = 0;
        const double step = 0.25;
        double t0 = first;
        double l0 = sample(t0, body, flags).lon;
        auto crossings = [&](double a, double la, double c, double lc) {
            const double u0 = la, u1 = la + turn(la, lc);
            for (double B = std::floor(u0 / 30) * 30 + 30; B <= u1; B += 30) {
                const double at = first_true(
                    [&](double x) { return turn(B, sample(x, body, flags).lon) >= 0; }, a, c);
                std::printf("ingress %d d %.8f %.1f\n", b, at, std::fmod(B + 360, 360.0));
            }
            for (double B = std::floor(u0 / 30) * 30; B > u1; B -= 30) {
                const double at = first_true(
                    [&](double x) { return turn(B, sample(x, body, flags).lon) < 0; }, a, c);
                std::printf("ingress %d r %.8f %.1f\n", b, at, std::fmod(B + 360, 360.0));
            }
        };
        while (t0 < last) {
            const double t1 = std::min(t0 + step, last);
            const double l1 = sample(t1, body, flags).lon;
            double a = t0, la = l0;
            while (next_turn < turns.size() && turns[next_turn] < t1) {
                if (turns[next_turn] > a) {
                    const double ls = sample(turns[next_turn], body, flags).lon;
                    crossings(a, la, turns[next_turn], ls);
                    a = turns[next_turn];
                    la = ls;
                }
                ++next_turn;
            }
            crossings(a, la, t1, l1);
            t0 = t1;
            l0 = l1;
        }
    }
    return 0;
}

// Lines "phase K JD" (K 0 new, 1 first quarter, 2 full, 3 last quarter: the Moon's longitude
// less the Sun's passing K times 90 degrees) and "return BODY JD" (BODY 0 the Sun, 1 the Moon,
// back at its longitude of the natal date), from samples every six hours, bisected. All of
// them only grow, so one crossing a target is the only one in a sample interval.
int run_lunar(double first, double last, int flags, double natal) {
    auto lon = [&](double jd, int b) { return sample(jd, kBodies[b], flags).lon; };
    auto elongation = [&](double jd) { return lon(jd, 1) - lon(jd, 0); };
    const double natal_lon[2] = {lon(natal, 0), lon(natal, 1)};
    const double step = 0.25;
    for (double t0 = first; t0 < last; t0 += step) {
        const double t1 = std::min(t0 + step, last);
        for (int k = 0; k < 4; ++k) {
            const double target = 90.0 * k;
            const double a = turn(target, elongation(t0)), b = turn(target, elongation(t1));
            if (a < 0 && b >= 0 && b - a < 90)
                std::printf(
                    "phase %d %.8f\n", k,
                    first_true([&](double x) { return turn(target, elongation(x)) >= 0; }, t0, t1));
        }
        for (int body = 0; body < 2; ++body) {
            const double a = turn(natal_lon[body], lon(t0, body));
            const double b = turn(natal_lon[body], lon(t1, body));
            if (a < 0 && b >= 0 && b - a < 90)
                std::printf(
                    "return %d %.8f\n", body,
                    first_true([&](double x) { return turn(natal_lon[body], lon(x, body)) >= 0; },
                               t0, t1));
        }
    }
    return 0;
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

int run_time(int n, int rounds) {
    // Dates spread over 1900-2100 with a step that is not a whole number of days.
    std::vector<double> dates(n);
    const double first = 2415020.5, last = 2488069.5;
    for (int i = 0; i < n; ++i) dates[i] = first + (last - first) * (i + 0.37) / n;

    double best_ours = 1e30, best_ref = 1e30, best_ref_speed = 1e30;
    double sink = 0;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        for (double jd : dates) {
            astro::juldate = jd;
            astro::planetscalc();
            for (const double* p : astro::kLongitudes) sink += *p;
            sink += astro::nnode + astro::retro5;
        }
        best_ours = std::min(best_ours, seconds_since(t0));

        const Frame lon_only = {"apptrue", true, SEFLG_MOSEPH};
        t0 = Clock::now();
        for (double jd : dates)
            for (int b : kBodies) sink += calc(jd, lon_only, b, nullptr);
        best_ref = std::min(best_ref, seconds_since(t0));

        t0 = Clock::now();
        double sp = 0;
        for (double jd : dates)
            for (int b : kBodies) sink += calc(jd, kFrames[kSpeedFrame], b, &sp) + sp;
        best_ref_speed = std::min(best_ref_speed, seconds_since(t0));
    }
    char ver[AS_MAXCH] = "";
    std::printf("dates %d\nrounds %d\n", n, rounds);
    std::printf("reference_version %s\n", swe_version(ver));
    std::printf("planetscalc_us %.4f\n", best_ours / n * 1e6);
    std::printf("reference_us %.4f\n", best_ref / n * 1e6);
    std::printf("reference_speed_us %.4f\n", best_ref_speed / n * 1e6);
    std::printf("ratio %.2f\n", best_ref / best_ours);
    std::printf("ratio_speed %.2f\n", best_ref_speed / best_ours);
    std::printf("checksum %.6g\n", sink);
    return 0;
}

}  // namespace

int run_houses();

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "ref") return run_ref();
    if (mode == "helio") return run_helio();
    if (mode == "time") {
        const int n = argc > 2 ? std::atoi(argv[2]) : 20000;
        const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
        if (n < 1 || rounds < 1) {
            std::fprintf(stderr, "skyvane-accuracy: N and ROUNDS must be positive\n");
            return 2;
        }
        return run_time(n, rounds);
    }
    if (mode == "houses") return run_houses();
    if ((mode == "events" && argc == 5) || (mode == "lunar" && argc == 6)) {
        const std::string frame = argv[4];
        if (frame != "geom" && frame != "apptrue") {
            std::fprintf(stderr, "skyvane-accuracy: frame geom or apptrue\n");
            return 2;
        }
        const int flags = frame == "geom" ? kFrames[0].flags : (SEFLG_MOSEPH | SEFLG_SPEED);
        const double first = std::atof(argv[2]), last = std::atof(argv[3]);
        return mode == "events" ? run_events(first, last, flags)
                                : run_lunar(first, last, flags, std::atof(argv[5]));
    }
    std::fprintf(stderr,
                 "usage: skyvane-accuracy ref < dates | skyvane-accuracy time [N] [ROUNDS] | "
                 "skyvane-accuracy events FIRST LAST geom|apptrue | "
                 "skyvane-accuracy lunar FIRST LAST geom|apptrue NATAL\n");
    return 2;
}
