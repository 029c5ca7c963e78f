#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

// One frame at 36 fps, the budget the benchmarks measure against.
inline constexpr double kFrameBudgetMs = 1000.0 / 36;

// Milliseconds per iteration since t0, and their share of one 36 fps frame.
inline void reportShareOfFrame(benchmark::State& state, std::chrono::steady_clock::time_point t0) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["ms"] = ms;
    state.counters["pct_of_frame"] = 100.0 * ms / kFrameBudgetMs;
}
