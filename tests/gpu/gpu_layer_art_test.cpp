#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "runtime/gpu/PictureLibrary.h"
#include "runtime/gpu/TextureAtlas.h"

using namespace rt::gpu;
namespace fs = std::filesystem;

namespace {

const fs::path kApp = ZELVO_APP_DIR;

// Opens a description with the sheet its imagePath names.
TextureAtlas openAtlas(const fs::path& xml) {
    const std::string text = [&] {
        std::ifstream in(xml);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    const auto at = text.find("imagePath=\"");
    if (at == std::string::npos) throw AtlasError(xml.string() + ": no imagePath");
    const std::string image = text.substr(at + 11, text.find('"', at + 11) - at - 11);
    return TextureAtlas::fromFile(Texture::fromPngFile((xml.parent_path() / image).string()), xml.string());
}

// Every picture the play field's frame lists are made from.
std::vector<std::string> embeddedNames() {
    std::vector<std::string> names;
    const std::map<int, int> multi = {{17, 2}, {23, 2}, {32, 4}, {45, 2}, {47, 7}, {52, 4}, {62, 4},
                                      {68, 3}, {69, 11}, {70, 2}, {72, 3}, {73, 2}, {75, 3}};
    const std::vector<int> notSingle = {3, 4, 5, 6, 18, 19, 21, 22, 27, 40, 42, 54, 55, 65, 74};
    for (int n = 0; n <= 75; ++n) {
        if (n == 38 || n == 39) continue;
        if (const auto it = multi.find(n); it != multi.end()) {
            for (int f = 1; f <= it->second; ++f) names.push_back("MonoBit" + std::to_string(n) + std::to_string(f));
        } else if (std::find(notSingle.begin(), notSingle.end(), n) == notSingle.end()) {
            names.push_back("MonoBit" + std::to_string(n));
        }
    }
    names.push_back("MonoBit21"); // the spring's picture
    for (int form = 1; form <= 4; ++form)
        for (int pose = 1; pose <= 5; ++pose) names.push_back("ShBit" + std::to_string(form) + std::to_string(pose));
    for (int s = 1; s <= 21; ++s) names.push_back("Skin" + std::to_string(s));
    for (const char* n : {"GpuHaikeiBmp", "BLACK10", "SP18", "SP19", "SP21", "SP40", "SP42"}) names.push_back(n);
    return names;
}

} // namespace

TEST(GeneratedArt, LoopingSheetsParseAndHoldTheirFramesInOrder) {
    struct Sheet {
        int slot;
        const char* prefix;
        int frames;
    };
    const Sheet sheets[] = {{18, "動く床：左向き", 10}, {19, "動く床：右向き", 10}, {21, "マグマ", 13},
                            {40, "追加：ワープ", 24},   {42, "追加：水", 21}};
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.slot);
        const fs::path xml = kApp / "Seet" / ("mono" + std::to_string(s.slot) + ".xml");
        ASSERT_TRUE(fs::exists(xml)) << xml;
        const TextureAtlas atlas = openAtlas(xml);
        EXPECT_EQ(atlas.imagePath(), "mono" + std::to_string(s.slot) + ".png");
        const auto names = atlas.getNames(s.prefix);
        ASSERT_EQ(static_cast<int>(names.size()), s.frames);
        for (int i = 0; i < s.frames; ++i) {
            char num[16];
            std::snprintf(num, sizeof num, "%04d", i + 1);
            EXPECT_EQ(names[static_cast<std::size_t>(i)], std::string(s.prefix) + num);
        }
        for (const TexturePtr& t : atlas.getTextures(s.prefix)) {
            EXPECT_EQ(t->width(), 30);
            EXPECT_EQ(t->height(), 30);
        }
    }
}

TEST(GeneratedArt, EverySubTextureLiesInsideItsSheet) {
    int descriptions = 0;
    for (const fs::path& dir : {kApp / "Seet", kApp / "pictures"}) {
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() != ".xml") continue;
            SCOPED_TRACE(e.path().string());
            ++descriptions;
            // The atlas refuses any rectangle outside its sheet; check again
            // here against the decoded PNG's own size.
            const TextureAtlas atlas = openAtlas(e.path());
            EXPECT_GT(atlas.size(), 0u);
            for (const TexturePtr& t : atlas.getTextures()) {
                const IntRect& r = t->region();
                EXPECT_LE(r.x + r.w, t->bitmap()->width);
                EXPECT_LE(r.y + r.h, t->bitmap()->height);
            }
        }
    }
    // Looping sheets, their aliases, objects / player / field / ads, skins.
    EXPECT_EQ(descriptions, 5 + 5 + 4 + 21);
}

