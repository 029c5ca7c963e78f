/*
 * Checks the software renderer, its text layout and the PNG code by the pixels they produce. Most
 * tests build a small display tree on a white stage, render it and probe chosen points of the
 * returned frame, with a small tolerance for blending and rounded edges; text is judged by the box
 * and count of its inked pixels instead, since exact glyph shapes depend on the fonts. Other tests
 * go through an Application with a manual clock and a headless platform, to see when painting and
 * delayed decoding happen. The PNG tests encode pictures, damage or forge the bytes, and check
 * that decoding gives either the pixels or an error.
 */
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <pango/pango.h>
#include <png.h>

#include <csetjmp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/render/Canvas.h"
#include "runtime/app/PngLater.h"
#include "runtime/image/Png.h"
#include "runtime/render/Renderer.h"
#include "tests/support/ForgedPng.h"
#include "tests/support/Shapes.h"

using namespace rt;

namespace {

struct Rgba {
    int r, g, b, a;
};

// Unpacks a pixel word laid out as alpha, red, green, blue from the top byte down, so 0xFF102030
// gives r 16, g 32, b 48 and a 255.
Rgba at(const BitmapData& bmp, int x, int y) {
    const std::uint32_t p = bmp.at(x, y);
    return Rgba{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24)};
}

::testing::AssertionResult near(const BitmapData& bmp, int x, int y, std::uint32_t argb, int tol = 3) {
    // Each channel is compared on its own, alpha included. With the usual tolerance of 3, a red of
    // 0x7F passes for 0x80, but one channel off by 4 fails the whole pixel.
    const Rgba got = at(bmp, x, y);
    const Rgba want{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24)};
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol &&
        std::abs(got.a - want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.a << "/" << got.r << ","
                                         << got.g << "," << got.b << " but should be " << want.a << "/" << want.r
                                         << "," << want.g << "," << want.b;
}

constexpr std::uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                        kBlack = 0xFF000000;

std::shared_ptr<Stage> whiteStage() {
    auto s = std::make_shared<Stage>(960, 640);
    s->backgroundColor = kWhite;
    return s;
}

// Box of the pixels that differ from the background inside a region.
struct Ink {
    // The box starts inside out, so the first inked pixel sets all four edges through min and max.
    // Both ends are inclusive. With no ink the numbers mean nothing, so ask any() before relying
    // on them.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    bool any() const { return count > 0; }
    double centreX() const { return (x0 + x1) / 2.0; }
};

// The region may reach past the bitmap; it is cut to it here. The comparison with the background
// is exact, so even the faintest smoothed edge pixel counts as ink.
Ink inkIn(const BitmapData& bmp, int rx, int ry, int rw, int rh, std::uint32_t bg = kWhite) {
    Ink ink;
    for (int y = std::max(0, ry); y < std::min(bmp.height, ry + rh); ++y) {
        for (int x = std::max(0, rx); x < std::min(bmp.width, rx + rw); ++x) {
            if (bmp.at(x, y) == bg) continue;
            ++ink.count;
            ink.x0 = std::min(ink.x0, x);
            ink.y0 = std::min(ink.y0, y);
            ink.x1 = std::max(ink.x1, x);
            ink.y1 = std::max(ink.y1, y);
        }
    }
    return ink;
}

// A width of 0 leaves the text unwrapped. The height is only a nominal two lines: the wrapping
// test expects ink to run well past it, so it must not be taken for a clip.
std::shared_ptr<TextField> field(const std::string& text, double x, double y, double w, double size = 24) {
    auto t = std::make_shared<TextField>();
    t->text = text;
    t->x = x;
    t->y = y;
    t->width = w;
    t->height = size * 2;
    t->fontSize = size;
    return t;
}

std::shared_ptr<const BitmapData> solidBitmap(int w, int h, std::uint32_t argb) {
    return std::make_shared<BitmapData>(w, h, argb);
}


} // namespace

// ---------------------------------------------------------------- shapes

struct ShapeCase {
    const char* name;
    DrawCmd cmd;
    int inX, inY;   // a point the shape covers
    std::uint32_t inColour;
    int outX, outY; // a point inside its box that it leaves alone
};

