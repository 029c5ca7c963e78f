/*
 * Answers litehtml's callbacks for one page. Addresses pass through absolute() and are looked up
 * in PageResources without their fragment, while used_ and missingSheets_ record what the page
 * wanted. Text calls go to PageFonts, and boxes and borders to the PagePaint functions. Every
 * drawing callback brackets its work with begin(), which saves the cairo state and applies the
 * clips_ stack, and cairo_restore(). set_clip and del_clip only change that stack, so a clip takes
 * effect at the next draw call.
 */
#include "runtime/web/PageContainer.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "runtime/web/PagePaint.h"
#include "runtime/web/Url.h"

namespace rt::web {

namespace {

bool isSpace(gunichar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Scripts written without spaces between words: a line may break between any
// two of their characters.
bool breaksAnywhere(gunichar c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Steps through the set by whole UTF-8 characters, so the set must be valid UTF-8. A linear search
// is enough for such short lists.
bool among(gunichar c, const char* set) {
    for (const char* p = set; *p; p = g_utf8_next_char(p)) {
        if (g_utf8_get_char(p) == c) return true;
    }
    return false;
}

// Japanese line-breaking rules: closing marks, small kana and the long-vowel
// mark never start a line; opening brackets never end one.
bool noBreakBefore(gunichar c) { return among(c, "、。，．・：；？！ー」』）〕］｝〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々〜…"); }
bool noBreakAfter(gunichar c) { return among(c, "「『（〔［｛〈《【"); }

} // namespace

PageContainer::PageContainer(PageResources& resources, std::string pageUrl)
    : resources_(resources), pageUrl_(std::move(pageUrl)) {}

void PageContainer::setViewSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void PageContainer::paint(cairo_t* cr, litehtml::document& doc, int width, int height) {
    // A clip left over from an earlier pass would otherwise cut this one.
    clips_.clear();
    const litehtml::position clip(0, 0, width, height);
    doc.draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
}

// Taking the address empties clicked_, so one click is reported once.
std::string PageContainer::takeClickedLink() { return std::exchange(clicked_, std::string()); }

std::string PageContainer::absolute(const char* src, const char* baseurl) const {
    // The order of preference is the base given with the call (a stylesheet's address, say), then
    // the page's own base address, then the page's address. A null src counts as empty.
    const std::string& own = baseUrl_.empty() ? pageUrl_ : baseUrl_;
    return resolveUrl(baseurl && *baseurl ? std::string_view(baseurl) : std::string_view(own), src ? src : "");
}

cairo_t* PageContainer::begin(litehtml::uint_ptr hdc) {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    // cairo_clip intersects with the clip already in force, so nested clips narrow each other, and
    // it clears the path for the next rectangle. The caller must restore the context, or these
    // clips would stay on for later drawing.
    for (const auto& c : clips_) {
        cairo_rectangle(cr, c.x, c.y, c.width, c.height);
        cairo_clip(cr);
    }
    return cr;
}

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
    return fonts_.create(faceName, size, weight, italic, decoration, fm);
}

void PageContainer::delete_font(litehtml::uint_ptr hFont) { fonts_.destroy(hFont); }

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    return fonts_.textWidth(text, hFont);
}

void PageContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos) {
    cairo_t* cr = begin(hdc);
    fonts_.drawText(cr, text, hFont, color, pos);
    cairo_restore(cr);
}

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    cairo_t* cr = begin(hdc);
    // paintBulletMarker returns false for a marker it does not draw, which is then written as text
    // if it has a font.
    if (!paintBulletMarker(cr, marker) && marker.font) {
        const std::string text = markerText(marker.marker_type, marker.index) + ".";
        litehtml::position at = marker.pos;
        // Lines the text up with the right edge of the marker box. With text 20 wide and a box 8
        // wide, x moves 12 to the left, so longer numbers grow away from the item.
        at.x -= fonts_.textWidth(text.c_str(), marker.font) - marker.pos.width;
        fonts_.drawText(cr, text.c_str(), marker.font, marker.color, at);
    }
    cairo_restore(cr);
}

void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    const std::string url = absolute(src, baseurl);
    // Other kinds of address are neither recorded nor requested.
    if (!isWebUrl(url)) return;
    used_.insert(url);
    resources_.requestImage(withoutFragment(url));
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& sz) {
    const BitmapData* img = resources_.image(withoutFragment(absolute(src, baseurl)));
    // A picture that is not there yet measures 0 by 0, so the page needs another layout after it
    // arrives to take up its natural size.
    sz.width = img ? img->width : 0;
    sz.height = img ? img->height : 0;
}

void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    // img is null both for a background without a picture and for a picture not held yet;
    // paintBackground is called either way, so the rest of the background is still painted.
    const BitmapData* img = bg.image.empty() ? nullptr
                                             : resources_.image(withoutFragment(absolute(bg.image.c_str(),
                                                                                         bg.baseurl.c_str())));
    cairo_t* cr = begin(hdc);
    paintBackground(cr, bg, img);
    cairo_restore(cr);
}

