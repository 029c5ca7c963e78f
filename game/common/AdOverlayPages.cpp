/*
 * Runs the web page inside an overlay ad and tells the overlay whether it can be shown. Requests
 * end in the web view's completion or error handler, which records the result in ngFlg; _start
 * reads that flag to show the page at once or, depending on the rules, to request it. StartFlg
 * carries the overlay's wish across the wait, so a page finishing after _stop is kept but not
 * shown.
 */
#include "game/common/AdOverlayPages.h"

#include "game/Main.h"
#include "game/common/AdPageRules.h"
#include "game/common/OverlayAdClip.h"
#include "runtime/app/Application.h"
#include "runtime/web/WebView.h"

AdOverlayPage::AdOverlayPage(OverlayAdClip& overlay, Main& main, std::string url, Rules rules)
    : webView(std::make_unique<rt::web::WebView>(main.app, main.http())),
      adUrl(std::move(url)),
      oya2(overlay),
      main_(main),
      rules_(rules)
{
    webView->complete.connect([this] { onComplete(); });
    webView->locationChanging.connect([this](rt::web::LocationChange& c) { onLocationChanging(c); });
    webView->error.connect([this](const rt::web::WebError&) { onError(); });
}

AdOverlayPage::~AdOverlayPage() = default;

void AdOverlayPage::place(const rt::Rect& r)
{
    // Fractions are cut off, so 10.9 becomes 10.
    adX = static_cast<int>(r.x);
    adY = static_cast<int>(r.y);
    adW = static_cast<int>(r.w);
    adH = static_cast<int>(r.h);
    hide();
}

void AdOverlayPage::request()
{
    adUrl_ram = withCacheBuster(adUrl);
    // Cleared before loading, so that leavesAdPage doesn't take navigation during the load for a
    // tap.
    compFlg = 0;
    if (!webView->loadURL(adUrl_ram)) {
        oya2._error();
        hide();
        ngFlg = 1;
    }
}

void AdOverlayPage::_start()
{
    StartFlg = 1;
    if (ngFlg == 0) {
        show();
        oya2._complete();
        return;
    }
    if (rules_.startRequestsUntilLoaded) {
        request();
    } else if (ngFlg == 99 && !webView->loading()) {
        request();
    }
}

void AdOverlayPage::_stop()
{
    StartFlg = 0;
    hide();
    if (rules_.stopStopsLoading) webView->stop();
}

void AdOverlayPage::show() { webView->setViewPort(rt::Rect{double(adX), double(adY), double(adW), double(adH)}); }

void AdOverlayPage::hide() { webView->setViewPort(rt::Rect{}); }

void AdOverlayPage::onComplete()
{
    // Without this rule a completion resets ngFlg to 0, which is how an own-apps page recovers
    // when a later request succeeds.
    if (rules_.hideCompletionAfterError && ngFlg == 1) {
        hide();
        return;
    }
    if (overlayTitleFails(webView->title())) {
        ngFlg = 1;
        hide();
        oya2._error();
        return;
    }
    ngFlg = 0;
    compFlg = 1;
    // If the overlay isn't waiting, the result is just stored and the next _start reports it.
    if (StartFlg == 1) {
        show();
        oya2._complete();
    }
}

void AdOverlayPage::onError()
{
    ngFlg = 1;
    hide();
    oya2._error();
}

void AdOverlayPage::onLocationChanging(rt::web::LocationChange& change)
{
    // AdPageState holds references, so it is built inside the call and must not be kept beyond it.
    applyLinkRule(change, AdPageState{webView->location(), adUrl, adUrl_ram, compFlg},
                  main_.adNetworks.inViewForOverlay(change.location));
}

AdAppJisha::AdAppJisha(OverlayAdClip& overlay, Main& main, std::string url)
    : AdOverlayPage(overlay, main, std::move(url),
                    Rules{.startRequestsUntilLoaded = true, .hideCompletionAfterError = false, .stopStopsLoading = false})
{
}

AdZengamen::AdZengamen(OverlayAdClip& overlay, Main& main, std::string url)
    : AdOverlayPage(overlay, main, std::move(url),
                    Rules{.startRequestsUntilLoaded = false, .hideCompletionAfterError = true, .stopStopsLoading = true})
{
}

void AdZengamen::_set(int x, int y)
{
    // The rectangle has to be set before the request, since a completion shows the page with it.
    place(rt::Rect{double(x), double(y), 480, 400});
    request();
}
