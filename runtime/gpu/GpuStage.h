#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/app/Signal.h"
#include "runtime/display/Geometry.h"

namespace rt {
class Application;
}

namespace rt::gpu {

// Base of the objects of the GPU layer's tree.
class Node {
public:
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;
    double x = 0;
    double y = 0;
    bool visible = true;
};

// The GPU-style 2D layer drawn beneath the display tree. It builds its root
// object itself, one loop pass after start(), the way a GPU framework does once
// its context exists.
class GpuStage {
public:
    using RootFactory = std::function<std::shared_ptr<Node>()>;

    GpuStage(Application& app, RootFactory factory, Rect viewport);
    virtual ~GpuStage() = default;
    GpuStage(const GpuStage&) = delete;
    GpuStage& operator=(const GpuStage&) = delete;

    int stageWidth = 960;
    int stageHeight = 640;
    const Rect& viewport() const { return viewport_; }

    void start() { started_ = true; }
    bool started() const { return started_; }
    Node* root() const { return root_.get(); }

    // The layer's own per-frame event, and its animation clock in seconds.
    Signal<> enterFrame;
    double animationTime() const { return animTime_; }

    // Called once per loop frame by the application.
    void advanceFrame(std::int64_t nowMs);

private:
    Application& app_;
    RootFactory factory_;
    Rect viewport_;
    std::shared_ptr<Node> root_;
    bool started_ = false;
    std::int64_t lastMs_ = -1;
    double animTime_ = 0;
};

} // namespace rt::gpu
