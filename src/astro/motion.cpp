#include "astro/motion.h"

#include <algorithm>
#include <cmath>

#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/positions.h"

namespace astro {

namespace {

// Puts juldate and the position record back when the search is done.
class KeepRecord {
  public:
    KeepRecord() : juldate_(juldate), record_(snapshot()) {}
    ~KeepRecord() {
        juldate = juldate_;
#define SKYVANE_RESTORE_FIELD(type, name, unit) name = record_.name;
        SKYVANE_POSITION_RECORD(SKYVANE_RESTORE_FIELD)
#undef SKYVANE_RESTORE_FIELD
    }
    KeepRecord(const KeepRecord&) = delete;
    KeepRecord& operator=(const KeepRecord&) = delete;

  private:
    double juldate_;
    PositionRecord record_;
};

// The longitudes of all bodies at jd, display order.
struct Longitudes {
    double at[kBodyCount];
};

Longitudes longitudes_at(double jd) {
    juldate = jd;
    planetscalc();
    Longitudes l;
    for (int b = 0; b < kBodyCount; ++b) l.at[b] = *kLongitudes[b];
    return l;
}

double longitude_at(int body, double jd) {
    return longitudes_at(jd).at[body];
}

// b - a taken the short way round, in (-180, 180].
double turn(double a, double b) {
    double d = std::fmod(b - a, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// The change of longitude across the central-difference interval at t: its sign is the
// direction of motion.
double motion_across(int body, double t) {
    return turn(longitude_at(body, t - kSpeedHalfStep), longitude_at(body, t + kSpeedHalfStep));
}

int sign_of(double longitude) {
    const int s = static_cast<int>(std::floor(longitude / 30));
    return std::clamp(s, 0, 11);
}

// The instant in [a, b] at which the condition becomes true, given that it is false at a and
// true at b (an end where that does not hold is the answer). Bisection: near a station the
// functions here are too flat for interpolation to beat halving.
template <class Condition>
double first_true(Condition holds, double a, double b) {
    if (holds(a)) return a;
    if (!holds(b)) return b;
    while (b - a > kInstantTolerance) {
        const double m = 0.5 * (a + b);
        (holds(m) ? b : a) = m;
    }
    return 0.5 * (a + b);
}

// The station between t0 and t2, where the longitude's change over [t0, t1] (before) and over
// [t1, t2] have opposite signs.
MotionEvent refine_station(int body, double t0, double t2, double before) {
    const bool turning_back = before > 0;
    const double t =
        first_true([&](double x) { return (motion_across(body, x) < 0) == turning_back; }, t0, t2);
    const double lon = longitude_at(body, t);
    return {body, turning_back ? Motion::retrograde : Motion::direct, t, lon, sign_of(lon)};
}

bool by_time(const MotionEvent& x, const MotionEvent& y) {
    return x.jd < y.jd || (x.jd == y.jd && x.body < y.body);
}

bool has_stations(int body) {
    return body >= 2 && body < kBodyCount;
}

bool known_body(int body) {
    return body >= 0 && body < kBodyCount;
}

// Stations of the bodies whose instants lie in [from_jd, to_jd), in time order.
std::vector<MotionEvent> stations_between(double from_jd, double to_jd,
                                          std::span<const int> bodies) {
    std::vector<MotionEvent> found;
    if (!(to_jd > from_jd)) return found;
    // One step beyond each end, so that a station just inside an end has samples on both sides.
    const double start = from_jd - kSearchStep;
    const long steps = static_cast<long>(std::ceil((to_jd - start) / kSearchStep)) + 1;
    Longitudes before = longitudes_at(start);
    double last_change[kBodyCount] = {};
    for (long k = 1; k <= steps; ++k) {
        const double t = start + static_cast<double>(k) * kSearchStep;
        const Longitudes now = longitudes_at(t);
        for (int body : bodies) {
            if (!has_stations(body)) continue;
            const double change = turn(before.at[body], now.at[body]);
            const double previous = last_change[body];
            if (change == 0) continue;
            last_change[body] = change;
            if (previous == 0 || (previous < 0) == (change < 0)) continue;
            const MotionEvent e = refine_station(body, t - 2 * kSearchStep, t, previous);
            if (e.jd >= from_jd && e.jd < to_jd) found.push_back(e);
        }
        before = now;
    }
    std::sort(found.begin(), found.end(), by_time);
    return found;
}

// The sign entries of one body between t0 and t1, over which it moves one way only, from
// longitude l0 to l1.
void crossings(int body, double t0, double l0, double t1, double l1,
               std::vector<MotionEvent>& found) {
    // On the unwrapped scale the body moves from u0 to u1; a boundary B is crossed forward
    // when u0 < B <= u1 and backward when u1 < B <= u0.
    const double u0 = l0, u1 = l0 + turn(l0, l1);
    auto entry = [&](double B, Motion kind, auto past) {
        const double t =
            first_true([&](double x) { return past(turn(B, longitude_at(body, x))); }, t0, t1);
        const double lon = std::fmod(B + 360, 360.0);
        const int entered = kind == Motion::direct ? sign_of(lon) : (sign_of(lon) + 11) % 12;
        found.push_back({body, kind, t, lon, entered});
    };
    for (double B = std::floor(u0 / 30) * 30 + 30; B <= u1; B += 30)
        entry(B, Motion::direct, [](double beyond) { return beyond >= 0; });
    for (double B = std::floor(u0 / 30) * 30; B > u1; B -= 30)
        entry(B, Motion::retrograde, [](double beyond) { return beyond < 0; });
}

}  // namespace

void longitude_speeds(double jd, double speeds[kBodyCount]) {
    // The speeds depend on neither the clock nor the place.
    const Positions p = compute_positions(Instant{jd, 0}, Location{}, Options{.speeds = true});
    for (int b = 0; b < kBodyCount; ++b) speeds[b] = p.speed[b];
}

std::vector<MotionEvent> find_stations(double from_jd, double to_jd, std::span<const int> bodies) {
    const KeepRecord keep;
    return stations_between(from_jd, to_jd, bodies);
}

std::vector<MotionEvent> find_ingresses(double from_jd, double to_jd, std::span<const int> bodies) {
    const KeepRecord keep;
    std::vector<MotionEvent> found;
    if (!(to_jd > from_jd)) return found;
    // Between its stations a planet moves one way, so each step is cut at the stations in it;
    // on each piece the boundaries between its end longitudes are the ones crossed.
    const std::vector<MotionEvent> stations = stations_between(from_jd, to_jd, bodies);
    std::size_t next_station[kBodyCount] = {};
    auto station_of = [&](int body, std::size_t& i) -> const MotionEvent* {
        while (i < stations.size() && stations[i].body != body) ++i;
        return i < stations.size() ? &stations[i] : nullptr;
    };
    double t0 = from_jd;
    Longitudes l0 = longitudes_at(t0);
    while (t0 < to_jd) {
        const double t1 = std::min(t0 + kSearchStep, to_jd);
        const Longitudes l1 = longitudes_at(t1);
        for (int body : bodies) {
            if (!known_body(body)) continue;
            double a = t0, la = l0.at[body];
            std::size_t& i = next_station[body];
            for (const MotionEvent* s = station_of(body, i); s && s->jd < t1;
                 s = station_of(body, ++i)) {
                crossings(body, a, la, s->jd, s->longitude, found);
                a = s->jd;
                la = s->longitude;
            }
            crossings(body, a, la, t1, l1.at[body], found);
        }
        t0 = t1;
        l0 = l1;
    }
    std::erase_if(found, [&](const MotionEvent& e) { return e.jd < from_jd || e.jd >= to_jd; });
    std::sort(found.begin(), found.end(), by_time);
    return found;
}

}  // namespace astro
