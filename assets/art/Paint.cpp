/*
 * Builds and paints cairo paths in a shared house style. The path builders only add an outline to
 * the context, and painting is a separate step: shade fills and keeps the path, then ink strokes
 * and clears it, so shade has to come first. Block, ball, eyes and glow do both steps themselves.
 * Colours are Rgb values from 0 to 1, and the lighter, darker and outline tones all come from mix.
 * Source colour and line settings mostly stay changed on the context afterwards.
 */
#include "Paint.h"

#include <cmath>

namespace art {

// Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives r 1, g about 0.502, b 0.
Rgb hex(std::uint32_t rgb) {
    return Rgb{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// A t of 0 gives a and 1 gives b; t is not clamped, so values outside that range overshoot.
Rgb mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setColor(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so opposite corners cannot overlap: a 20 x 3 box
    // gets at most 1.5.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the current point to the first corner.
    // The straight sides come from cairo joining each arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p); // the context keeps its own reference
}

void shade(cairo_t* cr, Rgb c, double y0, double y1, double light, double dark) {
    setLinear(cr, 0, y0, 0, y1, {{0, lighten(c, light)}, {0.55, c}, {1, darken(c, dark)}});
    cairo_fill_preserve(cr);
}

void ink(cairo_t* cr, Rgb c, double width) {
    setColor(cr, inkOf(c));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void fillAndInk(cairo_t* cr, Rgb c, double width) {
    setColor(cr, c);
    cairo_fill_preserve(cr);
    ink(cr, c, width);
}

void block(cairo_t* cr, double x, double y, double w, double h, Rgb c, double r) {
    // The inset is half the 1.5 outline, so the stroke's outer edge lands on the box: at width 30
    // the path runs from 0.75 to 29.25.
    roundRectPath(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, r);
    shade(cr, c, y, y + h);
    ink(cr, c, 1.5);
    // glint along the top-left
    cairo_save(cr);
    setColor(cr, Rgb{1, 1, 1}, 0.45);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x + r + 1.5, y + 2.6);
    cairo_line_to(cr, x + w - r - 2, y + 2.6);
    cairo_move_to(cr, x + 2.6, y + r + 1.5);
    cairo_line_to(cr, x + 2.6, y + h * 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ball(cairo_t* cr, double cx, double cy, double rad, Rgb c, double outline) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - rad * 0.35, cy - rad * 0.4, rad * 0.1, cx, cy, rad);
    const Rgb hi = lighten(c, 0.45), lo = darken(c, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    if (outline > 0) {
        ink(cr, c, outline);
    } else {
        // The fill kept the circle, so it must be dropped here or the glint's fill would paint
        // over the whole ball.
        cairo_new_path(cr);
    }
    setColor(cr, Rgb{1, 1, 1}, 0.7);
    cairo_arc(cr, cx - rad * 0.38, cy - rad * 0.42, rad * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
}

void eyes(cairo_t* cr, double cx, double cy, double gap, double size, double lookX, double lookY) {
    for (int s = -1; s <= 1; s += 2) {
        const double ex = cx + s * gap / 2;
        cairo_save(cr);
        cairo_translate(cr, ex, cy);
        cairo_scale(cr, 0.8, 1.0);
        cairo_arc(cr, 0, 0, size, 0, 2 * M_PI);
        // Restoring before the stroke keeps the oval path but gives its outline an even width.
        cairo_restore(cr);
        setColor(cr, Rgb{1, 1, 1});
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x1d1b2e));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        cairo_arc(cr, ex + lookX * size * 0.3, cy + lookY * size * 0.3 + size * 0.1, size * 0.52, 0, 2 * M_PI);
        setColor(cr, hex(0x1d1b2e));
        cairo_fill(cr);
        cairo_arc(cr, ex + lookX * size * 0.3 - size * 0.2, cy + lookY * size * 0.3 - size * 0.15, size * 0.2, 0,
                  2 * M_PI);
        setColor(cr, Rgb{1, 1, 1});
        cairo_fill(cr);
    }
}

void polygon(cairo_t* cr, const std::vector<double>& pts) {
    // Testing i + 1 skips an unpaired last number and copes with an empty list.
    for (std::size_t i = 0; i + 1 < pts.size(); i += 2) {
        if (i == 0) {
            cairo_move_to(cr, pts[i], pts[i + 1]);
        } else {
            cairo_line_to(cr, pts[i], pts[i + 1]);
        }
    }
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double turn) {
    std::vector<double> pts;
    // Tips and notches alternate at equal angles: 5 points give 10 corners, 36 degrees apart.
    for (int i = 0; i < 2 * points; ++i) {
        const double a = turn + i * M_PI / points, r = i % 2 ? inner : outer;
        pts.push_back(cx + std::cos(a) * r);
        pts.push_back(cy + std::sin(a) * r);
    }
    polygon(cr, pts);
}

void glow(cairo_t* cr, double cx, double cy, double rad, Rgb c, double a) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, rad);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, a);
    // Opacity reaches 0 exactly at the rim, so the disc shows no edge.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A state of 0 would stay 0 for good, which is why the constructor swaps a zero seed for 1.
double Dice::next() {
    // xorshift32
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Dividing the low 24 bits by 2^24 keeps the result below 1. Seed 1 first gives state 270369,
    // so about 0.016.
    return (s_ & 0xFFFFFF) / double(0x1000000);
}

} // namespace art
