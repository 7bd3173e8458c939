// Speed of planetscalc against a calibration loop of 300 std::sin calls (issue 2, item 4).
// The goal: one planetscalc costs at most half of the 300-sine loop of the same run. The
// ratio is reported as the counter "ratio_to_300_sines" of BM_PlanetscalcRatio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "astro/calendar.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/positions.h"
#include "astro/trace.h"
#include "astro/zodiac.h"

namespace {

// 300 arguments spread over about 0 to 120 radians, the range the series rows reach; the base is
// opaque to the compiler so nothing folds.
double sine_loop(double base) {
    double sum = 0;
    double x = base;
    for (int i = 0; i < 300; ++i) {
        sum += std::sin(x);
        x += 0.3987;
    }
    return sum;
}

void BM_Sin300(benchmark::State& state) {
    double base = 0.123;
    for (auto _ : state) {
        benchmark::DoNotOptimize(base);
        benchmark::DoNotOptimize(sine_loop(base));
    }
}
BENCHMARK(BM_Sin300);

// One instant, a different one each iteration (a day apart), as the table run does.
void BM_Planetscalc(benchmark::State& state) {
    astro::reset_start_globals();
    double jd = 2451545.0;
    for (auto _ : state) {
        astro::juldate = jd;
        astro::planetscalc();
        benchmark::DoNotOptimize(astro::planet0);
        jd += 1.0;
        if (jd > 2460000.0) jd = 2451545.0;
    }
}
BENCHMARK(BM_Planetscalc);

void BM_PlanetscalcDirect(benchmark::State& state) {
    astro::reset_start_globals();
    double jd = 2451545.0;
    for (auto _ : state) {
        astro::juldate = jd;
        astro::debug::planetscalc(astro::debug::Method::direct);
        benchmark::DoNotOptimize(astro::planet0);
        jd += 1.0;
        if (jd > 2460000.0) jd = 2451545.0;
    }
}
BENCHMARK(BM_PlanetscalcDirect);

// The table run's computation: caljuldt2 once, then 19 x (planetscalc, fillplanetsA,
// convertplanetsA), juldate growing by one day.
void BM_NineteenDays(benchmark::State& state) {
    astro::reset_start_globals();
    for (auto _ : state) {
        astro::caljuldt2(2, 8, 1949, 8, 6, 0, 1, 5, 0, 0);
        for (int row = 0; row < 19; ++row) {
            astro::planetscalc();
            astro::fillplanetsA();
            astro::convertplanetsA();
            astro::juldate += 1.0;
        }
        benchmark::DoNotOptimize(astro::P0ADEG);
    }
}
BENCHMARK(BM_NineteenDays);

// Both in one benchmark, interleaved in blocks, so that the ratio compares like with like
// (same frequency, same cache state) within one run.
void BM_PlanetscalcRatio(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    astro::reset_start_globals();
    double jd = 2451545.0;
    double base = 0.123;
    std::chrono::nanoseconds t_calc{0}, t_sin{0};
    std::int64_t n = 0;
    constexpr int kBlock = 64;
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (int i = 0; i < kBlock; ++i) {
            astro::juldate = jd;
            astro::planetscalc();
            benchmark::DoNotOptimize(astro::planet0);
            jd += 1.0;
        }
        const auto t1 = clock::now();
        for (int i = 0; i < kBlock; ++i) {
            benchmark::DoNotOptimize(base);
            benchmark::DoNotOptimize(sine_loop(base));
        }
        const auto t2 = clock::now();
        t_calc += t1 - t0;
        t_sin += t2 - t1;
        n += kBlock;
        if (jd > 2460000.0) jd = 2451545.0;
    }
    state.counters["planetscalc_ns"] = static_cast<double>(t_calc.count()) / n;
    state.counters["sin300_ns"] = static_cast<double>(t_sin.count()) / n;
    state.counters["ratio_to_300_sines"] =
        static_cast<double>(t_calc.count()) / static_cast<double>(t_sin.count());
}
BENCHMARK(BM_PlanetscalcRatio);

// One instant with its speeds against one without (issue 21, item 5: at most 1.5), interleaved
// in blocks as above. The counter "ratio_speeds_to_plain" is the goal's ratio.
void BM_SpeedsRatio(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    double jd = 2451545.0;
    std::chrono::nanoseconds t_plain{0}, t_speeds{0};
    std::int64_t n = 0;
    constexpr int kBlock = 64;
    const astro::Location where{40.7, -74.0};
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (int i = 0; i < kBlock; ++i) {
            benchmark::DoNotOptimize(astro::compute_positions(astro::Instant{jd + i, 6.0}, where));
        }
        const auto t1 = clock::now();
        for (int i = 0; i < kBlock; ++i) {
            benchmark::DoNotOptimize(astro::compute_positions(astro::Instant{jd + i, 6.0}, where,
                                                              astro::Options{.speeds = true}));
        }
        const auto t2 = clock::now();
        t_plain += t1 - t0;
        t_speeds += t2 - t1;
        n += kBlock;
        jd += kBlock;
        if (jd > 2460000.0) jd = 2451545.0;
    }
    state.counters["plain_ns"] = static_cast<double>(t_plain.count()) / n;
    state.counters["speeds_ns"] = static_cast<double>(t_speeds.count()) / n;
    state.counters["ratio_speeds_to_plain"] =
        static_cast<double>(t_speeds.count()) / static_cast<double>(t_plain.count());
}
BENCHMARK(BM_SpeedsRatio);

}  // namespace

BENCHMARK_MAIN();
