// Speed of the chart wheel: positions, grid, drawing and its PNG or SVG, against a baseline of
// the positions and grid alone in the same run. A 640-pixel PNG should take at most 20 ms and
// an SVG at most 10 ms; the counters "of_goal" give the time of one as a fraction of its goal
// (below 1 meets it), and "x_positions" the time as a multiple of the baseline's.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>

#include "astro/aspects.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "gfx/drawing.h"
#include "gfx/wheel.h"

namespace {

enum Output { kNone, kPng, kSvg, kPixels };

struct Charts {
    gfx::WheelChart a, b;
};

// Both charts' positions and the grid.
Charts compute(double jd, bool two) {
    Charts c;
    astro::juldate = jd;
    astro::planetscalc();
    astro::fillplanetsA();
    c.a = gfx::wheel_chart_A("A");
    if (two) {
        astro::juldate = jd + 18000.25;
        astro::planetscalc();
        astro::fillplanetsB();
        c.b = gfx::wheel_chart_B("B");
    } else {
        std::copy(std::begin(astro::chartA), std::end(astro::chartA), std::begin(astro::chartB));
    }
    astro::sunorb = 5;
    astro::plnorb = 3;
    astro::matrixcalc();
    return c;
}

std::size_t one_wheel(double jd, bool two, int size, Output out, gfx::draw::PngSettings png) {
    const Charts c = compute(jd, two);
    if (out == kNone) return std::size_t(astro::chartA[0]);
    gfx::WheelOptions o;
    o.size = size;
    const gfx::Wheel w = gfx::draw_wheel(o, c.a, two ? &c.b : nullptr);
    switch (out) {
        case kPng:
            return gfx::draw::render_png(w.drawing, png).size();
        case kSvg:
            return gfx::draw::render_svg(w.drawing).size();
        case kPixels:
            return gfx::draw::render_pixels(w.drawing).size();
        case kNone:
            break;
    }
    return 0;
}

double baseline_seconds() {
    static const double s = [] {
        double jd = 2432977.54583;
        const auto start = std::chrono::steady_clock::now();
        constexpr int kRuns = 2000;
        for (int i = 0; i < kRuns; ++i)
            benchmark::DoNotOptimize(one_wheel(jd += 37.1, true, 0, kNone, {}));
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        return spent.count() / kRuns;
    }();
    return s;
}

void run(benchmark::State& state, Output out, double goal_s) {
    const bool two = state.range(0) != 0;
    const int size = int(state.range(1));
    const gfx::draw::PngSettings png{int(state.range(2)), int(state.range(3)), int(state.range(4))};
    const double base = baseline_seconds();
    double jd = 2432977.54583;
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bytes = one_wheel(jd, two, size, out, png);
        benchmark::DoNotOptimize(bytes);
        jd += 37.1;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const double each = spent.count() / double(state.iterations());
    state.counters["of_goal"] = each / goal_s;
    state.counters["x_positions"] = each / base;
    state.counters["bytes"] = double(bytes);
}

void BM_WheelPng(benchmark::State& state) {
    run(state, kPng, 0.020);
}
void BM_WheelSvg(benchmark::State& state) {
    run(state, kSvg, 0.010);
}
// The drawing alone, as the terminal shows it: what the PNG adds is the encoder.
void BM_WheelPixels(benchmark::State& state) {
    run(state, kPixels, 0.020);
}

// The PNG's zlib level and row filters, measured against the default.
constexpr int kSize = gfx::kWheelDefaultSize;
const int kLevel = gfx::draw::kPngDefault.level, kFilters = gfx::draw::kPngDefault.filters,
          kStrategy = gfx::draw::kPngDefault.strategy;
BENCHMARK(BM_WheelPng)
    ->ArgNames({"bi", "size", "level", "filters", "strategy"})
    ->Args({0, kSize, kLevel, kFilters, kStrategy})
    ->Args({1, kSize, kLevel, kFilters, kStrategy})
    ->Args({1, kSize, 1, PNG_ALL_FILTERS, kStrategy})
    ->Args({1, kSize, 1, PNG_FILTER_SUB, kStrategy})
    ->Args({1, kSize, 1, PNG_FILTER_UP, kStrategy})
    ->Args({1, kSize, 1, PNG_FILTER_PAETH, kStrategy})
    ->Args({1, kSize, 3, kFilters, kStrategy})
    ->Args({1, kSize, 6, kFilters, kStrategy})
    ->Args({1, kSize, 6, PNG_ALL_FILTERS, kStrategy})
    ->Args({1, kSize, 1, PNG_FILTER_NONE, Z_RLE})
    ->Args({1, kSize, 1, PNG_FILTER_SUB, Z_RLE})
    ->Args({1, kSize, 1, PNG_FILTER_UP, Z_RLE})
    ->Args({1, kSize, 1, PNG_FILTER_SUB, Z_FILTERED})
    ->Args({1, gfx::kWheelMaxSize, kLevel, kFilters, kStrategy})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelSvg)
    ->ArgNames({"bi", "size", "level", "filters", "strategy"})
    ->Args({0, kSize, 0, 0, kStrategy})
    ->Args({1, kSize, 0, 0, kStrategy})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelPixels)
    ->ArgNames({"bi", "size", "level", "filters", "strategy"})
    ->Args({1, kSize, 0, 0, kStrategy})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