TEST(RendererShapes, EachKindCoversItsAreaAndNoMore) {
    DrawCmd round = rectCmd(100, 10, 60, 60, kGreen);
    round.kind = DrawCmd::Kind::RoundRect;
    // The probe (102, 12) lies inside the box but outside the rounding: the corner's circle is
    // centred on (120, 30), and 18 across and 18 up is about 25.5 away, more than the radius of
    // 20.
    round.radius = 20;
    DrawCmd oval = rectCmd(200, 10, 80, 40, kBlue);
    // The ellipse has its centre at (240, 30) and half axes 40 and 20. For the probe (203, 13) the
    // sum (37/40)² + (17/20)² is about 1.58; above 1 is outside.
    oval.kind = DrawCmd::Kind::Ellipse;
    DrawCmd tri;
    tri.kind = DrawCmd::Kind::Polygon;
    // The long side runs along x + y = 370. The covered probe (310, 20) adds up to 330, the clear
    // one (350, 60) to 410, though both are in the triangle's box.
    tri.points = {{300, 10}, {360, 10}, {300, 70}};
    tri.fill = kRed;
    DrawCmd line;
    line.kind = DrawCmd::Kind::Polyline;
    line.points = {{400, 30}, {480, 30}};
    line.stroke = kBlack;
    // The stroke is centred on its line, so it covers y 27 to 33 and leaves the probe at y 40
    // white.
    line.strokeWidth = 6;
    // A fill of 0 has no alpha, so the middle at (530, 40) must stay white while the stroke along
    // x = 500 shows.
    DrawCmd frame = rectCmd(500, 10, 60, 60, 0);
    frame.stroke = 0xFFFFFF00;
    frame.strokeWidth = 4;
    DrawCmd picture;
    picture.kind = DrawCmd::Kind::Bitmap;
    picture.x = 600;
    picture.y = 10;
    picture.w = 40;
    picture.h = 40;
    picture.bitmap = solidBitmap(4, 4, 0xFFFF00FF);
    DrawCmd natural;
    natural.kind = DrawCmd::Kind::Bitmap;
    natural.x = 700;
    natural.y = 10;
    // Width and height are left unset, so the picture takes its own 8 by 8 size and ends at x 708,
    // short of the probe at 712.
    natural.bitmap = solidBitmap(8, 8, 0xFF00FFFF);

    const std::vector<ShapeCase> cases = {
        {"rect", rectCmd(10, 10, 40, 20, kRed), 30, 20, kRed, 55, 20},
        {"round rect keeps its corners clear", round, 130, 40, kGreen, 102, 12},
        {"ellipse", oval, 240, 30, kBlue, 203, 13},
        {"polygon", tri, 310, 20, kRed, 350, 60},
        {"polyline strokes its line", line, 440, 30, kBlack, 440, 40},
        {"stroke without fill", frame, 500, 40, 0xFFFFFF00, 530, 40},
        {"bitmap scaled to its box", picture, 620, 30, 0xFFFF00FF, 645, 30},
        {"bitmap at its own size", natural, 704, 14, 0xFF00FFFF, 712, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = whiteStage();
        stage->addChild(shapeObject(c.cmd));
        // A new renderer for each shape, so nothing kept from an earlier case can paint this one.
        Renderer r;
        const BitmapData& f = r.render(*stage);
        EXPECT_TRUE(near(f, c.inX, c.inY, c.inColour));
        EXPECT_TRUE(near(f, c.outX, c.outY, kWhite));
    }
}

TEST(RendererShapes, FillThenStrokeAndGradient) {
    auto stage = whiteStage();
    DrawCmd boxed = rectCmd(20, 20, 100, 100, kBlue);
    boxed.stroke = kBlack;
    // Half of the outline falls outside the box. The bottom edge is at y 120, so the stroke covers
    // 115 to 125: 123 must be black and 127 white.
    boxed.strokeWidth = 10;
    stage->addChild(shapeObject(boxed));
    // At 256 rows the gradient moves by about one colour step a row, so row 128 is half red and
    // half blue, 0xFF800080.
    DrawCmd grad = rectCmd(200, 0, 50, 256, kRed);
    grad.fill2 = kBlue;
    stage->addChild(shapeObject(grad));
    DrawCmd triGrad;
    triGrad.kind = DrawCmd::Kind::Polygon;
    // The triangle's box runs from y 100 to 200, so y 150 is its middle. A gradient measured over
    // the whole stage would be far darker there, since 150 of 640 is under a quarter.
    triGrad.points = {{300, 100}, {400, 100}, {400, 200}};
    triGrad.fill = kBlack;
    triGrad.fill2 = kWhite;
    stage->addChild(shapeObject(triGrad));
    Renderer r;
    const BitmapData& f = r.render(*stage);
    EXPECT_TRUE(near(f, 70, 70, kBlue));
    EXPECT_TRUE(near(f, 20, 70, kBlack));  // on the outline
    EXPECT_TRUE(near(f, 70, 123, kBlack)); // the outer half of the outline
    EXPECT_TRUE(near(f, 70, 127, kWhite));
    // Vertical gradient from the top colour to the bottom colour.
    EXPECT_TRUE(near(f, 225, 0, kRed, 4));
    EXPECT_TRUE(near(f, 225, 255, kBlue, 4));
    EXPECT_TRUE(near(f, 225, 128, 0xFF800080, 4));
    // A polygon's gradient runs over its own box: half way down it is grey.
    EXPECT_TRUE(near(f, 398, 150, 0xFF808080, 4));
}

TEST(RendererShapes, BackgroundColourFillsTheRestAndIsOpaque) {
    auto stage = std::make_shared<Stage>(960, 640);
    stage->backgroundColor = 0x00102030; // painted opaque whatever its alpha
    stage->addChild(shapeObject(rectCmd(0, 0, 10, 10, 0x80FF0000)));
    Renderer r;
    const BitmapData& f = r.render(*stage);
    EXPECT_TRUE(near(f, 500, 500, 0xFF102030, 0));
    EXPECT_EQ(at(f, 5, 5).a, 255);
    // Red at alpha 0x80 covers about half the background: red 128 + 16/2 gives 0x88, green 0x20/2
    // gives 0x10 and blue 0x30/2 gives 0x18. The result is opaque because the background under it
    // is.
    EXPECT_TRUE(near(f, 5, 5, 0xFF881018, 2));
}

// ---------------------------------------------------------------- transforms

struct PlaceCase {
    const char* name;
    double x, y, sx, sy, rot;
    std::vector<std::pair<int, int>> covered, clear;
};

// The probes sit a pixel or more to each side of the expected edges. Scaled by 2 and 3, for
// example, the bar covers x 500 to 580 and y 100 to 130, so (579, 129) is red while (581, 110) and
// (540, 131) are white. Turned by 90 degrees, local (x, y) lands at (300 - y, 100 + x), which
// fills x 290 to 300 and y 100 to 140.
TEST(RendererTransforms, PlacementOfAnObject) {
    // A 40 by 10 red bar from the object's origin.
    const std::vector<PlaceCase> cases = {
        {"moved", 100, 50, 1, 1, 0, {{101, 51}, {139, 59}}, {{99, 55}, {141, 55}, {120, 61}}},
        // Turned a quarter clockwise about its origin: it now hangs down, left of the origin.
        {"rotated 90", 300, 100, 1, 1, 90, {{295, 102}, {291, 138}}, {{305, 105}, {320, 105}, {295, 142}}},
        {"rotated 180", 300, 300, 1, 1, 180, {{262, 292}, {298, 298}}, {{305, 305}, {320, 305}}},
        {"scaled", 500, 100, 2, 3, 0, {{501, 101}, {579, 129}}, {{581, 110}, {540, 131}}},
        {"mirrored", 700, 100, -1, 1, 0, {{699, 105}, {661, 105}}, {{705, 105}, {720, 105}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = whiteStage();
        auto o = shapeObject(rectCmd(0, 0, 40, 10, kRed), c.x, c.y);
        o->scaleX = c.sx;
        o->scaleY = c.sy;
        o->rotation = c.rot;
        stage->addChild(o);
        Renderer r;
        const BitmapData& f = r.render(*stage);
        for (auto [px, py] : c.covered) EXPECT_TRUE(near(f, px, py, kRed)) << px << "," << py;
        for (auto [px, py] : c.clear) EXPECT_TRUE(near(f, px, py, kWhite)) << px << "," << py;
    }
}

TEST(RendererTransforms, NestedTransformsCompose) {
    auto stage = whiteStage();
    auto outer = std::make_shared<Container>();
    outer->x = 400;
    outer->y = 100;
    outer->scaleX = 2;
    outer->scaleY = 3;
    auto inner = std::make_shared<Container>();
    inner->x = 10;
    inner->y = 10;
    inner->rotation = 90;
    inner->addChild(shapeObject(rectCmd(0, 0, 20, 5, kBlue), 0, 0));
    outer->addChild(inner);
    stage->addChild(outer);
    Renderer r;
    const BitmapData& f = r.render(*stage);
    // inner's origin lands at (420, 130); its bar runs down 20 local units (x3 = 60)
    // and 5 local units to the left (x2 = 10).
    EXPECT_TRUE(near(f, 415, 135, kBlue));
    // The bar fills x 410 to 420 and y 130 to 190. This point is in its lower left corner, and the
    // three after it lie to the right, below and to the left, so a wrong order of scale and
    // rotation shows up.
    EXPECT_TRUE(near(f, 411, 188, kBlue));
    EXPECT_TRUE(near(f, 425, 150, kWhite));
    EXPECT_TRUE(near(f, 415, 192, kWhite));
    EXPECT_TRUE(near(f, 405, 150, kWhite));
}

TEST(RendererTransforms, AnObjectScaledToNothingDoesNotStopTheRest) {
    auto stage = whiteStage();
    auto flat = shapeObject(rectCmd(0, 0, 50, 50, kRed), 10, 10);
    // A zero scale gives a matrix that cannot be inverted, and the NaN position below spreads into
    // every sum it enters. Both objects would cover (30, 30) if drawn normally, so that point must
    // stay white.
    flat->scaleY = 0;
    auto broken = shapeObject(rectCmd(0, 0, 50, 50, kRed), 10, 10);
    broken->x = std::nan("");
    stage->addChild(flat);
    stage->addChild(broken);
    // Shapes with numbers that are not numbers.
    const double nan = std::nan("");
    stage->addChild(shapeObject(rectCmd(nan, 0, 10, 10, kRed)));
    DrawCmd pointy;
    pointy.kind = DrawCmd::Kind::Polygon;
    pointy.points = {{0, 0}, {nan, 5}, {1e300, -1e300}};
    pointy.fill = kRed;
    pointy.stroke = kRed;
    pointy.strokeWidth = nan;
    stage->addChild(shapeObject(pointy));
    DrawCmd round = rectCmd(0, 0, 10, 10, kRed);
    round.kind = DrawCmd::Kind::RoundRect;
    round.radius = INFINITY;
    round.w = nan;
    stage->addChild(shapeObject(round));
    // Added last on purpose: it is drawn after the objects with unusable numbers, so it appears
    // only if none of them stopped the drawing.
    stage->addChild(shapeObject(rectCmd(100, 100, 20, 20, kGreen)));
    Renderer r;
    // More than one frame, because later frames may be put together from kept pictures and must
    // cope with the same numbers.
    for (int frame = 0; frame < 3; ++frame) {
        const BitmapData& f = r.render(*stage);
        EXPECT_TRUE(near(f, 30, 30, kWhite));
        EXPECT_TRUE(near(f, 110, 110, kGreen));
    }
    BitmapCanvas canvas(200, 200, kWhite);
    canvas.draw(*stage, Matrix{});
    // Drawing under a NaN matrix may add nothing, but it must also leave alone the green square
    // the draw before it put on the canvas.
    canvas.draw(*stage, Matrix{std::nan(""), 0, 0, 1, 0, 0});
    EXPECT_TRUE(near(canvas.bitmap(), 110, 110, kGreen));
}

// ---------------------------------------------------------------- alpha and visibility

TEST(RendererAlpha, ShapeAndGroupOpacity) {
    auto stage = whiteStage();
    // One shape at half alpha.
    auto single = shapeObject(rectCmd(0, 0, 40, 40, kRed), 10, 10);
    single->alpha = 0.5;
    stage->addChild(single);
    // Two overlapping shapes faded together: where they overlap only the top one shows.
    auto group = std::make_shared<Container>();
    group->x = 100;
    group->y = 10;
    // The group is first drawn opaque and then faded as one picture. In the overlap blue hides
    // red, and half blue over white gives 0x8080FF. Fading each child by itself would let red
    // through and give about (128, 64, 192).
    group->alpha = 0.5;
    group->addChild(shapeObject(rectCmd(0, 0, 40, 40, kRed)));
    group->addChild(shapeObject(rectCmd(20, 0, 40, 40, kBlue)));
    stage->addChild(group);
    // Alphas multiply down the tree.
    auto outer = std::make_shared<Container>();
    outer->x = 200;
    outer->y = 10;
    outer->alpha = 0.5;
    auto inner = shapeObject(rectCmd(0, 0, 40, 40, kRed));
    // 0.5 of 0.5 leaves a quarter of red over white: green and blue keep three quarters of 255,
    // about 0xC0.
    inner->alpha = 0.5;
    outer->addChild(inner);
    stage->addChild(outer);
    // Zero alpha draws nothing.
    auto gone = shapeObject(rectCmd(0, 0, 40, 40, kBlack), 300, 10);
    gone->alpha = 0;
    stage->addChild(gone);
    // Colour alpha and object alpha multiply.
    auto tinted = shapeObject(rectCmd(0, 0, 40, 40, 0x80000000), 400, 10);
    // The colour's alpha 0x80 is about a half, and half of that again is a quarter of black, which
    // darkens white to about 0xC0.
    tinted->alpha = 0.5;
    stage->addChild(tinted);

    Renderer r;
    const BitmapData& f = r.render(*stage);
    EXPECT_TRUE(near(f, 30, 30, 0xFFFF8080));
    EXPECT_TRUE(near(f, 110, 30, 0xFFFF8080)); // red alone
    EXPECT_TRUE(near(f, 130, 30, 0xFF8080FF)); // overlap: blue over white, not over pink
    EXPECT_TRUE(near(f, 150, 30, 0xFF8080FF)); // blue alone
    EXPECT_TRUE(near(f, 220, 30, 0xFFFFC0C0));
    EXPECT_TRUE(near(f, 320, 30, kWhite));
    EXPECT_TRUE(near(f, 420, 30, 0xFFC0C0C0));
}

TEST(RendererAlpha, FadedGroupUnderRotationStaysInPlace) {
    auto stage = whiteStage();
    auto group = std::make_shared<Container>();
    group->x = 500;
    group->y = 300;
    group->rotation = 90;
    // The scale acts before the turn: 50 units along local x become 100 downwards, from y 300 to
    // 400. That is why 398 is still red and 402 is white.
    group->scaleX = 2;
    group->alpha = 0.5;
    group->addChild(shapeObject(rectCmd(0, 0, 50, 20, kRed)));
    // Blue covers only local y 0 to 10, so x 490 to 500 on the stage, and red shows alone from 480
    // to 490. The faded group passes through a picture of its own, and these points catch it being
    // put back shifted or unturned.
    group->addChild(shapeObject(rectCmd(0, 0, 50, 10, kBlue)));
    stage->addChild(group);
    Renderer r;
    const BitmapData& f = r.render(*stage);
    // Local (x, y) lands at (500 - y, 300 + 2x).
    EXPECT_TRUE(near(f, 495, 350, 0xFF8080FF));
    EXPECT_TRUE(near(f, 485, 350, 0xFFFF8080));
    EXPECT_TRUE(near(f, 485, 398, 0xFFFF8080));
    EXPECT_TRUE(near(f, 485, 402, kWhite));
    EXPECT_TRUE(near(f, 505, 350, kWhite));
}

TEST(RendererVisibility, HiddenObjectsAndTheirChildrenAreNotDrawn) {
    auto stage = whiteStage();
    auto parent = std::make_shared<Container>();
    auto hidden = std::make_shared<Container>();
    hidden->visible = false;
    // The hidden container has a shape of its own as well as a child, since the flag must stop
    // both. Its visible sibling shows that the walk goes on after it.
    hidden->graphics.cmds.push_back(rectCmd(0, 0, 50, 50, kRed));
    hidden->addChild(shapeObject(rectCmd(100, 0, 50, 50, kRed)));
    parent->addChild(hidden);
    parent->addChild(shapeObject(rectCmd(200, 0, 50, 50, kGreen)));
    stage->addChild(parent);
    Renderer r;
    const BitmapData& f = r.render(*stage);
    EXPECT_TRUE(near(f, 25, 25, kWhite));
    EXPECT_TRUE(near(f, 125, 25, kWhite));
    EXPECT_TRUE(near(f, 225, 25, kGreen));
    hidden->visible = true;
    // The returned value is not needed: f refers to the renderer's own frame, which this call
    // paints again.
    r.render(*stage);
    EXPECT_TRUE(near(f, 25, 25, kRed));
    EXPECT_TRUE(near(f, 125, 25, kRed));
}

TEST(RendererVisibility, AWindowCutsTheSubtreeForDrawingAndPresses) {
    // A 100 by 40 window at (10, 20) of a scaled, faded container: its own
    // shape and a child picture larger than the window show only inside it,
    // and a press outside the window reaches what lies beneath.
    auto stage = whiteStage();
    auto below = shapeObject(rectCmd(0, 0, 400, 400, kBlue));
    stage->addChild(below);
    auto win = std::make_shared<Container>();
    win->x = 100;
    win->y = 100;
    win->scaleX = win->scaleY = 2;
    // The window is in the container's own units. Scaled by 2 and moved by 100 it covers x 120 to
    // 320 and y 140 to 220 on the stage.
    win->clipRect = Rect{10, 20, 100, 40};
    win->graphics.cmds.push_back(rectCmd(0, 0, 150, 150, kRed));
    // Reaches past the window on all four sides, so each probe outside the window would be green
    // if the cut were missing on that side.
    auto picture = shapeObject(rectCmd(0, -50, 150, 200, kGreen));
    win->addChild(picture);
    stage->addChild(win);
    Renderer r;
    const BitmapData& f = r.render(*stage);
    EXPECT_TRUE(near(f, 130, 150, kGreen));  // (15, 25) in the window
    EXPECT_TRUE(near(f, 310, 210, kGreen));  // (105, 55)
    EXPECT_TRUE(near(f, 110, 150, kBlue));   // (5, 25): left of the window
    EXPECT_TRUE(near(f, 130, 130, kBlue));   // (15, 15): above it
    EXPECT_TRUE(near(f, 130, 230, kBlue));   // (15, 65): below it
    EXPECT_TRUE(near(f, 330, 150, kBlue));   // (115, 25): right of it
    // Hit testing must follow the same cut as drawing: inside the window the picture takes the
    // press, outside it the press falls through to the blue shape, although the picture's own box
    // extends there.
    EXPECT_EQ(stage->hitTarget(130, 150), picture.get());
    EXPECT_EQ(stage->hitTarget(130, 130), below.get());
    EXPECT_EQ(stage->hitTarget(330, 150), below.get());
    win->alpha = 0.5; // faded as one picture, still cut
    r.render(*stage);
    EXPECT_TRUE(near(f, 130, 130, kBlue));
    // Half green over blue gives about (0, 128, 128), far outside the tolerance of 20, so this
    // shows that the faded group is still drawn inside its window.
    EXPECT_FALSE(near(f, 130, 150, kBlue, 20));
}

TEST(RendererOrder, LaterSiblingsAndChildrenLieAbove) {
    auto stage = whiteStage();
    auto parent = std::make_shared<Container>();
    parent->graphics.cmds.push_back(rectCmd(0, 0, 100, 100, kRed)); // own shapes under the children
    parent->addChild(shapeObject(rectCmd(0, 0, 60, 60, kGreen)));
    stage->addChild(parent);
    // The rectangles share the corner (0, 0) and shrink going up, so each probe sees a different
    // depth: three lie over one another at 15, two at 45 and one at 80.
    stage->addChild(shapeObject(rectCmd(0, 0, 30, 30, kBlue)));
    Renderer r;
    const BitmapData& f = r.render(*stage);
    EXPECT_TRUE(near(f, 15, 15, kBlue));
    EXPECT_TRUE(near(f, 45, 45, kGreen));
    EXPECT_TRUE(near(f, 80, 80, kRed));
}

// ---------------------------------------------------------------- pictures kept between frames

namespace {

// Gives the worst gap of a single channel, alpha included, so one bad pixel is not averaged away.
// Both pictures must have the same size, because q is read with p's indices.
int largestDifference(const BitmapData& p, const BitmapData& q) {
    int worst = 0;
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = int((p.pixels[i] >> shift) & 0xFF), b = int((q.pixels[i] >> shift) & 0xFF);
            worst = std::max(worst, std::abs(a - b));
        }
    }
    return worst;
}

} // namespace

// One renderer lives through the whole list of changes and may reuse pictures, while a new one
// draws each state from scratch as the reference. A kept picture that should have been thrown away
// shows up as a difference.
TEST(RendererCache, KeptPicturesMatchAFreshFrameAfterEveryChange) {
    auto stage = whiteStage();
    DrawCmd button = rectCmd(0, 0, 120, 40, 0xFFFFA000);
    button.kind = DrawCmd::Kind::RoundRect;
    button.radius = 12;
    button.fill2 = 0xFFFF6000;
    button.stroke = 0xFF803000;
    button.strokeWidth = 3;
    DrawCmd label;
    label.kind = DrawCmd::Kind::Text;
    label.text = "Play";
    label.x = 0;
    label.y = 8;
    label.w = 120;
    label.align = TextAlign::Center;
    label.fontSize = 20;
    label.fill = kBlack;
    auto b = std::make_shared<DisplayObject>();
    b->x = 100;
    b->y = 100;
    // The order matters: the changes below reach the button as cmds[0] and its label as cmds[1].
    b->graphics.cmds = {button, label};
    stage->addChild(b);
    DrawCmd tri;
    tri.kind = DrawCmd::Kind::Polygon;
    tri.points = {{0, 0}, {60, 0}, {30, 50}};
    tri.fill = kBlue;
    // Set between whole pixels, where the smoothed edges depend on the fraction. Moving it by half
    // a pixel later therefore changes its look and not just its place.
    auto t = shapeObject(tri, 300.25, 200.5);
    t->rotation = 30;
    stage->addChild(t);
    auto f = field("スコア 100", 500, 50, 200, 24);
    f->color = kRed;
    stage->addChild(f);
    auto big = field("WAVY ワイド", 80, 420, 0, 72); // large bold: its ink reaches past the layout's
    big->bold = true;
    big->scaleX = 1.3;
    stage->addChild(big);
    DrawCmd dot = rectCmd(0, 0, 30, 30, kGreen);
    dot.kind = DrawCmd::Kind::Ellipse;
    auto faded = shapeObject(dot, 600, 300);
    faded->alpha = 0.5;
    stage->addChild(faded);

    // The changes hold references to the objects above, so applying one alters the live tree that
    // both renderers draw.
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The steps build on each other and are never undone by the loop, so their order is part of
    // the test. "Half off the stage" starts from the button already scaled by 1.5: it is 180 wide
    // and spans x -60 to 120. "Shown again" puts back what "hidden" took away.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"moved by whole pixels", [&] { b->x += 37; b->y -= 12; }},
        {"moved by a fraction", [&] { t->x += 0.5; }},
        {"turned", [&] { t->rotation = 75; }},
        {"scaled", [&] { b->scaleX = 1.5; }},
        {"recoloured", [&] { b->graphics.cmds[0].fill = 0xFF00A0FF; }},
        {"a corner moved", [&] { t->graphics.cmds[0].points[2].y = 90; }},
        {"new text", [&] { f->text = "スコア 2500"; }},
        {"text colour", [&] { f->color = kBlue; }},
        {"label text", [&] { b->graphics.cmds[1].text = "Stop"; }},
        {"faded further", [&] { faded->alpha = 0.2; }},
        {"parked off the stage", [&] { b->x = -3000; t->y = 5000; }},
        {"back on the stage", [&] { b->x = 140; t->y = 200.5; }},
        {"half off the stage", [&] { b->x = -60; }},
        {"hidden", [&] { b->visible = false; }},
        {"shown again", [&] { b->visible = true; }},
    };
    Renderer kept;
    // Repeated frames of an unchanged tree give the renderer something worth keeping, and the
    // check after them demands that at least one picture was kept before the changes start.
    kept.render(*stage);
    kept.render(*stage);
    kept.render(*stage);
    EXPECT_GT(kept.sprites().sprites(), 0u);
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        Renderer fresh;
        // A reference into fresh's own frame, so fresh has to stay alive until the comparisons are
        // over. It is drawn after the change and serves for all three kept frames.
        const BitmapData& truth = fresh.render(*stage);
        // The frame right after the change, and the next ones made from kept pictures.
        for (int i = 0; i < 3; ++i) EXPECT_LE(largestDifference(kept.render(*stage), truth), 2) << "frame " << i;
    }
    // Without this the test would also pass for a renderer that draws everything anew and never
    // uses what it keeps.
    EXPECT_GT(kept.sprites().hits(), 0u);

    // Turning the keeping off must drop the pictures already held, and the frame drawn afterwards
    // must not collect new ones.
    kept.setKeepPictures(false);
    EXPECT_EQ(kept.sprites().sprites(), 0u);
    Renderer fresh;
    // Two separate renderers are needed here: each call returns a reference to its own renderer's
    // frame, so a single one would be compared with itself.
    EXPECT_LE(largestDifference(kept.render(*stage), fresh.render(*stage)), 2);
    EXPECT_EQ(kept.sprites().sprites(), 0u);
}