TEST(GeneratedArt, EveryEmbeddedPictureIsThereWithItsSize) {
    PictureLibrary lib;
    EXPECT_TRUE(lib.addFolder((kApp / "pictures").string()).empty());
    for (const std::string& name : embeddedNames()) {
        SCOPED_TRACE(name);
        const rt::BitmapPtr b = lib.bitmap(name);
        ASSERT_TRUE(b);
        if (name.rfind("ShBit", 0) == 0) {
            EXPECT_EQ(b->width, 20);
            EXPECT_EQ(b->height, 20);
        } else if (name.rfind("Skin", 0) == 0) {
            EXPECT_EQ(b->width, 930);
            EXPECT_EQ(b->height, 300);
        }
    }
    EXPECT_EQ(lib.bitmap("GpuHaikeiBmp")->width, 960);
    // The own-apps overlay's backdrop covers the stage.
    ASSERT_TRUE(lib.bitmap("JishaH") && lib.bitmap("JishaC") && lib.bitmap("JishaM"));
    EXPECT_EQ(lib.bitmap("JishaH")->width, 960);
    EXPECT_EQ(lib.bitmap("JishaH")->height, 640);
    const rt::BitmapPtr black = lib.bitmap("BLACK10");
    for (std::uint32_t px : black->pixels) EXPECT_EQ(px, 0xFF000000u);
    // The sheet pictures are the looping sheets themselves.
    const TexturePtr sheet = Texture::fromPngFile((kApp / "Seet" / "mono40.png").string());
    EXPECT_EQ(lib.bitmap("SP40")->width, sheet->width());
    EXPECT_EQ(lib.bitmap("SP40")->pixels, sheet->bitmap()->pixels);
}

TEST(GeneratedArt, FramesOfOneKindShareOneSize) {
    // A clip stands on the centre of its first frame, so a frame of another
    // size would shift the picture.
    PictureLibrary lib;
    lib.addFolder((kApp / "pictures").string());
    const std::map<std::string, int> kinds = {{"MonoBit17", 2}, {"MonoBit23", 2}, {"MonoBit32", 4}, {"MonoBit45", 2},
                                              {"MonoBit47", 7}, {"MonoBit52", 4}, {"MonoBit62", 4}, {"MonoBit68", 3},
                                              {"MonoBit69", 11}, {"MonoBit70", 2}, {"MonoBit72", 3}, {"MonoBit73", 2},
                                              {"MonoBit75", 3}};
    for (const auto& [base, count] : kinds) {
        SCOPED_TRACE(base);
        const rt::BitmapPtr first = lib.bitmap(base + "1");
        ASSERT_TRUE(first);
        for (int f = 2; f <= count; ++f) {
            const rt::BitmapPtr b = lib.bitmap(base + std::to_string(f));
            ASSERT_TRUE(b);
            EXPECT_EQ(b->width, first->width);
            EXPECT_EQ(b->height, first->height);
        }
    }
    // The coin block (slot 74) comes from the coin's seventh picture, the size of its spin frames.
    EXPECT_EQ(lib.bitmap("MonoBit477")->width, 22);
    // Pipe pieces 8, 30 and 31 form one clip.
    EXPECT_EQ(lib.bitmap("MonoBit30")->width, lib.bitmap("MonoBit8")->width);
    EXPECT_EQ(lib.bitmap("MonoBit31")->height, lib.bitmap("MonoBit8")->height);
}

