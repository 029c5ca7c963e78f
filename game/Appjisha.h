#pragma once
#include <string>

#include "game/clips/ClipParts.h"
#include "game/common/OverlayAdClip.h"
#include "runtime/core/BitmapData.h"
#include "runtime/core/StageSize.h"

// The own-apps overlay, opened from the home screen as often as the player
// likes: a background, a caption and a close button around a page of the API
// host in the frame `_in`. It waits for its page with its loading indicator,
// however long that takes, and asks for the page again at the next opening
// while none has loaded well.
class Appjisha final : public OverlayAdClip {
public:
    // `unused` is an argument the overlay is given and never reads.
    Appjisha(Main& owner, const std::string& domain, int appID, const std::string& vNo, int unused,
             rt::BitmapPtr JishaH, rt::BitmapPtr JishaC, rt::BitmapPtr JishaM);

    void _start() override;
    void _complete() override;
    void _error() override;
    // Closes the overlay and lets Main resume its ads.
    void call_stop(int flag);

    rt::DisplayObject* haikei = nullptr;
    rt::DisplayObject* close_btn = nullptr;
    rt::DisplayObject* moji = nullptr;
    rt::DisplayObject* _in = nullptr;
    int displaynHeight = rt::kStageHeight; // the display's height in stage points
    std::string adUrl;

    AdAppJisha& page() { return static_cast<AdAppJisha&>(*adZengamen); }

private:
    clipparts::PartHandlers handlers_;
};
