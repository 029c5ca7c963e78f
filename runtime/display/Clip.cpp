#include "runtime/display/Clip.h"

#include <algorithm>

namespace rt {

Clip::Clip(std::shared_ptr<const Timeline> timeline) : timeline_(std::move(timeline)) {
    if (timeline_) timeline_->apply(*this, 1);
    // A one-frame clip has nothing to play.
    if (totalFrames() <= 1) playing_ = false;
}

int Clip::totalFrames() const { return timeline_ ? std::max(1, timeline_->totalFrames()) : 1; }

std::string Clip::currentLabel() const {
    if (!timeline_) return {};
    for (int f = frame_; f >= 1; --f) {
        std::string l = timeline_->labelOf(f);
        if (!l.empty()) return l;
    }
    return {};
}

void Clip::gotoAndStop(int frame) {
    playing_ = false;
    land(frame, true);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    land(frame, true);
}

void Clip::gotoAndStop(const std::string& label) {
    const int f = timeline_ ? timeline_->frameOfLabel(label) : 0;
    if (f > 0) gotoAndStop(f);
}

void Clip::gotoAndPlay(const std::string& label) {
    const int f = timeline_ ? timeline_->frameOfLabel(label) : 0;
    if (f > 0) gotoAndPlay(f);
}

void Clip::nextFrame() { gotoAndStop(std::min(frame_ + 1, totalFrames())); }
void Clip::prevFrame() { gotoAndStop(std::max(frame_ - 1, 1)); }

void Clip::addFrameScript(int frame, std::function<void()> script) { scripts_[frame] = std::move(script); }

void Clip::advancePlayhead() {
    if (!playing_ || neverRan_) return;
    const int n = totalFrames();
    if (n <= 1) return;
    land(frame_ >= n ? 1 : frame_ + 1, false);
}

void Clip::runPendingScript() {
    if (!pending_) return;
    runScripts();
}

void Clip::land(int frame, bool runNow) {
    frame = std::clamp(frame, 1, totalFrames());
    // A goto from the script of the frame the playhead stands on keeps it
    // there: the script is already running, so it does not start again.
    if (runNow && gotoDepth_ > 0 && frame == frame_ && frame == scriptFrame_) return;
    frame_ = frame;
    if (timeline_) timeline_->apply(*this, frame);
    pending_ = true;
    // A script that jumps again lands once more; stop runaway loops of jumps.
    if (runNow && gotoDepth_ < 16) runScripts();
}

void Clip::runScripts() {
    pending_ = false;
    neverRan_ = false;
    ++gotoDepth_;
    const int f = frame_;
    const int outer = scriptFrame_;
    scriptFrame_ = f;
    if (timeline_) timeline_->runActions(*this, f);
    if (frame_ == f) {
        auto it = scripts_.find(f);
        if (it != scripts_.end()) {
            auto script = it->second; // the script may replace itself
            script();
        }
    }
    scriptFrame_ = outer;
    --gotoDepth_;
}

} // namespace rt
