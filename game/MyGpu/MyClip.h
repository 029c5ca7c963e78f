#pragma once
#include <memory>
#include <vector>

#include "runtime/gpu/MovieClip.h"
#include "runtime/gpu/Texture.h"

// A frame clip of the play field standing on the centre of its first frame.
// Frame numbers of the game's own moves count from 1. Objects of a kind are
// made from the one shared list of their slot; a clip that drops a frame
// changes only its own copy.
class MyClip : public rt::gpu::MovieClip {
public:
    using Frames = std::vector<rt::gpu::TexturePtr>;
    using FrameList = std::shared_ptr<const Frames>;

    // A missing or empty list (a slot whose pictures never arrived) gives one
    // blank frame, so a field can still be built.
    explicit MyClip(const FrameList& frames, int fps = 12);

    // Shows frame frameNo (from 1) and pauses; 0 or less shows the first.
    void stopAtFrame(int frameNo);
    // Pauses, moves to frameNo by the same rule and plays on.
    void playFromFrame(int frameNo);

    // Drops frame frameNo (from 1) from this clip's own list.
    void removeFrame(int frameNo);

    // Drawn size: the shown picture's size under the clip's scale.
    double drawnWidth() const { return width(); }
    double drawnHeight() const { return height(); }
    void setDrawnSize(double w, double h);
};
