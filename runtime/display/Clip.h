#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"

namespace rt {

class Clip;

// The authored content of a clip: frame count, labels, and what each frame
// shows. The symbol library provides the implementation.
class Timeline {
public:
    virtual ~Timeline() = default;
    virtual int totalFrames() const = 0;
    virtual int frameOfLabel(const std::string& label) const = 0; // 0 when unknown
    virtual std::string labelOf(int frame) const = 0;              // "" when none
    // Puts the clip's own shapes and its timeline children in the state of the frame.
    virtual void apply(Clip& clip, int frame) const = 0;
    // Runs the authored actions of the frame (stop, goto, named hooks).
    virtual void runActions(Clip& clip, int frame) const = 0;
};

// A container with numbered frames counted from 1. While playing it moves one
// frame per stage frame and wraps from the last frame to the first. The script
// of a frame runs when the playhead lands on it: at once for a goto from code,
// otherwise in the stage's script phase of the same tick.
class Clip : public Container {
public:
    explicit Clip(std::shared_ptr<const Timeline> timeline = nullptr);

    int currentFrame() const { return frame_; }
    int totalFrames() const;
    std::string currentLabel() const;
    bool isPlaying() const { return playing_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();

    // Code attached to a frame, run each time the playhead lands on it.
    void addFrameScript(int frame, std::function<void()> script);
    // Named hook from the authored actions; bound classes override it.
    virtual void onFrameHook(const std::string& hook) {}

    // Stage-driven stepping.
    void advancePlayhead();
    bool scriptPending() const { return pending_; }
    void runPendingScript();

    // Makes the clip and all of its children transparent to presses.
    void takeNoPresses() {
        mouseEnabled = false;
        mouseChildren = false;
    }

    const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }

    // Identity of children created by the timeline (instance key -> child).
    std::map<int, std::weak_ptr<DisplayObject>>& timelineChildren() { return timelineChildren_; }

private:
    void land(int frame, bool runNow);
    void runScripts();

    std::shared_ptr<const Timeline> timeline_;
    std::map<int, std::function<void()>> scripts_;
    std::map<int, std::weak_ptr<DisplayObject>> timelineChildren_;
    int frame_ = 1;
    bool playing_ = true;
    bool pending_ = true;
    bool neverRan_ = true; // a new clip shows its first frame before it moves
    int gotoDepth_ = 0;
    int scriptFrame_ = 0; // frame whose script is running, 0 when none
};

} // namespace rt
