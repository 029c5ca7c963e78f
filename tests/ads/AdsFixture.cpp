/*
 * Helpers for the ad tests: they build a game's options, drive its clock, reach its ad objects and
 * read where their web views stand.
 */
#include "tests/ads/AdsFixture.h"

void passSeconds(GameFixture& g, int seconds)
{
    for (int i = 0; i < seconds; ++i) {
        g.clock().advance(1000);
        g.app().step();
    }
}

GameOptions adGame(const std::string& apiHost, const std::string& language, bool firstRun)
{
    GameOptions o;
    o.settings["host.api"] = apiHost;
    o.settings["device.language"] = language;
    if (!firstRun) {
        // Stored and flushed before the first frame, so the home start already finds the flag set.
        o.beforeFirstFrame = [](Main& m) {
            m.storeInt("pushFlg", 1);
            m.so.flush();
        };
    }
    return o;
}

// These casts are to references, so an ad object of another type throws instead of giving null.
AdWide& banner(GameFixture& g) { return dynamic_cast<AdWide&>(*g.main().ad_fotter); }
AdWide& rectangle(GameFixture& g) { return dynamic_cast<AdWide&>(*g.main().ad_600_500); }
Zengamen& fullScreenAd(GameFixture& g) { return dynamic_cast<Zengamen&>(*g.main().ad_zengamen); }
Appjisha& ownApps(GameFixture& g) { return dynamic_cast<Appjisha&>(*g.main().ad_appJisha); }

bool shown(const AdWide& ad)
{
    const rt::Rect p = ad.webView->viewPort();
    // An ad parked above the stage has a negative y and so does not count as shown.
    return p.y == ad.adY && p.y >= 0 && p.w > 0 && p.h > 0;
}

bool shown(const AdOverlayPage& page)
{
    const rt::Rect p = page.webView->viewPort();
    return p.w > 0 && p.h > 0;
}

std::string port(const rt::web::WebView& view)
{
    const rt::Rect p = view.viewPort();
    // Cuts fractions off: 179.9 prints as 179.
    auto n = [](double v) { return std::to_string(static_cast<long long>(v)); };
    return n(p.x) + "," + n(p.y) + " " + n(p.w) + "x" + n(p.h);
}

std::size_t requestsFor(const MisbehavingServer& server, const std::string& path)
{
    std::size_t n = 0;
    for (const auto& seen : server.requests()) n += seen.path == path ? 1 : 0;
    return n;
}
