// Painting one 960 x 640 frame of the GPU layer in software: the play field's
// backdrop, a skin, 310 objects (every cell of the 31 x 10 field) and the
// player, with the generated art. The budget is 15% of a 36 fps frame.
//
// With GPU_LAYER_SNAPSHOT_DIR set, the program also writes painted fields in
// a few skins there as PNG files, to look at the art.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/MovieClip.h"
#include "runtime/gpu/PictureLibrary.h"
#include "runtime/gpu/TextureAtlas.h"
#include "runtime/render/GpuPainter.h"

namespace {

using namespace rt::gpu;

// A frame at 36 fps lasts 27.8 ms, so the budget is 4.17 ms. The budget_ratio counter divides by
// it, and a value above 1 means the painting took longer.
constexpr double kBudgetMs = 27.8 * 0.15;

struct Art {
    PictureLibrary lib;
    // The slot number picks the sheet: 18 reads Seet/mono18.png and cuts it by mono18.xml. Art
    // keeps nothing of the result, so each call builds the atlas again. A caller that needs many
    // clips should take the list once and share it, as denseField does.
    std::vector<TexturePtr> atlas(int slot, const std::string& prefix) {
        const std::string seet = std::string(ZELVO_APP_DIR) + "/Seet/mono" + std::to_string(slot);
        return TextureAtlas::fromFile(Texture::fromPngFile(seet + ".png"), seet + ".xml").getTextures(prefix);
    }
    // A single picture has the bare name, while several have a number from 1 appended:
    // frames("MonoBit47", 7) asks for MonoBit471 to MonoBit477. Index 0 of the list is therefore
    // the picture numbered 1. A count of 0 gives an empty list, which Field::put must not get.
    std::vector<TexturePtr> frames(const std::string& base, int count) {
        std::vector<TexturePtr> out;
        if (count == 1) {
            out.push_back(lib.texture(base));
        } else {
            for (int i = 1; i <= count; ++i) out.push_back(lib.texture(base + std::to_string(i)));
        }
        return out;
    }
    Art() { lib.addFolder(std::string(ZELVO_APP_DIR) + "/pictures"); }
};

// A field in the layer's root: backdrop, skin, objects on cells, the player.
class Field {
public:
    // The backdrop has to be the first child, because skin() inserts at index 1 and counts on
    // finding it below.
    explicit Field(Art& art) : art_(art), root_(std::make_shared<Sprite>()) {
        auto back = std::make_shared<Image>(art.lib.texture("GpuHaikeiBmp"));
        root_->addChild(back);
    }
    void skin(int n) {
        // The root holds the old skin too, so giving skin_ a new value would not take the old
        // picture off the field.
        if (skin_) skin_->removeFromParent();
        skin_ = std::make_shared<Image>(art_.lib.texture("Skin" + std::to_string(n)));
        skin_->x = 15;
        skin_->y = 140;
        // Index 1 lies above the backdrop and below every object, so the skin may be set before or
        // after the objects are put.
        root_->addChildAt(skin_, 1);
    }
    // Puts the centre of the clip on the centre of its cell. Column 0, row 0 is at (30, 155), so a
    // 30 x 30 picture covers 15 to 45 across and 140 to 170 down, starting at the skin's corner.
    // The list must not be empty, as the pivot comes from its first picture. The clip is returned
    // so that callers can shift or mirror it afterwards.
    std::shared_ptr<MovieClip> put(const std::vector<TexturePtr>& frames, int col, int row, int frame = 0) {
        auto clip = std::make_shared<MovieClip>(frames, 36);
        clip->pivotX = frames[0]->width() / 2;
        clip->pivotY = frames[0]->height() / 2;
        clip->x = 30 * col + 30;
        clip->y = 30 * row + 155;
        clip->setCurrentFrame(frame);
        root_->addChild(clip);
        return clip;
    }
    // Poses count from 1 and frames from 0: form 1, pose 4 shows ShBit14, which is frame 3. The
    // centre is 5 pixels lower than that of an object in the same row. Since the pivot is the
    // middle of the picture, the negative scale mirrors the player in place.
    void player(int form, int pose, int col, int row, bool left = false) {
        auto p = put(art_.frames("ShBit" + std::to_string(form), 5), col, row, pose - 1);
        p->y = 30 * row + 160;
        if (left) p->scaleX = -1;
    }
    const std::shared_ptr<Sprite>& root() const { return root_; }
    // Takes off the backdrop and the skin, so it is right only once skin() has been called. The
    // player is counted: a dense field gives 310 + 1 = 311.
    int objects() const { return root_->numChildren() - 2; }

private:
    Art& art_;
    std::shared_ptr<Sprite> root_;
    std::shared_ptr<Image> skin_;
};

// Every cell holds an object, cycling through the kinds, plus the player.
void denseField(Art& art, Field& f) {
    // The lists are made once, before the loops, and shared by all clips of a kind, so no sheet is
    // opened once per cell.
    const std::vector<std::vector<TexturePtr>> kinds = {
        art.frames("MonoBit0", 1),   art.frames("MonoBit1", 1),   art.frames("MonoBit2", 1),
        art.frames("MonoBit47", 7),  art.atlas(18, "動く床：左向き"), art.frames("MonoBit7", 1),
        art.frames("MonoBit13", 1),  art.frames("MonoBit23", 2),  art.atlas(21, "マグマ"),
        art.frames("MonoBit69", 11), art.atlas(40, "追加：ワープ"), art.frames("MonoBit33", 1),
        art.frames("MonoBit49", 1),  art.atlas(42, "追加：水"),    art.frames("MonoBit71", 1),
        art.frames("MonoBit75", 3),  art.frames("MonoBit41", 1),  art.frames("MonoBit52", 4)};
    for (int c = 0; c < 31; ++c)
        for (int r = 0; r < 10; ++r) f.put(kinds[static_cast<std::size_t>(c * 10 + r) % kinds.size()], c, r);
    f.player(1, 1, 5, 4);
}

// A small stage laid out by hand, to judge how the art reads together.
void sampleField(Art& art, Field& f, int variant) {
    // Fills the cells from c0 to c1, both ends included, with one still picture.
    auto row = [&](const std::string& pic, int c0, int c1, int r) {
        for (int c = c0; c <= c1; ++c) f.put(art.frames(pic, 1), c, r);
    };
    row("MonoBit0", 0, 30, 9);
    row(variant == 1 ? "MonoBit33" : variant == 2 ? "MonoBit56" : "MonoBit58", 4, 8, 6);
    // The remainder puts neighbours at different frames: columns 4 to 8 show frames 4, 5, 0, 1 and
    // 2. It stays below 6, within the seven pictures.
    for (int c = 4; c <= 8; ++c) f.put(art.frames("MonoBit47", 7), c, 5, c % 6);
    f.put(art.frames("MonoBit7", 1), 11, 8);
    f.put(art.frames("MonoBit8", 1), 11, 7)->removeFromParent();
    f.put(art.frames("MonoBit9", 1), 11, 7);
    f.put(art.frames("MonoBit13", 1), 13, 8);
    f.put(art.frames("MonoBit13", 1), 14, 8);
    f.put(art.frames("MonoBit21", 1), 16, 8);
    for (int r = 4; r <= 8; ++r) f.put(art.frames("MonoBit71", 1), 18, r);
    row("MonoBit1", 19, 22, 4);
    f.put(art.frames("MonoBit23", 2), 21, 2, 1);
    f.put(art.frames("MonoBit41", 1), 22, 3);
    f.put(art.frames("MonoBit20", 1), 25, 5);
    // These stand 20 pixels apart instead of a cell's 30. The first picture has its centre at x =
    // 780 and these follow at 800, 820 and 840.
    for (int k = 1; k <= 3; ++k) {
        auto fl = f.put(art.frames("MonoBit25", 1), 25, 5);
        fl->x += 20 * k;
    }
    for (int c = 24; c <= 26; ++c) f.put(art.atlas(21, "マグマ"), c, 8, 3);
    f.put(art.frames("MonoBit17", 2), 29, 8, variant == 2 ? 1 : 0);
    f.put(art.frames("MonoBit49", 1), 27, 3);
    f.put(art.frames("MonoBit10", 1), 30, 6);
    f.put(art.frames("MonoBit12", 1), 28, 6);
    f.put(art.atlas(40, "追加：ワープ"), 2, 3, 5);
    f.put(art.frames("MonoBit52", 4), 9, 8, variant);
    f.put(art.frames("MonoBit48", 1), 14, 3);
    // The variant serves as the frame number here, and this list has three pictures, so variants 0
    // to 2 just fit.
    f.put(art.frames("MonoBit75", 3), 20, 8, variant);
    f.put(art.frames("MonoBit69", 11), 0, 5, 0);
    f.put(art.frames("MonoBit69", 11), 1, 5, 6);
    f.put(art.frames("MonoBit69", 11), 1, 6, 1);
    for (int c = 2; c <= 3; ++c) f.put(art.atlas(42, "追加：水"), c, 8, 5);
    f.put(art.atlas(18, "動く床：左向き"), 6, 8, 0);
    f.put(art.atlas(18, "動く床：左向き"), 7, 8, 0);
    f.put(art.frames("MonoBit43", 1), 12, 2);
    f.put(art.frames("MonoBit51", 1), 15, 2);
    f.put(art.frames("MonoBit63", 1), 16, 2);
    f.put(art.frames("MonoBit64", 1), 17, 2);
    f.put(art.frames("MonoBit59", 1), 10, 2); // the chain-ball hub
    // The shifts draw the pieces closer together than whole cells would: the centres are at y =
    // 215, 193 and 165 from the hub upwards.
    f.put(art.frames("MonoBit66", 1), 10, 1)->y += 8;
    f.put(art.frames("MonoBit67", 1), 10, 0)->y += 10;
    // Variant 0 is form 1 in column 5, variant 1 is form 2 in column 6, and variant 2 is form 3 in
    // column 12, turned left. Row 8 stands on the floor laid in row 9.
    f.player(variant == 2 ? 3 : variant == 1 ? 2 : 1, variant == 1 ? 2 : 4, variant == 2 ? 12 : 5 + variant, 8, variant == 2);
}

// Paints into a new surface that belongs to the caller, who must destroy it. Destroying the
// context here gives up only the context's own hold on the surface.
cairo_surface_t* paint(const GpuStage& stage) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 960, 640);
    cairo_t* cr = cairo_create(s);
    rt::paintGpuStage(cr, stage);
    cairo_destroy(cr);
    return s;
}

