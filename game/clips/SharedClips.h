#pragma once
#include <memory>
#include <string>

#include "runtime/display/Clip.h"

namespace rt {
class SymbolLibrary;
}

// The loading clips of the screens and of Main: presses pass through them to
// what lies beneath.
class LoadingClip final : public rt::Clip {
public:
    explicit LoadingClip(std::shared_ptr<const rt::Timeline> timeline);
};

// A short pop-up label: hidden and press-through on frame 1, shown while its
// animation from frame 2 runs, hidden again when it wraps back to frame 1.
class PopMsg final : public rt::Clip {
public:
    explicit PopMsg(std::shared_ptr<const rt::Timeline> timeline);
    // Sets the label, moves the clip to the point and plays it from frame 2.
    void popup(const std::string& text, double px, double py);
};

// Decoration clips whose only code is a script on their first frames
// (hidden, see-through, press-through or stopped), looked up by class name.
class DecorationClip final : public rt::Clip {
public:
    DecorationClip(std::shared_ptr<const rt::Timeline> timeline, const std::string& className);
    static bool isDecoration(const std::string& className);
};

// The looping title animation of the home screen: certain frames play the
// jump sound of Main, which is the parent of the home screen holding it.
class TitleAnimation final : public rt::Clip {
public:
    explicit TitleAnimation(std::shared_ptr<const rt::Timeline> timeline);
    void onFrameHook(const std::string& hook) override;
    int jumpsPlayed = 0;
};

// Binds the shared clip classes to their symbols in the library.
void bindSharedClips(rt::SymbolLibrary& library);
