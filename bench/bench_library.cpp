// The library's C interface against the engine's own call (issue 23, item 7: one instant
// through the C interface within 1.1 times the internal call). Both in one benchmark,
// interleaved in blocks as in bench_planetscalc; the counter "ratio_c_to_internal" is the goal's.
#include <benchmark/benchmark.h>

#include <chrono>

#include "astro/positions.h"
#include "skyvane/skyvane.h"

namespace {

void BM_LibraryCRatio(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    double jd = 2451545.0;
    std::chrono::nanoseconds t_internal{0}, t_c{0};
    std::int64_t n = 0;
    constexpr int kBlock = 64;
    const astro::Location where{40.7, -74.0};
    const skyvane_place place{40.7, -74.0};
    skyvane_positions out;
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (int i = 0; i < kBlock; ++i) {
            benchmark::DoNotOptimize(
                astro::compute_positions(astro::instant_at(jd + i * 0.37), where));
        }
        const auto t1 = clock::now();
        for (int i = 0; i < kBlock; ++i) {
            benchmark::DoNotOptimize(skyvane_compute(jd + i * 0.37, &place, 0, &out));
            benchmark::DoNotOptimize(out);
        }
        const auto t2 = clock::now();
        t_internal += t1 - t0;
        t_c += t2 - t1;
        n += kBlock;
        jd += kBlock;
        if (jd > 2460000.0) jd = 2451545.0;
    }
    state.counters["internal_ns"] = static_cast<double>(t_internal.count()) / n;
    state.counters["c_ns"] = static_cast<double>(t_c.count()) / n;
    state.counters["ratio_c_to_internal"] =
        static_cast<double>(t_c.count()) / static_cast<double>(t_internal.count());
}
BENCHMARK(BM_LibraryCRatio);

}  // namespace

BENCHMARK_MAIN();
