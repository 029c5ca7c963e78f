#pragma once
#include <vector>

#include "game/monono/Mono.h"

namespace monono {

// How the two resolved values of a cell (A from param1, B from param2, a
// stored 0 already replaced by the catalogue default) change an object's
// picture. The picture's object number picks the rule; numbers without a
// rule are left as drawn. Values from damaged data are held to a sane range
// before any sum, so a huge value cannot overflow a size or a position.
//
// Turn by direction (clockwise): 0 up 0, 1 down 180, 2 left 270, 3 right 90
// degrees; any other value leaves the turn. Frame by value: frame v + 1 while
// v is one of the picture's pieces. Mirror: scale -1 across the named axis
// when A is 1, unmirrored otherwise.

// The editor's look of a placed object, also the cursor's after a key or
// block press in a popup: range parts sized, pipes and spikes turned, pieces
// on their frame, launchers and conveyors mirrored, fire bars with flames
// 3 to 5 by B, the chain ball with its links and ball by B, the warp's
// number. The range part's opacity, the goal's lock and the liquid frames
// are separate steps (below).
void applyEditorLook(Mono& picture, int a, int b);

// The previews' look: turns, frames and mirrors as in the editor (except the
// T-piece, which takes its frame instead of a turn, and the sideways pipe of
// older stages, turned 0 or 180), every shown chain part and the ball fully
// opaque, the warp's number hidden. The conveyor to the right is a picture of
// its own (ConveyorRight), chosen by the preview builder.
void applyPreviewLook(Mono& picture, int a, int b);

// The cursor after a palette pick: the range part at `dummyAlpha`, and the
// fire bars and the chain ball with three flames or links. The range part
// keeps its drawn size.
void applyPickLook(Mono& cursor, double dummyAlpha);

// The cursor after a tap on a placed object: `cursor`, a new picture of the
// cell's number, takes the look of the cell's picture (scales, turn, frame;
// the range part's size, scales and visibility at `dummyAlpha`; every chain
// part's visibility and opacity, the ball's opacity and its height for
// value `b`; the warp's number; the goal's lock).
void copyLook(const Mono& cell, Mono& cursor, int b, double dummyAlpha);

// Magma and water show their still body under the same liquid: frame 13 or
// 21 when `sameAbove`, else frame 1. Other pictures are left alone.
void stackLiquid(Mono& picture, bool sameAbove);

// The goal's lock shows exactly while the stage holds a key.
void showLock(Mono& goal, bool keyOnGrid);

// Sets the range part's opacity (the editor's 0.4); nothing without one.
void setDummyAlpha(Mono& picture, double alpha);
// Takes the range part off the picture (the previews); nothing without one.
void removeDummy(Mono& picture);

// The thumbnail's look for as long as this object lives: every range part
// hidden, every chain part, second-arm flame and ball fully opaque (their
// visibility as it was), every warp number hidden. Each part gets back what
// it had when the object goes.
class ThumbnailLook final {
public:
    ThumbnailLook() = default;
    ~ThumbnailLook();
    ThumbnailLook(const ThumbnailLook&) = delete;
    ThumbnailLook& operator=(const ThumbnailLook&) = delete;

    void prepare(Mono& picture);

private:
    struct Saved {
        rt::DisplayObject* part;
        double alpha;
        bool visible;
    };
    std::vector<Saved> saved_;
};

} // namespace monono
