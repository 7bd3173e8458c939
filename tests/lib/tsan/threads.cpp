// Eight threads computing different instants at once through both interfaces, against the same
// instants computed by one thread; built with ThreadSanitizer, which fails the run on any race.
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "skyvane/skyvane.h"
#include "skyvane/skyvane.hpp"

int main() {
    constexpr int kThreads = 8, kEach = 300;
    auto jd_of = [](int t, int i) { return 2378496.5 + 23.17 * (t * kEach + i); };
    auto place_of = [](int t) { return skyvane::Place{-60.0 + 15 * t, 170.0 - 40 * t}; };
    std::vector<skyvane::Positions> alone(kThreads * kEach), together(kThreads * kEach);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i)
            alone[t * kEach + i] = skyvane::positions(jd_of(t, i), place_of(t), i % 2 == 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const skyvane::Place p = place_of(t);
            const skyvane_place c{p.latitude, p.longitude};
            for (int i = 0; i < kEach; ++i) {
                if (t % 2 == 0) {
                    together[t * kEach + i] = skyvane::positions(jd_of(t, i), p, i % 2 == 0);
                } else if (skyvane_compute(jd_of(t, i), &c, i % 2 == 0, &together[t * kEach + i]) !=
                           SKYVANE_OK) {
                    std::fprintf(stderr, "thread %d: %s\n", t, skyvane_last_error());
                }
            }
        });
    }
    for (std::thread& th : threads) th.join();
    // NaN speeds compare equal as bits, which is what is asked: the same bytes.
    if (std::memcmp(alone.data(), together.data(), alone.size() * sizeof alone[0]) != 0) {
        std::fprintf(stderr, "the threads' positions differ from one thread's\n");
        return 1;
    }
    std::printf("%d threads x %d instants equal one thread's\n", kThreads, kEach);
    return 0;
}