void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool) {
    cairo_t* cr = begin(hdc);
    paintBorders(cr, borders, draw_pos);
    cairo_restore(cr);
}

void PageContainer::set_caption(const litehtml::tchar_t* caption) { title_ = caption ? caption : ""; }

void PageContainer::set_base_url(const litehtml::tchar_t* base_url) {
    // Resolved against the page's address, so a relative base works too, and absolute() can use
    // the result as it is.
    baseUrl_ = resolveUrl(pageUrl_, base_url ? base_url : "");
}

void PageContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    clicked_ = absolute(url, nullptr);
}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    // The GLib case functions need valid UTF-8, so broken text is left as it came.
    if (text.empty() || !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return;
    gchar* out = nullptr;
    switch (tt) {
    case litehtml::text_transform_uppercase: out = g_utf8_strup(text.data(), static_cast<gssize>(text.size())); break;
    case litehtml::text_transform_lowercase: out = g_utf8_strdown(text.data(), static_cast<gssize>(text.size())); break;
    case litehtml::text_transform_capitalize: {
        const gchar* rest = g_utf8_next_char(text.data());
        gchar* first = g_utf8_strup(text.data(), rest - text.data());
        // Only the first character changes. The joined string is a new one, complete before it
        // replaces text, which matters because rest points into the old text. Upper case can be
        // longer: "ßa" becomes "SSa".
        text = std::string(first) + rest;
        g_free(first);
        return;
    }
    case litehtml::text_transform_none: return;
    }
    if (out) {
        text = out;
        g_free(out);
    }
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
    const std::string abs = withoutFragment(absolute(url.c_str(), baseurl.c_str()));
    // Cleared first, so each early return below hands the engine an empty sheet.
    text.clear();
    if (!isWebUrl(abs)) return;
    used_.insert(abs);
    // A sheet is taken once per parse: sheets that import each other (or
    // themselves) would otherwise be parsed inside each other without end.
    if (!imported_.insert(abs).second) return;
    // Addresses inside the sheet are relative to the sheet.
    baseurl = abs;
    // A missing sheet leaves text empty. The imported_ check above also keeps an address from
    // being listed twice here.
    if (const std::string* sheet = resources_.stylesheet(abs)) text = *sheet;
    else missingSheets_.push_back(abs);
}

void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x,
                             bool valid_y) {
    // Stands for no limit on an axis. A quarter of the int range keeps the sums from overflowing:
    // the width 2 * kFar fits, and -kFar + 2 * kFar is kFar.
    constexpr int kFar = std::numeric_limits<int>::max() / 4;
    litehtml::position c = pos;
    if (!valid_x) {
        c.x = -kFar;
        c.width = 2 * kFar;
    }
    if (!valid_y) {
        c.y = -kFar;
        c.height = 2 * kFar;
    }
    clips_.push_back(c);
}

void PageContainer::del_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

void PageContainer::get_client_rect(litehtml::position& client) const { client = litehtml::position(0, 0, width_, height_); }

void PageContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = width_;
    media.height = media.device_height = height_;
    media.color = 8;
    media.color_index = 256;
    media.monochrome = 0;
    media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture.clear();
}

// Cuts text into words and single white-space characters, passed on in order. Between two
// characters without a space it cuts if either belongs to a script that breaks anywhere, unless a
// line-breaking rule forbids it. "日本。" gives "日" and "本。": the cut before 本 is allowed, but 。 may
// not start a line and stays with its word.
void PageContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space) {
    if (!text) return;
    std::string word;
    gunichar prev = 0;
    auto flush = [&] {
        if (!word.empty()) on_word(word.c_str());
        word.clear();
    };
    const char* end = text + std::strlen(text);
    for (const char* p = text; p < end;) {
        gunichar c = g_utf8_get_char_validated(p, end - p);
        // A broken or cut-off sequence moves on by one byte, so the loop still ends. U+FFFD serves
        // only the break tests; the raw byte goes into the word, and PageFonts repairs it when
        // measuring or drawing.
        const char* next = (c == gunichar(-1) || c == gunichar(-2)) ? p + 1 : g_utf8_next_char(p);
        if (c == gunichar(-1) || c == gunichar(-2)) c = 0xFFFD;
        if (isSpace(c)) {
            flush();
            // The callback needs a terminated string, so the one character is copied out of the
            // text.
            const std::string space(p, next);
            on_space(space.c_str());
            prev = 0;
        } else {
            if (!word.empty() && (breaksAnywhere(prev) || breaksAnywhere(c)) && !noBreakAfter(prev) &&
                !noBreakBefore(c))
                flush();
            word.append(p, next);
            prev = c;
        }
        p = next;
    }
    flush();
}

} // namespace rt::web
