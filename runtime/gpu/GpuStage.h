#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/core/Signal.h"
#include "runtime/core/Geometry.h"
#include "runtime/core/StageSize.h"
#include "runtime/gpu/Juggler.h"
#include "runtime/gpu/Node.h"

namespace rt {
class Application;
}

namespace rt::gpu {

// The GPU-style 2D layer drawn beneath the display tree. It builds its root
// object itself, one loop pass after start(), the way a GPU framework does once
// its context exists, and sends the root its addedToStage right after.
class GpuStage {
public:
    using RootFactory = std::function<std::shared_ptr<Sprite>()>;

    GpuStage(Application& app, RootFactory factory, Rect viewport);
    virtual ~GpuStage();
    GpuStage(const GpuStage&) = delete;
    GpuStage& operator=(const GpuStage&) = delete;

    int stageWidth = kStageWidth;
    int stageHeight = kStageHeight;
    // Colour the painter clears the layer to (ARGB). With alpha 0, the
    // default, the layer is not cleared and the stage's own colour shows
    // wherever no picture lies.
    std::uint32_t color = 0;
    const Rect& viewport() const { return viewport_; }

    void start() { started_ = true; }
    bool started() const { return started_; }
    Sprite* root() const { return root_.get(); }
    const std::shared_ptr<Sprite>& rootPtr() const { return root_; }

    // The layer's own per-frame event, and its animation clock.
    Signal<> enterFrame;
    Juggler& juggler() { return juggler_; }
    // Seconds the animation clock has run.
    double animationTime() const { return animTime_; }

    // Called once per loop frame by the application: the per-frame event,
    // then the animation clock by the time since the last frame.
    void advanceFrame(std::int64_t nowMs);

private:
    Application& app_;
    RootFactory factory_;
    Rect viewport_;
    std::shared_ptr<Sprite> root_;
    Juggler juggler_;
    bool started_ = false;
    std::int64_t lastMs_ = -1;
    double animTime_ = 0;
};

} // namespace rt::gpu
