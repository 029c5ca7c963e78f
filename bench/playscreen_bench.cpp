// One full 960x640 frame of the play screen painted in software (the field of
// a dense stage on the GPU layer, the head-up display and the pad above it),
// against 15% of the 27.8 ms frame budget at 36 fps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/FrameShare.h"
#include "runtime/render/Renderer.h"
#include "tests/support/PlayStart.h"

namespace {

constexpr double kBudgetMs = kFrameBudgetMs * 0.15;

// Every cell filled, cycling through the kinds that stand on their own cell.
TestStage denseStage()
{
    static constexpr int kinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 18, 20, 21, 22, 23, 24,
                                    25, 26, 27, 28, 33, 37, 40, 41, 42, 43, 44, 45, 46, 47, 49, 50, 51, 52, 63, 64,
                                    65, 66, 67, 68, 69, 70, 71, 73, 75};
    TestStage s;
    s.skin = 5;
    int i = 0;
    for (int c = 0; c < kStageCols; ++c)
        for (int r = 0; r < kStageRows; ++r) s.no[c][r] = kinds[i++ % std::size(kinds)];
    s.no[0][8] = 99;
    s.no[30][8] = 17;
    return s;
}

void BM_PlayScreenFrame(benchmark::State& state)
{
    GameFixture game;
    if (!startPlay(game, denseStage())) {
        state.SkipWithError("the play screen did not start");
        return;
    }
    rt::Renderer renderer;
    renderer.render(game.app()); // pictures decoded and texts laid out once
    double totalMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        renderer.render(game.app());
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(renderer.frame().pixels.data());
    }
    const double perFrame = totalMs / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = perFrame;
    state.counters["budget_ratio"] = perFrame / kBudgetMs;
    state.counters["of_frame"] = perFrame / kFrameBudgetMs;
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