// Gives a finished root the application and stage that the painter needs, without a window and on
// a clock set by hand. The application owns the stage, so the stage pointer is good only as long
// as this Layer lives.
struct Layer {
    std::unique_ptr<rt::Application> app;
    GpuStage* stage = nullptr;
    explicit Layer(std::shared_ptr<Sprite> root) {
        app = std::make_unique<rt::Application>(std::make_unique<rt::ManualClock>(),
                                                std::make_unique<rt::HeadlessPlatform>(),
                                                rt::Settings("GPULAYERBENCH", {}), rt::DeviceInfo{});
        auto s = std::make_unique<GpuStage>(*app, [root] { return root; }, rt::Rect{0, 0, 960, 640});
        // The pointer must be taken before the move, which leaves s empty.
        stage = s.get();
        app->setGpuStage(std::move(s));
        // The stage starts only after the application has taken it over, and one frame runs before
        // anybody paints it.
        stage->start();
        app->runFrames(1);
    }
};

void BM_PaintDenseField(benchmark::State& state) {
    Art art;
    Field field(art);
    field.skin(1);
    denseField(art, field);
    Layer layer(field.root());
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 960, 640);
    cairo_t* cr = cairo_create(target);
    rt::paintGpuStage(cr, *layer.stage); // first paint makes the surfaces
    double totalMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rt::paintGpuStage(cr, *layer.stage);
        // Cairo finishes any pending drawing on the flush, so that work is counted in the time of
        // this frame.
        cairo_surface_flush(target);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    state.counters["objects"] = field.objects();
    state.counters["ms_per_frame"] = totalMs / static_cast<double>(state.iterations());
    state.counters["budget_ratio"] = totalMs / static_cast<double>(state.iterations()) / kBudgetMs;
}
BENCHMARK(BM_PaintDenseField)->Unit(benchmark::kMillisecond);