// ---------------------------------------------------------------- text

TEST(RendererText, EnglishAndJapaneseDrawInk) {
    Renderer r;
    // Both scripts must be covered by the fonts found on the machine. Without this check, boxes
    // drawn for missing glyphs would pass as ink below.
    EXPECT_EQ(r.texts().missingGlyphs("Stage clear! 0123"), 0);
    EXPECT_EQ(r.texts().missingGlyphs("ステージ作成　保存しました"), 0);
    // A code point no font has: the check does notice missing glyphs.
    EXPECT_GT(r.texts().missingGlyphs("\xF3\xBF\xBF\xBD"), 0);

    for (const char* s : {"Stage clear!", "ステージ作成"}) {
        SCOPED_TRACE(s);
        auto stage = whiteStage();
        auto t = field(s, 100, 100, 400, 30);
        t->color = kRed;
        stage->addChild(t);
        const BitmapData& f = r.render(*stage);
        const Ink ink = inkIn(f, 0, 0, 960, 640);
        ASSERT_TRUE(ink.any());
        // The field starts at (100, 100), so the ink may not begin left of it or above it, and at
        // 30 px one line has to end before y 150. A wrapped or misplaced text would break one of
        // these bounds.
        EXPECT_GE(ink.x0, 100);
        EXPECT_GE(ink.y0, 100);
        EXPECT_LT(ink.y1, 150);
        EXPECT_GT(ink.x1 - ink.x0, 100); // several glyphs wide
        // Solid strokes take the text's colour.
        bool solid = false;
        // Scans the ink box until one pixel is close to the full text colour. The wide tolerance
        // of 40 allows for thin strokes that smoothing never fills quite completely; pink edge
        // pixels alone do not pass.
        for (int y = ink.y0; y <= ink.y1 && !solid; ++y)
            for (int x = ink.x0; x <= ink.x1 && !solid; ++x) solid = near(f, x, y, kRed, 40);
        EXPECT_TRUE(solid);
    }
}

