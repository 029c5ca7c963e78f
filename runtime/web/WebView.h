#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Signal.h"
#include "runtime/display/StageLayer.h"
#include "runtime/web/Fetcher.h"
#include "runtime/web/PageLoad.h"
#include "runtime/web/WebResources.h"

namespace rt {
class Application;
namespace net {
class HttpClient;
}
} // namespace rt

namespace rt::web {

// A navigation the page is about to make: a link pressed in it, or a
// redirect of the load in progress. A listener that calls preventDefault()
// keeps the view where it is.
struct LocationChange {
    std::string location;
    bool cancelled = false;
    void preventDefault() { cancelled = true; }
};

// The runtime's web view: an HTML page laid over the stage in a view port
// (stage points), laid out at the port's width and drawn into the frame at
// the port above the whole display tree. Pages come from http and https
// addresses (through the Fetcher) or from a text; pictures (PNG, JPEG) and
// stylesheets come the same way.
//
// Events, all on the application's loop and never inside the call that
// started a load:
// - complete: the page is parsed and shown (pictures still on their way do
//   not hold it back);
// - error: the page could not be had (no whole answer, a status outside 2xx,
//   not HTML, undecodable, a bad redirect); the page shown stays;
// - locationChanging: a link pressed in the page or a redirect is about to
//   move the view; cancellable. Loads started by code never send it;
// - locationChanged: such a navigation went ahead, location() is its address.
//
// A new load drops the one in progress and every event it would have sent.
// The page shown stays until the next one is parsed. location() is the
// address of the load in progress, or else of the page shown: after
// loadURL() it is the text asked for, byte for byte; after a redirect, the
// address redirected to.
//
// The picture of the page is kept: a page that has not changed is neither
// laid out nor painted again (see layouts() and paints()). A port that is
// empty or off the stage draws nothing and takes no presses.
class WebView final : public StageLayer {
public:
    // Fetching through the application's HTTP client, or through another
    // fetcher; either must outlive the view. The view is attached to the
    // application's stage.
    WebView(Application& app, net::HttpClient& client);
    WebView(Application& app, Fetcher& fetcher);
    ~WebView() override;

    void setViewPort(const Rect& port);
    Rect viewPort() const override { return port_; }

    // Starts loading an http or https address. False (and nothing sent) when
    // the address cannot be loaded at all; the load in progress is dropped
    // either way.
    bool loadURL(const std::string& url);
    // Shows a page given as UTF-8 text; relative addresses in it resolve
    // against baseUrl, which becomes the location ("about:blank" when empty).
    void loadString(const std::string& html, const std::string& baseUrl = "");
    // Drops the load in progress, sending nothing for it.
    void stop();

    const std::string& location() const { return location_; }
    // The shown page's title ("" before any page).
    const std::string& title() const;
    bool loading() const { return load_ != nullptr; }

    Signal<> complete;
    Signal<const WebError&> error;
    Signal<LocationChange&> locationChanging;
    Signal<const std::string&> locationChanged;

    // How often the shown page was laid out and painted (for tests and benchmarks).
    std::uint64_t layouts() const { return layouts_; }
    std::uint64_t paints() const { return paints_; }

    // StageLayer
    const BitmapData* picture() override;
    void layerPointerDown(int id, double x, double y) override;
    void layerPointerMove(int id, double x, double y) override;
    void layerPointerUp(int id, double x, double y) override;
    void layerPointerCancel(int id) override;
    void layerHover(double x, double y) override;
    void layerLeave() override;

    // Largest port side a picture is made for.
    static constexpr int kMaxSide = 4096;

private:
    WebView(Application& app, std::unique_ptr<Fetcher> own, Fetcher* other);
    void begin(std::unique_ptr<PageLoad> load);
    PageLoad::Hooks hooks();
    void loaded(std::unique_ptr<Page> page);
    bool redirecting(const std::string& url);
    void followLink(const std::string& url);
    void ensureLayout();
    void changed(bool layoutToo);

    Application& app_;
    std::unique_ptr<Fetcher> ownFetcher_;
    Fetcher& fetcher_;
    WebResources resources_;
    std::unique_ptr<Page> page_;
    std::unique_ptr<PageLoad> load_;
    std::string location_;
    Rect port_;

    // The picture of the page and what it was made for.
    BitmapData picture_;
    cairo_surface_t* surface_ = nullptr;
    int laidOutWidth_ = -1, laidOutHeight_ = -1;
    bool layoutStale_ = true;
    bool pictureStale_ = true;
    std::uint64_t layouts_ = 0, paints_ = 0;

    std::uint64_t generation_ = 0; // counts loads begun and dropped, so a listener's new load is noticed
    int pressId_ = -1;             // the pointer pressing the page, -1 for none
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace rt::web
