#include "runtime/render/TextLayout.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <functional>

namespace rt {

namespace {

// Texts come from stores and servers too: invalid UTF-8 must not reach pango.
void setText(PangoLayout* layout, const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    } else {
        gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        pango_layout_set_text(layout, fixed, -1);
        g_free(fixed);
    }
}

} // namespace

TextLayoutCache::TextLayoutCache() {
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Unhinted metrics: a text keeps its shape when a clip scales it.
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, opts);
    cairo_font_options_destroy(opts);
    regular_ = pango_font_description_new();
    pango_font_description_set_family(regular_, kTextFontFamily);
    bold_ = pango_font_description_copy(regular_);
    pango_font_description_set_weight(bold_, PANGO_WEIGHT_BOLD);
}

TextLayoutCache::~TextLayoutCache() {
    for (auto& [k, e] : entries_) g_object_unref(e.laid.layout);
    pango_font_description_free(regular_);
    pango_font_description_free(bold_);
    g_object_unref(context_);
}

std::size_t TextLayoutCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<double>{}(k.style.fontSize));
    mix(std::hash<double>{}(k.style.width));
    mix(static_cast<std::size_t>(k.style.align) * 2 + (k.style.bold ? 1 : 0));
    return h;
}

PangoFontDescription* TextLayoutCache::font(double size, bool bold) {
    PangoFontDescription* d = bold ? bold_ : regular_;
    const double px = std::isfinite(size) && size > 0 ? std::min(size, 1000.0) : 1.0;
    pango_font_description_set_absolute_size(d, px * PANGO_SCALE);
    return d;
}

const TextLayout& TextLayoutCache::get(const std::string& text, const TextStyle& style) {
    Key key{text, style};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUse = frame_;
        return it->second.laid;
    }
    ++built_;
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_font_description(layout, font(style.fontSize, style.bold));
    setText(layout, text);
    const bool boxed = std::isfinite(style.width) && style.width > 0;
    if (boxed) {
        pango_layout_set_width(layout, static_cast<int>(std::lround(std::min(style.width, 100000.0) * PANGO_SCALE)));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, style.align == 1   ? PANGO_ALIGN_CENTER
                                       : style.align == 2 ? PANGO_ALIGN_RIGHT
                                                          : PANGO_ALIGN_LEFT);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    TextLayout laid;
    laid.layout = layout;
    laid.logicalW = logical.width / double(PANGO_SCALE);
    laid.logicalH = logical.height / double(PANGO_SCALE);
    if (!boxed) laid.offsetX = style.align == 1 ? -laid.logicalW / 2 : style.align == 2 ? -laid.logicalW : 0;
    laid.inkX = laid.offsetX + ink.x / double(PANGO_SCALE);
    laid.inkY = ink.y / double(PANGO_SCALE);
    laid.inkW = ink.width / double(PANGO_SCALE);
    laid.inkH = ink.height / double(PANGO_SCALE);
    auto [pos, inserted] = entries_.emplace(std::move(key), Entry{laid, frame_});
    return pos->second.laid;
}

void TextLayoutCache::endFrame(int keepFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUse > static_cast<std::uint64_t>(std::max(0, keepFrames))) {
            g_object_unref(it->second.laid.layout);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

int TextLayoutCache::missingGlyphs(const std::string& text) {
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_font_description(layout, font(20, false));
    setText(layout, text);
    const int n = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    return n;
}

} // namespace rt
