// Headless start-up to the home screen's _start(): reading the clip library,
// opening the stores in a fresh folder, making the sounds, building Main and
// the home screen, and the settle frames (on the manual clock, so the frame
// pacing itself costs nothing). Target: under 300 ms. The skins' decode ahead
// is set off at the end of start-up (argument 1, as the game runs) or not at
// all (0); the time of an iteration includes the game's end, which waits for
// the skin the worker is on, and `to_home_ms` is the start-up alone.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/scenes/HomeScene.h"
#include "tests/support/GameFixture.h"

static void StartUpToHome(benchmark::State& state)
{
    GameOptions options;
    options.settings.emplace("pictures.decode_ahead", state.range(0) != 0 ? "1" : "0");
    double toHomeMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        GameFixture game(options);
        const int frames = game.framesUntil([&] {
            return game.main().homeScene && !game.main().homeScene->getChildByName("loading");
        });
        toHomeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (frames < 0) state.SkipWithError("the home screen did not start");
        benchmark::DoNotOptimize(frames);
    }
    state.counters["to_home_ms"] = benchmark::Counter(toHomeMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(StartUpToHome)->ArgName("decode_ahead")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
