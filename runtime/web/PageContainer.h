#pragma once
#include <cairo.h>
#include <litehtml/litehtml.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/web/PageFonts.h"
#include "runtime/web/PageResources.h"

namespace rt::web {

// What the HTML engine asks of the machine for one page: fonts and text
// through pango, boxes, borders, pictures and list markers on cairo, the
// page's title and base address, the size of the view, and the pictures and
// stylesheets, which come from PageResources. Every address the page names is
// made absolute against the page's base here.
//
// Drawing happens only inside paint(); the engine's device handle is the
// cairo context given there.
class PageContainer final : public litehtml::document_container {
public:
    PageContainer(PageResources& resources, std::string pageUrl);
    ~PageContainer() = default;
    PageContainer(const PageContainer&) = delete;
    PageContainer& operator=(const PageContainer&) = delete;

    // The view's size, which media queries and percentages see.
    void setViewSize(int width, int height);
    // Draws the laid-out document with its top-left at the context's origin.
    void paint(cairo_t* cr, litehtml::document& doc, int width, int height);

    const std::string& title() const { return title_; }
    const std::string& pageUrl() const { return pageUrl_; }
    // The absolute address of the link the last press released on, once.
    std::string takeClickedLink();
    // Every picture and stylesheet address the page asked for.
    const std::set<std::string>& addressesUsed() const { return used_; }
    // Stylesheets asked for that were not here when the page was parsed.
    const std::vector<std::string>& missingStylesheets() const { return missingSheets_; }

    // litehtml::document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

private:
    std::string absolute(const char* src, const char* baseurl) const;
    // The context of a draw call with the page's clips applied (restore after).
    cairo_t* begin(litehtml::uint_ptr hdc);

    PageResources& resources_;
    PageFonts fonts_;
    std::string pageUrl_;
    std::string baseUrl_;
    std::string title_;
    std::string clicked_;
    std::set<std::string> used_;
    std::set<std::string> imported_;
    std::vector<std::string> missingSheets_;
    std::vector<litehtml::position> clips_;
    int width_ = 0, height_ = 0;
};

} // namespace rt::web
