#include "astro/events.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <tuple>

#include "astro/circle.h"
#include "astro/positions.h"

namespace astro {

namespace {

// ---- The values the engine reads: the one place that computes them. ----

struct Sky {
    double lon[kMovingCount];
};

// The longitudes depend on neither the clock nor the place.
Sky sky_at(double jd) {
    const Positions p = compute_positions(Instant{jd, 0}, Location{});
    Sky s;
    for (int b = 0; b < kBodyCount; ++b) s.lon[b] = p.longitude[b];
    s.lon[kNodePoint] = p.node;
    return s;
}

// b - a taken the short way round, in (-180, 180]. Longitudes are mostly within a turn of
// each other, where one step does it; the engine takes thousands a day.
double turn(double a, double b) {
    double d = b - a;
    if (d > 180) {
        d -= 360;
    } else if (d <= -180) {
        d += 360;
    }
    if (d > 180 || d <= -180) {
        d = std::fmod(d, 360.0);
        if (d > 180) d -= 360;
        if (d <= -180) d += 360;
    }
    return d;
}

// The speed whose sign change is a station: the series differentiated, as the positions'
// speeds are.
double speed_of(int point, double jd) {
    return compute_positions(Instant{jd, 0}, Location{}, Options{.speeds = true}).speed[point];
}

// The cubic through values at s = -1, 0, 1, 2 (days from a cell's start): the first guess of
// an instant inside the cell, and the rate there.
struct Cubic {
    double c0, c1, c2, c3;
    Cubic(double a, double b, double c, double d)
        : c0(b),
          c1(-a / 3 - b / 2 + c - d / 6),
          c2(a / 2 - b + c / 2),
          c3(-a / 6 + b / 2 - c / 2 + d / 6) {}
    double at(double s) const { return c0 + s * (c1 + s * (c2 + s * c3)); }
    double rate(double s) const { return c1 + s * (2 * c2 + s * 3 * c3); }
    double bend(double s) const { return 2 * c2 + 6 * c3 * s; }
};

// Where an increasing function of s crosses y in [lo, hi], by halving (the polynomial costs
// nothing next to one computation of the sky).
template <class F>
double solve_increasing(F f, double y, double lo, double hi) {
    for (int i = 0; i < 30; ++i) {
        const double m = 0.5 * (lo + hi);
        (f(m) < y ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

// Secant steps under this (in days, and their product with the step before) are taken as the
// answer: the secant's slope is then right to far better than the precision asked.
constexpr double kSecantStep = 1e-4;
constexpr double kSecantProduct = 1e-9;

struct Refined {
    double jd;
    double residual_rate;  // of the last evaluation
};

// The instant in [lo, hi] at which residual(t), increasing, passes 0, from a first guess and
// its slope. Each step takes the secant of the last two evaluations (Newton with the guessed
// slope at first), and halves the bracket where a step would leave it.
template <class Residual>
Refined refine(Residual residual, double lo, double hi, double t, double slope) {
    t = std::clamp(t, lo, hi);
    double t_prev = 0, r_prev = 0;
    bool have_prev = false;
    for (int i = 0; i < 100; ++i) {
        const double r = residual(t);
        (r < 0 ? lo : hi) = t;
        if (have_prev && t != t_prev) {
            const double s = (r - r_prev) / (t - t_prev);
            if (s > 0) slope = s;
        }
        const double step = slope > 0 ? -r / slope : NAN;
        if (std::isfinite(step)) {
            const bool done = std::fabs(step) <= kEventPrecision ||
                              (have_prev && std::fabs(step) <= kSecantStep &&
                               std::fabs(step * (t - t_prev)) <= kSecantProduct);
            if (done) return {std::clamp(t + step, lo, hi), slope};
        }
        if (hi - lo <= kEventPrecision) return {0.5 * (lo + hi), slope};
        double next = t + step;
        if (!std::isfinite(next) || next <= lo || next >= hi) next = 0.5 * (lo + hi);
        t_prev = t;
        r_prev = r;
        have_prev = true;
        t = next;
    }
    return {t, slope};
}

// A station only cutting a crossing's cell is first placed from the cubic of the samples
// (good to a few thousandths of a degree); it is refined when a target lies this close to its
// longitude, where the cut decides on which side of the turn the target is passed.
constexpr double kNearStation = 0.05;

double ayanamsa_of(const Zodiac& z, double jd) {
    return z.sidereal ? ayanamsa_deg(z, jd) : 0;
}

// What the point's longitude is measured from at jd: the other point's longitude, or the fixed
// one, which in a sidereal zodiac is the tropical longitude less the ayanamsa.
double reference(const Crossing& x, double jd, const Sky& sky) {
    return x.other < 0 ? x.fixed + ayanamsa_of(x.zodiac, jd) : sky.lon[x.other];
}

struct Curves {
    std::optional<Cubic> diff, lon;
};

struct Station {
    double jd, longitude;
    bool exact;
    double lo, hi, sign, slope;  // what refining it takes
};

// Heap order: the earliest first; at one instant stations, then the query's order.
struct Later {
    bool operator()(const Event& x, const Event& y) const {
        return std::tuple(x.jd, x.crossing, x.target, x.point) >
               std::tuple(y.jd, y.crossing, y.target, y.point);
    }
};

// The grid: sample n is 0h UT of the n-th day, Julian date n + 0.5.
static_assert(kSearchStep == 1.0, "the grid is whole days");
double grid(long n) {
    return static_cast<double>(n) + 0.5;
}

}  // namespace

bool has_stations(int point) {
    return point >= 2 && point < kBodyCount;
}

struct EventStream::State {
    EventQuery q;
    long cell, last_cell;          // the next cell [grid(cell), grid(cell + 1)] and the last
    Sky window[4];                 // samples cell - 1 ... cell + 2
    bool wanted[kMovingCount]{};   // stations to hand out
    bool tracked[kMovingCount]{};  // stations to find (wanted, or cutting a crossing's cell)
    std::vector<Station> recent[kMovingCount];
    std::priority_queue<Event, std::vector<Event>, Later> pending;
    double horizon = -INFINITY;  // every event before it is found

    explicit State(EventQuery query) : q(std::move(query)) {
        for (int p : q.stations)
            if (p >= 0 && p < kMovingCount && has_stations(p)) wanted[p] = tracked[p] = true;
        for (const Crossing& c : q.crossings)
            if (c.other < 0 && has_stations(c.point)) tracked[c.point] = true;
        cell = static_cast<long>(std::floor(q.from_jd - 0.5));
        last_cell = static_cast<long>(std::ceil(q.to_jd - 0.5)) - 1;
        if (!(q.to_jd > q.from_jd)) last_cell = cell - 1;
    }

    void push(const Event& e) {
        if (e.jd >= q.from_jd && e.jd < q.to_jd) pending.push(e);
    }

    // A station where the daily change of the point's longitude over the day ending at sample
    // j and over the day after have opposite signs: it lies between samples j - 1 and j + 1.
    // w0 ... w2 are those three samples, and c the cubic of the current cell's samples.
    void station_candidate(int p, long j, const Sky& w0, const Sky& w1, const Sky& w2) {
        const double before = turn(w0.lon[p], w1.lon[p]);
        const double after = turn(w1.lon[p], w2.lon[p]);
        if (before == 0 || after == 0 || (before < 0) == (after < 0)) return;
        const bool turning_back = before > 0;
        const double sign = turning_back ? -1 : 1;
        const double base = window[1].lon[p];
        auto unwrap = [&](const Sky& s) { return base + turn(base, s.lon[p]); };
        const Cubic c(unwrap(window[0]), unwrap(window[1]), unwrap(window[2]), unwrap(window[3]));
        const double lo = grid(j - 1), hi = grid(j + 1), origin = grid(cell);
        const double guess = solve_increasing([&](double s) { return sign * c.rate(s); }, 0,
                                              lo - origin, hi - origin);
        Station st{origin + guess, normalise(c.at(guess)), false, lo, hi,
                   sign,           sign * c.bend(guess)};
        if (!wanted[p]) {
            recent[p].push_back(st);
            return;
        }
        make_exact(p, st);
        recent[p].push_back(st);
        push({-1, -1, p, turning_back ? Motion::retrograde : Motion::direct, false, st.jd,
              st.longitude});
    }

    static void make_exact(int p, Station& st) {
        const Refined r = refine([&](double t) { return st.sign * speed_of(p, t); }, st.lo, st.hi,
                                 st.jd, st.slope);
        st.jd = r.jd;
        st.longitude = normalise(sky_at(r.jd).lon[p]);
        st.exact = true;
    }

    // The crossings of one query entry in the current cell.
    void crossings_in_cell(int index) {
        const Crossing& x = q.crossings[static_cast<std::size_t>(index)];
        const int p = x.point;
        auto diff = [&](int i) {
            return window[i].lon[p] - reference(x, grid(cell - 1 + i), window[i]);
        };
        // Every difference is read on one unwrapped scale, from the cell's first sample.
        const double base = diff(1);
        auto unwrap = [&](double d) { return base + turn(base, d); };
        // The cubics of the difference and of the point's longitude, formed once a target is
        // passed in the cell (most cells pass none).
        Curves curves;
        auto form = [&] {
            const double point_base = window[1].lon[p];
            auto lon_at = [&](int i) { return point_base + turn(point_base, window[i].lon[p]); };
            curves.diff.emplace(unwrap(diff(0)), base, unwrap(diff(2)), unwrap(diff(3)));
            curves.lon.emplace(lon_at(0), point_base, lon_at(2), lon_at(3));
        };
        const double origin = grid(cell), end = grid(cell + 1);
        // The cell cut at the point's stations into pieces over which it moves one way.
        double a = origin, ua = base;
        auto piece = [&](double b, double ub) {
            if (ub != ua) pieces(index, a, ua, b, ub, curves, form, origin);
            a = b;
            ua = ub;
        };
        if (x.other < 0)
            for (Station& s : recent[p]) {
                if (!(s.jd > origin && s.jd < end)) continue;
                if (!s.exact)
                    for (double T : x.targets)
                        if (std::fabs(turn(T, s.longitude - reference(x, s.jd, {}))) <
                            kNearStation) {
                            make_exact(p, s);
                            break;
                        }
                piece(s.jd, unwrap(s.longitude - reference(x, s.jd, {})));
            }
        piece(end, unwrap(diff(2)));
    }

    // The targets passed over [a, b] as the unwrapped difference goes from ua to ub.
    template <class Form>
    void pieces(int index, double a, double ua, double b, double ub, Curves& curves,
                const Form& form, double origin) {
        const Crossing& x = q.crossings[static_cast<std::size_t>(index)];
        const bool up = ub > ua;
        const double dir = up ? 1 : -1;
        for (std::size_t k = 0; k < x.targets.size(); ++k) {
            const double T = x.targets[k];
            // Up: ua < B <= ub. Down: ub < B <= ua.
            double B = up ? T + 360 * (std::floor((ua - T) / 360) + 1)
                          : T + 360 * std::floor((ua - T) / 360);
            for (; up ? B <= ub : B > ub; B += up ? 360 : -360) {
                if (!curves.diff) form();
                const Cubic& c = *curves.diff;
                const Cubic& lon = *curves.lon;
                const double s = solve_increasing([&](double v) { return dir * c.at(v); }, dir * B,
                                                  a - origin, b - origin);
                const int p = x.point;
                double last_t = 0, last_lon = 0;
                const Refined r = refine(
                    [&](double t) {
                        const Sky sky = sky_at(t);
                        last_t = t;
                        last_lon = sky.lon[p];
                        const double ref = reference(x, t, sky);
                        return dir * turn(B, sky.lon[p] - ref);
                    },
                    a, b, origin + s, dir * c.rate(s));
                const double at = r.jd - origin;
                // Against a fixed longitude the point is exactly at the target; against a
                // moving one, where the last computation put it, carried on to the instant.
                const double longitude = x.other < 0
                                             ? normalise(x.fixed + B)
                                             : normalise(last_lon + lon.rate(at) * (r.jd - last_t) -
                                                         ayanamsa_of(x.zodiac, r.jd));
                const bool direct = x.other < 0 ? up : lon.rate(at) > 0;
                push({index, static_cast<int>(k), p, direct ? Motion::direct : Motion::retrograde,
                      up, r.jd, longitude});
            }
        }
    }

    void shift_in(const Sky& s) {
        for (int i = 0; i < 3; ++i) window[i] = window[i + 1];
        window[3] = s;
    }

    // One cell: the stations whose brackets reach into it, then the crossings in it.
    void advance() {
        const long k = cell;
        for (int p = 0; p < kMovingCount; ++p) {
            if (!tracked[p]) continue;
            std::erase_if(recent[p], [&](const Station& s) { return s.jd < grid(k - 2); });
            station_candidate(p, k + 1, window[1], window[2], window[3]);
        }
        for (int i = 0; i < static_cast<int>(q.crossings.size()); ++i) crossings_in_cell(i);
    }

    void start() {
        for (int i = 0; i < 4; ++i) window[i] = sky_at(grid(cell - 1 + i));
        for (int p = 0; p < kMovingCount; ++p)
            if (tracked[p]) station_candidate(p, cell, window[0], window[1], window[2]);
    }
};

EventStream::EventStream(EventQuery query) : state_(std::make_unique<State>(std::move(query))) {
    State& s = *state_;
    if (s.cell > s.last_cell) return;
    s.start();
}

EventStream::~EventStream() = default;

std::optional<Event> EventStream::next() {
    State& s = *state_;
    auto ready = [&] { return !s.pending.empty() && s.pending.top().jd < s.horizon; };
    if (!ready() && s.cell <= s.last_cell) {
        while (!ready() && s.cell <= s.last_cell) {
            s.advance();
            // Everything before the next cell is found: its stations are bracketed from
            // samples up to two days ahead, all of which the cell just done had.
            ++s.cell;
            s.horizon = s.cell <= s.last_cell ? grid(s.cell) : INFINITY;
            if (s.cell <= s.last_cell) s.shift_in(sky_at(grid(s.cell + 2)));
        }
    }
    if (s.pending.empty()) return std::nullopt;
    const Event e = s.pending.top();
    s.pending.pop();
    return e;
}

}  // namespace astro