TEST(RendererText, AlignmentWithinTheFieldWidth) {
    struct Case {
        TextAlign align;
        double wantCentre;
    };
    // "MMMM" at 30 px is far narrower than the 600 px field placed at x 100.
    for (const Case c : {Case{TextAlign::Left, -1}, Case{TextAlign::Center, 400}, Case{TextAlign::Right, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        auto stage = whiteStage();
        auto t = field("MMMM", 100, 100, 600, 30);
        t->align = c.align;
        stage->addChild(t);
        Renderer r;
        const Ink ink = inkIn(r.render(*stage), 0, 0, 960, 640);
        ASSERT_TRUE(ink.any());
        // The checks below mean something only if the text is much narrower than the field; ink
        // filling the 600 px would touch both ends under any alignment.
        ASSERT_LT(ink.x1 - ink.x0, 200);
        if (c.align == TextAlign::Left) {
            EXPECT_LT(ink.x0, 110);
        } else if (c.align == TextAlign::Center) {
            // The middle of the field is 100 + 600 / 2 = 400. The -1 of the other two cases is
            // never read.
            EXPECT_NEAR(ink.centreX(), c.wantCentre, 6);
        } else {
            EXPECT_GT(ink.x1, 690);
        }
    }
    // Static texts of clips align within their box too, or around x without one.
    auto stage = whiteStage();
    DrawCmd centred;
    centred.kind = DrawCmd::Kind::Text;
    centred.text = "OK";
    centred.x = 100;
    centred.y = 300;
    centred.w = 200;
    centred.fontSize = 30;
    centred.align = TextAlign::Center;
    centred.fill = kBlack;
    stage->addChild(shapeObject(centred));
    DrawCmd around = centred;
    around.x = 700;
    // Without a width there is no box to centre in, so the text is centred on x itself, at 700.
    // The first text has its middle at 100 + 200 / 2 = 200.
    around.w = 0;
    stage->addChild(shapeObject(around));
    Renderer r;
    const BitmapData& f = r.render(*stage);
    // Splitting the stage at x 480 measures each text alone, since one box around both would hide
    // where either lies.
    EXPECT_NEAR(inkIn(f, 0, 280, 480, 100).centreX(), 200, 5);
    EXPECT_NEAR(inkIn(f, 480, 280, 480, 100).centreX(), 700, 5);
}

TEST(RendererText, WrapsAtTheFieldWidthAndBoldIsHeavier) {
    auto stage = whiteStage();
    auto wrapped = field("one two three four five six seven eight", 50, 50, 150, 20);
    stage->addChild(wrapped);
    // Japanese has no spaces to break at, so the line must break between characters. Fifteen of
    // them at 20 px need about 300 px, three lines in a field 100 wide.
    auto jp = field("あいうえおかきくけこさしすせそ", 300, 50, 100, 20);
    stage->addChild(jp);
    Renderer r;
    const BitmapData& f = r.render(*stage);
    const Ink en = inkIn(f, 0, 0, 280, 640);
    // The field ends at 50 + 150 = 200. The height check is needed too, as text cut off at the
    // edge would satisfy this one.
    EXPECT_LE(en.x1, 200);
    EXPECT_GT(en.y1 - en.y0, 45); // three lines or more (two would be about 38 high)
    const Ink ja = inkIn(f, 280, 0, 400, 640);
    EXPECT_LE(ja.x1, 400);
    EXPECT_GT(ja.y1 - ja.y0, 2 * 20);

    auto count = [&](bool bold) {
        auto s = whiteStage();
        auto t = field("Bold text", 10, 10, 500, 30);
        t->bold = bold;
        s->addChild(t);
        Renderer rr;
        return inkIn(rr.render(*s), 0, 0, 960, 640).count;
    };
    // Only the number of inked pixels is compared, with a margin of a tenth, so that differences
    // in edge smoothing alone cannot pass for bold.
    EXPECT_GT(count(true), count(false) * 11 / 10);
}

TEST(RendererText, ChangedTextIsLaidOutAgainAndUnchangedTextIsNot) {
    auto stage = whiteStage();
    auto t = field("I", 10, 10, 0, 30);
    stage->addChild(t);
    Renderer r;
    const int narrow = inkIn(r.render(*stage), 0, 0, 960, 640).x1;
    // Taken after the first frame, which had to lay out the text. Two more frames of the same tree
    // must leave the count where it is.
    const auto built = r.texts().layoutsBuilt();
    r.render(*stage);
    r.render(*stage);
    EXPECT_EQ(r.texts().layoutsBuilt(), built);
    t->text = "IIIIIIIIIIIIIIII";
    const int wide = inkIn(r.render(*stage), 0, 0, 960, 640).x1;
    EXPECT_GT(wide, narrow + 50);
    // Each property is changed on the same live field, with no call to announce it, so the
    // renderer has to notice text, size and width by itself.
    t->fontSize = 60;
    EXPECT_GT(inkIn(r.render(*stage), 0, 0, 960, 640).x1, wide + 50);
    t->width = 100; // now it wraps
    const Ink boxed = inkIn(r.render(*stage), 0, 0, 960, 640);
    // The right edge of the field is 10 + 100 = 110. Staying inside it at size 60 takes several
    // lines, which is why the ink must then reach below y 100.
    EXPECT_LE(boxed.x1, 110);
    EXPECT_GT(boxed.y1, 100);
}

TEST(RendererText, BrokenUtf8DrawsWithoutHarm) {
    auto stage = whiteStage();
    // 0xFF and 0xFE cannot occur in UTF-8, and the text ends two bytes into a three-byte
    // character. The readable words around them must still be drawn.
    stage->addChild(field(std::string("ok \xFF\xFE bad \xE3\x81"), 10, 10, 400, 20));
    Renderer r;
    EXPECT_TRUE(inkIn(r.render(*stage), 0, 0, 960, 640).any());
}

TEST(RendererText, HtmlBecomesWellFormedMarkup) {
    // The cases fix these rules: tag names become lower case, unknown tags go but their text
    // stays, and a tag closed out of order has the inner ones closed first and opened again after
    // it. A font size is multiplied by 1024, so 20 becomes 20480. A colour that cannot be read is
    // dropped while its span stays, which keeps the closing tag matched. Loose "<" and "&" are
    // escaped, and character 0 becomes U+FFFD.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text", "plain text"},
        {"<B>2014-01-01</B> news", "<b>2014-01-01</b> news"},
        {"a &amp; b &lt;c&gt; &#x3042;&#12356;", "a &amp; b &lt;c&gt; あい"},
        {"<b>bold <i>both</b> italic</i>", "<b>bold <i>both</i></b><i> italic</i>"},
        {"line<br>next<BR/>end</p>", "line\nnext\nend\n"},
        {"<font color=\"#FF0000\" size=\"20\">red</font>",
         "<span foreground=\"#FF0000\" size=\"20480\">red</span>"},
        {"<font color='bogus'>x</font>", "<span>x</span>"},
        {"<font size=20><b>x</font>y</b>", "<span size=\"20480\"><b>x</b></span><b>y</b>"},
        {"<a href='x'>link</a> <script>y</script>", "link y"},
        {"unclosed <b>bold", "unclosed <b>bold</b>"},
        {"stray </b>close", "stray close"},
        {"1 < 2 and 3 > 2", "1 &lt; 2 and 3 &gt; 2"},
        {"cut <b", "cut &lt;b"},
        {"&bogus; & &#xZZ; &#0;", "&amp;bogus; &amp; &amp;#xZZ; \xEF\xBF\xBD"},
    };
    for (const auto& [html, markup] : cases) {
        SCOPED_TRACE(html);
        EXPECT_EQ(htmlToMarkup(html), markup);
        // And pango takes it.
        EXPECT_TRUE(pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr));
    }
}

