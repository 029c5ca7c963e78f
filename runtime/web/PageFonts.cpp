/*
 * Makes, measures and draws the fonts of one page with Pango. create() prepares a description, a
 * layout and rounded metrics, and returns a handle that textWidth, drawText and destroy look up
 * through font(). Each font keeps one layout whose text is replaced at every use, so measuring and
 * drawing go through setText first. Positions from the engine are box tops in pixels, which
 * drawText converts to a baseline from the stored ascent.
 */
#include "runtime/web/PageFonts.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/render/TextLayout.h"

namespace rt::web {

namespace {

constexpr const char* kMonospaceFamily = "VL Gothic,monospace";

// Searches the whole family list without regard to ASCII case, so "Courier New, serif" counts as
// monospace. Other names get the one text family.
bool asksMonospace(const char* faceName) {
    if (!faceName) return false;
    std::string s(faceName);
    for (char& c : s) c = static_cast<char>(g_ascii_tolower(c));
    return s.find("monospace") != std::string::npos || s.find("courier") != std::string::npos ||
           s.find("mono") != std::string::npos;
}

// Keeps the fraction, so each caller chooses its own rounding.
double pangoPixels(int units) { return static_cast<double>(units) / PANGO_SCALE; }

} // namespace

PageFonts::PageFonts() : context_(newTextContext()) {}

PageFonts::~PageFonts() {
    for (auto& f : fonts_) {
        // destroy() leaves an empty slot behind, whose Pango objects are already freed.
        if (!f) continue;
        g_object_unref(f->layout);
        pango_font_description_free(f->description);
    }
    g_object_unref(context_);
}

litehtml::uint_ptr PageFonts::create(const char* faceName, int size, int weight, litehtml::font_style italic,
                                     unsigned int decoration, litehtml::font_metrics* fm) {
    auto f = std::make_unique<Font>();
    f->description = pango_font_description_new();
    pango_font_description_set_family(f->description, asksMonospace(faceName) ? kMonospaceFamily : kTextFontFamily);
    // Pages may ask for any size; keep it to what a screen can show.
    pango_font_description_set_absolute_size(f->description, std::clamp(size, 1, 512) * double(PANGO_SCALE));
    pango_font_description_set_weight(f->description, static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(f->description,
                                     italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    f->layout = pango_layout_new(context_);
    pango_layout_set_font_description(f->layout, f->description);
    f->decoration = decoration;

    PangoFontMetrics* m = pango_context_get_metrics(context_, f->description, nullptr);
    // Rounded up so that the line box has room for the whole glyph: 14.2 becomes 15.
    f->ascent = static_cast<int>(std::ceil(pangoPixels(pango_font_metrics_get_ascent(m))));
    f->descent = static_cast<int>(std::ceil(pangoPixels(pango_font_metrics_get_descent(m))));
    f->underlinePosition = pangoPixels(pango_font_metrics_get_underline_position(m));
    f->underlineThickness = std::max(1.0, pangoPixels(pango_font_metrics_get_underline_thickness(m)));
    f->strikePosition = pangoPixels(pango_font_metrics_get_strikethrough_position(m));
    pango_font_metrics_unref(m);

    if (fm) {
        fm->ascent = f->ascent;
        fm->descent = f->descent;
        fm->height = f->ascent + f->descent;
        // The x-height is measured from the ink of a real "x"; half the ascent stands in if the
        // glyph leaves none.
        pango_layout_set_text(f->layout, "x", 1);
        PangoRectangle ink;
        pango_layout_get_pixel_extents(f->layout, &ink, nullptr);
        fm->x_height = ink.height > 0 ? ink.height : f->ascent / 2;
        // Decorated text needs its spaces drawn too, or the line would have gaps between words.
        fm->draw_spaces = (decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough |
                                         litehtml::font_decoration_overline)) != 0;
    }
    fonts_.push_back(std::move(f));
    // The handle is the index plus one, since 0 means no font.
    return static_cast<litehtml::uint_ptr>(fonts_.size());
}

PageFonts::Font* PageFonts::font(litehtml::uint_ptr handle) const {
    if (handle == 0 || handle > fonts_.size()) return nullptr;
    return fonts_[handle - 1].get();
}

void PageFonts::destroy(litehtml::uint_ptr handle) {
    Font* f = font(handle);
    if (!f) return;
    g_object_unref(f->layout);
    pango_font_description_free(f->description);
    // The slot is emptied, not erased, so later handles keep their meaning. A second destroy finds
    // null and does nothing.
    fonts_[handle - 1].reset();
}

void PageFonts::setText(Font& f, const char* text) {
    const std::size_t n = std::strlen(text);
    if (g_utf8_validate(text, static_cast<gssize>(n), nullptr)) {
        pango_layout_set_text(f.layout, text, static_cast<int>(n));
    } else {
        // Pango needs valid UTF-8. The repaired copy can be freed at once because the layout keeps
        // its own.
        gchar* fixed = g_utf8_make_valid(text, static_cast<gssize>(n));
        pango_layout_set_text(f.layout, fixed, -1);
        g_free(fixed);
    }
}

int PageFonts::textWidth(const char* text, litehtml::uint_ptr handle) {
    Font* f = font(handle);
    if (!f || !text || !*text) return 0;
    setText(*f, text);
    PangoRectangle logical;
    // The logical width counts spaces, which the ink extents would miss. Rounding up keeps the
    // text inside its box.
    pango_layout_get_extents(f->layout, nullptr, &logical);
    return static_cast<int>(std::ceil(pangoPixels(logical.width)));
}

void PageFonts::drawText(cairo_t* cr, const char* text, litehtml::uint_ptr handle, litehtml::web_color colour,
                         const litehtml::position& pos) {
    Font* f = font(handle);
    if (!f || !text || !*text) return;
    setText(*f, text);
    cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0);
    // The layout's top is its line's top: the baseline falls `ascent` below it,
    // where the engine put it.
    const int baseline = pango_layout_get_baseline(f->layout);
    // With pos.y 100, ascent 15 and a layout baseline of 14.25, the top is 100.75 and the baseline
    // lands on 115.
    const double top = pos.y + f->ascent - pangoPixels(baseline);
    cairo_move_to(cr, pos.x, top);
    pango_cairo_show_layout(cr, f->layout);
    if (!(f->decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough |
                           litehtml::font_decoration_overline)))
        return;
    const double base = pos.y + f->ascent;
    const double t = f->underlineThickness;
    auto line = [&](double y) {
        cairo_rectangle(cr, pos.x, std::round(y - t / 2), pos.width, t);
        cairo_fill(cr);
    };
    // Pango measures these positions upwards from the baseline, while cairo's y grows downwards,
    // hence the minus. The t / 2 cancels the one in line(), so the result is a top edge: baseline
    // 115 and position -2 give 117.
    if (f->decoration & litehtml::font_decoration_underline) line(base - f->underlinePosition + t / 2);
    if (f->decoration & litehtml::font_decoration_linethrough) line(base - f->strikePosition + t / 2);
    if (f->decoration & litehtml::font_decoration_overline) line(pos.y + t / 2);
}

} // namespace rt::web
