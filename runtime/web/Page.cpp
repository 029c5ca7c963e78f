/*
 * Ties a litehtml document to the PageContainer that serves it. The constructor parses the HTML,
 * which fills the container with title, addresses and missing stylesheets; layout() must then run
 * before paint() or pointer input has boxes to work on.
 */
#include "runtime/web/Page.h"

#include "runtime/web/MasterStylesheet.h"

namespace rt::web {

namespace {

// Every page starts from the one master stylesheet, parsed once.
litehtml::context& masterContext() {
    struct Master {
        litehtml::context ctx;
        Master() { ctx.load_master_stylesheet(masterStylesheet()); }
    };
    static Master master;
    return master.ctx;
}

std::string collapseSpaces(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            // Remembers a gap only after some text, and the gap is written only before the next
            // character: "  a \n b " becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

} // namespace

Page::Page(PageResources& resources, std::string url, const std::string& utf8Html)
    : container_(std::make_unique<PageContainer>(resources, std::move(url))) {
    doc_ = litehtml::document::createFromUTF8(utf8Html.c_str(), container_.get(), &masterContext());
    title_ = collapseSpaces(container_->title());
}

// The document calls back into the container while it is destroyed, to delete its fonts, so it
// must go first.
Page::~Page() { doc_.reset(); }

void Page::layout(int width, int height) {
    // Set before render(), during which the engine asks the container for the view's size.
    container_->setViewSize(width, height);
    if (doc_) doc_->render(width);
}

void Page::paint(cairo_t* cr, int width, int height) {
    if (doc_) container_->paint(cr, *doc_, width, height);
}

bool Page::pointerDown(int x, int y) {
    litehtml::position::vector redraw;
    return doc_ && doc_->on_lbutton_down(x, y, x, y, redraw);
}

bool Page::pointerUp(int x, int y) {
    // The redraw boxes are dropped, as callers repaint the whole page. A release on a link also
    // reaches on_anchor_click, which stores the address for takeClickedLink().
    litehtml::position::vector redraw;
    return doc_ && doc_->on_lbutton_up(x, y, x, y, redraw);
}

bool Page::hover(int x, int y) {
    litehtml::position::vector redraw;
    return doc_ && doc_->on_mouse_over(x, y, x, y, redraw);
}

bool Page::leave() {
    litehtml::position::vector redraw;
    return doc_ && doc_->on_mouse_leave(redraw);
}

} // namespace rt::web
