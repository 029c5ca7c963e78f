#pragma once
#include <cairo.h>
#include <litehtml/litehtml.h>

#include <memory>
#include <string>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace rt::web {

// The fonts of one page, set with pango in the runtime's text families (one
// face holds Japanese and Latin glyphs, so Japanese pages read right whatever
// font the page asks for; monospace asks get the fixed-width cut). A font is
// handed to the engine as an opaque handle.
class PageFonts {
public:
    PageFonts();
    ~PageFonts();
    PageFonts(const PageFonts&) = delete;
    PageFonts& operator=(const PageFonts&) = delete;

    litehtml::uint_ptr create(const char* faceName, int size, int weight, litehtml::font_style italic,
                              unsigned int decoration, litehtml::font_metrics* fm);
    void destroy(litehtml::uint_ptr handle);
    int textWidth(const char* text, litehtml::uint_ptr handle);
    void drawText(cairo_t* cr, const char* text, litehtml::uint_ptr handle, litehtml::web_color colour,
                  const litehtml::position& pos);

private:
    struct Font {
        PangoFontDescription* description = nullptr;
        PangoLayout* layout = nullptr;
        unsigned int decoration = 0;
        int ascent = 0, descent = 0;
        double underlinePosition = 0, underlineThickness = 1, strikePosition = 0;
    };
    Font* font(litehtml::uint_ptr handle) const;
    void setText(Font& f, const char* text);

    PangoContext* context_ = nullptr;
    std::vector<std::unique_ptr<Font>> fonts_;
};

} // namespace rt::web
