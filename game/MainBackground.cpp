// Main around the background: what the app silences, parks and stores when it
// leaves the foreground, what it brings back when it returns (the home screen
// after a long absence), the close of the app, and the pause and resume of the
// banner and the rectangle around the overlay ads.
#include <charconv>
#include <cmath>
#include <cstdint>

#include "game/Main.h"
#include "runtime/app/Application.h"

namespace {

// The stored time of the last leave, in whole Unix seconds; 0 when it is
// missing or not a number.
std::int64_t storedSeconds(const nlohmann::json& v)
{
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) && std::fabs(d) < 9e15 ? static_cast<std::int64_t>(d) : 0;
    }
    if (!v.is_string()) return 0;
    const auto& s = v.get_ref<const std::string&>();
    std::int64_t out = 0;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
    return err == std::errc{} && end != s.data() ? out : 0;
}

} // namespace

void Main::setFps(int rate)
{
    fps = rate;
    // A screen switched to while away (a reply that rebuilds a list, a launch
    // address handed over) waits with its frames stopped until the app is back.
    if (chudanFlg == 0) app.setFrameRate(fps);
}

void Main::_onDeactivateHandler()
{
    // Already away: the rate to come back to was saved the first time.
    if (chudanFlg == 1) return;
    chudanFlg = 1;
    stopSoundChannels();
    ad_chudan_all();
    // The other network's ads are hidden; their wish to show is kept.
    if (!onIOS()) {
        if (amoadBannerStartFlg == 1 && admobAD_banner) admobAD_banner->hideBanner();
        if (amoadRectanStartFlg == 1 && admobAD_recten) admobAD_recten->hideBanner();
    }
    soundSet(1);
    so.set("lastAppData", app.clock().unixSeconds());
    fps = static_cast<int>(app.frameRate());
    app.setFrameRate(0);
    so.flush();
}

void Main::_onActivate()
{
    // Not away (the activation at launch): nothing to bring back.
    if (chudanFlg == 0) return;
    chudanFlg = 0;
    app.setFrameRate(fps);
    if (onIOS()) soundSystem().setAmbientPlayback();
    soundSet();
    setMainSound(kRestart);
    const std::int64_t last = storedSeconds(so.value("lastAppData"));
    if (last != 0 && app.clock().unixSeconds() - last >= kLongAbsenceSeconds) {
        // Before the GPU root is ready the start-up opens its first screen itself.
        if (gpuIniOk == 1) {
            infoDialogFlg = 0;
            toHome();
        }
        return;
    }
    const bool overlayUp = (ad_zengamen && ad_zengamen->isStarted()) || (ad_appJisha && ad_appJisha->isStarted());
    if (!overlayUp) ad_active_all();
    if (!onIOS() && adRequests) {
        if (amoadBannerStartFlg == 1) adRequests->ad_banner_start();
        if (amoadRectanStartFlg == 1) adRequests->ad_rectan_start();
    }
}

void Main::_exitHandler()
{
    so.set("lastAppData", app.clock().unixSeconds());
    so.flush();
    // The loop ends after this event; the stores and the window close on the
    // way out. A close already under way keeps the status it was given.
    if (!app.quitting()) app.quit(0);
}

void Main::ad_chudan_all()
{
    if (ad_600_500) ad_600_500->_chudan();
    if (ad_fotter) ad_fotter->_chudan();
}

void Main::ad_active_all()
{
    if (ad_600_500) ad_600_500->_onActive();
    if (ad_fotter) ad_fotter->_onActive();
}

void Main::call_zengamen_ok() { ad_chudan_all(); }
void Main::call_zengamen_ng() { ad_active_all(); }
void Main::call_zengamen_stop(int) { ad_active_all(); }
void Main::call_appJisha_start() { ad_chudan_all(); }
void Main::call_appJisha_stop(int) { ad_active_all(); }
// A web-view ad's show and hide need nothing of Main; its failures stay silent.
void Main::callBackAdOK(int) {}
void Main::callBackAdNG(int) {}
