/*
 * Checks how an object's number and its two parameters, A and B, become the rotation, frame,
 * mirroring, range size and visible chain parts of its picture. Two tables of expected looks, one
 * for the editor and one for previews, go through a shared helper that makes a new picture,
 * applies a rule and compares the result. The remaining tests follow a picture through being made
 * and placed, copied to a cursor, stacked as a liquid and borrowed for a thumbnail. The last ones
 * feed extreme parameters to the rules and look up picture classes by number and by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/monono/LookRules.h"
#include "runtime/display/DisplayObject.h"
#include "tests/slots/picture_support.h"

using monono::Mono;

namespace {

// A width or height is not negative, so -1 is free to mean that a case leaves the size unchecked.
constexpr double kNone = -1; // no check

// What a rule leaves on a picture. Parts are written as a row of 0 and 1 for
// fire1..fire5 (or shita1..shita5); an empty row is not checked.
struct Look {
    MonoKind kind;
    int a, b;
    // Rotation, frame and mirroring are compared even when a case leaves them out, so a case that
    // names just kind, A and B states that the rule must leave the picture unturned, on frame 1
    // and unmirrored.
    double rotation = 0;
    int frame = 1;
    int mirrorX = 1, mirrorY = 1;
    double dummyW = kNone, dummyH = kNone;
    const char* fire = "";
    const char* shita = "";
    // NaN stands for "not checked" because places of the ball are themselves negative, such as
    // -108.
    double sakiY = std::nan("");
    const char* warp = nullptr;
};

// The member pointer lets one helper read either chain. A part the picture lacks becomes '-', so a
// missing part cannot pass for a hidden one: "111--" does not equal "11100".
std::string shown(const Mono& p, rt::DisplayObject* (Mono::*partOf)(int) const)
{
    std::string row;
    for (int h = 1; h <= 5; ++h) {
        const rt::DisplayObject* part = (p.*partOf)(h);
        row += part ? (part->visible ? '1' : '0') : '-';
    }
    return row;
}

void expectLook(const Mono& p, const Look& k)
{
    // The angle is compared as stored, so a rule that gave -90 would fail a case of 270 although
    // both look the same.
    EXPECT_DOUBLE_EQ(p.rotation, k.rotation);
    EXPECT_EQ(p.currentFrame(), k.frame);
    // Just the sign of the scale counts: a new picture is made slightly larger than its drawn
    // size, so its scale is not exactly 1 or -1.
    EXPECT_EQ(p.scaleX < 0 ? -1 : 1, k.mirrorX);
    EXPECT_EQ(p.scaleY < 0 ? -1 : 1, k.mirrorY);
    if (k.dummyW != kNone) { EXPECT_NEAR(p.dummy()->width(), k.dummyW, 1e-9); }
    if (k.dummyH != kNone) { EXPECT_NEAR(p.dummy()->height(), k.dummyH, 1e-9); }
    if (*k.fire) { EXPECT_EQ(shown(p, &Mono::fire), k.fire); }
    if (*k.shita) { EXPECT_EQ(shown(p, &Mono::shita), k.shita); }
    if (!std::isnan(k.sakiY)) { EXPECT_DOUBLE_EQ(p.saki()->y, k.sakiY); }
    if (k.warp) { EXPECT_EQ(p.warp_no()->text, k.warp); }
}

class LookRules : public testing::Test {
protected:
    // A new picture of the case's kind with a rule applied, checked against the case.
    std::shared_ptr<Mono> lookOf(const Look& k, void (*apply)(Mono&, int, int))
    {
        // A new picture for each case keeps a turn or a hidden part of one case out of the next.
        auto p = clips.make(k.kind);
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded and
        // a bare picture returned instead, so that callers can go on to ask for its parts without
        // meeting a null pointer.
        if (!p) {
            ADD_FAILURE() << "no picture";
            return std::make_shared<Mono>(nullptr, monoNo(k.kind));
        }
        apply(*p, k.a, k.b);
        expectLook(*p, k);
        return p;
    }

    // googletest builds a new fixture for each test, so the clips are loaded afresh and no test
    // sees another's changes.
    PictureClips clips;
};

} // namespace

// For pipes and spikes, A picks a turn that is not in order of angle: 0, 1, 2 and 3 give 0, 180,
// 270 and 90 degrees. For shapes the frame is A + 1, so A 2 of a pipe piece shows frame 3 and A 10
// of a tunnel frame 11. Warp numbers count from 1 in the same way, so A 2 reads "3".
TEST_F(LookRules, EditorLooks)
{
    using K = MonoKind;
    // The sizes follow from the parameters. Movers and platforms span 30 + 60 * A, so A 4 gives
    // 270; spikes 30 * (B + 1), so B 3 gives 120; fire bars 20 + 40 * B, so B 3 gives 140. A ball
    // on B links has a range of 86 + 32 * B and sits at -(28 + 16 * B): five links give 246 and
    // -108.
    const Look cases[] = {
        {.kind = K::DeadlyMoverUpDown, .a = 4, .b = 0, .dummyW = 30, .dummyH = 270},
        {.kind = K::PlatformUpDown, .a = 1, .b = 1, .dummyH = 90},
        {.kind = K::PlatformLeftRight, .a = 3, .b = 0, .dummyW = 210, .dummyH = 30},
        {.kind = K::DeadlyMoverLeftRight, .a = 2, .b = 1, .dummyW = 150},
        {.kind = K::Pipe, .a = 0, .b = 0},
        {.kind = K::Pipe, .a = 1, .b = 0, .rotation = 180},
        {.kind = K::Pipe, .a = 2, .b = 0, .rotation = 270},
        {.kind = K::Pipe, .a = 3, .b = 0, .rotation = 90},
        {.kind = K::Pipe, .a = 7, .b = 0}, // no direction: the turn stays
        {.kind = K::PipePiece, .a = 2, .b = 0, .frame = 3},
        {.kind = K::PipePiece, .a = 5, .b = 0}, // no piece: the frame stays
        {.kind = K::LauncherSideways, .a = 1, .b = 0, .mirrorX = -1},
        {.kind = K::LauncherSideways, .a = 0, .b = 3},
        {.kind = K::LauncherUpDown, .a = 1, .b = 0, .mirrorY = -1},
        {.kind = K::SpikeUp, .a = 2, .b = 3, .rotation = 270, .dummyH = 120},
        {.kind = K::SpikeUp, .a = 1, .b = 0, .rotation = 180, .dummyH = 30},
        {.kind = K::ConveyorLeft, .a = 1, .b = 0, .mirrorX = -1},
        {.kind = K::FireBar, .a = 0, .b = 3, .dummyW = 140, .fire = "11100"},
        {.kind = K::FireBar, .a = 1, .b = 5, .dummyW = 220, .fire = "11111"},
        {.kind = K::FireBar, .a = 0, .b = 2, .dummyH = 100, .fire = "11000"},
        {.kind = K::DoubleFireBar, .a = 0, .b = 4, .dummyW = 180, .fire = "11110", .shita = "11110"},
        {.kind = K::PipeElbow, .a = 3, .b = 0, .frame = 4},
        {.kind = K::Warp, .a = 2, .b = 0, .warp = "3"},
        {.kind = K::Warp, .a = 9, .b = 0, .warp = "1"}, // as drawn
        {.kind = K::PipeTee, .a = 2, .b = 0, .rotation = 270},
        {.kind = K::ChainBallHub, .a = 0, .b = 5, .dummyW = 246, .dummyH = 246, .fire = "11111", .sakiY = -108},
        {.kind = K::ChainBallHub, .a = 1, .b = 2, .dummyW = 150, .fire = "11000", .sakiY = -60},
        {.kind = K::Tunnel, .a = 10, .b = 0, .frame = 11},
        {.kind = K::Cushion, .a = 1, .b = 0, .frame = 2},
        {.kind = K::Block, .a = 3, .b = 3},
    };
    for (const Look& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << monoNo(k.kind) << " A " << k.a << " B " << k.b);
        lookOf(k, monono::applyEditorLook);
    }
}

TEST_F(LookRules, PreviewLooks)
{
    using K = MonoKind;
    // No range sizes are listed here, since previews are drawn without range parts. The place of
    // the ball follows the editor's rule: three links give -(28 + 16 * 3) = -76.
    const Look cases[] = {
        {.kind = K::PipeTee, .a = 2, .b = 0, .frame = 3}, // a frame in previews, not a turn
        {.kind = K::Pipe, .a = 3, .b = 0, .rotation = 90},
        {.kind = K::SpikeUp, .a = 3, .b = 2, .rotation = 90},
        {.kind = K::SidePipe, .a = 1, .b = 0, .rotation = 180},
        {.kind = K::SidePipe, .a = 0, .b = 0},
        {.kind = K::PipePiece, .a = 1, .b = 0, .frame = 2},
        {.kind = K::PipeElbow, .a = 2, .b = 0, .frame = 3},
        {.kind = K::Tunnel, .a = 4, .b = 0, .frame = 5},
        {.kind = K::Cushion, .a = 1, .b = 0, .frame = 2},
        {.kind = K::LauncherSideways, .a = 1, .b = 0, .mirrorX = -1},
        {.kind = K::LauncherUpDown, .a = 1, .b = 0, .mirrorY = -1},
        {.kind = K::ConveyorLeft, .a = 1, .b = 0}, // drawn as the conveyor to the right instead, by the builder
        {.kind = K::FireBar, .a = 0, .b = 3, .fire = "11100"},
        {.kind = K::DoubleFireBar, .a = 1, .b = 2, .fire = "11000", .shita = "11000"},
        {.kind = K::ChainBallHub, .a = 0, .b = 5, .fire = "11111", .sakiY = -108},
        {.kind = K::ChainBallHub, .a = 0, .b = 3, .fire = "11100", .sakiY = -76},
    };
    for (const Look& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << monoNo(k.kind) << " A " << k.a << " B " << k.b);
        std::shared_ptr<Mono> p = lookOf(k, monono::applyPreviewLook);
        // Every shown chain part and the ball are fully opaque in a preview.
        for (int h = 1; h <= 5; ++h) {
            // Most pictures have no chain, and a fire bar has no second one, so null parts are
            // skipped. Hidden parts are left out too: their alpha is not part of the rule checked
            // here.
            for (const rt::DisplayObject* part : {p->fire(h), p->shita(h)}) {
                if (part && part->visible) {
                    EXPECT_EQ(part->alpha, 1);
                }
            }
        }
        if (p->saki()) {
            EXPECT_EQ(p->saki()->alpha, 1);
        }
    }
    // Tested outside the table because Look can state the warp's text but not whether it is shown.
    auto warp = clips.make(MonoKind::Warp);
    monono::applyPreviewLook(*warp, 2, 0);
    EXPECT_FALSE(warp->warp_no()->visible) << "a preview shows no warp number";
}

TEST_F(LookRules, APictureIsMadeAHairLargerAndPlacedAtItsWholeSize)
{
    // The drawn cell is 30 wide and 0.4 is added, which makes the scale about 1.0133 until _ini
    // brings it back to 1.
    auto block = clips.make(MonoKind::Block);
    EXPECT_NEAR(block->width(), 30.4, 1e-9);
    EXPECT_NEAR(block->height(), 30.4, 1e-9);
    EXPECT_EQ(block->currentFrame(), 1);
    EXPECT_FALSE(block->isPlaying()) << "a picture rests on frame 1";
    block->_ini(45, 75, 999, 999); // the size arguments are not used
    EXPECT_EQ(block->x, 45);
    EXPECT_EQ(block->y, 75);
    EXPECT_NEAR(block->scaleX, 1, 1e-12);
    EXPECT_NEAR(block->scaleY, 1, 1e-12);

    // A picture with a range part grows by 0.4 across its whole drawn size;
    // without it the picture is placed at the whole size of the rest.
    auto mover = clips.make(MonoKind::DeadlyMoverUpDown);
    // The range is 150 high, so adding 0.4 scales the picture by 150.4 / 150. Once the range is
    // gone the remaining 30 measure about 30.08, and placing must cut that to 30. Removing the
    // part after placing would not test this.
    EXPECT_NEAR(mover->height(), 150.4, 1e-9);
    monono::removeDummy(*mover);
    EXPECT_EQ(mover->dummy(), nullptr);
    mover->_ini(15, 15, 0, 0);
    EXPECT_NEAR(mover->height(), 30, 1e-9);
    EXPECT_NEAR(mover->width(), 30, 1e-9);

    // The fraction is cut towards zero, so -4.5 gives -4 and not -5, but a value a hair below a
    // whole number counts as that number.
    EXPECT_DOUBLE_EQ(monono::wholePoints(29.9999999), 30) << "rounding noise is no cut";
    EXPECT_DOUBLE_EQ(monono::wholePoints(30.98), 30);
    EXPECT_DOUBLE_EQ(monono::wholePoints(-4.5), -4);
}

TEST_F(LookRules, PaletteCursorShowsThreeChainPartsAndTheDrawnRange)
{
    struct Case {
        MonoKind kind;
        const char* fire;
        const char* shita;
    };
    const Case cases[] = {
        {MonoKind::FireBar, "11100", ""},
        {MonoKind::DoubleFireBar, "11100", "11100"},
        {MonoKind::ChainBallHub, "11100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(monoNo(c.kind));
        auto cursor = clips.make(c.kind);
        // An untouched second picture gives the width to compare with, so the test needs no number
        // of its own for the drawn range.
        auto drawn = clips.make(c.kind);
        monono::applyPickLook(*cursor, 0.4);
        EXPECT_EQ(shown(*cursor, &Mono::fire), c.fire);
        if (*c.shita) {
            EXPECT_EQ(shown(*cursor, &Mono::shita), c.shita);
        }
        EXPECT_DOUBLE_EQ(cursor->dummy()->alpha, 0.4);
        EXPECT_DOUBLE_EQ(cursor->dummy()->width(), drawn->dummy()->width()) << "the range keeps its drawn size";
    }
    auto ball = clips.make(MonoKind::ChainBallHub);
    monono::applyPickLook(*ball, 0.4);
    // Three links again: -(28 + 16 * 3).
    EXPECT_EQ(ball->saki()->y, -76);
    auto mover = clips.make(MonoKind::DeadlyMoverUpDown);
    monono::applyPickLook(*mover, 0.4);
    EXPECT_NEAR(mover->dummy()->height(), 150, 1e-9);
}

TEST_F(LookRules, TapCursorCopiesTheCellsLook)
{
    auto cell = clips.make(MonoKind::ChainBallHub);
    monono::applyEditorLook(*cell, 0, 4);
    monono::setDummyAlpha(*cell, 0.4);
    // These two alphas differ from each other and from the range's 0.4, so a cursor that took its
    // own value, or the wrong one, would be noticed.
    cell->fire(2)->alpha = 0.3;
    cell->saki()->alpha = 0.6;
    auto cursor = clips.make(MonoKind::ChainBallHub);
    // The last two arguments are the B value, which sets the ball's place and the range, and the
    // alpha for the range. With 4 links the ball sits at -92 and the range is 214 wide.
    monono::copyLook(*cell, *cursor, 4, 0.4);
    EXPECT_EQ(shown(*cursor, &Mono::fire), "11110");
    EXPECT_EQ(cursor->fire(2)->alpha, 0.3);
    EXPECT_EQ(cursor->saki()->alpha, 0.6);
    EXPECT_EQ(cursor->saki()->y, -(28 + 16 * 4));
    EXPECT_NEAR(cursor->dummy()->width(), 86 + 32 * 4, 1e-9);
    EXPECT_EQ(cursor->dummy()->alpha, 0.4);

    auto spike = clips.make(MonoKind::SpikeUp);
    // Both results are 90 for different reasons: A 3 is the turn of 90 degrees, and B 2 gives a
    // range of 30 * (2 + 1).
    monono::applyEditorLook(*spike, 3, 2);
    auto spikeCursor = clips.make(MonoKind::SpikeUp);
    monono::copyLook(*spike, *spikeCursor, 2, 0.4);
    EXPECT_EQ(spikeCursor->rotation, 90);
    EXPECT_NEAR(spikeCursor->dummy()->height(), 90, 1e-9);

    auto elbow = clips.make(MonoKind::PipeElbow);
    monono::applyEditorLook(*elbow, 2, 0);
    auto elbowCursor = clips.make(MonoKind::PipeElbow);
    monono::copyLook(*elbow, *elbowCursor, 0, 0.4);
    EXPECT_EQ(elbowCursor->currentFrame(), 3);

    auto warp = clips.make(MonoKind::Warp);
    monono::applyEditorLook(*warp, 3, 0);
    auto warpCursor = clips.make(MonoKind::Warp);
    monono::copyLook(*warp, *warpCursor, 0, 0.4);
    EXPECT_EQ(warpCursor->warp_no()->text, "4");

    auto goal = clips.make(MonoKind::Goal);
    // The lock is hidden on the source alone, so the cursor can have got that state just from the
    // copy.
    monono::showLock(*goal, false);
    auto goalCursor = clips.make(MonoKind::Goal);
    monono::copyLook(*goal, *goalCursor, 0, 0.4);
    EXPECT_FALSE(goalCursor->kagi()->visible);
}

TEST_F(LookRules, LiquidsShowTheirBodyUnderTheSameLiquid)
{
    auto magma = clips.make(MonoKind::Magma);
    // The flag says that the same liquid lies above. True selects the body frame, 13 for magma and
    // 21 for water; false goes back to the surface on frame 1. A block is no liquid and keeps its
    // frame.
    monono::stackLiquid(*magma, true);
    EXPECT_EQ(magma->currentFrame(), 13);
    monono::stackLiquid(*magma, false);
    EXPECT_EQ(magma->currentFrame(), 1);
    auto water = clips.make(MonoKind::Water);
    monono::stackLiquid(*water, true);
    EXPECT_EQ(water->currentFrame(), 21);
    auto block = clips.make(MonoKind::Block);
    monono::stackLiquid(*block, true);
    EXPECT_EQ(block->currentFrame(), 1);
}

TEST_F(LookRules, ThumbnailLookLastsWhileItLivesAndGivesBackWhatWasThere)
{
    auto hub = clips.make(MonoKind::DoubleFireBar);
    monono::applyEditorLook(*hub, 0, 3);
    monono::setDummyAlpha(*hub, 0.4);
    auto ball = clips.make(MonoKind::ChainBallHub);
    monono::applyEditorLook(*ball, 0, 2);
    auto warp = clips.make(MonoKind::Warp);
    auto block = clips.make(MonoKind::Block);
    // Read before the look is applied, as the value that must come back. Had it been 1 already,
    // restoring it could not be told from leaving it alone, hence the check that follows.
    const double drawnAlpha = hub->fire(1)->alpha;
    ASSERT_LT(drawnAlpha, 1) << "the editor draws chain parts see-through";
    {
        // The scope is the point of the test: leaving the block destroys look, which puts the old
        // values back. The pictures are declared outside and so are still alive when that happens.
        monono::ThumbnailLook look;
        for (Mono* p : {hub.get(), ball.get(), warp.get(), block.get()}) look.prepare(*p);
        EXPECT_FALSE(hub->dummy()->visible);
        EXPECT_FALSE(ball->dummy()->visible);
        // Hidden parts are made opaque as well, parts 4 and 5 of hub among them, while their
        // visibility stays as the editor set it.
        for (int h = 1; h <= 5; ++h) {
            EXPECT_EQ(hub->fire(h)->alpha, 1);
            EXPECT_EQ(hub->shita(h)->alpha, 1);
            EXPECT_EQ(ball->fire(h)->alpha, 1);
        }
        EXPECT_EQ(shown(*hub, &Mono::fire), "11100") << "visibility is the editor's";
        EXPECT_EQ(ball->saki()->alpha, 1);
        EXPECT_FALSE(warp->warp_no()->visible);
    }
    EXPECT_TRUE(hub->dummy()->visible);
    // 0.4 was set by the test after the editor look, so the value restored is the one found at
    // prepare, not one the rules would give.
    EXPECT_EQ(hub->dummy()->alpha, 0.4);
    EXPECT_EQ(hub->fire(4)->alpha, drawnAlpha);
    EXPECT_EQ(hub->shita(1)->alpha, drawnAlpha);
    EXPECT_FALSE(hub->fire(4)->visible);
    EXPECT_EQ(ball->saki()->alpha, drawnAlpha);
    EXPECT_TRUE(warp->warp_no()->visible);
}

TEST_F(LookRules, ValuesFromDamagedDataCannotOverflowASizeOrAPlace)
{
    // A huge value shows the longest range or the last shape, never one a
    // wrapped sum would give (a range of nothing, the first frame).
    for (int v : {INT_MAX, 1 << 30}) {
        SCOPED_TRACE(v);
        auto ball = clips.make(MonoKind::ChainBallHub);
        monono::applyEditorLook(*ball, v, v);
        EXPECT_TRUE(std::isfinite(ball->saki()->y));
        // The bound leaves room for a limit of up to 1000 links, and the next check asks for more
        // than the 246 of five links.
        EXPECT_LE(std::abs(ball->saki()->y), 28 + 16 * 1000);
        EXPECT_GT(ball->dummy()->width(), 86 + 32 * 5);
        auto tunnel = clips.make(MonoKind::Tunnel);
        monono::applyPreviewLook(*tunnel, v, v);
        // Frame 11 is the one A 10 gives in the editor's table, the highest shape listed there.
        EXPECT_EQ(tunnel->currentFrame(), 11);
        struct Range {
            MonoKind kind;
            double (rt::DisplayObject::*side)() const;
            // The size at the largest ordinary choice: A 4 for platforms, B 3 for spikes, B 5 for
            // fire bars. The result must exceed it, so cutting a huge value down to that choice
            // would fail too.
            double longestChoice;
        };
        const Range ranges[] = {
            {MonoKind::PlatformUpDown, &rt::DisplayObject::height, 30 + 60 * 4},
            {MonoKind::PlatformLeftRight, &rt::DisplayObject::width, 30 + 60 * 4},
            {MonoKind::SpikeUp, &rt::DisplayObject::height, 30 * 4},
            {MonoKind::FireBar, &rt::DisplayObject::width, 20 + 40 * 5},
        };
        for (const Range& r : ranges) {
            SCOPED_TRACE(monoNo(r.kind));
            auto p = clips.make(r.kind);
            monono::applyEditorLook(*p, v, v);
            const double side = (p->dummy()->*r.side)();
            EXPECT_TRUE(std::isfinite(side));
            EXPECT_GT(side, r.longestChoice);
        }
    }
    // A huge negative value shows no range and the first shape.
    auto tunnel = clips.make(MonoKind::Tunnel);
    // Here the wrong turn would be a frame below 1, or a sum that wraps round to a large one.
    monono::applyPreviewLook(*tunnel, INT_MIN, INT_MIN);
    EXPECT_EQ(tunnel->currentFrame(), 1);
    auto ball = clips.make(MonoKind::ChainBallHub);
    monono::applyEditorLook(*ball, INT_MIN, INT_MIN);
    EXPECT_LE(std::abs(ball->saki()->y), 28 + 16 * 1000);
}

TEST_F(LookRules, EveryNumberWithAPictureHasOneAndOthersNone)
{
    for (int no = -1; no <= 100; ++no) {
        SCOPED_TRACE(no);
        // The loop starts and ends one step outside the numbers in use, and also passes the gaps
        // 38 to 39 and 76 to 98, where find must give null.
        const bool named = (no >= 0 && no <= 37) || (no >= 40 && no <= 75) || no == 99;
        const monono::MonoClass* cls = clips.classes().find(no);
        EXPECT_EQ(cls != nullptr, named);
        if (!cls) continue;
        EXPECT_EQ(cls->create()->shurui, no);
        // Looking the class up by its own name must lead to the same object as by number, not to
        // an equal copy.
        EXPECT_EQ(clips.classes().find(cls->qualifiedName()), cls);
    }
    // A loose number parser would take several of these: a leading zero, a plus sign and trailing
    // text can all be read as 20. The others lack the number or the namespace, name a number
    // without a picture, or hold one too big for a 32-bit int.
    for (const char* name : {"monono::Mono", "monono::Mono020", "monono::Mono+20", "monono::Mono20x", "Mono20",
                             "monono::Mono38", "monono::Mono99999999999"}) {
        EXPECT_EQ(clips.classes().find(std::string(name)), nullptr) << name;
    }
}
