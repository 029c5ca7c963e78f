#include "runtime/gpu/GpuStage.h"

namespace rt::gpu {

GpuStage::GpuStage(Application& app, RootFactory factory, Rect viewport)
    : app_(app), factory_(std::move(factory)), viewport_(viewport) {}

GpuStage::~GpuStage() {
    // The game may be half torn down by now: no events, just no stage.
    if (root_) root_->forgetStage();
}

void GpuStage::advanceFrame(std::int64_t nowMs) {
    if (!started_) return;
    if (!root_) {
        // The root is made on the first frame after start; its constructor may
        // call back into the game, which must already be fully built.
        root_ = factory_();
        lastMs_ = nowMs;
        if (root_) root_->setStage(this);
        return;
    }
    const double dt = lastMs_ >= 0 ? static_cast<double>(nowMs - lastMs_) / 1000.0 : 0.0;
    lastMs_ = nowMs;
    enterFrame.emit();
    if (dt > 0) {
        animTime_ += dt;
        juggler_.advanceTime(dt);
    }
}

} // namespace rt::gpu
