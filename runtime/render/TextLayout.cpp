/*
 * Turns texts and their styles into shaped Pango layouts with measured extents, and keeps them
 * between frames. get() returns the stored layout for an equal text and style; otherwise it builds
 * one, sending HTML through htmlToMarkup() and Pango's markup parser and other text straight to
 * the layout. All layouts share one context and two font descriptions, whose size is set just
 * before each use. endFrame() advances the frame counter and releases layouts left unused, so
 * references from get() should not be held across it.
 */
#include "runtime/render/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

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

// Decoded text has to be escaped again, or an entity such as &lt; would turn into a real tag in
// the markup.
void appendEscaped(std::string& out, const std::string& text) {
    gchar* e = g_markup_escape_text(text.data(), static_cast<gssize>(text.size()));
    out += e;
    g_free(e);
}

void appendCodePoint(std::string& out, unsigned long cp) {
    // Zero, surrogates and values past the Unicode range have no valid UTF-8 form here and become
    // U+FFFD, the replacement character.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    char buf[8];
    // g_unichar_to_utf8 writes no terminating zero, so the returned length decides how much of buf
    // is used.
    const int n = g_unichar_to_utf8(static_cast<gunichar>(cp), buf);
    out.append(buf, static_cast<std::size_t>(n));
}

// Decodes the entity at html[i] ('&'); returns its length, 0 when it is none.
std::size_t entity(const std::string& html, std::size_t i, std::string& out) {
    const std::size_t semi = html.find(';', i);
    // The distance limit allows names of up to nine characters, so a stray '&' far ahead of some
    // ';' stays plain text.
    if (semi == std::string::npos || semi - i > 10) return 0;
    const std::string name = html.substr(i + 1, semi - i - 1);
    static const std::pair<const char*, const char*> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"}};
    for (const auto& [n, v] : named) {
        if (name == n) {
            out += v;
            return semi - i + 1;
        }
    }
    if (name.size() > 1 && name[0] == '#') {
        // For "&#x3042;" the name is "#x3042", the digits are "3042", U+3042 is appended and the
        // length returned is 8. The digits are checked first because strtoul would also take
        // signs, spaces and trailing junk.
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
            return 0;
        appendCodePoint(out, std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10));
        return semi - i + 1;
    }
    return 0;
}

std::string lower(std::string s) {
    // Changes ASCII letters only, so UTF-8 bytes stay intact and the length stays the same;
    // attribute() relies on that to use one index in both strings.
    for (char& c : s) c = static_cast<char>(g_ascii_tolower(c));
    return s;
}

// Value of attribute `name` in a tag's text, "" when absent.
std::string attribute(const std::string& tag, const std::string& name) {
    // The search runs on the lowercase copy, but values are cut from the original tag, so their
    // case is kept.
    const std::string low = lower(tag);
    std::size_t at = 0;
    while ((at = low.find(name, at)) != std::string::npos) {
        // The name must follow a blank, so looking for "color" does not stop at "bgcolor".
        const bool starts = at == 0 || low[at - 1] == ' ' || low[at - 1] == '\t';
        std::size_t k = at + name.size();
        while (k < low.size() && low[k] == ' ') ++k;
        if (starts && k < low.size() && low[k] == '=') {
            ++k;
            while (k < low.size() && low[k] == ' ') ++k;
            if (k < tag.size() && (tag[k] == '"' || tag[k] == '\'')) {
                // Without a closing quote the value runs to the end of the tag.
                const std::size_t end = tag.find(tag[k], k + 1);
                return tag.substr(k + 1, end == std::string::npos ? std::string::npos : end - k - 1);
            }
            const std::size_t end = tag.find_first_of(" \t", k);
            return tag.substr(k, end == std::string::npos ? std::string::npos : end - k);
        }
        at += name.size();
    }
    return "";
}

} // namespace

