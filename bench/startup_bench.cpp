// Headless start-up to the home screen's _start(): reading the clip library,
// opening the stores in a fresh folder, making the sounds, building Main and
// the home screen, and the settle frames (on the manual clock, so the frame
// pacing itself costs nothing), with the skins' decode ahead set off at the
// end and stopped when the game goes. Target: under 300 ms.
#include <benchmark/benchmark.h>

#include "game/scenes/HomeScene.h"
#include "tests/support/GameFixture.h"

static void StartUpToHome(benchmark::State& state)
{
    GameOptions asTheGameRuns;
    asTheGameRuns.settings.emplace("pictures.decode_ahead", "1");
    for (auto _ : state) {
        GameFixture game(asTheGameRuns);
        const int frames = game.framesUntil([&] {
            return game.main().homeScene && !game.main().homeScene->getChildByName("loading");
        });
        if (frames < 0) state.SkipWithError("the home screen did not start");
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK(StartUpToHome)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