void BM_PaintFirstFrameMakingSurfaces(benchmark::State& state) {
    Art art;
    for (auto _ : state) {
        // Every round needs a new field and stage, or the surfaces made by the last round would be
        // found ready. Building them is kept out of the time; creating the target surface is part
        // of it. The Art is shared by all rounds.
        state.PauseTiming();
        Field field(art);
        field.skin(3);
        denseField(art, field);
        Layer layer(field.root());
        state.ResumeTiming();
        cairo_surface_t* s = paint(*layer.stage);
        cairo_surface_destroy(s);
    }
}
BENCHMARK(BM_PaintFirstFrameMakingSurfaces)->Unit(benchmark::kMillisecond);

// Start-up share: reading every description, then the first object picture
// (which decodes the objects' sheet) and one skin.
void BM_OpenPictures(benchmark::State& state) {
    for (auto _ : state) {
        // A new library in each round, so that nothing read in the round before is reused.
        PictureLibrary lib;
        lib.addFolder(std::string(ZELVO_APP_DIR) + "/pictures");
        benchmark::DoNotOptimize(lib.bitmap("MonoBit0"));
        benchmark::DoNotOptimize(lib.bitmap("Skin1"));
    }
}
BENCHMARK(BM_OpenPictures)->Unit(benchmark::kMillisecond);

// The first three skins show the sample field in variants 0 to 2, the last two the dense field.
// The files are named after the skin, as in field_skin11.png, so the skin numbers must differ. The
// folder has to exist, since cairo does not create it.
void writeSnapshots(const std::string& dir) {
    Art art;
    const int skins[] = {1, 3, 11, 4, 9};
    for (int i = 0; i < 5; ++i) {
        Field field(art);
        field.skin(skins[i]);
        if (i < 3) {
            sampleField(art, field, i);
        } else {
            denseField(art, field);
        }
        Layer layer(field.root());
        cairo_surface_t* s = paint(*layer.stage);
        cairo_surface_write_to_png(s, (dir + "/field_skin" + std::to_string(skins[i]) + ".png").c_str());
        cairo_surface_destroy(s);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Runs before the benchmark library looks at the arguments, so the pictures are written
    // whichever benchmarks are selected.
    if (const char* dir = std::getenv("GPU_LAYER_SNAPSHOT_DIR")) writeSnapshots(dir);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
