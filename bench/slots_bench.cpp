// The editor's save and the stage preview against their budgets: one save
// (three layers flushed with the main store, the thumbnail drawn, encoded
// and written) under 10 ms, and the preview of a full stage under 5 ms. The
// save is also taken apart, so a slow run shows which step grew.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/Main.h"
#include "game/kinds/MonoKind.h"
#include "game/monono/LookRules.h"
#include "game/monono/Mono.h"
#include "game/monono/SkinMasta.h"
#include "game/slots/EditorSlot.h"
#include "game/slots/SlotThumbnail.h"
#include "runtime/image/Png.h"
#include "runtime/symbols/SymbolLibrary.h"
#include "tests/support/GameFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSaveBudgetMs = 10.0;
constexpr double kPreviewBudgetMs = 5.0;

// Every stored kind in turn over all 310 cells of the stage, with
// parameters that show every chain part and range.
constexpr int kKinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 13, 18, 20, 21, 22, 23, 27, 32, 33, 40,
                          42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 53, 62, 63, 64, 65, 68, 69, 70, 71, 72, 73, 75};

struct Editor {
    GameFixture game;
    std::shared_ptr<monono::SkinMasta> skin =
        std::dynamic_pointer_cast<monono::SkinMasta>(game.main().library.create("SkinMasta"));
    std::shared_ptr<rt::Clip> haikei = std::make_shared<rt::Clip>();
    std::unique_ptr<EditorSlot> slot;

    // A full stage in slot 5, saved once, opened as the editor opens it.
    Editor()
    {
        auto first = std::make_unique<EditorSlot>(game.main(), 5, *skin, *haikei);
        int i = 0;
        for (int c = 0; c < kStageCols; ++c) {
            for (int r = 0; r < kStageRows; ++r, ++i) {
                first->setNo(c, r, kKinds[i % std::size(kKinds)]);
                first->setPram1(c, r, 1 + i % 3);
                first->setPram2(c, r, 2 + i % 4);
            }
        }
        first->setNo(0, 8, monoNo(MonoKind::PlayerStart));
        first->setNo(30, 8, monoNo(MonoKind::Goal));
        skin->setSkin(7, game.main().skinBitmap(7));
        first->_save_skin();
        first->_save();
        first.reset();
        game.main().del_preview(*haikei);
        slot = std::make_unique<EditorSlot>(game.main(), 5, *skin, *haikei);
    }
    void change(int i) { slot->setPram2(i % kStageCols, i % kStageRows, 2 + i % 4); }

    // The thumbnail as a save draws it: range parts hidden, chain parts opaque.
    rt::BitmapPtr thumbnail()
    {
        monono::ThumbnailLook look;
        for (const auto& column : slot->haitiArray) {
            for (monono::Mono* p : column) {
                if (p) look.prepare(*p);
            }
        }
        return SlotThumbnail::draw(skin->bitmap(), *haikei);
    }
};

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Times `step(i)` on each pass and reports the mean against the budget.
template <class Step>
void timeEach(benchmark::State& state, double budgetMs, Step step)
{
    double total = 0;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        step(i++);
        total += msSince(t0);
    }
    const double avg = total / static_cast<double>(state.iterations());
    state.counters["ms"] = avg;
    state.counters["of_budget"] = avg / budgetMs;
}

// One editor save of a full stage: what the player waits for after a change.
void BM_EditorSave(benchmark::State& state)
{
    Editor e;
    timeEach(state, kSaveBudgetMs, [&](int i) {
        e.change(i);
        e.slot->_save();
    });
}
BENCHMARK(BM_EditorSave)->Unit(benchmark::kMillisecond);

// The parts of a save, each on its own.
void BM_SaveFlushOnly(benchmark::State& state)
{
    Editor e;
    timeEach(state, kSaveBudgetMs, [&](int i) {
        e.change(i);
        SaveSlot slot = e.game.main().slot(5);
        slot.set_save_ver(slot.save_ver() + 1);
        e.game.main().so.flush();
    });
}
BENCHMARK(BM_SaveFlushOnly)->Unit(benchmark::kMillisecond);

void BM_ThumbnailDraw(benchmark::State& state)
{
    Editor e;
    timeEach(state, kSaveBudgetMs, [&](int) {
        rt::BitmapPtr picture = e.thumbnail();
        benchmark::DoNotOptimize(picture);
    });
}
BENCHMARK(BM_ThumbnailDraw)->Unit(benchmark::kMillisecond);

void BM_ThumbnailEncode(benchmark::State& state)
{
    Editor e;
    const rt::BitmapPtr picture = e.thumbnail();
    std::size_t bytes = 0;
    timeEach(state, kSaveBudgetMs, [&](int) { bytes = rt::encodePng(*picture).size(); });
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ThumbnailEncode)->Unit(benchmark::kMillisecond);

void BM_ThumbnailEncodeAndWrite(benchmark::State& state)
{
    Editor e;
    const rt::BitmapPtr picture = e.thumbnail();
    timeEach(state, kSaveBudgetMs, [&](int) { SlotThumbnail::write(5, *picture); });
}
BENCHMARK(BM_ThumbnailEncodeAndWrite)->Unit(benchmark::kMillisecond);

// The preview of a full stage, as the preview screen and the list cards build it.
void BM_PreviewFullStage(benchmark::State& state)
{
    Editor e;
    auto target = std::make_shared<rt::Clip>();
    auto holder = e.game.main().library.create("SkinMasta");
    holder->name = "skin";
    target->addChild(holder);
    const SaveSlot slot = e.game.main().slot(5);
    timeEach(state, kPreviewBudgetMs,
             [&](int) { e.game.main().create_preview(*target, slot.no(), slot.pram1(), slot.pram2(), 7); });
    state.counters["pictures"] = target->numChildren() - 1;
}
BENCHMARK(BM_PreviewFullStage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
