/*
 * Exercises the path from sheet description to picture at three levels. A TextureAtlas is built
 * over an in-memory sheet and answers name and prefix lookups; a PNG file is decoded into a
 * Texture; and a PictureLibrary scans a folder of XML and PNG pairs, then hands out cut bitmaps by
 * name. Refused input is judged by exception type and by a fragment of the message, so wording
 * counts here. The last two tests compare pictures decoded ahead by a worker with the same
 * pictures from a library that decodes only on demand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gpu_layer_support.h"
#include "runtime/gpu/PictureLibrary.h"
#include "runtime/image/Png.h"
#include "runtime/gpu/TextureAtlas.h"
#include "tests/support/RealTime.h"

using namespace rt::gpu;
using gpu_layer_test::TempDir;

namespace {

// The pixels don't matter to the atlas tests. The size does, because sub-texture rectangles are
// checked against it.
TexturePtr blankSheet(int w, int h) { return Texture::fromBitmapData(std::make_shared<rt::BitmapData>(w, h)); }

// The entries stand out of name order, with 0010 first, so a lookup that merely kept document
// order would fail. The x of each left-hand frame identifies it: 0001 is at 0, 0002 at 30 and 0010
// at 90. The numbers are padded with zeros, which makes text order agree with frame order.
const char* kBelt = R"(<?xml version="1.0" encoding="UTF-8"?>
<TextureAtlas imagePath="belt.png">
  <SubTexture name="動く床：左向き0010" x="90" y="0" width="30" height="30"/>
  <SubTexture name="動く床：左向き0002" x="30" y="0" width="30" height="30"/>
  <SubTexture name="動く床：右向き0001" x="0" y="30" width="30" height="30"/>
  <SubTexture name="動く床：左向き0001" x="0" y="0" width="30" height="30"/>
  <SubTexture name="trimmed" x="60" y="30" width="20" height="10" frameX="-5" frameY="-10" frameWidth="30" frameHeight="30"/>
</TextureAtlas>)";

} // namespace

TEST(TextureAtlas, SubTexturesKeepTheirRectanglesAndFrames) {
    const TextureAtlas atlas(blankSheet(128, 64), kBelt, "belt.xml");
    EXPECT_EQ(atlas.size(), 5u);
    EXPECT_EQ(atlas.imagePath(), "belt.png");
    const TexturePtr t = atlas.getTexture("動く床：左向き0010");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->region(), (IntRect{90, 0, 30, 30}));
    EXPECT_EQ(t->width(), 30);
    const TexturePtr trimmed = atlas.getTexture("trimmed");
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->region(), (IntRect{60, 30, 20, 10}));
    // The logical size is the frame's, not the trimmed region's.
    EXPECT_EQ(trimmed->width(), 30);
    EXPECT_EQ(trimmed->height(), 30);
    ASSERT_TRUE(trimmed->frame());
    // The negative offsets are kept as written and not clamped to zero.
    EXPECT_EQ(*trimmed->frame(), (IntRect{-5, -10, 30, 30}));
    // An unknown name gives null and doesn't throw, unlike a bad description.
    EXPECT_EQ(atlas.getTexture("nothing"), nullptr);
}

TEST(TextureAtlas, PrefixLookupTakesEveryMatchInNameOrder) {
    const TextureAtlas atlas(blankSheet(128, 64), kBelt, "belt.xml");
    const auto names = atlas.getNames("動く床：左向き");
    EXPECT_EQ(names, (std::vector<std::string>{"動く床：左向き0001", "動く床：左向き0002", "動く床：左向き0010"}));
    const auto frames = atlas.getTextures("動く床：左向き");
    ASSERT_EQ(frames.size(), 3u);
    // Checks that the textures come in the same order as the names, using x as the frame's mark.
    EXPECT_EQ(frames[0]->region().x, 0);
    EXPECT_EQ(frames[1]->region().x, 30);
    EXPECT_EQ(frames[2]->region().x, 90);
    // The prefix is matched as given: the right-hand belt is not taken, and a
    // prefix longer than any name matches nothing.
    EXPECT_EQ(atlas.getTextures("動く床：右向き").size(), 1u);
    EXPECT_TRUE(atlas.getTextures("動く床：左向き00100").empty());
    // Every name starts with the empty prefix, so this takes the whole atlas, "trimmed" included.
    EXPECT_EQ(atlas.getTextures("").size(), 5u);
}

TEST(TextureAtlas, SubTexturesShareTheSheetPixels) {
    auto bmp = std::make_shared<rt::BitmapData>(64, 32);
    const TexturePtr sheet = Texture::fromBitmapData(bmp);
    const TextureAtlas atlas(sheet, R"(<TextureAtlas><SubTexture name="a" x="32" y="0" width="32" height="32"/></TextureAtlas>)",
                             "a.xml");
    // The same pointer, not merely equal pixels: cutting a sub-texture out of a sheet copies no
    // bitmap.
    EXPECT_EQ(atlas.getTexture("a")->bitmap().get(), bmp.get());
}

TEST(TextureAtlas, BadDescriptionsAreRefusedNamingTheFile) {
    struct Case {
        const char* what;
        const char* xml;
        // A fragment the error message must contain. It shows that the row failed for its own
        // reason and not for some other fault in the XML.
        const char* mentions;
    };
    // The rectangles are judged against the 64 x 32 sheet made in the loop. "outside right"
    // reaches 60 + 5 = 65, one point past the width, and "outside below" reaches 30 + 3 = 33, one
    // past the height. "half a frame" gives frameX without the other three frame attributes, which
    // is refused instead of being filled in with defaults.
    const Case cases[] = {
        {"not XML", "<TextureAtlas><SubTexture name=", "malformed"},
        {"truncated", "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>", "malformed"},
        {"other root", "<Atlas/>", "TextureAtlas"},
        {"no name", "<TextureAtlas><SubTexture x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>", "no name"},
        {"missing height", "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\"/></TextureAtlas>", "lacks"},
        {"text number", "<TextureAtlas><SubTexture name=\"a\" x=\"zero\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>", "attribute x"},
        {"zero size", "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"0\" height=\"4\"/></TextureAtlas>", "no size"},
        {"outside right", "<TextureAtlas><SubTexture name=\"a\" x=\"60\" y=\"0\" width=\"5\" height=\"4\"/></TextureAtlas>", "outside"},
        {"outside below", "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"30\" width=\"4\" height=\"3\"/></TextureAtlas>", "outside"},
        {"negative", "<TextureAtlas><SubTexture name=\"a\" x=\"-1\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>", "outside"},
        {"half a frame", "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" height=\"4\" frameX=\"0\"/></TextureAtlas>", "frame"},
        {"twice", "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/><SubTexture name=\"a\" x=\"4\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>", "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The description is passed as text, so the third argument is only a label for
            // messages and no such file has to exist. An exception of another type isn't caught
            // here and would end the test before the remaining rows.
            TextureAtlas(blankSheet(64, 32), c.xml, "Seet/broken.xml");
            ADD_FAILURE() << "accepted";
        } catch (const AtlasError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("Seet/broken.xml"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
        }
    }
}

TEST(TextureAtlas, MissingFileIsAnErrorNamingIt) {
    TempDir dir;
    // Nothing is written at this path, so the read itself has to fail.
    const std::string path = dir.file("Seet/mono99.xml");
    try {
        TextureAtlas::fromFile(blankSheet(8, 8), path);
        ADD_FAILURE() << "a missing file was read";
    } catch (const AtlasError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(TextureAtlas, WholeNumbersWrittenWithAZeroFractionAreAccepted) {
    // Both values of x leave the rectangle well inside the 16 x 16 sheet (2.5 + 4 = 6.5), so the
    // refusal below can only come from the fraction.
    const TextureAtlas atlas(
        blankSheet(16, 16),
        R"(<TextureAtlas><SubTexture name="a" x="2.0" y="0" width="4" height="4"/></TextureAtlas>)", "a.xml");
    EXPECT_EQ(atlas.getTexture("a")->region().x, 2);
    EXPECT_THROW(TextureAtlas(blankSheet(16, 16),
                              R"(<TextureAtlas><SubTexture name="a" x="2.5" y="0" width="4" height="4"/></TextureAtlas>)",
                              "a.xml"),
                 AtlasError);
}

TEST(Texture, PngFilesDecodeToTheirPixelsAndBadOnesNameTheFile) {
    TempDir dir;
    const std::string png = dir.file("two.png");
    // Only the last pixel of the 3 x 2 picture is green, so swapped axes or a wrong row length
    // would put it elsewhere. Colours go in as 0xRRGGBB and come back with an opaque alpha byte on
    // top.
    gpu_layer_test::writePng(png, 3, 2, [](int x, int y) -> std::uint32_t { return x == 2 && y == 1 ? 0x00FF00 : 0x0000FF; });
    const TexturePtr t = Texture::fromPngFile(png);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->bitmap()->at(2, 1), 0xFF00FF00u);
    EXPECT_EQ(t->bitmap()->at(0, 0), 0xFF0000FFu);

    // The length is given because the text holds zero bytes; without it the string would end after
    // the 8-byte signature. The 16 bytes are that signature and the start of the header chunk,
    // with none of the chunk's data.
    dir.write("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    for (const std::string& bad : {dir.file("cut.png"), dir.file("none.png")}) {
        try {
            Texture::fromPngFile(bad);
            ADD_FAILURE() << bad << " decoded";
        } catch (const TextureError& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

TEST(PictureLibrary, FindsPicturesByNameAcrossSheetsAndReportsBadFiles) {
    TempDir dir;
    // Columns 0 to 3 are red and 4 to 7 green, matching the two sub-textures described next.
    gpu_layer_test::writePng(dir.file("a.png"), 8, 4, [](int x, int) -> std::uint32_t { return x < 4 ? 0xFF0000 : 0x00FF00; });
    dir.write("a.xml", R"(<TextureAtlas imagePath="a.png"><SubTexture name="Red" x="0" y="0" width="4" height="4"/>
                          <SubTexture name="Green" x="4" y="0" width="4" height="4"/></TextureAtlas>)");
    // A second description over the same image: names from both files must be found in one
    // library.
    dir.write("b.xml", R"(<TextureAtlas imagePath="a.png"><SubTexture name="Whole" x="0" y="0" width="8" height="4"/></TextureAtlas>)");
    dir.write("c.xml", "<TextureAtlas imagePath=\"a.png\"><SubTexture");
    dir.write("d.xml", R"(<TextureAtlas imagePath="gone.png"><SubTexture name="Gone" x="0" y="0" width="1" height="1"/></TextureAtlas>)");
    PictureLibrary lib;
    const auto problems = lib.addFolder(dir.path().string());
    // Only the malformed description is reported. The missing gone.png goes unnoticed at this
    // point, because images aren't opened until a picture is asked for.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("c.xml"), std::string::npos) << problems[0];

    const rt::BitmapPtr green = lib.bitmap("Green");
    ASSERT_TRUE(green);
    EXPECT_EQ(green->width, 4);
    // The cut picture has its own origin: its (0, 0) is the sheet's (4, 0).
    EXPECT_EQ(green->at(0, 0), 0xFF00FF00u);
    EXPECT_EQ(lib.bitmap("Green").get(), green.get()) << "a picture is cut once";
    EXPECT_EQ(lib.bitmap("Whole")->width, 8);
    EXPECT_EQ(lib.bitmap("Red")->at(3, 3), 0xFFFF0000u);
    // The name is known from the XML alone, so has() doesn't promise that bitmap() will return
    // anything.
    EXPECT_TRUE(lib.has("Gone"));
    EXPECT_EQ(lib.bitmap("Gone"), nullptr) << "a sheet that cannot be decoded gives no picture";
    EXPECT_EQ(lib.bitmap("Nobody"), nullptr);
    EXPECT_EQ(lib.texture("Nobody"), nullptr);
}

namespace {

// Sheets "s<i>.png" of w x w with one picture "P<i>" each, every sheet its own colour.
void writeSheets(const TempDir& dir, int count, int w) {
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // The product stays below the alpha byte: sheet 2 is 0xFF141618, and even sheet 23 gives
        // 0xFFE6FE14. A failed assertion returns from this helper only; the calling test carries
        // on.
        ASSERT_TRUE(rt::writePngFile(rt::BitmapData(w, w, 0xFF000000u | std::uint32_t(i * 0x0A0B0C)), dir.file("s" + n + ".png")));
        dir.write("s" + n + ".xml", "<TextureAtlas imagePath=\"s" + n + ".png\"><SubTexture name=\"P" + n +
                                        "\" x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
                                        std::to_string(w) + "\"/></TextureAtlas>");
    }
}

} // namespace

TEST(PictureLibrary, SheetsDecodedAheadAreTheSheetsDecodedOnDemand) {
    TempDir dir;
    gpu_layer_test::writePng(dir.file("a.png"), 8, 4, [](int x, int) -> std::uint32_t { return x < 4 ? 0xFF0000 : 0x00FF00; });
    dir.write("a.xml", R"(<TextureAtlas imagePath="a.png"><SubTexture name="Red" x="0" y="0" width="4" height="4"/>
                          <SubTexture name="Green" x="4" y="0" width="4" height="4"/></TextureAtlas>)");
    // The file exists but isn't a PNG. Adding the folder still reports no problem, as the
    // assertions below require.
    dir.write("broken.png", "not a picture");
    dir.write("b.xml", R"(<TextureAtlas imagePath="broken.png"><SubTexture name="Broken" x="0" y="0" width="1" height="1"/></TextureAtlas>)");
    writeSheets(dir, 3, 16);
    // Both libraries read the same folder, but only the first is given a queue.
    PictureLibrary ahead, onDemand;
    ASSERT_TRUE(ahead.addFolder(dir.path().string()).empty());
    ASSERT_TRUE(onDemand.addFolder(dir.path().string()).empty());
    const std::vector<std::string> names = {"Red", "Green", "Broken", "P0", "P1", "P2"};
    for (const auto& n : names) EXPECT_FALSE(ahead.ready(n)) << n << ": nothing is decoded before it is asked for";

    // The unknown name and the undecodable sheet sit in the middle of the queue, so neither may
    // stop the names behind them.
    ahead.decodeAhead({"P2", "Red", "Nobody", "Broken", "P0", "P1", "Green"});
    // Nothing on this thread asks for a picture: the worker gets them ready.
    ASSERT_TRUE(realtime::until(
        [&] { return std::all_of(names.begin(), names.end(), [&](const std::string& n) { return ahead.ready(n); }); }));
    // An unknown name never becomes ready, which is why it is left out of the list waited on
    // above.
    EXPECT_FALSE(ahead.ready("Nobody"));
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        const rt::BitmapPtr a = ahead.bitmap(n), d = onDemand.bitmap(n);
        // "Broken" is ready and yet null: ready means the attempt is over, not that there is a
        // picture. Both sides must agree on null before the pixels are compared.
        ASSERT_EQ(a == nullptr, d == nullptr);
        if (a) {
            EXPECT_EQ(a->pixels, d->pixels);
        }
    }
    EXPECT_EQ(ahead.bitmap("Broken"), nullptr) << "a sheet the worker cannot decode gives no picture";
    EXPECT_EQ(ahead.bitmap("Red").get(), ahead.bitmap("Red").get());
}

TEST(PictureLibrary, APictureAskedForWhileTheWorkerIsBusyStillComesAndTheLibraryEndsCleanly) {
    TempDir dir;
    constexpr int kSheets = 24;
    writeSheets(dir, kSheets, 256);
    // Never given a queue, so its pictures are decoded on this thread and serve as the expected
    // pixels.
    PictureLibrary reference;
    reference.addFolder(dir.path().string());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A new library each round starts with nothing decoded, so the race between the worker and
        // the direct requests is run afresh.
        PictureLibrary lib;
        lib.addFolder(dir.path().string());
        std::vector<std::string> names;
        for (int i = 0; i < kSheets; ++i) names.push_back("P" + std::to_string(i));
        lib.decodeAhead(names);
        // The last in the queue, the first, and one in the middle, at once:
        // each comes whole whether the worker had reached it or not.
        for (const char* n : {"P23", "P0", "P11"}) {
            const rt::BitmapPtr b = lib.bitmap(n);
            ASSERT_TRUE(b) << n;
            EXPECT_EQ(b->pixels, reference.bitmap(n)->pixels) << n;
        }
        // Dropped with most of its queue left: the worker stops after its file.
    }
}
