/*
 * Paints small scenes of images through the cairo painter and reads single pixels back to check
 * placement, transforms, stacking, opacity, atlas regions and clip frames. The fixture writes one
 * marked picture as a PNG, loads it as a texture and hands a 960 x 640 stage to a headless
 * application, which runs one frame before a test adds children. Each test then builds its display
 * tree under the stage's root, paints and compares colours. Painting does not advance the
 * application, so a paint shows the tree exactly as the test last left it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gpu_layer_support.h"
#include "runtime/gpu/MovieClip.h"
#include "runtime/gpu/TextureAtlas.h"
#include "runtime/render/GpuPainter.h"

using namespace rt::gpu;
using gpu_layer_test::rgbAt;

namespace {

// A 10 x 10 picture whose left half is red and right half blue, with one
// green pixel in its top-left corner: every placement error shows.
std::uint32_t marked(int x, int y) {
    if (x == 0 && y == 0) return 0x00FF00;
    return x < 5 ? 0xFF0000 : 0x0000FF;
}

// Members are destroyed in reverse order, so the application and the stage it owns go before the
// texture handle and the temporary directory.
class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string png = dir.file("marked.png");
        gpu_layer_test::writePng(png, 10, 10, marked);
        texture = Texture::fromPngFile(png);
        app = gpu_layer_test::makeApp();
        // The raw pointer is taken before the move because the application becomes the owner; it
        // stays usable as long as the application keeps this stage.
        auto s = std::make_unique<GpuStage>(*app, [] { return std::make_shared<Sprite>(); }, rt::Rect{0, 0, 960, 640});
        stage = s.get();
        app->setGpuStage(std::move(s));
        stage->start();
        app->runFrames(1);
    }
    // The fixture owns the surface and frees the former one on each call, so a pointer from an
    // earlier paint() dangles. Tests that paint twice must take the new result before reading
    // pixels.
    cairo_surface_t* paint() {
        if (surface) cairo_surface_destroy(surface);
        surface = gpu_layer_test::paintStage(*stage);
        return surface;
    }
    void TearDown() override {
        // Still null when a test never called paint(), as in the one that draws on its own white
        // surface.
        if (surface) cairo_surface_destroy(surface);
    }
    std::shared_ptr<Image> place(double x, double y) {
        auto img = std::make_shared<Image>(texture);
        img->x = x;
        img->y = y;
        stage->root()->addChild(img);
        return img;
    }

    gpu_layer_test::TempDir dir;
    TexturePtr texture;
    std::unique_ptr<rt::Application> app;
    GpuStage* stage = nullptr;
    cairo_surface_t* surface = nullptr;
};

} // namespace

// The picture covers x 100 to 109 and y 50 to 59. Its column 5 is the first blue one, hence red at
// 104 and blue at 105. The four outside points each lie one pixel past a different edge.
TEST_F(PainterTest, ImageLandsWithItsTopLeftOnItsPosition) {
    place(100, 50);
    cairo_surface_t* s = paint();
    EXPECT_EQ(rgbAt(s, 100, 50), 0x00FF00u);
    EXPECT_EQ(rgbAt(s, 104, 55), 0xFF0000u);
    EXPECT_EQ(rgbAt(s, 105, 55), 0x0000FFu);
    EXPECT_EQ(rgbAt(s, 109, 59), 0x0000FFu);
    // Outside stays the layer's colour.
    for (auto [x, y] : {std::pair{99, 50}, {110, 55}, {100, 49}, {105, 60}}) EXPECT_EQ(rgbAt(s, x, y), 0x000000u) << x << "," << y;
}

TEST_F(PainterTest, EachTextureBecomesASurfaceOnceAndKeepsIt) {
    place(0, 0);
    place(20, 0); // a second image of the same texture shares its surface
    EXPECT_FALSE(texture->rendererData());
    paint();
    // Holding a reference keeps the first surface alive, so its address cannot be reused. Equal
    // pointers after more paints therefore prove that it was not made again.
    const std::shared_ptr<void> made = texture->rendererData();
    ASSERT_TRUE(made);
    paint();
    paint();
    EXPECT_EQ(texture->rendererData().get(), made.get());
    EXPECT_EQ(rgbAt(surface, 20, 0), 0x00FF00u);
}

// Draws on a white surface of its own, because the one from paint() starts out clear and would not
// show whether the layer left its background alone.
TEST_F(PainterTest, LayerColourIsPaintedOnlyWhenGiven) {
    place(0, 0);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 960, 640);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    rt::paintGpuStage(cr, *stage);
    cairo_surface_flush(s);
    EXPECT_EQ(rgbAt(s, 500, 500), 0xFFFFFFu) << "what lies below shows through by default";
    // The top byte is the alpha, here opaque, so the second paint hides the white completely. The
    // image corner is still green afterwards: the colour goes beneath the children.
    stage->color = 0xFF336699;
    rt::paintGpuStage(cr, *stage);
    cairo_surface_flush(s);
    EXPECT_EQ(rgbAt(s, 500, 500), 0x336699u);
    EXPECT_EQ(rgbAt(s, 0, 0), 0x00FF00u);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// A picture point (px, py) lands at x = 200 - 2 * (px - 5) and y = 200 + 2 * (py - 5). The green
// pixel at (0, 0) thus fills x 208 to 209 and y 190 to 191, while blue column 9 ends up at x 190
// to 191.
TEST_F(PainterTest, PivotScaleAndMirrorAreAppliedAboutThePosition) {
    auto img = place(200, 200);
    img->pivotX = 5;
    img->pivotY = 5;
    img->scaleX = -2; // mirrored and twice as wide: the red half now lies right
    img->scaleY = 2;
    cairo_surface_t* s = paint();
    // The width stays positive under a negative scale: 10 points times 2.
    EXPECT_EQ(img->width(), 20);
    // 20 x 20 centred on (200, 200): x 190 to 210.
    EXPECT_EQ(rgbAt(s, 191, 195), 0x0000FFu);
    EXPECT_EQ(rgbAt(s, 208, 195), 0xFF0000u);
    EXPECT_EQ(rgbAt(s, 209, 190), 0x00FF00u) << "the marked corner is mirrored to the top right";
    EXPECT_EQ(rgbAt(s, 189, 195), 0x000000u);
    EXPECT_EQ(rgbAt(s, 210, 195), 0x000000u);
    EXPECT_EQ(rgbAt(s, 204, 189), 0x000000u);
    EXPECT_EQ(rgbAt(s, 204, 209), 0xFF0000u);
}

// The middle of the left edge is 5 points left of the pivot and turns to 5 points above it, so red
// spans y 295 to 299 and blue y 300 to 304.
TEST_F(PainterTest, QuarterTurnMovesTheLeftHalfToTheTop) {
    auto img = place(300, 300);
    img->pivotX = 5;
    img->pivotY = 5;
    img->rotation = 90; // degrees, clockwise: the left (red) half goes up
    cairo_surface_t* s = paint();
    EXPECT_EQ(rgbAt(s, 300, 297), 0xFF0000u);
    EXPECT_EQ(rgbAt(s, 300, 302), 0x0000FFu);
}

// The pictures overlap at x 15 to 19. Pixel (17, 12) is column 7 of the first, which is blue, and
// column 2 of the second, which is red, so its colour tells which one was drawn last.
TEST_F(PainterTest, LaterChildrenCoverEarlierOnesAndHiddenOnesAreSkipped) {
    auto below = place(10, 10);
    auto above = place(15, 10); // its red half covers the blue half of the one below
    cairo_surface_t* s = paint();
    EXPECT_EQ(rgbAt(s, 17, 12), 0xFF0000u);
    EXPECT_EQ(rgbAt(s, 15, 10), 0x00FF00u);
    stage->root()->setChildIndex(above.get(), 0);
    s = paint();
    EXPECT_EQ(rgbAt(s, 17, 12), 0x0000FFu);
    below->visible = false;
    s = paint();
    EXPECT_EQ(rgbAt(s, 17, 12), 0xFF0000u);
    // Hiding the parent is enough to drop its children, although the second image is itself still
    // visible.
    stage->root()->visible = false;
    s = paint();
    EXPECT_EQ(rgbAt(s, 17, 12), 0x000000u);
}

// The group's 0.5 times the image's 0.5 gives 0.25, and 255 * 0.25 is about 64. The tolerance of 2
// allows for rounding in the blend.
TEST_F(PainterTest, AlphaBlendsWithWhatLiesBelowAndMultipliesDownTheTree) {
    auto group = std::make_shared<Sprite>();
    group->x = 400;
    group->y = 100;
    group->alpha = 0.5;
    stage->root()->addChild(group);
    auto img = std::make_shared<Image>(texture);
    img->alpha = 0.5;
    group->addChild(img);
    cairo_surface_t* s = paint();
    const std::uint32_t red = rgbAt(s, 402, 5 + 100);
    // A quarter of full red over black.
    EXPECT_NEAR(static_cast<int>(red >> 16), 64, 2);
    EXPECT_EQ(red & 0xFFFF, 0u);
}

// A frameX of -3 shifts the 5-wide region right by 3, so it fills x 503 to 507 of a frame spanning
// 500 to 509. The rest of the frame stays unpainted.
TEST_F(PainterTest, AtlasFramesShowOnlyTheirRegionAtTheirFrameOffset) {
    // The right (blue) half as a trimmed frame placed 3 points into a 10-wide frame.
    const TextureAtlas atlas(texture,
                             R"(<TextureAtlas><SubTexture name="blue" x="5" y="0" width="5" height="10"
                                frameX="-3" frameY="0" frameWidth="10" frameHeight="10"/></TextureAtlas>)",
                             "t.xml");
    auto img = std::make_shared<Image>(atlas.getTexture("blue"));
    img->x = 500;
    img->y = 500;
    stage->root()->addChild(img);
    cairo_surface_t* s = paint();
    EXPECT_EQ(rgbAt(s, 502, 505), 0x000000u);
    EXPECT_EQ(rgbAt(s, 503, 505), 0x0000FFu);
    EXPECT_EQ(rgbAt(s, 507, 505), 0x0000FFu);
    EXPECT_EQ(rgbAt(s, 508, 505), 0x000000u);
}

// The region takes columns 1 to 4, which touch blue column 5 and avoid the green corner. Drawn 32
// wide it covers x 600 to 631, so pixel 631 is where smoothing across the region's border would
// show.
TEST_F(PainterTest, StretchedPictureFillsItsDrawnSizeWithoutBleeding) {
    // The red half alone, stretched 8 times: its edge must not pick up the blue
    // neighbour of the sheet.
    const TextureAtlas atlas(texture, R"(<TextureAtlas><SubTexture name="red" x="1" y="1" width="4" height="4"/></TextureAtlas>)",
                             "t.xml");
    auto img = std::make_shared<Image>(atlas.getTexture("red"));
    img->x = 600;
    img->y = 300;
    img->setWidth(32);
    img->setHeight(32);
    cairo_surface_t* s = nullptr;
    stage->root()->addChild(img);
    s = paint();
    for (int x : {600, 615, 631}) EXPECT_EQ(rgbAt(s, x, 316), 0xFF0000u) << x;
    EXPECT_EQ(rgbAt(s, 632, 316), 0x000000u);
}

// Both frames start at row 2 to keep clear of the green pixel. No application frame runs between
// the paints, so only setCurrentFrame changes the picture.
TEST_F(PainterTest, MovieClipPaintsItsCurrentFrame) {
    const TextureAtlas atlas(texture,
                             R"(<TextureAtlas><SubTexture name="f1" x="0" y="2" width="5" height="5"/>
                                <SubTexture name="f2" x="5" y="2" width="5" height="5"/></TextureAtlas>)",
                             "t.xml");
    auto clip = std::make_shared<MovieClip>(atlas.getTextures("f"), 36);
    clip->x = 40;
    clip->y = 40;
    stage->root()->addChild(clip);
    EXPECT_EQ(rgbAt(paint(), 42, 42), 0xFF0000u);
    clip->setCurrentFrame(1);
    EXPECT_EQ(rgbAt(paint(), 42, 42), 0x0000FFu);
}
