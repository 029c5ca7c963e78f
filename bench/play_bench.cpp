// One frame of play (play_loop of the player) on a dense stage, every one of
// the 310 cells filled, against 1% of the 27.8 ms frame at 36 fps; and the
// number of allocations a frame makes, counted by a global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/MainSound.h"
#include "game/MyGpu/GpuMain.h"
#include "game/PlayScreenHooks.h"
#include "game/Sh.h"
#include "tests/gpu/field_support.h"
#include "runtime/media/RecordingSoundSystem.h"

#include "tests/support/CountingNew.h"

namespace {
auto& gAllocations = counting_new::allocations;
}

namespace {

constexpr double kFrameBudgetUs = 1e6 / 36.0;

class Screen final : public PlayScreenHooks {
public:
    void gameOver_jizen() override {}
    void gameOver() override {}
    void gameClear_jizen() override {}
    void gameClear() override {}
    int livesLeft() const override { return 9999; }
    int skinNo() const override { return 1; }
    void showTime(std::string_view) override {}
    void showCoinsTaken(int) override {}
    bool upLookShown() const override { return up; }
    void releaseLatchedUp() override {}
    bool up = false;
};

// The pictures of the play-field tests, with a 30 x 30 coin.
rt::BitmapPtr benchPicture(const std::string& name)
{
    if (name.rfind("MonoBit47", 0) == 0) return std::make_shared<rt::BitmapData>(30, 30, 0xFF406040u);
    return fieldtest::testPicture(name);
}

struct Bench {
    fieldtest::FakePackage package;
    std::shared_ptr<GpuMain> root;
    rt::RecordingSoundSystem sounds{false};
    std::unique_ptr<MainSound> mainSound;
    Screen screen;
    std::shared_ptr<FieldPlayer> keep;
    Sh* sh = nullptr;

    Bench()
    {
        GpuServices s = fieldtest::testServices(package, benchPicture);
        s.makePlayer = [](const MyClip::FrameList& f) { return std::make_shared<Sh>(f); };
        root = std::make_shared<GpuMain>(std::move(s));
        root->addedToStage.emit();
        package.deliverAll();
        mainSound = std::make_unique<MainSound>(sounds, 0, [](int) {});
    }

    void build(const TestStage& stage)
    {
        root->_ini2();
        root->gameSakusei(nullptr, stage.no, stage.p1, stage.p2, stage.skin);
        keep = root->sh;
        sh = static_cast<Sh*>(keep.get());
        sh->haikei = root->gpuHaikei.get();
        sh->mainSound = mainSound.get();
        sh->playScreen = &screen;
        sh->kabeHidariDef = 15;
        sh->kabeMigiDef = 945;
        sh->_ini();
    }

    // The pad of frame f: walks right and left in turns, presses up now and then.
    void pad(long long f)
    {
        const bool right = (f / 60) % 2 == 0;
        sh->btnMigiStat = right ? 1 : 0;
        sh->btnHidariStat = right ? 0 : 1;
        const bool up = f % 40 < 10;
        screen.up = up;
        if (up && sh->btnUeStat == 0 && f % 40 == 0) {
            ++sh->jampPlayNum;
            sh->btnUeStat = 1;
        }
        if (!up) sh->btnUeStat = 0;
    }
};

// Every cell filled with the given kinds, except a pocket around the start:
// water, coins, a ladder and an item in the start's row, still blocks three
// cells around it, so that the player lives on and walks, swims and jumps
// while everything beyond moves (platforms travel two cells, fire bars
// carry two or three flames, no launcher fires up or down through it).
TestStage filledStage(const std::vector<int>& kinds)
{
    const int still[] = {0, 33, 1, 44, 34};
    const int pocket[] = {42, 47, 42, 71, 42, 43};
    TestStage s;
    StageGrid& no = s.no;
    StageGrid& p1 = s.p1;
    StageGrid& p2 = s.p2;
    int i = 0;
    for (int c = 0; c < kStageCols; ++c)
        for (int r = 0; r < kStageRows; ++r, ++i) {
            const bool inPocket = r == 4 && c >= 12 && c <= 18;
            const bool nearPocket = r >= 1 && r <= 7 && c >= 8 && c <= 22;
            if (inPocket) {
                no[c][r] = pocket[i % std::size(pocket)];
            } else if (nearPocket) {
                no[c][r] = still[i % std::size(still)];
            } else {
                no[c][r] = kinds[static_cast<std::size_t>(i) % kinds.size()];
                if (no[c][r] == 69) p1[c][r] = i % 11;
                // Up-down launchers near the pocket would fire through it.
                if (no[c][r] == 11 && c >= 8 && c <= 22) no[c][r] = 10;
                p2[c][r] = i % 2 + 2;
            }
        }
    no[15][4] = 99;
    return s;
}

// Platforms and still kinds around the pocket.
const std::vector<int> kPlatforms = {4, 5, 47, 42, 71, 69, 0, 5, 4, 18, 44, 73, 1, 33, 43, 51, 45, 70};
// Every kind that moves or spawns moving parts, around the pocket.
const std::vector<int> kMovers = {3, 4, 5, 6, 7, 10, 11, 13, 20, 27, 46, 47, 48, 49, 52, 65, 68, 75, 29, 69};

void runDense(benchmark::State& state, bool jumps, const std::vector<int>& kinds)
{
    Bench b;
    b.build(filledStage(kinds));
    // Past the first frame of the life, which starts the music, and two
    // rounds of the pad, so each effect the frames play has played before.
    long long f = 0;
    for (; f < 240; ++f) {
        b.pad(f);
        b.sh->play_loop();
    }
    long long inPlay = 0;
    const long long allocBefore = gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        b.pad(f++);
        if (!jumps) b.sh->btnUeStat = 0;
        b.sh->play_loop();
        if (b.sh->delFlg == 0 && b.sh->clearFlg == 0 && b.sh->warpFlg != 1) ++inPlay;
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // Read before the counters below, whose entries are allocations too.
    const long long allocs = gAllocations.load() - allocBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(b.root->monoArray->size());
    state.counters["of_frame_%"] = 100.0 * us / frames / kFrameBudgetUs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["frames_in_play_%"] = 100.0 * static_cast<double>(inPlay) / frames;
}

// Walking back and forth: no sound or other event in the frame.
void BM_PlayLoopDenseStageWalking(benchmark::State& state) { runDense(state, false, kPlatforms); }
// Walking and jumping: the jumps play their sound.
void BM_PlayLoopDenseStage(benchmark::State& state) { runDense(state, true, kPlatforms); }
// Movers, launchers, fire bars, chain balls, pipes, enemies, bombs, traps.
void BM_PlayLoopDenseMovingStage(benchmark::State& state) { runDense(state, true, kMovers); }

} // namespace

BENCHMARK(BM_PlayLoopDenseStageWalking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayLoopDenseMovingStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayLoopDenseStage)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
