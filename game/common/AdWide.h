#pragma once
#include <memory>
#include <string>

#include "game/ServiceHooks.h"
#include "runtime/app/Timers.h"

class Main;
namespace rt::web {
class WebView;
struct LocationChange;
} // namespace rt::web

// One ad page of the API host shown in a web view over the stage, in a fixed
// rectangle, and replaced by a fresh request every `reload_sec` seconds of a
// one-second clock (a failed page after `reload_sec_ng`). It knows nothing of
// screens or languages: Main places, starts and stops it (the top banner and
// the 600 by 500 rectangle) and pauses and resumes it around the background
// and the overlay ads. Hidden, its view port moves above the stage and the
// page stays loaded.
class AdWide final : public WebViewAdHook {
public:
    // Makes the view on the stage and requests nothing yet.
    AdWide(Main& owner, std::string adUrl, int AdNo);
    ~AdWide() override;
    AdWide(const AdWide&) = delete;
    AdWide& operator=(const AdWide&) = delete;

    // The top-banner placement: (160, 0), 640 by 100.
    void _setDisplayHeaderWidth(int reload_sec) override;
    // Places the ad hidden and requests its page when it was never requested or failed.
    void _set(int x, int y, int width, int height, int reload_sec) override;
    // Places the ad hidden.
    void _setOnly(int x, int y, int width, int height, int reload_sec);
    // A fresh request of the page.
    void _reload();
    void _start() override;
    void _stop() override;
    void _chudan() override;
    void _onActive() override;
    bool isStarted() const override { return StartFlg == 1; }
    void setAutoReload(bool on) override { auto_reload_flg = on; }

    std::unique_ptr<rt::web::WebView> webView;
    std::string adUrl;     // the page address, without the cache-buster
    std::string adUrl_ram; // the address last requested
    int AdNo;
    int adX = 0, adY = 0, adW = 0, adH = 0;
    int reload_sec = 0;     // 0 until placed
    int reload_sec_ng = 10; // seconds before a failed page is asked again
    int ngFlg = 99;         // 99 never requested, 0 requested or loaded well, 1 failed
    int compFlg = 0;        // 1 once the current page completed and passed the title test
    int StartFlg = 0;       // 1 while the owner wants the ad shown
    int timerFlg = 0;       // 1 while the clock runs
    int timerCnt = 0;       // clock ticks since the last request
    bool auto_reload_flg = true;

private:
    void show();
    void hide();
    void startClock();
    void stopClock();
    void tick();
    void onComplete();
    void onError();
    void onLocationChanging(rt::web::LocationChange& change);

    Main& owner_;
    bool clockMade_ = false;
    rt::TimerId clock_ = 0;
};
