#pragma once
#include <vector>

#include "runtime/core/Signal.h"
#include "runtime/gpu/Image.h"
#include "runtime/gpu/Juggler.h"

namespace rt::gpu {

// A frame-animation clip: an image that steps through its own list of frames
// at a frame rate while it plays and while it is on an animation clock
// (Juggler). Each clip holds its own copy of the list, so editing one clip's
// frames never changes another clip made from the same list.
// Frame indices count from 0.
class MovieClip : public Image, public Animatable {
public:
    // Throws TextureError for an empty list or a null frame.
    MovieClip(std::vector<TexturePtr> frames, double fps = 12);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    // Shows the frame; an index outside the list is clamped to it.
    void setCurrentFrame(int index);

    double fps() const { return fps_; }
    // Frame rate above 0; other values are ignored.
    void setFps(double fps);
    bool loop = true;

    void play() { playing_ = true; }
    // Keeps the shown frame.
    void pause() { playing_ = false; }
    // Pauses and goes back to the first frame.
    void stop();
    bool isPlaying() const;
    // True when a clip that does not loop has reached the end of its last frame.
    bool isComplete() const;

    TexturePtr getFrameTexture(int index) const;
    void setFrameTexture(int index, TexturePtr texture);
    void addFrame(TexturePtr texture);
    void addFrameAt(int index, TexturePtr texture);
    // The last frame cannot be removed (a clip always shows something); the
    // shown frame stays the same picture where it can.
    void removeFrameAt(int index);
    const std::vector<TexturePtr>& frames() const { return frames_; }

    void advanceTime(double seconds) override;

    // Sent when a clip that does not loop reaches its end, and on every wrap of
    // a looping one.
    Signal<> complete;

private:
    void show(int index);
    std::vector<TexturePtr> frames_;
    double fps_;
    int current_ = 0;
    double frameTime_ = 0; // time spent on the current frame
    bool playing_ = true;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

} // namespace rt::gpu
