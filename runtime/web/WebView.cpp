/*
 * Loads pages, keeps the one shown as a cached bitmap and feeds pointer input into it. loadURL(),
 * loadString() and followLink() each make a PageLoad that reports back through hooks(), and
 * loaded() swaps the finished page in. Changes only mark the layout and picture stale; picture()
 * repaints when asked, after ensureLayout(). generation_ and alive_ let redirecting() notice that
 * a listener replaced the load or destroyed the view.
 */
#include "runtime/web/WebView.h"

#include <cmath>

#include "runtime/app/Application.h"
#include "runtime/web/NetFetcher.h"
#include "runtime/web/Url.h"

namespace rt::web {

namespace {

constexpr const char* kBlank = "about:blank";

// Rounds down, not towards zero: -0.5 becomes -1, so a point just left of or above the page does
// not land on its first pixel.
int whole(double v) { return static_cast<int>(std::floor(v)); }

} // namespace

WebView::WebView(Application& app, net::HttpClient& client)
    : WebView(app, std::make_unique<NetFetcher>(client), nullptr) {}

WebView::WebView(Application& app, Fetcher& fetcher) : WebView(app, nullptr, &fetcher) {}

// Members are initialised in declaration order, so ownFetcher_ already holds the fetcher when
// fetcher_ binds to it, and resources_ comes after both.
WebView::WebView(Application& app, std::unique_ptr<Fetcher> own, Fetcher* other)
    : app_(app), ownFetcher_(std::move(own)), fetcher_(other ? *other : *ownFetcher_), resources_(fetcher_) {
    resources_.imageArrived = [this](const std::string& url) {
        if (page_ && page_->uses(url)) changed(true);
    };
    resources_.stylesheetSettled = [this] {
        if (load_) load_->stylesheetSettled();
    };
    attach(app.stage());
}

// surface_ draws into picture_'s pixels without owning them, so it goes before the members are
// destroyed.
WebView::~WebView() {
    detach();
    load_.reset();
    page_.reset();
    if (surface_) cairo_surface_destroy(surface_);
}

void WebView::setViewPort(const Rect& port) { port_ = port; }

const std::string& WebView::title() const {
    static const std::string none;
    return page_ ? page_->title() : none;
}

PageLoad::Hooks WebView::hooks() {
    PageLoad::Hooks h;
    h.redirecting = [this](const std::string& url) { return redirecting(url); };
    h.loaded = [this](std::unique_ptr<Page> page) { loaded(std::move(page)); };
    h.failed = [this](const WebError& e) {
        load_.reset();
        error.emit(e);
    };
    return h;
}

void WebView::begin(std::unique_ptr<PageLoad> load) {
    load_ = std::move(load);
    ++generation_;
}

bool WebView::loadURL(const std::string& url) {
    stop();
    auto load = std::make_unique<PageLoad>(app_, fetcher_, resources_, hooks());
    if (!load->fetch(url)) return false;
    location_ = url;
    begin(std::move(load));
    return true;
}

void WebView::loadString(const std::string& html, const std::string& baseUrl) {
    stop();
    location_ = baseUrl.empty() ? kBlank : baseUrl;
    auto load = std::make_unique<PageLoad>(app_, fetcher_, resources_, hooks());
    load->parseLater(html, location_);
    begin(std::move(load));
}

void WebView::stop() {
    load_.reset();
    ++generation_;
}

void WebView::loaded(std::unique_ptr<Page> page) {
    // Cleared before complete is sent, so a listener sees loading() as false and a load it starts
    // is not dropped afterwards.
    load_.reset();
    page_ = std::move(page);
    // Pictures and stylesheets only an earlier page used go.
    resources_.keepOnly(page_->addressesUsed());
    changed(true);
    complete.emit();
}

bool WebView::redirecting(const std::string& url) {
    // The weak pointer expires with the view, and is tested first because generation_ cannot be
    // read once the view is gone. If generation is 4 and a listener calls loadString(), stop()
    // makes it 5 and begin() 6, so this returns false.
    const std::weak_ptr<char> alive = alive_;
    const std::uint64_t generation = generation_;
    LocationChange change{url};
    locationChanging.emit(change);
    // The listener may have closed the view or started another load.
    if (alive.expired() || generation != generation_) return false;
    if (change.cancelled) {
        stop();
        return false;
    }
    location_ = url;
    locationChanged.emit(location_);
    return !alive.expired() && generation == generation_;
}

void WebView::followLink(const std::string& url) {
    const std::weak_ptr<char> alive = alive_;
    LocationChange change{url};
    // Asked before stop(), so a cancelled link, or one that is not a web address, leaves a load in
    // progress running.
    locationChanging.emit(change);
    if (alive.expired() || change.cancelled || !isWebUrl(url)) return;
    stop();
    auto load = std::make_unique<PageLoad>(app_, fetcher_, resources_, hooks());
    const bool started = load->fetch(url);
    location_ = url;
    if (started) begin(std::move(load));
    const std::string where = location_;
    locationChanged.emit(where);
    if (!started && !alive.expired())
        error.emit(WebError{WebError::Kind::Transport, 0, url, "the page could not be requested"});
}

void WebView::changed(bool layoutToo) {
    if (layoutToo) layoutStale_ = true;
    pictureStale_ = true;
}

// Pointer handlers call this too, so hits are tested against the current layout even if no picture
// was asked for since a change. Sizes are compared rounded: a port going from 320 to 320.4 wide
// keeps its layout.
void WebView::ensureLayout() {
    const int w = static_cast<int>(std::round(port_.w)), h = static_cast<int>(std::round(port_.h));
    if (!page_ || (!layoutStale_ && w == laidOutWidth_ && h == laidOutHeight_)) return;
    page_->layout(w, h);
    ++layouts_;
    laidOutWidth_ = w;
    laidOutHeight_ = h;
    layoutStale_ = false;
    pictureStale_ = true;
}

const BitmapData* WebView::picture() {
    const int w = static_cast<int>(std::round(port_.w)), h = static_cast<int>(std::round(port_.h));
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    if (picture_.width != w || picture_.height != h) {
        if (surface_) cairo_surface_destroy(surface_);
        picture_ = BitmapData(w, h);
        surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture_.pixels.data()),
                                                       CAIRO_FORMAT_ARGB32, w, h, w * 4);
        pictureStale_ = true;
    }
    // Must come before the pictureStale_ test, because a new layout sets that flag.
    ensureLayout();
    if (pictureStale_) {
        cairo_t* cr = cairo_create(surface_);
        // A page without a background of its own is on white, as in a browser.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        if (page_) page_->paint(cr, w, h);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
        pictureStale_ = false;
        ++paints_;
    }
    return &picture_;
}

