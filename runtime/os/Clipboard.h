#pragma once
#include <string>

namespace rt {

// The system's text clipboard, as the platform offers it.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts the text on the clipboard; false when the system refused it.
    virtual bool setText(const std::string& text) = 0;
    // The text on the clipboard, "" when it holds none.
    virtual std::string text() const = 0;
};

// A clipboard of this process alone: the form of a machine without a desktop
// (headless runs and tests), which keeps the last text it was given.
class MemoryClipboard final : public Clipboard {
public:
    bool setText(const std::string& text) override {
        text_ = text;
        return true;
    }
    std::string text() const override { return text_; }

private:
    std::string text_;
};

// The desktop's clipboard through SDL; needs SDL's video part running (the
// window does).
class SdlClipboard final : public Clipboard {
public:
    bool setText(const std::string& text) override;
    std::string text() const override;
};

} // namespace rt
