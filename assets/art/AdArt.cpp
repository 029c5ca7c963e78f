// The own-apps overlay's three pictures: its backdrop with the panel the
// page sits in, the close button's face and the caption.
#include <pango/pangocairo.h>

#include "Art.h"

namespace art {

namespace {

// The page's frame inside the overlay (the `_in` of its layout).
constexpr double kPageX = 15, kPageY = 100, kPageW = 930, kPageH = 520;

void drawBackdrop(cairo_t* cr) {
    // A veil over the home screen, then a panel with a header band.
    cairo_set_source_rgba(cr, 0.04, 0.05, 0.12, 0.78);
    cairo_paint(cr);
    roundRectPath(cr, 6, 10, 948, 624, 22);
    setLinear(cr, 0, 10, 0, 634, {{0, hex(0x2A8C96)}, {1, hex(0x1B5C66)}});
    cairo_fill_preserve(cr);
    ink(cr, hex(0x2A8C96), 3);
    roundRectPath(cr, 14, 18, 932, 70, 16);
    setColor(cr, hex(0xFFFFFF), 0.12);
    cairo_fill(cr);
    // Where the page lies: a light ground, so the panel never shows a hole
    // while the page comes.
    roundRectPath(cr, kPageX - 3, kPageY - 3, kPageW + 6, kPageH + 6, 8);
    setColor(cr, hex(0x0F3A40));
    cairo_fill(cr);
    cairo_rectangle(cr, kPageX, kPageY, kPageW, kPageH);
    setColor(cr, hex(0xFFF8E7));
    cairo_fill(cr);
}

void drawCloseFace(cairo_t* cr) {
    ball(cr, 34, 34, 30, hex(0xFF6B5A), 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 8);
    setColor(cr, hex(0xFFFFFF));
    cairo_move_to(cr, 22, 22);
    cairo_line_to(cr, 46, 46);
    cairo_move_to(cr, 46, 22);
    cairo_line_to(cr, 22, 46);
    cairo_stroke(cr);
}

void drawCaption(cairo_t* cr) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("VL PGothic Bold 26px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_markup(layout, "おすすめアプリ  <span size=\"small\" weight=\"normal\">More games</span>", -1);
    // A soft shadow, then the text.
    cairo_move_to(cr, 3, 9);
    setColor(cr, hex(0x0F3A40), 0.6);
    pango_cairo_show_layout(cr, layout);
    cairo_move_to(cr, 0, 6);
    setColor(cr, hex(0xFFFFFF));
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

} // namespace

std::vector<Picture> ownAppsPictures() {
    return {Picture{"JishaH", 960, 640, drawBackdrop}, Picture{"JishaC", 68, 68, drawCloseFace},
            Picture{"JishaM", 440, 52, drawCaption}};
}

} // namespace art