TEST(RendererText, HtmlFieldsShowTheirMarkupNotTheirTags) {
    auto inkOf = [](bool html, const std::string& text) {
        auto stage = whiteStage();
        auto t = field(text, 10, 10, 900, 24);
        t->html = html;
        stage->addChild(t);
        Renderer r;
        const BitmapData& f = r.render(*stage);
        bool red = false;
        // Strong red with little green and blue. The pink edge pixels of smoothed red text on
        // white have too much of both, so only solid strokes set the flag.
        for (std::uint32_t p : f.pixels) red = red || (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60);
        return std::make_pair(inkIn(f, 0, 0, 960, 640), red);
    };
    const auto [tagged, taggedRed] = inkOf(false, "<b>News</b> <font color=\"#FF0000\">today</font>");
    const auto [shown, shownRed] = inkOf(true, "<b>News</b> <font color=\"#FF0000\">today</font>");
    ASSERT_TRUE(shown.any());
    // Shown as plain text, the string has 46 characters; without its tags, "News today" has 10.
    // Less than half the width therefore means the tags were not drawn.
    EXPECT_LT(shown.x1 - shown.x0, (tagged.x1 - tagged.x0) / 2);
    EXPECT_TRUE(shownRed);
    EXPECT_FALSE(taggedRed);
    // Markup that cannot be made sense of still shows its text.
    EXPECT_TRUE(inkOf(true, "<<<>>> &&& </font></font>").first.any());
}

