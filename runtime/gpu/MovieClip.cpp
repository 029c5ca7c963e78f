/*
 * Steps a clip through its frame list by elapsed time. advanceTime collects time in frameTime_,
 * turns it into whole frame steps and goes through show, which keeps current_ and the displayed
 * texture in agreement. Editing the list moves current_ along with the shown picture, so playback
 * continues from it. The list is not empty after construction, and removeFrameAt refuses to empty
 * it; the index clamps rely on this.
 */
#include "runtime/gpu/MovieClip.h"

#include <algorithm>

namespace rt::gpu {

namespace {

const TexturePtr& firstFrame(const std::vector<TexturePtr>& frames) {
    if (frames.empty()) throw TextureError("movie clip without frames");
    for (const auto& f : frames) {
        if (!f) throw TextureError("movie clip with a missing frame");
    }
    return frames.front();
}

// Clock steps come from whole milliseconds; a frame that is due within this
// margin counts as due.
constexpr double kEpsilon = 1e-9;

} // namespace

// The base class is initialised before frames_, so firstFrame checks and reads the list before it
// is moved away.
MovieClip::MovieClip(std::vector<TexturePtr> frames, double fps)
    : Image(firstFrame(frames)), frames_(std::move(frames)), fps_(fps > 0 ? fps : 12) {}

void MovieClip::show(int index) {
    current_ = index;
    setTexture(frames_[static_cast<std::size_t>(index)]);
}

void MovieClip::setCurrentFrame(int index) {
    show(std::clamp(index, 0, numFrames() - 1));
    frameTime_ = 0;
}

void MovieClip::setFps(double fps) {
    if (fps > 0) fps_ = fps;
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

bool MovieClip::isPlaying() const { return playing_ && !isComplete(); }

bool MovieClip::isComplete() const {
    return !loop && current_ == numFrames() - 1 && frameTime_ + kEpsilon >= 1.0 / fps_;
}

TexturePtr MovieClip::getFrameTexture(int index) const {
    if (index < 0 || index >= numFrames()) return nullptr;
    return frames_[static_cast<std::size_t>(index)];
}

void MovieClip::setFrameTexture(int index, TexturePtr texture) {
    if (!texture || index < 0 || index >= numFrames()) return;
    frames_[static_cast<std::size_t>(index)] = std::move(texture);
    if (index == current_) show(current_);
}

void MovieClip::addFrame(TexturePtr texture) { addFrameAt(numFrames(), std::move(texture)); }

void MovieClip::addFrameAt(int index, TexturePtr texture) {
    if (!texture) return;
    index = std::clamp(index, 0, numFrames());
    frames_.insert(frames_.begin() + index, std::move(texture));
    // A frame put at or before the shown one pushes it up by one, so the index follows the
    // picture.
    if (index <= current_ && numFrames() > 1) ++current_;
}

void MovieClip::removeFrameAt(int index) {
    if (numFrames() <= 1 || index < 0 || index >= numFrames()) return;
    frames_.erase(frames_.begin() + index);
    if (index < current_) --current_;
    // If the shown frame itself was removed, its successor has slid into its index; at the end of
    // the list the new last frame is shown.
    show(std::min(current_, numFrames() - 1));
}

void MovieClip::advanceTime(double seconds) {
    if (!playing_ || seconds <= 0 || isComplete()) return;
    const double frameDur = 1.0 / fps_;
    frameTime_ += seconds;
    const int last = numFrames() - 1;
    int shown = current_;
    bool wrapped = false;
    // One long step may cross several frames. At 10 fps, 0.25 s from the start of frame 0 passes
    // frames 0 and 1 and leaves 0.05 s spent on frame 2.
    while (frameTime_ + kEpsilon >= frameDur) {
        if (shown < last) {
            ++shown;
        } else if (loop) {
            shown = 0;
            wrapped = true;
        } else {
            frameTime_ = frameDur; // stays on the last frame, complete
            break;
        }
        frameTime_ -= frameDur;
    }
    // A frame accepted within the margin can leave a tiny negative rest.
    if (frameTime_ < 0) frameTime_ = 0;
    if (shown != current_) show(shown);
    // Sent last, when index, time and texture are settled, and once per call even if a long step
    // wrapped several times.
    if (wrapped || isComplete()) complete.emit();
}

} // namespace rt::gpu