void WebView::layerPointerDown(int id, double x, double y) {
    if (pressId_ >= 0) return;
    pressId_ = id;
    if (!page_) return;
    ensureLayout();
    if (page_->pointerDown(whole(x), whole(y))) changed(true);
}

void WebView::layerPointerMove(int id, double x, double y) {
    if (id != pressId_ || !page_) return;
    ensureLayout();
    if (page_->hover(whole(x), whole(y))) changed(true);
}

void WebView::layerPointerUp(int id, double x, double y) {
    if (id != pressId_) return;
    pressId_ = -1;
    if (!page_) return;
    ensureLayout();
    if (page_->pointerUp(whole(x), whole(y))) changed(true);
    const std::string link = page_->takeClickedLink();
    // Comes last and works on a copy of the link: listeners run inside, and one may destroy the
    // view.
    if (!link.empty()) followLink(link);
}

void WebView::layerPointerCancel(int id) {
    if (id != pressId_) return;
    pressId_ = -1;
    // The pressed look goes and no link is followed.
    if (page_ && page_->leave()) changed(true);
}

void WebView::layerHover(double x, double y) {
    if (!page_) return;
    ensureLayout();
    if (page_->hover(whole(x), whole(y))) changed(true);
}

void WebView::layerLeave() {
    // No layout is needed first, since no position is passed.
    if (page_ && page_->leave()) changed(true);
}

} // namespace rt::web