// Walks the HTML once, gathering decoded characters in `text` and writing them escaped before each
// tag. The stack of open tags keeps the nesting valid: "<b>a<i>b</b>c</i>" becomes
// "<b>a<i>b</i></b><i>c</i>".
std::string htmlToMarkup(const std::string& html) {
    std::string out;
    std::vector<std::string> open; // pango tags open now, innermost last
    auto closeTo = [&](const std::string& tag) {
        // Closes up to the innermost `tag`, then reopens what lay inside it.
        auto it = std::find(open.rbegin(), open.rend(), tag);
        // A closing tag that matches nothing open is ignored, since writing it would make the
        // markup invalid.
        if (it == open.rend()) return;
        std::vector<std::string> reopen(open.rbegin(), it);
        // With b, i and u open and b being closed, reopen holds u and i, and keep is 3 - 2 - 1 =
        // 0. All three are closed, then i and u are opened again in their former order.
        const std::size_t keep = open.size() - reopen.size() - 1;
        for (std::size_t k = open.size(); k > keep; --k) {
            const std::string& t = open[k - 1];
            // Entries keep their attributes for reopening, so the closing tag uses only the part
            // before the first space.
            out += "</" + t.substr(0, t.find(' ')) + ">";
        }
        // `tag` may refer to an element of `open` itself, as it does for font, so it must not be
        // read after this shrink.
        open.resize(keep);
        for (auto r = reopen.rbegin(); r != reopen.rend(); ++r) {
            out += "<" + *r + ">";
            open.push_back(*r);
        }
    };
    std::string text;
    auto flushText = [&] {
        appendEscaped(out, text);
        text.clear();
    };
    for (std::size_t i = 0; i < html.size();) {
        const char ch = html[i];
        if (ch == '&') {
            const std::size_t n = entity(html, i, text);
            if (n) {
                i += n;
                continue;
            }
            text += ch;
            ++i;
            continue;
        }
        if (ch != '<') {
            text += ch;
            ++i;
            continue;
        }
        // A '<' at the very end sees a space as its next character and so counts as text.
        const char next = i + 1 < html.size() ? html[i + 1] : ' ';
        if (!g_ascii_isalpha(next) && next != '/' && next != '!') { // "1 < 2" is text
            text += ch;
            ++i;
            continue;
        }
        const std::size_t end = html.find('>', i);
        if (end == std::string::npos) { // a lone '<' is text
            text += html.substr(i);
            break;
        }
        // Pending text has to be written before the tag's markup, or it would end up on the wrong
        // side of it.
        flushText();
        std::string tag = html.substr(i + 1, end - i - 1);
        i = end + 1;
        const bool closing = !tag.empty() && tag[0] == '/';
        if (closing) tag.erase(0, 1);
        // Stopping at '/' as well makes "br/" and "br /" both read as "br".
        const std::size_t nameEnd = tag.find_first_of(" \t/");
        const std::string name = lower(tag.substr(0, nameEnd));
        // Only the end of a paragraph breaks the line; an opening p reaches the end of the loop
        // and is dropped.
        if (name == "br" || (closing && name == "p")) {
            out += "\n";
            continue;
        }
        static const std::pair<const char*, const char*> simple[] = {
            {"b", "b"}, {"strong", "b"}, {"i", "i"}, {"em", "i"}, {"u", "u"}};
        const char* mapped = nullptr;
        for (const auto& [h, m] : simple) {
            if (name == h) mapped = m;
        }
        if (mapped) {
            if (closing) {
                closeTo(mapped);
            } else {
                out += std::string("<") + mapped + ">";
                open.emplace_back(mapped);
            }
            continue;
        }
        if (name == "font") {
            if (closing) {
                // Spans differ in their attributes, so </font> looks for the innermost entry that
                // begins with "span" and passes its full string to closeTo().
                auto it = std::find_if(open.rbegin(), open.rend(), [](const std::string& t) { return t.rfind("span", 0) == 0; });
                if (it != open.rend()) closeTo(*it);
                continue;
            }
            // A font tag without usable attributes still opens a plain span, so that its </font>
            // does not close an outer one.
            std::string span = "span";
            const std::string colour = attribute(tag, "color");
            PangoColor pc;
            if (!colour.empty() && pango_color_parse(&pc, colour.c_str()))
                span += " foreground=\"#" + colour.substr(colour[0] == '#' ? 1 : 0) + "\"";
            const std::string size = attribute(tag, "size");
            // atoi gives 0 for text that is not a number; then, as for values over 500, the span
            // carries no size and the surrounding one holds.
            const int px = size.empty() ? 0 : std::atoi(size.c_str());
            if (px > 0 && px <= 500) span += " size=\"" + std::to_string(px * PANGO_SCALE) + "\"";
            out += "<" + span + ">";
            open.push_back(span);
            continue;
        }
        // Any other tag is dropped; its text stays.
    }
    flushText();
    // Tags the HTML never closed are closed here, innermost first.
    for (auto it = open.rbegin(); it != open.rend(); ++it) out += "</" + it->substr(0, it->find(' ')) + ">";
    return out;
}

PangoContext* newTextContext() {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Unhinted metrics: a text keeps its shape when a clip scales it.
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, opts);
    // The context holds its own copy of the options.
    cairo_font_options_destroy(opts);
    return context;
}