// ---------------------------------------------------------------- the app's frame

TEST(RendererApp, PaintsTheAppsStageAndSavesAScreenshot) {
    TempDir dir;
    // Shared between the painter and the test: the platform is moved into the app below, and this
    // second owner lets the test read the frame afterwards.
    auto renderer = std::make_shared<Renderer>();
    auto platform = std::make_unique<HeadlessPlatform>(960, 640, [renderer](Application& a) { renderer->render(a); });
    Application app(std::make_unique<ManualClock>(), std::move(platform), Settings("TEST", {}), DeviceInfo{});
    app.setFrameRate(36);
    app.stage().backgroundColor = 0xFF202020;
    app.stage().addChild(shapeObject(rectCmd(100, 100, 50, 50, kGreen)));
    app.runFrames(3);
    // One painting per step of the app: three frames, three calls of the painter.
    EXPECT_EQ(renderer->framesRendered(), 3u);
    EXPECT_TRUE(near(renderer->frame(), 120, 120, kGreen));

    const std::string path = dir.file("shot.png");
    std::string error;
    ASSERT_TRUE(saveScreenshot(app, path, &error)) << error;
    const PngResult back = readPngFile(path);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.bitmap->width, 960);
    EXPECT_EQ(back.bitmap->height, 640);
    // No tolerance here, since PNG is lossless and these pixels are opaque.
    EXPECT_TRUE(near(*back.bitmap, 120, 120, kGreen, 0));
    EXPECT_TRUE(near(*back.bitmap, 10, 10, 0xFF202020, 0));

    // The folder does not exist, so the save has to fail by its return value and leave a reason in
    // error, not throw.
    EXPECT_FALSE(saveScreenshot(app, dir.file("no/such/folder/shot.png"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(RendererApp, TheGpuLayerLiesBetweenTheBackgroundAndTheDisplayTree) {
    Application app(std::make_unique<ManualClock>(), std::make_unique<HeadlessPlatform>(), Settings("TEST", {}),
                    DeviceInfo{});
    app.setFrameRate(36);
    app.stage().backgroundColor = kWhite;
    app.stage().addChild(shapeObject(rectCmd(0, 0, 100, 100, kGreen)));
    Renderer r;
    // Before the layer exists this point shows the background, which proves that the red seen
    // there later comes from the layer.
    EXPECT_TRUE(near(r.render(app), 500, 500, kWhite));
    auto layer = std::make_unique<gpu::GpuStage>(app, [] { return std::make_shared<gpu::Sprite>(); },
                                                 Rect{0, 0, 960, 640});
    layer->color = 0xFFFF0000;
    layer->start();
    // Ownership goes to the app here, so the colour and the start have to come first; layer is
    // empty after the move.
    app.setGpuStage(std::move(layer));
    app.runFrames(2);
    const BitmapData& f = r.render(app);
    EXPECT_TRUE(near(f, 50, 50, kGreen));
    EXPECT_TRUE(near(f, 500, 500, kRed));
}

TEST(RendererApp, HeadlessPlatformPaintsNothingByDefault) {
    Application app(std::make_unique<ManualClock>(), std::make_unique<HeadlessPlatform>(), Settings("TEST", {}),
                    DeviceInfo{});
    app.setFrameRate(24);
    app.runFrames(2); // no painter: nothing to see, nothing to fail
    EXPECT_EQ(app.framesStepped(), 2);
}

// ---------------------------------------------------------------- off-screen pictures

TEST(Offscreen, DrawsUnderTheMatrixIgnoringTheSourcesOwnPlacement) {
    // The source carries placement, fading and a hidden flag that would each spoil the result if
    // they counted, while the same properties on its children must still work.
    auto layer = std::make_shared<Container>();
    layer->x = 500; // the source's own placement does not count
    layer->y = 500;
    layer->scaleX = 5;
    layer->alpha = 0.2;
    layer->visible = false;
    layer->addChild(shapeObject(rectCmd(30, 30, 30, 30, kRed)));
    auto faded = shapeObject(rectCmd(300, 0, 30, 30, kWhite));
    faded->alpha = 0.5;
    layer->addChild(faded);
    auto hidden = shapeObject(rectCmd(0, 0, 900, 300, kBlue));
    hidden->visible = false; // children keep their own visibility
    layer->addChild(hidden);

    // First move down by 315, then scale by a third: (x, y) -> (x/3, (y + 315)/3).
    const Matrix m = Matrix{1.0 / 3, 0, 0, 1.0 / 3, 0, 0} * Matrix{1, 0, 0, 1, 0, 315};
    // Under this matrix the green picture covers x 0 to 20 and y 105 to 125, the red rect x 10 to
    // 20 and y 115 to 125, and the faded white one x 100 to 110 and y 105 to 115. The hidden blue
    // rect would cover (150, 150). The canvas colour has alpha 0, yet the finished picture must be
    // opaque black where nothing is drawn.
    BitmapCanvas canvas(310, 310, 0x00000000);
    canvas.draw(*solidBitmap(60, 60, kGreen), m); // a picture first, the layer over it
    canvas.draw(*layer, m);
    const BitmapData& pic = canvas.bitmap();
    ASSERT_EQ(pic.width, 310);
    ASSERT_EQ(pic.height, 310);
    EXPECT_TRUE(near(pic, 5, 110, kGreen));  // the picture alone
    EXPECT_TRUE(near(pic, 15, 120, kRed));   // the layer's rect over the picture
    EXPECT_TRUE(near(pic, 105, 110, 0xFF808080)); // half-faded white over black
    EXPECT_TRUE(near(pic, 150, 150, kBlack));
    EXPECT_TRUE(near(pic, 5, 5, kBlack));
    for (std::uint32_t p : pic.pixels) ASSERT_EQ(p >> 24, 0xFFu) << "the picture must be opaque";

    BitmapPtr taken = canvas.take();
    EXPECT_EQ(taken->width, 310);
    EXPECT_TRUE(near(*taken, 15, 120, kRed));
}

TEST(Offscreen, TextAndNestedChildrenAppear) {
    auto root = std::make_shared<Container>();
    auto t = field("テスト", 10, 10, 200, 20);
    t->color = kWhite;
    root->addChild(t);
    // White text on black, so the ink search is given black as its background; with its default of
    // white, the empty area would count as ink.
    BitmapPtr pic = renderToBitmap(*root, 100, 60, Matrix{}, 0xFF000000);
    EXPECT_TRUE(inkIn(*pic, 0, 0, 100, 60, kBlack).any());
}

TEST(Offscreen, RefusesSizesOutsideTheLimits) {
    // Zero and 20000 are each tried as width and as height beside a good value, so a check of only
    // one side would be caught. The constructor itself throws, so no canvas of such a size comes
    // to exist.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 10}, {10, 0}, {-5, 5}, {20000, 10}, {10, 20000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_THROW(BitmapCanvas(w, h, 0), std::invalid_argument);
    }
}

// ---------------------------------------------------------------- PNG

namespace {

BitmapData testPicture(bool withAlpha) {
    BitmapData b(37, 23);
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            // The factors keep red and green within a byte: 36 * 7 is 252 and 22 * 11 is 242. The
            // product x * y can reach 792 and is masked, or it would spill into green.
            // Neighbouring pixels differ, which shows up swapped rows or columns.
            std::uint32_t p = 0xFF000000u | (std::uint32_t(x * 7) << 16) | (std::uint32_t(y * 11) << 8) |
                              std::uint32_t((x * y) & 0xFF);
            if (withAlpha && x < 5) p = 0;                        // fully transparent
            // Premultiplied means that no colour channel may exceed the alpha: 0x40, 0x20 and 0x10
            // stay below 0x80.
            if (withAlpha && x >= 30) p = 0x80402010u;            // half alpha, premultiplied
            b.pixels[static_cast<std::size_t>(y) * b.width + x] = p;
        }
    }
    return b;
}

// PNG stores its numbers with the high byte first. The caller must make sure that i + 3 is within
// the bytes.
std::uint32_t beAt(const std::vector<std::uint8_t>& v, std::size_t i) {
    return (std::uint32_t(v[i]) << 24) | (std::uint32_t(v[i + 1]) << 16) | (std::uint32_t(v[i + 2]) << 8) | v[i + 3];
}

} // namespace

