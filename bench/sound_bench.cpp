// What making the game's sounds costs: the effects at start-up, a tune the
// first time it plays, and the whole sound start-up on the silent sink and on
// the mixer (SDL_AUDIODRIVER=dummy where there is no device); and what one
// effect played in a frame costs, in time and allocations.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "game/MainSound.h"
#include "game/sound/SoundBank.h"
#include "runtime/media/MixerSoundSystem.h"
#include "runtime/media/RecordingSoundSystem.h"

#include "tests/support/CountingNew.h"

namespace {

constexpr double kFrameMs = 1000.0 / 36;

// Time per iteration as a share of one frame at 36 fps.
void frameShare(benchmark::State& state) {
    state.counters["of_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameMs / 1000,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (int e = 0; e < sound::kEffectCount; ++e)
            benchmark::DoNotOptimize(sound::makeEffect(static_cast<sound::Effect>(e)));
    frameShare(state);
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

void BM_Track(benchmark::State& state) {
    const int track = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(sound::makeTrack(track, 30));
    frameShare(state);
}
// The menus' tune, the slowest (longest) and the fastest skin tunes.
BENCHMARK(BM_Track)->Arg(0)->Arg(13)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_StartSilent(benchmark::State& state) {
    for (auto _ : state) {
        rt::RecordingSoundSystem sounds(false);
        MainSound main(sounds, 0, [](int) {});
        main.setMainSound(1);
        benchmark::DoNotOptimize(main.mainChannel);
    }
}
BENCHMARK(BM_StartSilent)->Unit(benchmark::kMicrosecond);

rt::MixerSoundSystem* mixer() {
    static std::unique_ptr<rt::MixerSoundSystem> m = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        auto opened = rt::MixerSoundSystem::open(error);
        if (!opened) std::cerr << error << '\n';
        return opened;
    }();
    return m.get();
}

// Main's sound part as built at start-up: every effect made and loaded.
void BM_StartMixer(benchmark::State& state) {
    if (!mixer()) return state.SkipWithError("no audio device");
    for (auto _ : state) {
        MainSound main(*mixer(), 0, [](int) {});
        benchmark::DoNotOptimize(main.coinSound);
    }
    frameShare(state);
}
BENCHMARK(BM_StartMixer)->Unit(benchmark::kMillisecond);

// The menus' music asked for the first time: the tune made and loaded.
void BM_FirstMenuMusic(benchmark::State& state) {
    if (!mixer()) return state.SkipWithError("no audio device");
    MainSound main(*mixer(), 0, [](int) {});
    for (auto _ : state) {
        main.musicSounds[0] = nullptr;
        main.setMainSound(1);
        state.PauseTiming();
        main.setMainSound(0);
        state.ResumeTiming();
    }
    frameShare(state);
}
BENCHMARK(BM_FirstMenuMusic)->Unit(benchmark::kMillisecond);

// The jump sound as the player plays it, let go at once; on the mixer it is
// stopped too, so the mixer's channels never run out in the tight loop.
void playEffect(benchmark::State& state, rt::SoundSystem& sounds, bool stop) {
    MainSound main(sounds, 0, [](int) {});
    for (int i = 0; i < 4; ++i) main.jumpSound->play(50, 0, main.soundTransform50);
    const long long before = counting_new::allocations.load();
    for (auto _ : state) {
        auto channel = main.jumpSound->play(50, 0, main.soundTransform50);
        if (stop) channel->stop();
    }
    const long long allocs = counting_new::allocations.load() - before;
    state.counters["allocs_per_play"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    frameShare(state);
}

void BM_PlayEffectSilent(benchmark::State& state) {
    rt::RecordingSoundSystem sounds(false);
    playEffect(state, sounds, false);
}
BENCHMARK(BM_PlayEffectSilent)->Unit(benchmark::kMicrosecond);

void BM_PlayEffectMixer(benchmark::State& state) {
    if (!mixer()) return state.SkipWithError("no audio device");
    playEffect(state, *mixer(), true);
}
BENCHMARK(BM_PlayEffectMixer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