TextLayoutCache::TextLayoutCache() {
    context_ = newTextContext();
    regular_ = pango_font_description_new();
    pango_font_description_set_family(regular_, kTextFontFamily);
    // The copy takes over the family list, so both faces fall back through the same fonts.
    bold_ = pango_font_description_copy(regular_);
    pango_font_description_set_weight(bold_, PANGO_WEIGHT_BOLD);
}

TextLayoutCache::~TextLayoutCache() {
    // Each entry owns one reference to its layout, and TextLayout has no destructor to give it
    // back.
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
    // Align is multiplied by 4 to leave the two lowest bits for bold and html, so each combination
    // mixes in a different number.
    mix(static_cast<std::size_t>(k.style.align) * 4 + (k.style.bold ? 1 : 0) + (k.style.html ? 2 : 0));
    return h;
}

// Returns one of two shared descriptions with its size overwritten, so it has to be handed to a
// layout, which copies it, before the next call. Sizes that are not finite or not above zero
// become 1, and larger ones stop at 1000.
PangoFontDescription* TextLayoutCache::font(double size, bool bold) {
    PangoFontDescription* d = bold ? bold_ : regular_;
    const double px = std::isfinite(size) && size > 0 ? std::min(size, 1000.0) : 1.0;
    pango_font_description_set_absolute_size(d, px * PANGO_SCALE);
    return d;
}

// The reference stays valid while other texts are added, because unordered_map does not move its
// elements when it rehashes; it ends when endFrame() drops the entry.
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
    if (style.html) {
        // Markup that pango still refuses shows as its plain text.
        const std::string markup = htmlToMarkup(text);
        PangoAttrList* attrs = nullptr;
        char* plain = nullptr;
        if (g_utf8_validate(markup.data(), static_cast<gssize>(markup.size()), nullptr) &&
            pango_parse_markup(markup.data(), static_cast<int>(markup.size()), 0, &attrs, &plain, nullptr, nullptr)) {
            pango_layout_set_text(layout, plain, -1);
            pango_layout_set_attributes(layout, attrs);
            // The layout holds its own reference to the attributes, so this one is given back.
            pango_attr_list_unref(attrs);
            g_free(plain);
        } else {
            setText(layout, text);
        }
    } else {
        setText(layout, text);
    }
    const bool boxed = std::isfinite(style.width) && style.width > 0;
    if (boxed) {
        // The cap keeps the product within int: 100000 * 1024 is 102,400,000.
        pango_layout_set_width(layout, static_cast<int>(std::lround(std::min(style.width, 100000.0) * PANGO_SCALE)));
        // Breaks between words, and inside a word only when it does not fit on a line of its own.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, style.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                       : style.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_LEFT);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    TextLayout laid;
    laid.layout = layout;
    laid.logicalW = logical.width / double(PANGO_SCALE);
    laid.logicalH = logical.height / double(PANGO_SCALE);
    // In a box Pango aligns the lines itself and the offset stays 0. Without one the whole layout
    // is shifted about the origin: 80 pixels wide and centred gives -40, right-aligned gives -80.
    if (!boxed) {
        laid.offsetX = style.align == TextAlign::Center  ? -laid.logicalW / 2
                       : style.align == TextAlign::Right ? -laid.logicalW
                                                         : 0;
    }
    laid.inkX = laid.offsetX + ink.x / double(PANGO_SCALE);
    laid.inkY = ink.y / double(PANGO_SCALE);
    laid.inkW = ink.width / double(PANGO_SCALE);
    laid.inkH = ink.height / double(PANGO_SCALE);
    // The entry takes over the reference made by pango_layout_new, so nothing is released here.
    auto [pos, inserted] = entries_.emplace(std::move(key), Entry{laid, frame_});
    return pos->second.laid;
}

void TextLayoutCache::endFrame(int keepFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With keepFrames 90, a text last used in frame 5 is still kept at the end of frame 95 and
        // released at the end of frame 96. A negative count acts as 0 and keeps only texts used in
        // this frame.
        if (frame_ - it->second.lastUse > static_cast<std::uint64_t>(std::max(0, keepFrames))) {
            g_object_unref(it->second.laid.layout);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

// Uses a throwaway layout in the regular face, so the check leaves the cached entries and the
// built count alone.
int TextLayoutCache::missingGlyphs(const std::string& text) {
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_font_description(layout, font(20, false));
    setText(layout, text);
    const int n = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    return n;
}

} // namespace rt