TEST(GeneratedArt, PipeTileFramesOpenTheArmsOfTheirLabels) {
    // The catalogue labels param1 0 to 3 of the elbow 32 as ┛ ┗ ┏ ┓ and of the
    // T-piece 62 as ┻ ┳ ┫ ┣; frame param1 + 1 shows that piece. Each frame is
    // sampled a point in from the middle of each side: pipe where an arm
    // leaves the cell, nothing where none does.
    struct Arms {
        const char* picture;
        const char* label;
        bool up, down, left, right;
    };
    const Arms frames[] = {
        {"MonoBit321", "┛", true, false, true, false},  {"MonoBit322", "┗", true, false, false, true},
        {"MonoBit323", "┏", false, true, false, true},  {"MonoBit324", "┓", false, true, true, false},
        {"MonoBit621", "┻", true, false, true, true},   {"MonoBit622", "┳", false, true, true, true},
        {"MonoBit623", "┫", true, true, true, false},   {"MonoBit624", "┣", true, true, false, true},
    };
    PictureLibrary lib;
    lib.addFolder((kApp / "pictures").string());
    for (const Arms& f : frames) {
        SCOPED_TRACE(std::string(f.picture) + " " + f.label);
        const rt::BitmapPtr b = lib.bitmap(f.picture);
        ASSERT_TRUE(b);
        ASSERT_EQ(b->width, 30);
        const auto opaque = [&b](int x, int y) { return (b->at(x, y) >> 24) > 200; };
        const auto clear = [&b](int x, int y) { return (b->at(x, y) >> 24) < 20; };
        const struct {
            const char* side;
            bool arm;
            int x, y;
        } sides[] = {{"up", f.up, 15, 1}, {"down", f.down, 15, 28}, {"left", f.left, 1, 15}, {"right", f.right, 28, 15}};
        for (const auto& side : sides) {
            if (side.arm) {
                EXPECT_TRUE(opaque(side.x, side.y)) << "an arm " << side.side;
            } else {
                EXPECT_TRUE(clear(side.x, side.y)) << "no arm " << side.side;
            }
        }
    }
}

TEST(GeneratedArt, TheCoinSwitchAndTheRestingSpikeTrapFillTheCellTheyBlock) {
    // Both block the player as a whole 30 by 30 cell (the trap while its
    // spikes are in), so the player stands on the cell's top: a picture that
    // ends lower would leave it standing on air.
    PictureLibrary lib;
    lib.addFolder((kApp / "pictures").string());
    for (const char* name : {"MonoBit731", "MonoBit732", "MonoBit681", "MonoBit682"}) {
        SCOPED_TRACE(name);
        const rt::BitmapPtr b = lib.bitmap(name);
        ASSERT_TRUE(b);
        ASSERT_EQ(b->width, 30);
        ASSERT_EQ(b->height, 30);
        for (int x : {8, 15, 22}) {
            int top = -1, bottom = -1;
            for (int y = 0; y < 30; ++y) {
                if ((b->at(x, y) >> 24) <= 200) continue;
                if (top < 0) top = y;
                bottom = y;
            }
            EXPECT_GE(top, 0) << "column " << x;
            EXPECT_LE(top, 1) << "column " << x;
            EXPECT_GE(bottom, 28) << "column " << x;
        }
    }
}

TEST(GeneratedArt, ThePlayerIsRingedLightOutsideAndDarkWithin) {
    // Every frame of the player is ringed so that it reads on light skies and
    // green hills alike: the figure's outermost pixels (next to a clear one)
    // are a light rim, and the pixels three steps in a dark outline.
    PictureLibrary lib;
    lib.addFolder((kApp / "pictures").string());
    // Luminance of a premultiplied pixel, 0 to 255, as if on black.
    const auto luminance = [](std::uint32_t px) {
        return (static_cast<int>((px >> 16) & 255) * 3 + static_cast<int>((px >> 8) & 255) * 6 +
                static_cast<int>(px & 255)) /
               10;
    };
    for (int form = 1; form <= 4; ++form) {
        for (int pose = 1; pose <= 5; ++pose) {
            const std::string name = "ShBit" + std::to_string(form) + std::to_string(pose);
            SCOPED_TRACE(name);
            const rt::BitmapPtr b = lib.bitmap(name);
            ASSERT_TRUE(b);
            const int w = b->width, h = b->height;
            // Steps in from the nearest clear pixel, up to 3 (beyond the
            // picture counts as filled: the feet stand on its bottom).
            constexpr int kFar = 99;
            std::vector<int> depth(static_cast<std::size_t>(w * h));
            const auto at = [&](int x, int y) -> int& { return depth[static_cast<std::size_t>(y * w + x)]; };
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) at(x, y) = (b->at(x, y) >> 24) < 64 ? 0 : kFar;
            for (int ring = 1; ring <= 3; ++ring)
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        if (at(x, y) != kFar) continue;
                        const int n[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                        for (const auto& q : n)
                            if (q[0] >= 0 && q[1] >= 0 && q[0] < w && q[1] < h && at(q[0], q[1]) == ring - 1)
                                at(x, y) = ring;
                    }
            long sum[4] = {}, count[4] = {};
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (const int d = at(x, y); d >= 1 && d <= 3) {
                        sum[d] += luminance(b->at(x, y));
                        ++count[d];
                    }
            ASSERT_GT(count[1], 20);
            ASSERT_GT(count[3], 10);
            EXPECT_GT(sum[1] / count[1], 130) << "the light rim";
            EXPECT_LT(sum[3] / count[3], 90) << "the dark outline";
        }
    }
}
