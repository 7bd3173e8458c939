// Speed of the twelve Placidus cusps of one instant against one planetscalc. The goal: the
// cusps cost at most one planetscalc of the same run, reported as the counter
// "ratio_to_planetscalc" of BM_PlacidusRatio.
#include <benchmark/benchmark.h>

#include <chrono>

#include "astro/globals.h"
#include "astro/houses.h"
#include "astro/planets.h"

namespace {

// A place of middling latitude, where Placidus is defined and its iteration does real work.
void set_place() {
    astro::reset_start_globals();
    astro::LATDEG = 51;
    astro::LATMIN = 30;
}

void BM_PlacidusCusps(benchmark::State& state) {
    set_place();
    astro::juldate = 2451545.0;
    astro::planetscalc();
    double armc = 0.5;
    for (auto _ : state) {
        const astro::HouseCusps h =
            astro::house_cusps(astro::HouseSystem::placidus, armc, astro::OB, astro::LAT4);
        benchmark::DoNotOptimize(h.cusp[11]);
        armc += 7.3;
        if (armc >= 360) armc -= 360;
    }
}
BENCHMARK(BM_PlacidusCusps);

// Both interleaved in blocks, so that the ratio compares like with like within one run.
void BM_PlacidusRatio(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    set_place();
    double jd = 2451545.0;
    std::chrono::nanoseconds t_calc{0}, t_cusps{0};
    std::int64_t n = 0;
    constexpr int kBlock = 64;
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (int i = 0; i < kBlock; ++i) {
            astro::juldate = jd;
            astro::planetscalc();
            benchmark::DoNotOptimize(astro::planet0);
            jd += 0.37;  // a different sidereal time each time
        }
        const auto t1 = clock::now();
        for (int i = 0; i < kBlock; ++i) {
            const astro::HouseCusps h = astro::record_house_cusps(astro::HouseSystem::placidus);
            benchmark::DoNotOptimize(h.cusp[11]);
            astro::RTASC4 += 0.11;
            if (astro::RTASC4 > 6.28) astro::RTASC4 -= 6.28;
        }
        const auto t2 = clock::now();
        t_calc += t1 - t0;
        t_cusps += t2 - t1;
        n += kBlock;
        if (jd > 2460000.0) jd = 2451545.0;
    }
    state.counters["planetscalc_ns"] = static_cast<double>(t_calc.count()) / n;
    state.counters["placidus_ns"] = static_cast<double>(t_cusps.count()) / n;
    state.counters["ratio_to_planetscalc"] =
        static_cast<double>(t_cusps.count()) / static_cast<double>(t_calc.count());
}
BENCHMARK(BM_PlacidusRatio);

}  // namespace

BENCHMARK_MAIN();