TEST(Png, RoundTripKeepsPixels) {
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "with alpha" : "opaque");
        const BitmapData pic = testPicture(alpha);
        const std::vector<std::uint8_t> bytes = encodePng(pic);
        // A PNG opens with 8 bytes of signature and a 25-byte IHDR chunk, 33 in all, so the fixed
        // offsets below are in range. The width is at 16, the height at 20 and the colour type at
        // 25.
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(bytes[0], 0x89);
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
        EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
        EXPECT_EQ(beAt(bytes, 16), 37u);
        EXPECT_EQ(beAt(bytes, 20), 23u);
        EXPECT_EQ(bytes[25], alpha ? 6 : 2); // colour type: RGBA, or RGB for an opaque picture
        const PngResult back = decodePng(bytes);
        ASSERT_TRUE(back.ok()) << back.error;
        ASSERT_EQ(back.bitmap->width, 37);
        ASSERT_EQ(back.bitmap->height, 23);
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 37; ++x) {
                // PNG keeps colour unmultiplied, so these pixels are divided by alpha on writing
                // and multiplied on reading. 0x40 at alpha 0x80 becomes about 127.5 in the file,
                // and that rounding may cost one step. Opaque and empty pixels lose nothing and
                // must match exactly.
                if (x >= 30 && alpha) ASSERT_TRUE(near(*back.bitmap, x, y, 0x80402010u, 1));
                else ASSERT_EQ(back.bitmap->at(x, y), pic.at(x, y)) << x << "," << y;
            }
        }
    }
}

namespace {

// libpng hands over the output in pieces, so each call appends. The vector comes from the pointer
// given to png_set_write_fn.
void toVector(png_structp png, png_bytep data, png_size_t n) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    v->insert(v->end(), data, data + n);
}
// Must be passed even though it does nothing: given a null flush function, libpng falls back to
// its own, which treats the pointer as a FILE.
void noFlush(png_structp) {}

// A 4 x 2 PNG in the given layout; every pixel of colour v (grey levels, or
// palette entry 1 = v, v, v). Rows hold the samples exactly as the format wants.
std::vector<std::uint8_t> otherPng(int colourType, int depth, bool interlaced, std::uint8_t v) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The caller sees the failure as an empty result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, toVector, noFlush);
    png_set_IHDR(png, info, 4, 2, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{0, 0, 0}, {v, v, v}};
    // A palette picture needs its colours before png_write_info, which writes them out with the
    // header.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    int channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : colourType == PNG_COLOR_TYPE_RGBA ? 4
                 : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    const int bytesPerSample = depth == 16 ? 2 : 1;
    // Holds for depths 8 and 16 only, as smaller samples would share bytes. Four pixels of 16-bit
    // RGB, for example, take 4 * 3 * 2 = 24 bytes.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(4 * channels * bytesPerSample));
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Dividing by the sample size turns a byte position into a sample number. Alpha is every
        // second sample for grey with alpha and every fourth for RGBA, and is set to full so that
        // the decoded picture is opaque.
        const bool alphaSample = (colourType == PNG_COLOR_TYPE_GRAY_ALPHA && (i / bytesPerSample) % 2 == 1) ||
                                 (colourType == PNG_COLOR_TYPE_RGBA && (i / bytesPerSample) % 4 == 3);
        row[i] = colourType == PNG_COLOR_TYPE_PALETTE ? 1 : alphaSample ? 0xFF : v;
    }
    // Both rows point at the same buffer, which works because the two rows of the picture are
    // alike.
    std::vector<png_bytep> rows = {row.data(), row.data()};
    // Writes the whole picture and runs the interlace passes itself, so the interlaced case needs
    // no code of its own.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

