/*
 * Times the software renderer on whole 960 x 640 frames and on the drawing, encoding and decoding
 * of a 310 x 310 thumbnail. Apart from the title screen, which comes from a running game, the
 * benchmarks draw the same made-up busy stage, so their numbers can be compared. Each frame
 * benchmark keeps one Renderer for all its rounds, takes the time just before the loop and hands
 * it to reportShareOfFrame right after. The thumbnail benchmarks split one job into its steps,
 * with the preparation of each step done before the loop.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "runtime/render/Canvas.h"
#include "runtime/image/Png.h"
#include "tests/support/Shapes.h"
#include "runtime/render/Renderer.h"
#include "tests/support/GameFixture.h"
#include "bench/FrameShare.h"

using namespace rt;

namespace {

// A busy screen: a backdrop, a grid of buttons and tiles of every shape kind
// (a few hundred shapes), ~20 texts in Japanese and English, faded panels and pictures.
std::shared_ptr<Stage> busyScreen() {
    auto stage = std::make_shared<Stage>(960, 640);
    stage->backgroundColor = 0xFF203040;
    auto backdrop = std::make_shared<DisplayObject>();
    DrawCmd sky = shapeCmd(DrawCmd::Kind::Rect, 0, 0, 960, 640, 0xFF4080C0);
    sky.fill2 = 0xFF102040;
    backdrop->graphics.cmds.push_back(sky);
    stage->addChild(backdrop);

    auto picture = std::make_shared<BitmapData>(64, 64, 0xFF806040);
    static const DrawCmd::Kind kinds[] = {DrawCmd::Kind::Rect, DrawCmd::Kind::RoundRect, DrawCmd::Kind::Ellipse,
                                          DrawCmd::Kind::Polygon};
    int n = 0;
    // Makes 300 tiles of 28 pixels at a pitch of 31, which leaves gaps of 3. They cover y = 120 to
    // 427, between the texts above and the panels at 460.
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 30; ++col, ++n) {
            auto tile = std::make_shared<DisplayObject>();
            tile->x = 16 + col * 31;
            tile->y = 120 + row * 31;
            // The steps 7, 4, 3 and 5 used for rotation, shape, outline and second fill share no
            // factor, so each of these features meets every shape kind instead of sticking to one.
            tile->rotation = (n % 7 == 0) ? 15 : 0;
            // Each tile gets its own colour: the first is 0xFF003050, the second 0xFF0060A0. The
            // OR keeps the alpha at FF.
            DrawCmd c = shapeCmd(kinds[n % 4], 0, 0, 28, 28, 0xFF000000u | (0x3050u * (n + 1)));
            c.radius = 6;
            if (c.kind == DrawCmd::Kind::Polygon) c.points = {{0, 28}, {14, 0}, {28, 28}};
            if (n % 3 == 0) {
                c.stroke = 0xFF000000;
                c.strokeWidth = 2;
            }
            if (n % 5 == 0) c.fill2 = 0xFFFFFFFF;
            tile->graphics.cmds.push_back(c);
            stage->addChild(tile);
        }
    }
    // Faded panels with several parts each.
    for (int i = 0; i < 4; ++i) {
        auto panel = std::make_shared<Container>();
        panel->x = 40 + i * 230;
        panel->y = 460;
        // The fade is set on the container, so it applies to the background, icon and label
        // together.
        panel->alpha = 0.8;
        DrawCmd bg = shapeCmd(DrawCmd::Kind::RoundRect, 0, 0, 200, 120, 0xFFFFFFFF);
        bg.radius = 12;
        bg.stroke = 0xFF333333;
        bg.strokeWidth = 3;
        panel->graphics.cmds.push_back(bg);
        auto icon = std::make_shared<DisplayObject>();
        DrawCmd pic;
        pic.kind = DrawCmd::Kind::Bitmap;
        pic.x = 10;
        pic.y = 10;
        // All four panels share this one bitmap.
        pic.bitmap = picture;
        icon->graphics.cmds.push_back(pic);
        panel->addChild(icon);
        auto label = std::make_shared<TextField>();
        label->text = i % 2 ? "スロット " + std::to_string(i + 1) : "Slot " + std::to_string(i + 1);
        label->x = 80;
        label->y = 20;
        label->width = 110;
        label->fontSize = 22;
        label->bold = true;
        panel->addChild(label);
        stage->addChild(panel);
    }
    // Texts: titles, buttons and a wrapped message.
    const char* texts[] = {"ステージ作成", "Stage list", "あそぶ", "Play", "保存しました", "Saved",
                           "ニュース", "News", "公式ステージ", "Official stages", "もどる", "Back",
                           "スキン", "Skin", "消去", "Erase"};
    // Two rows of eight: text 9 is in column 1 of row 1, at x = 138, y = 60. The limit of 16 must
    // match the length of texts.
    for (int i = 0; i < 16; ++i) {
        auto t = std::make_shared<TextField>();
        t->text = texts[i];
        t->x = 20 + (i % 8) * 118;
        t->y = 20 + (i / 8) * 40;
        t->width = 110;
        t->fontSize = 20;
        t->align = rt::TextAlign::Center;
        t->color = 0xFFFFFFFF;
        stage->addChild(t);
    }
    auto message = std::make_shared<TextField>();
    message->text = "このステージをサーバーに送ります。よろしいですか？ Upload this stage to the server?";
    message->x = 300;
    message->y = 590;
    message->width = 360;
    message->fontSize = 16;
    stage->addChild(message);
    return stage;
}

// Nothing on the stage changes between rounds, so the renderer can reuse what it kept from the
// frame before. This is the low end, and the benchmark drawn afresh is its counterpart.
void BM_FullFrameBusyScreen(benchmark::State& state) {
    auto stage = busyScreen();
    Renderer r;
    r.render(*stage); // lay the texts out once, as a running screen has
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.render(*stage).pixels.data());
    }
    reportShareOfFrame(state, t0);
}
BENCHMARK(BM_FullFrameBusyScreen)->Unit(benchmark::kMillisecond);

// The same screen with nothing kept between frames: the cost when every
// object changes every frame.
void BM_FullFrameBusyScreenDrawnAfresh(benchmark::State& state) {
    auto stage = busyScreen();
    Renderer r;
    // Set before the first render, so that not even the warm-up frame leaves a picture to reuse.
    r.setKeepPictures(false);
    r.render(*stage);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(r.render(*stage).pixels.data());
    reportShareOfFrame(state, t0);
}
BENCHMARK(BM_FullFrameBusyScreenDrawnAfresh)->Unit(benchmark::kMillisecond);

// The game's title screen as it stands after start-up.
void BM_FullFrameTitleScreen(benchmark::State& state) {
    GameFixture game;
    // Lets the game run through its start-up. It does not advance inside the loop, so the same
    // still screen is painted in every round.
    game.frames(120);
    Renderer r;
    r.render(game.app());
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(r.render(game.app()).pixels.data());
    reportShareOfFrame(state, t0);
}
BENCHMARK(BM_FullFrameTitleScreen)->Unit(benchmark::kMillisecond);

// Every text changes every frame (a worst case: a screen of counters).
void BM_FullFrameTextsChangeEachFrame(benchmark::State& state) {
    auto stage = busyScreen();
    std::vector<TextField*> fields;
    // Looks at the stage's direct children only and finds 17 fields: the 16 short texts and the
    // message. The labels inside the four panels are a level deeper and keep their text. The plain
    // pointers stay good because the stage holds the fields.
    for (const auto& c : stage->children())
        if (auto* t = dynamic_cast<TextField*>(c.get())) fields.push_back(t);
    Renderer r;
    int frame = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame;
        // The rising number makes each text differ from the last frame's, so a layout kept from
        // before cannot serve again.
        for (auto* t : fields) t->text = "スコア " + std::to_string(frame);
        benchmark::DoNotOptimize(r.render(*stage).pixels.data());
    }
    reportShareOfFrame(state, t0);
}
BENCHMARK(BM_FullFrameTextsChangeEachFrame)->Unit(benchmark::kMillisecond);

// A slot thumbnail: an off-screen 310 x 310 picture of a layer, then its PNG.
void BM_ThumbnailPictureAndPng(benchmark::State& state) {
    auto stage = busyScreen();
    // The order of the factors matters: a shift of 315 made before the scaling by a third counts
    // as 105 pixels of the picture, one made after it as the full 315.
    const Matrix m = Matrix{1.0 / 3, 0, 0, 1.0 / 3, 0, 0} * Matrix{1, 0, 0, 1, 0, 315};
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new canvas each round, so allocating it and filling it with black are part of the
        // cost.
        BitmapCanvas canvas(310, 310, 0xFF000000);
        canvas.draw(*stage, m);
        bytes = encodePng(canvas.bitmap()).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ThumbnailPictureAndPng)->Unit(benchmark::kMillisecond);

// The same drawing without the PNG step, so the difference from the benchmark above is roughly the
// price of encoding.
void BM_ThumbnailPictureOnly(benchmark::State& state) {
    auto stage = busyScreen();
    const Matrix m = Matrix{1.0 / 3, 0, 0, 1.0 / 3, 0, 0} * Matrix{1, 0, 0, 1, 0, 315};
    for (auto _ : state) {
        BitmapCanvas canvas(310, 310, 0xFF000000);
        canvas.draw(*stage, m);
        benchmark::DoNotOptimize(canvas.bitmap().pixels.data());
    }
}
BENCHMARK(BM_ThumbnailPictureOnly)->Unit(benchmark::kMillisecond);

void BM_EncodeThumbnailPng(benchmark::State& state) {
    auto stage = busyScreen();
    // Drawn once outside the loop, which leaves only the encoding in the measured time.
    BitmapCanvas canvas(310, 310, 0xFF000000);
    canvas.draw(*stage, Matrix{1.0 / 3, 0, 0, 1.0 / 3, 0, 0} * Matrix{1, 0, 0, 1, 0, 315});
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = encodePng(canvas.bitmap()).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeThumbnailPng)->Unit(benchmark::kMillisecond);

void BM_DecodeThumbnailPng(benchmark::State& state) {
    auto stage = busyScreen();
    BitmapCanvas canvas(310, 310, 0xFF000000);
    // There is no shift here, so the stage starts at the top left corner. Scaled to a third it is
    // 320 x 213 pixels: the right 10 columns are cut off and the rows below stay black.
    canvas.draw(*stage, Matrix{1.0 / 3, 0, 0, 1.0 / 3, 0, 0});
    const auto bytes = encodePng(canvas.bitmap());
    for (auto _ : state) benchmark::DoNotOptimize(decodePng(bytes).bitmap);
}
BENCHMARK(BM_DecodeThumbnailPng)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
