// Speed of the batch tool's table formats: `table --format csv` and `--format json` against the
// text table of the same rows, written through the tool's own output buffer to /dev/null, and
// the text table against the computation of its rows alone. The goals: json at most 1.5 times
// the text format's time, the text table at most 1.3 times its computation. The ratios are the
// counters "json_to_text", "csv_to_text" and "text_to_computation" of BM_TableFormatRatio,
// measured within one run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/ayanamsa.h"
#include "astro/calendar.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/start.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/output.h"

namespace {

constexpr int kRows = 2000;

// One table run of kRows rows in the format; returns the time it took.
std::chrono::nanoseconds table_run(benchmark::State& state, const char* format, std::ostream& out) {
    const std::string days = std::to_string(kRows);
    const std::vector<const char*> argv{"skyvane-ephem", "table",      "--date",   "2000-01-01",
                                        "--time",        "12:00",      "--zone",   "0",
                                        "--days",        days.c_str(), "--format", format};
    // An empty input in a good state: the table reads none, and a stream that starts failed
    // would be reported as a failure to read it.
    std::istringstream no_input;
    std::ostringstream errors;
    const auto t0 = std::chrono::steady_clock::now();
    const int status = cli::run(static_cast<int>(argv.size()), argv.data(), no_input, out, errors);
    const auto t1 = std::chrono::steady_clock::now();
    if (status != cli::kExitOk || !errors.str().empty())
        state.SkipWithError(
            ("table --format " + std::string(format) + ": " + errors.str()).c_str());
    return t1 - t0;
}

// The table's rows computed as the table computes them, without a character written.
std::chrono::nanoseconds computation_run() {
    astro::reset_start_globals();
    const auto t0 = std::chrono::steady_clock::now();
    astro::caljuldt2(1, 1, 2000, 12, 0, 0, 0, 0, 0, 0);
    for (int row = 0; row < kRows; ++row) {
        astro::planetscalc();
        astro::apply_zodiac_to_record(astro::zodiac);
        astro::fillplanetsA();
        astro::convertplanetsA();
        astro::juldate += 1.0;
    }
    benchmark::DoNotOptimize(astro::P0ADEG);
    return std::chrono::steady_clock::now() - t0;
}

// The three formats in turn within every iteration, so that the ratios compare like with like
// (same frequency, same cache state).
void BM_TableFormatRatio(benchmark::State& state) {
    const int fd = ::open("/dev/null", O_WRONLY);
    cli::FdOutBuf buf(fd);
    std::ostream out(&buf);
    std::chrono::nanoseconds text{0}, csv{0}, json{0}, computation{0};
    std::int64_t runs = 0;
    for (auto _ : state) {
        text += table_run(state, "text", out);
        csv += table_run(state, "csv", out);
        json += table_run(state, "json", out);
        computation += computation_run();
        ++runs;
    }
    ::close(fd);
    const double rows = static_cast<double>(runs) * kRows;
    state.counters["text_ns_per_row"] = static_cast<double>(text.count()) / rows;
    state.counters["csv_ns_per_row"] = static_cast<double>(csv.count()) / rows;
    state.counters["json_ns_per_row"] = static_cast<double>(json.count()) / rows;
    state.counters["csv_to_text"] =
        static_cast<double>(csv.count()) / static_cast<double>(text.count());
    state.counters["json_to_text"] =
        static_cast<double>(json.count()) / static_cast<double>(text.count());
    state.counters["text_to_computation"] =
        static_cast<double>(text.count()) / static_cast<double>(computation.count());
}
BENCHMARK(BM_TableFormatRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
