/*
 * Writes scale, turn, frame, visibility and opacity straight into a stage object's picture and its
 * named parts, with the rule picked by the object number in shurui. The looks driven by param
 * values clamp them first and then go through small helpers shared by several kinds. Parts are
 * looked up by name when needed and can be null, so writes to them are guarded. A look changes
 * just what its rule names and leaves the rest of the picture's state as it found it.
 * ThumbnailLook alone remembers earlier state, and restores it in its destructor.
 */
#include "game/monono/LookRules.h"

#include <algorithm>

#include "game/kinds/KindTable.h"
#include "game/kinds/MonoKind.h"
#include "runtime/display/DisplayObject.h"

namespace monono {

namespace {

// Catalogue values are 0 to 5; this keeps every sum below far from overflow.
constexpr int kValueBound = 1000;
// Chain parts of one arm.
constexpr int kParts = 5;

// Brings a value outside -1000 to 1000 to the nearer bound. The largest range size built from it
// is then 30 + 60 * 1000 = 60030.
int bounded(int v) { return std::clamp(v, -kValueBound, kValueBound); }

MonoKind kindOf(const Mono& p) { return static_cast<MonoKind>(p.shurui); }

void turnByDirection(Mono& p, int v)
{
    // The degrees are assigned, not added, so applying the same value twice gives the same turn.
    switch (v) {
    case 0: p.rotation = 0; break;
    case 1: p.rotation = 180; break;
    case 2: p.rotation = 270; break;
    case 3: p.rotation = 90; break;
    default: break;
    }
}

// Frame v + 1 while v is one of the picture's pieces (the frames play shows by param1).
void frameByValue(Mono& p, int v)
{
    // The limit comes from the table row of the picture's own number. With 4 shape frames, v = 3
    // goes to frame 4, while v = 4 or -1 leaves the current frame.
    if (v >= 0 && v < kindTable::row(p.shurui).shapeFrames) p.gotoAndStop(v + 1);
}

// The sideways pipe of older stages faces left for 0 and right for 1.
void turnSideways(Mono& p, int a)
{
    if (a == 0) p.rotation = 0;
    if (a == 1) p.rotation = 180;
}

// Only the sign depends on a. Taking the absolute value first keeps the size held in the scale and
// stops a second call with 1 from flipping the picture back.
void mirrorX(Mono& p, int a) { p.scaleX = a == 1 ? -std::abs(p.scaleX) : std::abs(p.scaleX); }
void mirrorY(Mono& p, int a) { p.scaleY = a == 1 ? -std::abs(p.scaleY) : std::abs(p.scaleY); }

void dummyHeight(Mono& p, double h)
{
    if (rt::DisplayObject* d = p.dummy()) d->setHeight(h);
}
void dummyWidth(Mono& p, double w)
{
    if (rt::DisplayObject* d = p.dummy()) d->setWidth(w);
}
void dummySquare(Mono& p, double side)
{
    dummyWidth(p, side);
    dummyHeight(p, side);
}

// Chain part h of one arm shows while b is at least h, from part `from` up.
template <class PartOf>
void showParts(const Mono& p, int b, int from, PartOf partOf)
{
    // With b = 3 and from = 3, part 3 shows and parts 4 and 5 hide. Parts below `from` keep the
    // visibility they had.
    for (int h = from; h <= kParts; ++h) {
        if (rt::DisplayObject* part = partOf(p, h)) part->visible = b >= h;
    }
}

// The same, every shown part fully opaque.
template <class PartOf>
void showPartsOpaque(const Mono& p, int b, PartOf partOf)
{
    for (int h = 1; h <= kParts; ++h) {
        rt::DisplayObject* part = partOf(p, h);
        if (!part) continue;
        part->visible = b >= h;
        // A hidden part keeps its old opacity.
        if (part->visible) part->alpha = 1;
    }
}

rt::DisplayObject* fireOf(const Mono& p, int h) { return p.fire(h); }
rt::DisplayObject* shitaOf(const Mono& p, int h) { return p.shita(h); }

// The ball hangs below the last link.
double sakiY(int b) { return -(28.0 + 16.0 * b); }

void warpNumber(Mono& p, int a)
{
    rt::TextField* label = p.warp_no();
    if (!label) return;
    // Stored groups count from 0 and the label from 1, so 0 to 3 read as 1 to 4. Any other value
    // keeps the text already there.
    if (a >= 0 && a <= 3) label->text = std::to_string(a + 1);
}

} // namespace

void applyEditorLook(Mono& p, int a, int b)
{
    a = bounded(a);
    b = bounded(b);
    switch (kindOf(p)) {
    // The range grows by 60 points a unit: a = 2 gives a part 30 + 60 * 2 = 150 points high.
    case MonoKind::DeadlyMoverUpDown:
    case MonoKind::PlatformUpDown: dummyHeight(p, 30 + 60 * a); break;
    case MonoKind::PlatformLeftRight:
    case MonoKind::DeadlyMoverLeftRight: dummyWidth(p, 30 + 60 * a); break;
    case MonoKind::Pipe: turnByDirection(p, a); break;
    case MonoKind::PipePiece: frameByValue(p, a); break;
    case MonoKind::LauncherSideways: mirrorX(p, a); break;
    case MonoKind::LauncherUpDown: mirrorY(p, a); break;
    case MonoKind::SpikeUp:
        turnByDirection(p, a);
        dummyHeight(p, 30 * (b + 1));
        break;
    case MonoKind::ConveyorLeft: mirrorX(p, a); break;
    // The first two flames are left as drawn, because the choice by b starts at part 3. For b = 3
    // the range square has a side of 20 + 40 * 3 = 140.
    case MonoKind::FireBar:
        showParts(p, b, 3, fireOf);
        dummySquare(p, 20 + 40 * b);
        break;
    case MonoKind::DoubleFireBar:
        showParts(p, b, 3, fireOf);
        showParts(p, b, 3, shitaOf);
        dummySquare(p, 20 + 40 * b);
        break;
    case MonoKind::PipeElbow: frameByValue(p, a); break;
    case MonoKind::Warp: warpNumber(p, a); break;
    case MonoKind::PipeTee: turnByDirection(p, a); break;
    // For b = 3 the ball's y is -(28 + 16 * 3) = -76 and the range square has a side of 86 + 32 *
    // 3 = 182.
    case MonoKind::ChainBallHub:
        showParts(p, b, 3, fireOf);
        if (rt::DisplayObject* ball = p.saki()) ball->y = sakiY(b);
        dummySquare(p, 86 + 32 * b);
        break;
    case MonoKind::Tunnel: p.gotoAndStop(a + 1); break;
    case MonoKind::Cushion: frameByValue(p, a); break;
    default: break;
    }
}

// Range parts are not touched here; removeDummy is the separate step for them. Unlike the editor's
// look, b decides the visibility of all five chain parts, starting from part 1.
void applyPreviewLook(Mono& p, int a, int b)
{
    a = bounded(a);
    b = bounded(b);
    switch (kindOf(p)) {
    case MonoKind::Pipe:
    case MonoKind::SpikeUp: turnByDirection(p, a); break;
    case MonoKind::SidePipe: turnSideways(p, a); break;
    case MonoKind::PipePiece: frameByValue(p, a); break;
    case MonoKind::PipeElbow:
    case MonoKind::PipeTee: frameByValue(p, a); break;
    case MonoKind::Tunnel: p.gotoAndStop(a + 1); break;
    case MonoKind::Cushion: frameByValue(p, a); break;
    case MonoKind::LauncherSideways: mirrorX(p, a); break;
    case MonoKind::LauncherUpDown: mirrorY(p, a); break;
    case MonoKind::FireBar: showPartsOpaque(p, b, fireOf); break;
    case MonoKind::DoubleFireBar:
        showPartsOpaque(p, b, fireOf);
        showPartsOpaque(p, b, shitaOf);
        break;
    case MonoKind::ChainBallHub:
        showPartsOpaque(p, b, fireOf);
        if (rt::DisplayObject* ball = p.saki()) {
            ball->alpha = 1;
            ball->y = sakiY(b);
        }
        break;
    case MonoKind::Warp:
        if (rt::TextField* label = p.warp_no()) label->visible = false;
        break;
    default: break;
    }
}

void applyPickLook(Mono& cursor, double dummyAlpha)
{
    setDummyAlpha(cursor, dummyAlpha);
    constexpr int kShown = 3;
    switch (kindOf(cursor)) {
    // Starting one part above the shown count can only hide: parts 4 and 5 fail 3 >= h, and parts
    // 1 to 3 stay as drawn.
    case MonoKind::FireBar: showParts(cursor, kShown, kShown + 1, fireOf); break;
    case MonoKind::DoubleFireBar:
        showParts(cursor, kShown, kShown + 1, fireOf);
        showParts(cursor, kShown, kShown + 1, shitaOf);
        break;
    case MonoKind::ChainBallHub:
        showParts(cursor, kShown, kShown + 1, fireOf);
        if (rt::DisplayObject* ball = cursor.saki()) ball->y = sakiY(kShown);
        break;
    default: break;
    }
}

void copyLook(const Mono& cell, Mono& cursor, int b, double dummyAlpha)
{
    cursor.scaleX = cell.scaleX;
    cursor.scaleY = cell.scaleY;
    cursor.rotation = cell.rotation;
    // The frame is set before the cursor's parts are looked up, so the writes below reach the
    // parts of the frame it ends on.
    cursor.gotoAndStop(cell.currentFrame());
    if (const rt::DisplayObject* from = cell.dummy()) {
        if (rt::DisplayObject* to = cursor.dummy()) {
            to->scaleX = from->scaleX;
            to->scaleY = from->scaleY;
            to->visible = from->visible;
            to->alpha = dummyAlpha;
        }
    }
    auto copyPart = [](const rt::DisplayObject* from, rt::DisplayObject* to) {
        if (!from || !to) return;
        to->visible = from->visible;
        to->alpha = from->alpha;
    };
    switch (kindOf(cell)) {
    case MonoKind::FireBar:
    case MonoKind::DoubleFireBar:
    case MonoKind::ChainBallHub:
        for (int h = 1; h <= kParts; ++h) {
            copyPart(cell.fire(h), cursor.fire(h));
            // A single-armed picture has no second arm to find; copyPart passes over a part
            // missing on either side.
            copyPart(cell.shita(h), cursor.shita(h));
        }
        if (const rt::DisplayObject* from = cell.saki()) {
            if (rt::DisplayObject* to = cursor.saki()) {
                to->alpha = from->alpha;
                // The ball's place is worked out from b, not copied from the cell. This function
                // gets b unclamped, so it is bounded here.
                to->y = sakiY(bounded(b));
            }
        }
        break;
    case MonoKind::Warp:
        if (cell.warp_no() && cursor.warp_no()) cursor.warp_no()->text = cell.warp_no()->text;
        break;
    case MonoKind::Goal:
        if (cell.kagi() && cursor.kagi()) cursor.kagi()->visible = cell.kagi()->visible;
        break;
    default: break;
    }
}

void stackLiquid(Mono& p, bool sameAbove)
{
    switch (kindOf(p)) {
    case MonoKind::Magma:
    case MonoKind::Water: p.gotoAndStop(sameAbove ? kindTable::row(p.shurui).innerFrame : 1); break;
    default: break;
    }
}

void showLock(Mono& goal, bool keyOnGrid)
{
    if (rt::DisplayObject* lock = goal.kagi()) lock->visible = keyOnGrid;
}

void setDummyAlpha(Mono& p, double alpha)
{
    if (rt::DisplayObject* d = p.dummy()) d->alpha = alpha;
}

void removeDummy(Mono& p)
{
    if (rt::DisplayObject* d = p.dummy()) p.removeChild(d);
}

ThumbnailLook::~ThumbnailLook()
{
    // Restoring runs backwards so that a part saved twice, by two prepare calls on one picture,
    // ends with the values saved first. The parts are held by plain pointers, so they must outlive
    // this object.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        it->part->alpha = it->alpha;
        it->part->visible = it->visible;
    }
}

void ThumbnailLook::prepare(Mono& p)
{
    // Records a part before it is changed and hands it back, so that saving and changing stay
    // together in one condition. A null part is passed through without a record.
    auto keep = [this](rt::DisplayObject* part) {
        if (part) saved_.push_back(Saved{part, part->alpha, part->visible});
        return part;
    };
    if (rt::DisplayObject* d = keep(p.dummy())) d->visible = false;
    switch (kindOf(p)) {
    case MonoKind::FireBar:
    case MonoKind::DoubleFireBar:
    case MonoKind::ChainBallHub:
        for (int h = 1; h <= kParts; ++h) {
            if (rt::DisplayObject* f = keep(p.fire(h))) f->alpha = 1;
            if (rt::DisplayObject* s = keep(p.shita(h))) s->alpha = 1;
        }
        if (rt::DisplayObject* ball = keep(p.saki())) ball->alpha = 1;
        break;
    case MonoKind::Warp:
        if (rt::DisplayObject* label = keep(p.warp_no())) label->visible = false;
        break;
    default: break;
    }
}

} // namespace monono
