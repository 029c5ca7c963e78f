/*
 * Puts the end-of-play popups into their states by choosing frames and by showing or hiding named
 * parts. The countdown passes its timeline's signal to the play screen, ClearTestPop switches
 * between not uploaded and uploaded, and the userpop functions switch a plain clip between the
 * normal and the camera view.
 */
#include "game/scenes/play/PlayPopups.h"

#include "game/GameScene.h"
#include "game/clips/ClipParts.h"

using namespace clipparts;

AdCountdown::AdCountdown(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    takeNoPresses();
    stop();
}

void AdCountdown::onFrameHook(const std::string& hook)
{
    if (hook != "amo_timer_ok") return;
    // The signal arrives only if the countdown is a direct child of the play screen.
    if (auto* scene = dynamic_cast<GameScene*>(parent())) scene->amo_timer_ok();
}

ClearTestPop::ClearTestPop(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    // Both languages start hidden, and send_pop and msg2 stay null until they are set from
    // outside.
    for (const char* part : {"send_pop_jp", "send_pop_en", "msg2_jp", "msg2_en"}) setShown(getChildByName(part), false);
    stop();
}

void ClearTestPop::showUploadState(bool uploaded)
{
    showFrame(msg2, uploaded ? 2 : 1);
    setShown(getChildByName("server_btn"), !uploaded);
    setShown(getChildByName("msg3"), !uploaded);
    for (const char* part : {"msg4", "msg5", "url_open_btn", "line_btn", "fb_btn", "tw_btn"})
        setShown(getChildByName(part), uploaded);
}

void ClearTestPop::open(bool uploaded)
{
    showUploadState(uploaded);
    // Hides the result of an earlier upload.
    setShown(send_pop, false);
    x = 0;
    y = 0;
    visible = true;
}

namespace userpop {

void open(rt::Clip* pop, int titleFrame)
{
    if (!pop) return;
    // The frame comes first, in case the parts looked up next differ between frames.
    pop->gotoAndStop(1);
    rt::Clip* title1 = clipIn(pop, "title1");
    rt::Clip* title2 = clipIn(pop, "title2");
    showFrame(title1, titleFrame);
    showFrame(title2, titleFrame);
    setShown(clipIn(pop, "camera_btn"), true);
    setShown(title1, true);
    setShown(title2, false);
    pop->x = 0;
    pop->y = 0;
    pop->visible = true;
}

void cameraView(rt::Clip* pop)
{
    if (!pop) return;
    pop->gotoAndStop(2);
    setShown(clipIn(pop, "camera_btn"), false);
    setShown(clipIn(pop, "title1"), false);
    setShown(clipIn(pop, "title2"), true);
}

} // namespace userpop
