#pragma once
#include <memory>
#include <string>

#include "runtime/display/Clip.h"

// The clips that end a play: the countdown that times the rectangle ad, the
// popup of a cleared test play and the clear / game-over popup of the other
// modes.

// The countdown that times the rectangle ad after the last death or the goal:
// it rests on frame 1 and, played from frame 2, reaches frame 48 in about
// 1.3 s at 36 fps, where it stops and tells the play screen.
class AdCountdown final : public rt::Clip {
public:
    explicit AdCountdown(std::shared_ptr<const rt::Timeline> timeline);
    void onFrameHook(const std::string& hook) override;
};

// The popup of a cleared test play: upload, page and share, replay and the
// way back to the editor. send_pop and msg2 are the members of the language
// pairs that the play screen chose.
class ClearTestPop final : public rt::Clip {
public:
    explicit ClearTestPop(std::shared_ptr<const rt::Timeline> timeline);
    rt::Clip* send_pop = nullptr; // 1 sending, 2 uploaded, 3 failed
    rt::Clip* msg2 = nullptr;     // 1 cleared and not yet uploaded, 2 uploaded
    // Shows the upload button and its hint, or the page and share buttons.
    void showUploadState(bool uploaded);
    // Shown at the top left with its progress message hidden.
    void open(bool uploaded);
};

// The clear / game-over popup of modes 0 and 2, a clip of the layout: frame 1
// the normal view, frame 2 the camera view; its titles show frame 1 for a
// clear and frame 2 for a game over.
namespace userpop {

// Shown at the top left in its normal view, titled for a clear (1) or a game
// over (2).
void open(rt::Clip* pop, int titleFrame);
// The camera view: the second title instead of the first and the camera button.
void cameraView(rt::Clip* pop);

} // namespace userpop
