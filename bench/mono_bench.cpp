// One frame of stage-object updates in registry order on a dense stage
// (all 310 cells filled, every kind that moves present, with the parts they
// spawn), against 1% of the 27.8 ms frame at 36 fps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "game/MasutaINI.h"
#include "game/MyGpu/GpuMain.h"
#include "tests/gpu/field_support.h"

namespace {

constexpr double kFrameUs = 1e6 / 36;
constexpr double kTargetUs = kFrameUs / 100;

// The play-field tests' root with the motion tables the moving kinds read.
struct Field : fieldtest::Field {
    MasutaINI tables;

    // Every stored kind in turn; spawners carry their most parts.
    void buildDense()
    {
        TestStage s;
        int i = 0;
        for (int c = 0; c < kStageCols; ++c)
            for (int r = 0; r < kStageRows; ++r, ++i) {
                int kind = i % 76;
                if (kind == 38 || kind == 39) kind = 3 + i % 4;  // movers instead of empty numbers
                s.put(c, r, kind, i % 4, kind == 20 || kind == 27 || kind == 65 ? 5 : i % 4 + 1);
            }
        build(s);
        root->gpuHaikei->mastaINI = &tables;
        // Set off what only the player starts, so that it runs too.
        for (const auto& m : *root->monoArray) {
            if (m->shurui == 52) m->bakudanFlg = 1;
            if (m->shurui == 75) m->sabotenFlg = 1;
            if (m->shurui == 46) m->ochiruBlockFlg = 1;
        }
    }
};

void BM_OneFrameOfObjectUpdates(benchmark::State& state)
{
    Field f;
    f.buildDense();
    FieldPlayer& sh = *f.root->sh;
    sh.x = 400;
    sh.y = 300;
    const MonoList& list = *f.root->monoArray;
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The player turns every 20 frames, so the ghosts follow half the time.
        sh.scaleX = (frames++ / 20) % 2 == 0 ? 1 : -1;
        for (const auto& m : list) m->play_loop(sh);
        benchmark::ClobberMemory();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(list.size());
    state.counters["us_per_frame"] = us;
    // Share of the 36 fps frame, and of the 1% target.
    state.counters["of_frame"] = us / kFrameUs;
    state.counters["of_target"] = us / kTargetUs;
}

} // namespace

BENCHMARK(BM_OneFrameOfObjectUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
