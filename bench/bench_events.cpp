// Speed of the event engine against the daily scan it cannot do without: one planetscalc call
// a day over the same days, timed alternately in the same run. Reported as ratios
// ("ratio_to_daily_planetscalc"): stations and ingresses of all bodies over 1900 to 2100 (the
// goal: at most 3), and a year of transits of the eleven moving points to twelve natal points
// in all eleven aspects with a one-degree orb (the goal: under 100 ms, "search_s").
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "astro/aspects.h"
#include "astro/events.h"
#include "astro/globals.h"
#include "astro/planets.h"

namespace {

constexpr double k1900 = 2415020.5;
constexpr double k2100 = 2488069.5;
constexpr double k2027 = 2461406.5;

std::size_t drain(astro::EventQuery q) {
    astro::EventStream s(std::move(q));
    std::size_t n = 0;
    while (s.next()) ++n;
    return n;
}

astro::EventQuery stations() {
    astro::EventQuery q{k1900, k2100, {2, 3, 4, 5, 6, 7, 8, 9}, {}};
    return q;
}

astro::EventQuery ingresses() {
    astro::EventQuery q{k1900, k2100, {}, {}};
    for (int b = 0; b < astro::kBodyCount; ++b) {
        astro::Crossing c{b, -1, 0, {}};
        for (int s = 0; s < 12; ++s) c.targets.push_back(30.0 * s);
        q.crossings.push_back(c);
    }
    return q;
}

astro::EventQuery transits() {
    astro::EventQuery q{k2027, k2027 + 365, {}, {}};
    for (int m = 0; m < astro::kMovingCount; ++m)
        for (int p = 0; p < 12; ++p) {
            astro::Crossing c{m, -1, 29.5 * p + 3.25, {}};
            for (int a = 1; a < 12; ++a)
                for (double side : {1.0, -1.0})
                    for (double edge : {-1.0, 0.0, 1.0}) {
                        if (side < 0 && (a == 1 || a == 11)) continue;
                        c.targets.push_back(side * astro::kAspectAngles[a] + edge);
                    }
            q.crossings.push_back(c);
        }
    return q;
}

double daily(double from, double to) {
    double sum = 0;
    for (double t = from; t < to; t += 1) {
        astro::juldate = t;
        astro::planetscalc();
        sum += astro::planet0;
    }
    return sum;
}

void ratio(benchmark::State& state, const std::function<astro::EventQuery()>& make) {
    using clock = std::chrono::steady_clock;
    astro::reset_start_globals();
    const astro::EventQuery q = make();
    std::chrono::nanoseconds t_search{0}, t_days{0};
    std::int64_t n = 0;
    std::size_t events = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        events = drain(q);
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(daily(q.from_jd, q.to_jd));
        const auto t2 = clock::now();
        t_search += t1 - t0;
        t_days += t2 - t1;
        ++n;
    }
    state.counters["events"] = static_cast<double>(events);
    state.counters["search_s"] =
        static_cast<double>(t_search.count()) / 1e9 / static_cast<double>(n);
    state.counters["ratio_to_daily_planetscalc"] =
        static_cast<double>(t_search.count()) / static_cast<double>(t_days.count());
}

void BM_StationsRatio(benchmark::State& s) {
    ratio(s, stations);
}
void BM_IngressesRatio(benchmark::State& s) {
    ratio(s, ingresses);
}
void BM_YearOfTransitsRatio(benchmark::State& s) {
    ratio(s, transits);
}
BENCHMARK(BM_StationsRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IngressesRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearOfTransitsRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
