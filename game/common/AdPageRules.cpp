/*
 * Holds the tests the ad views share for addresses and page titles. Views add a random suffix when
 * requesting a page and pass their state to applyLinkRule when a navigation begins, which either
 * lets it go on or sends it to the browser. The title tests are plain, case-sensitive text
 * searches.
 */
#include "game/common/AdPageRules.h"

#include "game/common/MyUtil.h"
#include "runtime/app/Settings.h"
#include "runtime/web/WebView.h"

namespace {

constexpr const char* kFailWords[] = {"404", "Not", "ページが"};
constexpr const char* kCacheBuster = "&xram=";

bool holds(const std::string& text, const std::string& part, std::size_t from = 0)
{
    // An empty text would be found in any string, so an unset network must be ruled out first.
    return !part.empty() && text.find(part, from) != std::string::npos;
}

} // namespace

AdNetworks AdNetworks::fromSettings(const rt::Settings& s)
{
    AdNetworks n;
    n.first = s.get("ads.network1");
    n.firstSite = s.get("ads.network1_site");
    n.delivery = {s.get("ads.network2"), s.get("ads.network3"), s.get("ads.network4")};
    n.overlayMarker = s.get("ads.overlay_marker");
    return n;
}

bool AdNetworks::inViewForWide(const std::string& location) const
{
    if (holds(location, first)) {
        // A corporate address often contains the network's word too, so it is excluded here; it
        // can still match a delivery host below.
        const bool corporateSite =
            holds(location, firstSite.empty() ? "" : "http://" + firstSite) ||
            holds(location, firstSite.empty() ? "" : "https://" + firstSite);
        if (!corporateSite) return true;
    }
    for (const std::string& host : delivery)
        if (holds(location, host)) return true;
    return false;
}

bool AdNetworks::inViewForOverlay(const std::string& location) const { return holds(location, overlayMarker, 1); }

std::string withCacheBuster(const std::string& url)
{
    return url + kCacheBuster + std::to_string(MyUtil::xGetRandom(1, 1000));
}

std::string withoutCacheBuster(const std::string& location)
{
    const std::size_t at = location.find(kCacheBuster, 1);
    return at == std::string::npos ? location : location.substr(0, at);
}

bool leavesAdPage(const AdPageState& page, const std::string& newLocation)
{
    // The view must still be on the exact address last requested, with its load completed; going
    // to that same page, with or without the suffix, doesn't count as leaving.
    const std::string current = withoutCacheBuster(page.location);
    return current == page.adUrl && page.location != newLocation && current != newLocation && page.compFlg == 1 &&
           page.location == page.adUrl_ram;
}

void applyLinkRule(rt::web::LocationChange& change, const AdPageState& page, bool inView)
{
    if (inView || !leavesAdPage(page, change.location)) return;
    change.preventDefault();
    MyUtil::webOpen(change.location);
}

bool wideTitleFails(const std::string& title)
{
    if (title.empty()) return true;
    for (const char* word : kFailWords)
        if (holds(title, word)) return true;
    return false;
}

bool overlayTitleFails(const std::string& title)
{
    if (title.empty()) return true;
    // "404 Not Found" still fails: the leading "404" is skipped, but "Not" is found further on.
    // "404 Error" passes.
    for (const char* word : kFailWords)
        if (holds(title, word, 1)) return true;
    return false;
}
