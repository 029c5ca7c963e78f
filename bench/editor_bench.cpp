// The save-slot browser and the editor, headless on the manual clock (frame
// pacing costs nothing, so what is timed is the game's own work):
//  - a page of the browser opened with a thumbnail on every card, until
//    every thumbnail shows: within 4 frames and under 50 ms of work in all
//    (the variant "Painted" also draws every one of those frames);
//  - one placement in slide mode with its save (the store flushed, the
//    thumbnail drawn, encoded and written) on a busy stage: under 10 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/Main.h"
#include "game/SaveSlot.h"
#include "game/common/MyFile.h"
#include "game/scenes/sakusei/SentakuPopNEW.h"
#include "game/slots/EditorSlot.h"
#include "game/slots/SlotThumbnail.h"
#include "runtime/render/Canvas.h"
#include "runtime/image/Png.h"
#include "runtime/render/Renderer.h"
#include "tests/support/MenuScreens.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kFrameLimit = 4;
constexpr double kPageBudgetMs = 50, kSaveBudgetMs = 10;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A thumbnail as the editor makes them: a skin's picture in the field's band.
void writeThumbnail(Main& m, int slotNo, int skin)
{
    rt::BitmapCanvas canvas(SlotThumbnail::kSide, SlotThumbnail::kSide, 0xFF000000);
    canvas.draw(*m.skinBitmap(skin), SlotThumbnail::transform());
    MyFile(SaveSlot::thumbnailName(slotNo)).write_new(rt::encodePng(canvas.bitmap()));
}

// A busy stage: ground, and objects of many kinds on most cells above it.
void busyStage(Main& m, int slotNo)
{
    static const int kinds[] = {0, 1, 2, 44, 45, 46, 47, 13, 20, 65, 21, 42, 7, 10, 18, 22, 23, 48, 71, 52};
    json no = json::array(), p1 = json::array(), p2 = json::array();
    for (int c = 0; c < 31; ++c) {
        json cn = json::array(), c1 = json::array(), c2 = json::array();
        for (int r = 0; r < 21; ++r) {
            int n = -1;
            if (r == 9) n = 0;
            else if (r < 9 && (c * 7 + r * 3) % 4 != 0) n = kinds[(c + r) % 20];
            if (c == 0 && r == 8) n = 99;
            if (c == 30 && r == 8) n = 17;
            cn.push_back(n);
            c1.push_back(0);
            c2.push_back(0);
        }
        no.push_back(cn);
        p1.push_back(c1);
        p2.push_back(c2);
    }
    SaveSlot slot = m.slot(slotNo);
    slot.setLayers(no, p1, p2);
    slot.set_save_ver(1);
    slot.set_skin_no(4);
}

bool everyThumbnailShows(GameFixture& g)
{
    SlotScene* s = slotScreen(g);
    if (!s) return false;
    for (SlotMenu* c : s->cards)
        if (!c || !c->cap) return false;
    return true;
}

void openPage(benchmark::State& state, bool painted)
{
    GameFixture g;
    for (int n = 1; n <= 8; ++n) writeThumbnail(g.main(), n, n);
    if (!openSlots(g)) {
        state.SkipWithError("the browser did not open");
        return;
    }
    rt::Renderer renderer;
    double worstMs = 0;
    int worstFrames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        g.main().toSlot();
        int frames = 0;
        while (!everyThumbnailShows(g) && frames <= kFrameLimit) {
            g.frames(1);
            if (painted) renderer.render(g.app());
            ++frames;
        }
        const double ms = msSince(t0);
        worstMs = std::max(worstMs, ms);
        worstFrames = std::max(worstFrames, frames);
        if (frames > kFrameLimit) state.SkipWithError("a thumbnail did not show within 4 frames");
    }
    state.counters["frames"] = worstFrames;
    state.counters["worst_ms"] = worstMs;
    state.counters["budget_share"] = worstMs / kPageBudgetMs;
}

void SlotPageWithEveryThumbnail(benchmark::State& state) { openPage(state, false); }
void SlotPageWithEveryThumbnailPainted(benchmark::State& state) { openPage(state, true); }

void SlidePlacementWithItsSave(benchmark::State& state)
{
    GameFixture g;
    busyStage(g.main(), 1);
    if (!openEditor(g)) {
        state.SkipWithError("the editor did not open");
        return;
    }
    SakuseiScene* e = editorScreen(g);
    tapOn(g, paletteButtonOf(*e, 47));
    tapOn(g, partAt(e->sentaku_pop_new, "haichi_mode_btn1"));
    rt::Stage& stage = g.app().stage();
    // Free cells of the busy stage to place on, one after another.
    std::vector<std::pair<int, int>> free;
    for (int c = 0; c < 31; ++c)
        for (int r = 0; r < 9; ++r)
            if (e->grid->no(c, r) < 0) free.push_back({c, r});
    std::size_t next = 0;
    double worstMs = 0;
    for (auto _ : state) {
        const auto [c, r] = free[next++ % free.size()];
        const rt::Point p = cellPoint(*e, c, r);
        const auto t0 = Clock::now();
        stage.pointerDown(0, p.x, p.y);
        stage.pointerUp(0, p.x, p.y);
        worstMs = std::max(worstMs, msSince(t0));
        state.PauseTiming();
        if (e->grid->no(c, r) != 47) state.SkipWithError("nothing was placed");
        e->grid->removePicture(c, r);
        e->grid->setNo(c, r, -1);
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["budget_share"] = worstMs / kSaveBudgetMs;
}

} // namespace

BENCHMARK(SlotPageWithEveryThumbnail)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(SlotPageWithEveryThumbnailPainted)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(SlidePlacementWithItsSave)->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_MAIN();
