// A town looked up by name, as --place does once a process: the whole GeoNames list read and
// matched. Against the baseline of only reading the file, in the same run.
#include <benchmark/benchmark.h>

#include <fstream>
#include <algorithm>
#include <string>

#include "cli/places.h"

namespace {

const std::string kCities = cli::places_directory() + "/cities15000.txt";

void BM_ReadListOnly(benchmark::State& state) {
    for (auto _ : state) {
        // Read as the lookup reads it: one block of the file's size.
        std::ifstream f(kCities, std::ios::binary);
        f.seekg(0, std::ios::end);
        std::string s(static_cast<std::size_t>(std::max<std::streamoff>(f.tellg(), 0)), '\0');
        f.seekg(0, std::ios::beg);
        f.read(s.data(), static_cast<std::streamsize>(s.size()));
        if (s.empty() || !f) state.SkipWithError("the list of places is not installed");
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_ReadListOnly)->Unit(benchmark::kMillisecond);

void BM_LookUp(benchmark::State& state, const char* query) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(cli::find_towns("--place", query));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_LookUp, exact, "Strasbourg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUp, accented_narrowed, "São Paulo, BR")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUp, many, "Springfield")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
