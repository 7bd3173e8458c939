// The Python module in an embedded interpreter (issue 23, item 7): skyvane.positions over an
// array of a million dates against the C++ loop over the same dates writing the same arrays
// (goal: at most 2 times), and python3-ephem computing the ten bodies' ecliptic longitudes for
// the same dates in the same process (expected: tens of times slower). The counters
// "ratio_python_to_cpp" and "ratio_ephem_to_skyvane" are the ratios.
#include <benchmark/benchmark.h>
#include <pybind11/embed.h>
#include <pybind11/numpy.h>

#include <chrono>
#include <vector>

#include "skyvane/skyvane.hpp"

namespace py = pybind11;

namespace {

// Elapsed time as floating-point seconds, read from the steady clock, so a change of the system's
// time cannot distort it.
double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The first call starts the interpreter and imports the module; later calls return the same
// object. Both are function statics, destroyed in reverse order, so the module reference is
// released while the interpreter still runs. Call this before creating any Python object.
py::module_& skyvane_module() {
    static py::scoped_interpreter interpreter;
    static py::module_ m = [] {
        // Position 0 puts this directory ahead of the rest of the search path, so it must come
        // before the import.
        py::module_::import("sys").attr("path").attr("insert")(0, SKYVANE_PYTHON_MODULE_DIR);
        return py::module_::import("skyvane");
    }();
    return m;
}

// What the module does per date, in C++: the positions into arrays of the dates' length.
void cpp_loop(const std::vector<double>& jds) {
    const std::size_t n = jds.size();
    // Flat arrays with ten slots a date: body 3 of date 2 is element 23. Allocating them here
    // counts towards the C++ time.
    std::vector<double> lon(n * 10), lat(n * 10), scalars(n * 10);
    std::vector<bool> retro(n * 10);
    for (std::size_t i = 0; i < n; ++i) {
        const skyvane::Positions p = skyvane::positions(jds[i]);
        for (int b = 0; b < 10; ++b) {
            lon[i * 10 + b] = p.longitude[b];
            lat[i * 10 + b] = p.latitude[b];
            retro[i * 10 + b] = p.retrograde[b] != 0;
        }
        scalars[i * 10 + 0] = p.node;
        scalars[i * 10 + 1] = p.ascendant;
        scalars[i * 10 + 2] = p.midheaven;
    }
    // Keeps the compiler from dropping the stores as unused results.
    benchmark::DoNotOptimize(lon.data());
    benchmark::DoNotOptimize(scalars.data());
}

void BM_PythonArrayRatio(benchmark::State& state) {
    py::module_& sk = skyvane_module();
    const std::size_t n = 1000000;
    std::vector<double> jds(n);
    // Steps of 0.0731 day spread the million dates over about 73,100 days, some 200 years.
    for (std::size_t i = 0; i < n; ++i) jds[i] = 2415020.5 + 0.0731 * static_cast<double>(i);
    // Without a base object pybind11 copies the data, here before any timing starts.
    py::array_t<double> array(static_cast<py::ssize_t>(n), jds.data());
    double t_python = 0, t_cpp = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        py::object r = sk.attr("positions")(array);
        t_python += seconds_since(t0);
        t0 = std::chrono::steady_clock::now();
        cpp_loop(jds);
        t_cpp += seconds_since(t0);
    }
    // Dates computed over all passes: 3 passes make 3,000,000, so 1.5 s in total would be 500 ns a
    // date.
    const double per = static_cast<double>(state.iterations()) * static_cast<double>(n);
    state.counters["python_ns_per_date"] = t_python / per * 1e9;
    state.counters["cpp_ns_per_date"] = t_cpp / per * 1e9;
    state.counters["ratio_python_to_cpp"] = t_python / t_cpp;
}
BENCHMARK(BM_PythonArrayRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AgainstEphem(benchmark::State& state) {
    // Called for its effect alone: the dictionary and the script below need a running interpreter
    // and the extended path.
    skyvane_module();
    py::dict scope;
    // The dictionary serves as the script's globals, where its functions find the dates and bodies
    // when called later. Each function times itself inside Python, so the call from C++ stays out
    // of the figures.
    py::exec(R"(
import time
import numpy as np
import ephem
import skyvane

bodies = [ephem.Sun(), ephem.Moon(), ephem.Mercury(), ephem.Venus(), ephem.Mars(),
          ephem.Jupiter(), ephem.Saturn(), ephem.Uranus(), ephem.Neptune(), ephem.Pluto()]
jds = 2415020.5 + 7.31 * np.arange(2000)

def with_ephem():
    t0 = time.perf_counter()
    for jd in jds:
        d = ephem.Date(jd - 2415020.0)  # its days count from 1899-12-31 12:00
        for b in bodies:
            b.compute(d)
            ephem.Ecliptic(b).lon
    return time.perf_counter() - t0

def with_skyvane_array():
    t0 = time.perf_counter()
    skyvane.positions(jds)
    return time.perf_counter() - t0

def with_skyvane_calls():
    t0 = time.perf_counter()
    for jd in jds:
        skyvane.positions(float(jd))
    return time.perf_counter() - t0
)",
             scope);
    double t_ephem = 0, t_array = 0, t_calls = 0;
    for (auto _ : state) {
        t_ephem += scope["with_ephem"]().cast<double>();
        t_array += scope["with_skyvane_array"]().cast<double>();
        t_calls += scope["with_skyvane_calls"]().cast<double>();
    }
    // The 2000 must match the length of the script's date array.
    const double per = static_cast<double>(state.iterations()) * 2000;
    state.counters["ephem_us_per_date"] = t_ephem / per * 1e6;
    state.counters["skyvane_array_us_per_date"] = t_array / per * 1e6;
    state.counters["skyvane_call_us_per_date"] = t_calls / per * 1e6;
    // The same ephem time is set against one call for the whole array, then against one call a
    // date.
    state.counters["ratio_ephem_to_skyvane"] = t_ephem / t_array;
    state.counters["ratio_ephem_to_skyvane_calls"] = t_ephem / t_calls;
}
BENCHMARK(BM_AgainstEphem)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
