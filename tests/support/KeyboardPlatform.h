#pragma once
#include <map>
#include <string>

#include "runtime/app/Application.h"
#include "runtime/app/Platform.h"

// A headless machine with a keyboard: the keys the game binds are pressed by
// the test, each a touch of its own id at its stage point, as the desktop
// window makes them. Nothing is shown.
class KeyboardPlatform final : public rt::Platform {
public:
    KeyboardPlatform(int w, int h) : w_(w), h_(h) {}
    void pollEvents(rt::Application&) override {}
    void present(rt::Application&) override {}
    int drawableWidth() const override { return w_; }
    int drawableHeight() const override { return h_; }
    bool bindKey(const std::string& keyName, int touchId, double stageX, double stageY) override
    {
        keys_[keyName] = Key{touchId, stageX, stageY};
        return true;
    }
    void clearKeyBindings() override { keys_.clear(); }

    std::size_t boundKeys() const { return keys_.size(); }
    // The key held down and let go: a touch at its point; an unbound key does nothing.
    void pressKey(rt::Application& app, const std::string& keyName) { touch(app, keyName, true); }
    void releaseKey(rt::Application& app, const std::string& keyName) { touch(app, keyName, false); }

private:
    struct Key {
        int touchId;
        double x, y;
    };
    void touch(rt::Application& app, const std::string& keyName, bool down)
    {
        const auto it = keys_.find(keyName);
        if (it == keys_.end()) return;
        const Key& k = it->second;
        if (down) app.stage().pointerDown(k.touchId, k.x, k.y);
        else app.stage().pointerUp(k.touchId, k.x, k.y);
    }

    std::map<std::string, Key> keys_;
    int w_, h_;
};