TEST(Png, DecodesEveryLayoutIntoOpaqueArgb) {
    struct Case {
        const char* name;
        int type, depth;
        bool interlaced;
    };
    const std::vector<Case> cases = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"16-bit colour", PNG_COLOR_TYPE_RGB, 16, false},
        {"interlaced colour", PNG_COLOR_TYPE_RGBA, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In 16 bits the value 0x80 fills both bytes of a sample, giving 0x8080, which comes down
        // to 0x80 again. So one expected grey serves for each layout.
        const auto bytes = otherPng(c.type, c.depth, c.interlaced, 0x80);
        ASSERT_FALSE(bytes.empty());
        const PngResult r = decodePng(bytes);
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.bitmap->width, 4);
        ASSERT_EQ(r.bitmap->height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_TRUE(near(*r.bitmap, x, y, 0xFF808080, 1));
    }
}

TEST(Png, EncodeRefusesBrokenPictures) {
    BitmapData empty;
    EXPECT_THROW(encodePng(empty), std::invalid_argument);
    BitmapData lying(10, 10);
    // The size claims 100 pixels but only 50 are held; an encoder that went by the size alone
    // would read past the end.
    lying.pixels.resize(50);
    EXPECT_THROW(encodePng(lying), std::invalid_argument);
}

TEST(Png, BrokenBytesGiveAnErrorNotACrash) {
    const std::vector<std::uint8_t> good = encodePng(testPicture(false));
    // Works on a copy, so good stays whole for the cases that follow. cut below does the same, and
    // its n must not exceed the size of good.
    auto withByte = [&](std::size_t i, std::uint8_t v) {
        auto b = good;
        b[i] = v;
        return b;
    };
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    auto huge = good;
    // Width and height are the four-byte numbers at 16 and 20; 0x000186A0 is 100000.
    for (int i : {16, 20}) {
        huge[i] = 0x00;
        huge[i + 1] = 0x01;
        huge[i + 2] = 0x86;
        huge[i + 3] = 0xA0; // 100000
    }
    auto zero = good;
    for (int i = 16; i < 20; ++i) zero[i] = 0;
    const std::string text = "definitely not a picture";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The numbers follow the PNG layout: 8 bytes are the bare signature, 20 ends after the width,
    // the last 12 are the IEND chunk, and byte 29 is the first of the header's checksum.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"signature only", cut(8)},
        {"cut inside the header", cut(20)},
        {"cut in half", cut(good.size() / 2)},
        {"end marker missing", cut(good.size() - 12)},
        {"header checksum wrong", withByte(29, good[29] ^ 0xFF)},
        {"picture data garbled", withByte(good.size() / 2, good[good.size() / 2] ^ 0x5A)},
        {"declares 100000 x 100000", huge},
        {"declares zero width", zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PngResult r = decodePng(c.bytes);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_FALSE(decodePng(nullptr, 0).ok());
}

TEST(Png, ACallersSizeLimitIsCheckedAgainstTheHeaderFirst) {
    const auto png = [](int w, int h) { return encodePng(BitmapData(w, h, 0xFF336699)); };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        PngLimits limits;
        const char* refusal; // null: decoded
    };
    // An exact limit refuses smaller pictures as well as larger ones, while a plain limit is an
    // upper bound that may be reached: a height of 20 passes under 20, and 21 does not.
    const std::vector<Case> cases = {
        {"the exact size", png(31, 31), PngLimits::exactly(31, 31), nullptr},
        {"one wider than exact", png(32, 31), PngLimits::exactly(31, 31), "a picture of 32 by 31, not the 31 by 31"},
        {"smaller than exact", png(10, 10), PngLimits::exactly(31, 31), "a picture of 10 by 10, not the 31 by 31"},
        {"within a limit", png(10, 20), PngLimits{40, 20}, nullptr},
        {"taller than a limit", png(10, 21), PngLimits{40, 20}, "a picture of 10 by 21, larger than the 40 by 20"},
        {"a forged huge header", forged::pngHeaderOnly(8192, 8192), PngLimits::exactly(310, 310),
         "a picture of 8192 by 8192, not the 310 by 310"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PngResult r = decodePng(c.bytes, c.limits);
        if (!c.refusal) {
            ASSERT_TRUE(r.ok()) << r.error;
            continue;
        }
        EXPECT_FALSE(r.ok());
        // The wording shows which check refused. For the forged header the message has to name the
        // size, so the limit was applied before the decoder looked for picture data that is not
        // there.
        EXPECT_NE(r.error.find(c.refusal), std::string::npos) << r.error;
    }
    // The forged header itself is well formed: without a limit it is
    // refused only once the decoder finds no picture behind it.
    const PngResult unlimited = decodePng(forged::pngHeaderOnly(400, 400));
    EXPECT_FALSE(unlimited.ok());
    EXPECT_NE(unlimited.error.find("cannot be decoded"), std::string::npos) << unlimited.error;
}

TEST(Png, DecodeLaterFinishesOnALaterPass) {
    Application app(std::make_unique<ManualClock>(), std::make_unique<HeadlessPlatform>(), Settings("TEST", {}),
                    DeviceInfo{});
    app.setFrameRate(24);
    const std::vector<std::uint8_t> good = encodePng(testPicture(false));
    std::vector<PngResult> results;
    decodePngLater(app, good, [&](PngResult r) { results.push_back(std::move(r)); });
    decodePngLater(app, std::vector<std::uint8_t>(good.begin(), good.begin() + 40),
                   [&](PngResult r) { results.push_back(std::move(r)); });
    const TimerId cancelled = decodePngLater(app, good, [&](PngResult r) { results.push_back(std::move(r)); });
    // The returned id is an ordinary timer of the app, so clearing it calls off the decoding and
    // its callback never runs.
    app.clearTimer(cancelled);
    decodePngLater(app, good, [&](PngResult r) { results.push_back(std::move(r)); }, PngLimits::exactly(36, 24));
    // No callback may run inside decodePngLater itself, not even for bytes that are bound to fail;
    // a caller can finish its own work first.
    EXPECT_TRUE(results.empty());
    app.runFrames(1);
    // Four were started and one was called off. The rest arrive in the order they were asked for:
    // the good picture, the one cut to 40 bytes, and the 37 by 23 picture refused by a limit of
    // exactly 36 by 24.
    ASSERT_EQ(results.size(), 3u);
    ASSERT_TRUE(results[0].ok());
    EXPECT_EQ(results[0].bitmap->width, 37);
    EXPECT_FALSE(results[1].ok());
    EXPECT_FALSE(results[2].ok()) << "the caller's limit holds on the later pass too";
    // Further frames must add nothing, since each callback runs once.
    app.runFrames(3);
    EXPECT_EQ(results.size(), 3u);
}
