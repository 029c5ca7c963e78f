#pragma once
#include <cairo.h>
#include <litehtml/litehtml.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/web/PageContainer.h"
#include "runtime/web/PageResources.h"

namespace rt::web {

// One parsed page: its document, its title and the addresses it uses, laid
// out at a width and painted on request. The pictures and stylesheets come
// from the resources; a stylesheet not there when the page is parsed is left
// out (missingStylesheets() lists it, so a loader can fetch it and parse again).
class Page {
public:
    Page(PageResources& resources, std::string url, const std::string& utf8Html);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    const std::string& url() const { return container_->pageUrl(); }
    // The <title> text with its white space collapsed, as a browser gives it.
    const std::string& title() const { return title_; }
    const std::vector<std::string>& missingStylesheets() const { return container_->missingStylesheets(); }
    bool uses(const std::string& address) const { return container_->addressesUsed().count(address) != 0; }
    const std::set<std::string>& addressesUsed() const { return container_->addressesUsed(); }

    // Lays the page out for a view of the given size.
    void layout(int width, int height);
    // Paints the laid-out page with its top-left at the context's origin.
    void paint(cairo_t* cr, int width, int height);

    // Pointer input in page coordinates; true when the page must be laid out
    // and painted again (a :hover or :active style changed).
    bool pointerDown(int x, int y);
    bool pointerUp(int x, int y);
    bool hover(int x, int y);
    bool leave();
    // The address of the link a press was released on, once ("" for none).
    std::string takeClickedLink() { return container_->takeClickedLink(); }

private:
    std::unique_ptr<PageContainer> container_;
    litehtml::document::ptr doc_; // after the container: it goes first
    std::string title_;
};

} // namespace rt::web
