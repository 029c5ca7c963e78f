// Building the play field of a dense stage (every one of the 310 cells
// filled) against the 5 ms budget of a build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/MyGpu/GpuMain.h"
#include "tests/gpu/field_support.h"

namespace {

constexpr double kBudgetMs = 5.0;

// The play-field tests' root: shipped atlas names, square pictures, a
// player that stands at home.
const FieldLayout kLayout{{15, 140, 930, 300}, {0, 0, 960, 140}, {0, 440, 960, 200},
                          {0, 140, 15, 300},   {945, 140, 15, 300}, {0, 0, 960, 5}};

// Every stored kind in turn, spawners with their parameters, one start cell.
TestStage mixedStage()
{
    const int kinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 13, 17, 18, 20, 21, 22, 23, 27, 32,
                         33, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 53, 62, 63, 64, 65, 68, 69,
                         70, 71, 72, 73, 75};
    TestStage s;
    int i = 0;
    for (int c = 0; c < kStageCols; ++c)
        for (int r = 0; r < kStageRows; ++r, ++i) s.put(c, r, kinds[i % std::size(kinds)], i % 4, i % 4 + 2);
    s.no[0][9] = 99; // the start, over the cell drawn there
    return s;
}

// The heaviest field a stage can ask for: double fire bars of five flames in
// every cell, eleven objects each.
TestStage fireBarStage()
{
    TestStage s;
    for (int c = 0; c < kStageCols; ++c)
        for (int r = 0; r < kStageRows; ++r) s.put(c, r, 27, 0, 5);
    return s;
}

void buildField(benchmark::State& state, const TestStage& stage)
{
    fieldtest::Field b;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        b.root->_ini2();
        b.root->gameSakusei(nullptr, stage.no, stage.p1, stage.p2, 3, kLayout);
        benchmark::DoNotOptimize(b.root->monoArray->size());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["objects"] = static_cast<double>(b.root->monoArray->size());
    // Share of the 5 ms build budget taken by one build.
    state.counters["of_budget"] = ms / static_cast<double>(state.iterations()) / kBudgetMs;
}

void BM_BuildDenseMixedStage(benchmark::State& state) { buildField(state, mixedStage()); }
void BM_BuildDenseFireBarStage(benchmark::State& state) { buildField(state, fireBarStage()); }

} // namespace

BENCHMARK(BM_BuildDenseMixedStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDenseFireBarStage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
