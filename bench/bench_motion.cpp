// Speed of the station search: a century of stations of all eight planets, against the same
// century of planetscalc calls, one a day (the sampling the search cannot do without). The goal:
// the century under a second. BM_CenturyRatio reports the search's time ("century_s") and its
// ratio to the daily calls of the same run ("ratio_to_daily_planetscalc").
#include <benchmark/benchmark.h>

#include <chrono>

#include "astro/globals.h"
#include "astro/motion.h"
#include "astro/planets.h"

namespace {

constexpr double kFrom = 2451544.5;  // 2000-01-01
constexpr double kCentury = 36525;
constexpr int kPlanets[] = {2, 3, 4, 5, 6, 7, 8, 9};

std::size_t century_of_stations() {
    return astro::find_stations(kFrom, kFrom + kCentury, kPlanets).size();
}

double century_of_days() {
    double sum = 0;
    for (int d = 0; d < static_cast<int>(kCentury); ++d) {
        astro::juldate = kFrom + d;
        astro::planetscalc();
        sum += astro::planet0;
    }
    return sum;
}

void BM_CenturyOfStations(benchmark::State& state) {
    astro::reset_start_globals();
    std::size_t n = 0;
    for (auto _ : state) {
        n = century_of_stations();
        benchmark::DoNotOptimize(n);
    }
    state.counters["stations"] = static_cast<double>(n);
}
BENCHMARK(BM_CenturyOfStations)->Unit(benchmark::kMillisecond);

void BM_CenturyOfDailyPlanetscalc(benchmark::State& state) {
    astro::reset_start_globals();
    for (auto _ : state) benchmark::DoNotOptimize(century_of_days());
}
BENCHMARK(BM_CenturyOfDailyPlanetscalc)->Unit(benchmark::kMillisecond);

// Both in one benchmark, alternating, so that the ratio compares like with like.
void BM_CenturyRatio(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    astro::reset_start_globals();
    std::chrono::nanoseconds t_search{0}, t_days{0};
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(century_of_stations());
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(century_of_days());
        const auto t2 = clock::now();
        t_search += t1 - t0;
        t_days += t2 - t1;
        ++n;
    }
    state.counters["century_s"] = static_cast<double>(t_search.count()) / 1e9 / n;
    state.counters["ratio_to_daily_planetscalc"] =
        static_cast<double>(t_search.count()) / static_cast<double>(t_days.count());
}
BENCHMARK(BM_CenturyRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
