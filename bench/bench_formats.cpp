// Speed of the batch tool's table formats: `table --format csv` and `--format json` against the
// text table of the same rows, written through the tool's own output buffer to /dev/null. The
// goal: json at most 1.5 times the text format's time. The ratios are the counters
// "json_to_text" and "csv_to_text" of BM_TableFormatRatio, measured within one run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/output.h"

namespace {

constexpr int kRows = 2000;

// One table run of kRows rows in the format; returns the time it took.
std::chrono::nanoseconds table_run(const char* format, std::ostream& out) {
    const std::string days = std::to_string(kRows);
    const std::vector<const char*> argv{"skyvane-ephem", "table",      "--date",   "2000-01-01",
                                        "--time",        "12:00",      "--zone",   "0",
                                        "--days",        days.c_str(), "--format", format};
    std::istream no_input(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const int status =
        cli::run(static_cast<int>(argv.size()), argv.data(), no_input, out, std::cerr);
    const auto t1 = std::chrono::steady_clock::now();
    if (status != cli::kExitOk) std::cerr << "table --format " << format << " failed\n";
    return t1 - t0;
}

// The three formats in turn within every iteration, so that the ratios compare like with like
// (same frequency, same cache state).
void BM_TableFormatRatio(benchmark::State& state) {
    const int fd = ::open("/dev/null", O_WRONLY);
    cli::FdOutBuf buf(fd);
    std::ostream out(&buf);
    std::chrono::nanoseconds text{0}, csv{0}, json{0};
    std::int64_t runs = 0;
    for (auto _ : state) {
        text += table_run("text", out);
        csv += table_run("csv", out);
        json += table_run("json", out);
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
}
BENCHMARK(BM_TableFormatRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
