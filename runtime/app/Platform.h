#pragma once
#include <functional>
#include <string>
#include <utility>

#include "runtime/core/StageSize.h"
#include "runtime/os/Clipboard.h"

namespace rt {

class Application;

// What the loop needs from the machine: input and lifecycle events, showing a
// frame, and the drawable size. The SDL window and the headless frame
// implement it.
class Platform {
public:
    virtual ~Platform() = default;
    // Feeds pending input and lifecycle events into the application.
    virtual void pollEvents(Application& app) = 0;
    // Paints the current trees and shows the frame.
    virtual void present(Application& app) = 0;
    // Pixels of the area the stage is shown in.
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // Blocks up to the given milliseconds waiting for an event (frame rate 0).
    virtual void waitEvents(int ms) {}
    // A key held down acts as a touch with the given id at a stage point (on
    // machines with a keyboard). keyName is a key's name ("Left", "Space",
    // "A", ...). False when the machine has no such key.
    virtual bool bindKey(const std::string& keyName, int touchId, double stageX, double stageY) { return false; }
    virtual void clearKeyBindings() {}
    // The text clipboard; a machine without a desktop keeps one of its own.
    virtual Clipboard& clipboard() { return ownClipboard_; }
    // Brings the app's window to the front (restored when minimised), as a
    // later launch of the app asks; where there is no window, nothing.
    virtual void raiseWindow() {}

private:
    MemoryClipboard ownClipboard_;
};

// No window: frames are stepped but not shown, unless a painter is attached
// (a test or a screenshot tool that wants the pictures).
class HeadlessPlatform final : public Platform {
public:
    using Painter = std::function<void(Application&)>;
    HeadlessPlatform(int w = kStageWidth, int h = kStageHeight, Painter painter = {}) : w_(w), h_(h), painter_(std::move(painter)) {}
    void pollEvents(Application&) override {}
    void present(Application& app) override {
        if (painter_) painter_(app);
    }
    int drawableWidth() const override { return w_; }
    int drawableHeight() const override { return h_; }
    void raiseWindow() override { ++raised_; }
    // How often the window was asked to come to the front.
    int raiseRequests() const { return raised_; }

private:
    int w_, h_;
    int raised_ = 0;
    Painter painter_;
};

} // namespace rt
