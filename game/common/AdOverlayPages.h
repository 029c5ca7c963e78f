#pragma once
#include <memory>
#include <string>

#include "runtime/core/Geometry.h"

class Main;
class OverlayAdClip;
namespace rt::web {
class WebView;
struct LocationChange;
} // namespace rt::web

// The web-view part of an overlay ad (`AdAppJisha` of the own-apps overlay,
// `AdZengamen` of the full-screen ad): one page of the API host in its own
// rectangle, shown while the overlay wants it and reported to the overlay as
// complete or failed. Hidden, its view port is empty. A page loaded well stays
// loaded: every later start shows it at once.
class AdOverlayPage {
public:
    AdOverlayPage(const AdOverlayPage&) = delete;
    AdOverlayPage& operator=(const AdOverlayPage&) = delete;
    virtual ~AdOverlayPage();

    void _start();
    void _stop();
    // A fresh request: a new cache-buster, and the overlay's _error when it
    // cannot be started.
    void request();

    std::unique_ptr<rt::web::WebView> webView;
    std::string adUrl;     // the page address, without the cache-buster
    std::string adUrl_ram; // the address last requested
    int adX = 0, adY = 0, adW = 0, adH = 0;
    int ngFlg = 99;  // 99 no page loaded well yet, 0 loaded well, 1 failed
    int compFlg = 0; // 1 once a page completed and passed the title test
    int StartFlg = 0; // 1 while the overlay wants the page shown
    OverlayAdClip& oya2;

protected:
    // What sets the two overlays' pages apart.
    struct Rules {
        // Own apps: every start while no page loaded well asks again. Full
        // screen: the page is asked for once, and again only after a start
        // gave up waiting for it (nothing in flight, nothing loaded).
        bool startRequestsUntilLoaded;
        // Full screen: a completion after an error of the same request stays hidden.
        bool hideCompletionAfterError;
        // Full screen: stopping also stops a request in flight.
        bool stopStopsLoading;
    };
    AdOverlayPage(OverlayAdClip& overlay, Main& main, std::string url, Rules rules);
    // The page's rectangle, hidden.
    void place(const rt::Rect& r);

private:
    void show();
    void hide();
    void onComplete();
    void onError();
    void onLocationChanging(rt::web::LocationChange& change);

    Main& main_;
    Rules rules_;
};

// The own-apps overlay's page.
class AdAppJisha final : public AdOverlayPage {
public:
    AdAppJisha(OverlayAdClip& overlay, Main& main, std::string url);
    // Takes the page's rectangle; requests nothing.
    void _set(const rt::Rect& rect) { place(rect); }
};

// The full-screen ad's page, 480 by 400.
class AdZengamen final : public AdOverlayPage {
public:
    AdZengamen(OverlayAdClip& overlay, Main& main, std::string url);
    // Places the page at (x, y) and, as no page has loaded well, requests it.
    void _set(int x, int y);
};
