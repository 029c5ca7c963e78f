#pragma once
#include <memory>

#include "game/ServiceHooks.h"
#include "game/common/AdOverlayPages.h"
#include "runtime/display/Clip.h"

class Main;

// An overlay ad over the whole stage (the own-apps overlay, the full-screen
// ad): a child of Main, parked off the stage until started, with a loading
// indicator while its page is awaited and its page in a web view above it.
// Its page part reports back through _complete and _error.
class OverlayAdClip : public rt::Clip, public OverlayAdHook {
public:
    OverlayAdClip(std::shared_ptr<const rt::Timeline> timeline, Main& owner);

    virtual void _complete() = 0;
    virtual void _error() = 0;
    bool isStarted() const override { return adZengamen && adZengamen->StartFlg == 1; }
    // A full screen switch: the page stops and the overlay moves to x -3000;
    // nothing is reported.
    void parkForSwitch() override;

    int stat = 0; // 0 not shown yet, 2 page shown, 9 failed
    rt::DisplayObject* loading = nullptr;
    std::unique_ptr<AdOverlayPage> adZengamen;
    Main& main;

protected:
    static constexpr double kParked = -3000;
    void park();
    void moveOnStage();
    // To the top of Main's children.
    void raise();
};
