#pragma once
#include <cstdint>
#include <string>

#include "game/clips/ClipParts.h"
#include "game/common/OverlayAdClip.h"
#include "runtime/app/Timers.h"

// The full-screen ad offered at the first home start of a run and after a
// long absence: a page of the API host, asked for once when the ads are made,
// shown with its background and close button when it has loaded by the start
// or loads within 3 seconds of it. Otherwise the overlay gives up and Main's
// banner and rectangle carry on; a failed page is not offered again in the run.
class Zengamen final : public OverlayAdClip {
public:
    // `lang` is the stored language (1 Japanese): it picks the background's
    // frame for the whole run.
    Zengamen(Main& owner, const std::string& domain, int appID, const std::string& vNo, int lang);
    ~Zengamen() override;

    void _start() override;
    void _complete() override;
    void _error() override;
    // The time-out, 3 seconds after a start that is still waiting for the page.
    void _abortLoading();
    // The close button: the overlay goes and Main resumes its ads.
    void call_zengamen_stop(int flag);

    rt::Clip* haikei = nullptr;              // background, one frame per language
    rt::DisplayObject* close_btn = nullptr;  // inside haikei
    rt::TimerId timer = 0;
    int timerFlg = 0; // 1 while the time-out is pending

    static constexpr std::int64_t kWaitMs = 3000;

    AdZengamen& page() { return static_cast<AdZengamen&>(*adZengamen); }

private:
    void cancelTimeout();
    clipparts::PartHandlers handlers_;
};
