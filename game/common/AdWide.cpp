/*
 * Shows an ad page in a fixed rectangle and reloads it on a one-second clock. _reload resets the
 * count and flags, then the completion or error handler records the result and tells Main whether
 * the ad is up. _start and _stop set whether the ad is wanted, while _chudan and _onActive suspend
 * and resume it without changing that wish. Hiding moves the view off the screen and leaves its
 * page loaded.
 */
#include "game/common/AdWide.h"

#include "game/Main.h"
#include "game/common/AdPageRules.h"
#include "runtime/app/Application.h"
#include "runtime/web/WebView.h"

namespace {
constexpr std::int64_t kTickMs = 1000;
constexpr int kHiddenY = -1000;
} // namespace

AdWide::AdWide(Main& owner, std::string url, int adNo)
    : webView(std::make_unique<rt::web::WebView>(owner.app, owner.http())),
      adUrl(std::move(url)),
      AdNo(adNo),
      owner_(owner)
{
    // The view owns the handlers' connections and goes with this object.
    webView->complete.connect([this] { onComplete(); });
    webView->locationChanging.connect([this](rt::web::LocationChange& c) { onLocationChanging(c); });
    webView->error.connect([this](const rt::web::WebError&) { onError(); });
}

// The interval's callback captures this object, so it must be gone first.
AdWide::~AdWide() { stopClock(); }

void AdWide::_setDisplayHeaderWidth(int reloadSec) { _set(160, 0, 640, 100, reloadSec); }

void AdWide::_set(int x, int y, int width, int height, int reloadSec)
{
    _setOnly(x, y, width, height, reloadSec);
    // A page that is loaded or still loading (0) is kept, and just its rectangle and interval
    // change.
    if (ngFlg == 1 || ngFlg == 99) _reload();
}

void AdWide::_setOnly(int x, int y, int width, int height, int reloadSec)
{
    reload_sec = reloadSec;
    adX = x;
    adY = y;
    adW = width;
    adH = height;
    hide();
}

void AdWide::_reload()
{
    timerCnt = 0;
    // Cleared before loading, because onComplete rejects a page while ngFlg is 1. With compFlg
    // also 0, a _start during the load neither shows the page nor requests it twice.
    ngFlg = 0;
    compFlg = 0;
    adUrl_ram = withCacheBuster(adUrl);
    if (!webView->loadURL(adUrl_ram)) {
        hide();
        owner_.callBackAdNG(AdNo);
        ngFlg = 1;
    }
}

void AdWide::_start()
{
    StartFlg = 1;
    if (ngFlg == 0 && compFlg == 1) {
        show();
        owner_.callBackAdOK(AdNo);
    } else if (ngFlg == 1 || ngFlg == 99) {
        _reload();
    }
    // An interval of 0 or less starts no clock here.
    if (reload_sec > 0 && timerFlg == 0) startClock();
}

void AdWide::_stop()
{
    // The clock goes on counting and a request in flight goes on.
    StartFlg = 0;
    owner_.callBackAdNG(AdNo);
    hide();
}

void AdWide::_chudan()
{
    // StartFlg is left alone, so _onActive can tell whether the ad was showing or wanted before.
    hide();
    owner_.callBackAdNG(AdNo);
    if (timerFlg == 1) stopClock();
}

void AdWide::_onActive()
{
    if (StartFlg == 1 && compFlg == 1 && ngFlg == 0) {
        show();
        owner_.callBackAdOK(AdNo);
    } else if (StartFlg == 1 && ngFlg == 1) {
        _reload();
    }
    // The count of the stopped clock is kept.
    if (clockMade_ && timerFlg == 0 && StartFlg == 1) startClock();
}

void AdWide::show() { webView->setViewPort(rt::Rect{double(adX), double(adY), double(adW), double(adH)}); }

void AdWide::hide() { webView->setViewPort(rt::Rect{double(adX), double(kHiddenY), double(adW), double(adH)}); }

void AdWide::startClock()
{
    // Ends a clock already running, so two never count at once.
    stopClock();
    clock_ = owner_.app.setInterval(kTickMs, [this] { tick(); });
    clockMade_ = true;
    timerFlg = 1;
}

void AdWide::stopClock()
{
    if (clock_ != 0) owner_.app.clearTimer(clock_);
    clock_ = 0;
    timerFlg = 0;
}

void AdWide::tick()
{
    // No seconds count while the app is in the background.
    if (owner_.chudanFlg == 1) return;
    timerCnt += 1;
    // After a failure the count is held against reload_sec_ng instead. Since the test is "at
    // least", a reload that was held back happens on the first tick after it is allowed.
    if (timerCnt < (ngFlg == 1 ? reload_sec_ng : reload_sec)) return;
    // Held (play, or stopped): the count goes on growing until reloads are allowed again.
    if (!auto_reload_flg || StartFlg == 0) return;
    _reload();
}

void AdWide::onComplete()
{
    // An error was reported for this request already.
    if (ngFlg == 1) {
        hide();
        return;
    }
    if (wideTitleFails(webView->title())) {
        ngFlg = 1;
        hide();
        owner_.callBackAdNG(AdNo);
        return;
    }
    ngFlg = 0;
    compFlg = 1;
    // After _chudan the clock is off while StartFlg may still be 1; a page completing then stays
    // hidden, and _onActive shows it from compFlg and ngFlg.
    if (StartFlg == 1 && timerFlg == 1) {
        show();
        owner_.callBackAdOK(AdNo);
    } else {
        hide();
        owner_.callBackAdNG(AdNo);
    }
}

void AdWide::onError()
{
    ngFlg = 1;
    hide();
    owner_.callBackAdNG(AdNo);
}

void AdWide::onLocationChanging(rt::web::LocationChange& change)
{
    applyLinkRule(change, AdPageState{webView->location(), adUrl, adUrl_ram, compFlg},
                  owner_.adNetworks.inViewForWide(change.location));
}
