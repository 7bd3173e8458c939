// Speed of the chart wheel: positions, grid, drawing and PNG of one wheel, which should take
// under 50 ms at the default size. The counter "under_50ms" is the time of one wheel as a
// fraction of 50 ms (below 1 meets the goal).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "astro/aspects.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "gfx/wheel.h"

namespace {

// One wheel from nothing: both charts' positions, the grid, the picture and its PNG.
std::size_t one_wheel(double jd, bool two, int size) {
    astro::juldate = jd;
    astro::planetscalc();
    astro::fillplanetsA();
    const gfx::WheelChart a = gfx::wheel_chart_A("A");
    gfx::WheelChart b;
    if (two) {
        astro::juldate = jd + 18000.25;
        astro::planetscalc();
        astro::fillplanetsB();
        b = gfx::wheel_chart_B("B");
    } else {
        std::copy(std::begin(astro::chartA), std::end(astro::chartA), std::begin(astro::chartB));
    }
    astro::sunorb = 5;
    astro::plnorb = 3;
    astro::matrixcalc();
    return gfx::wheel_png(gfx::draw_wheel(size, a, two ? &b : nullptr)).size();
}

void BM_Wheel(benchmark::State& state) {
    const bool two = state.range(0) != 0;
    const int size = int(state.range(1));
    double jd = 2432977.54583;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(one_wheel(jd, two, size));
        jd += 37.1;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["under_50ms"] = spent.count() / double(state.iterations()) / 0.050;
}
BENCHMARK(BM_Wheel)
    ->ArgNames({"bi", "size"})
    ->Args({0, gfx::kWheelDefaultSize})
    ->Args({1, gfx::kWheelDefaultSize})
    ->Args({1, gfx::kWheelMaxSize})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
