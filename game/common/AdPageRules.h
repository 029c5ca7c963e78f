#pragma once
#include <array>
#include <string>

namespace rt {
class Settings;
namespace web {
struct LocationChange;
}
} // namespace rt

// The rules every ad page of the API host shares: which ad networks may
// open their own pages inside an ad's view, when a tap in the ad leaves it
// for the browser, and which page titles mean a failed page.

// The ad networks whose addresses stay inside an ad's view (their redirects
// and the pages they lead to), each known by a text of its addresses. They
// are settings and empty by default: an empty text names no network.
struct AdNetworks {
    std::string first;     // a word the first network's host names carry
    std::string firstSite; // the root of its corporate site, without the scheme: not in the view
    std::array<std::string, 3> delivery; // host names of the other networks' delivery servers
    std::string overlayMarker; // the overlay ads' only in-view text

    static AdNetworks fromSettings(const rt::Settings& settings);
    // A location of the banner's or the rectangle's view that stays inside it.
    bool inViewForWide(const std::string& location) const;
    // A location of an overlay ad's view that stays inside it: one holding the
    // marker after its first character.
    bool inViewForOverlay(const std::string& location) const;
};

// The ad page of a view as a navigation is about to leave it.
struct AdPageState {
    const std::string& location;  // the view's location
    const std::string& adUrl;     // the ad's address, without the cache-buster
    const std::string& adUrl_ram; // the address last requested
    int compFlg;                  // 1 once that page completed well
};

// The ad's address with a fresh cache-buster ("&xram=" and 1 to 1000), so
// no cache answers the request in place of the API host.
std::string withCacheBuster(const std::string& url);
// The view's location cut before its cache-buster.
std::string withoutCacheBuster(const std::string& location);
// True when the navigation leaves the completed page last requested for
// another place: that tap belongs in the browser, and the ad stays.
bool leavesAdPage(const AdPageState& page, const std::string& newLocation);
// The link rule of an ad's view: a navigation that leaves the ad page (and is
// not to an in-view network) is cancelled and opened in the browser.
void applyLinkRule(rt::web::LocationChange& change, const AdPageState& page, bool inView);

// A banner's or rectangle's page failed: an empty title, or one holding
// "404", "Not" or "ページが" anywhere.
bool wideTitleFails(const std::string& title);
// An overlay's page failed: an empty title, or one holding those words after
// its first character (a title beginning with one passes).
bool overlayTitleFails(const std::string& title);
