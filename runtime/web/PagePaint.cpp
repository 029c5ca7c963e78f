/*
 * Draws box backgrounds, borders and bullet markers on a cairo context, and spells the numbers of
 * the other markers. Backgrounds and uniform borders get their outline from roundedBox(); borders
 * whose sides differ are filled as four separate shapes. paintBulletMarker() returns false for
 * kinds that need text, which markerText() supplies. Clip, dash, fill rule and line width stay
 * changed on the context after a call, so a caller that needs the old ones must save and restore
 * around it.
 */
#include "runtime/web/PagePaint.h"

#include <algorithm>
#include <cmath>

namespace rt::web {

namespace {

void setColour(cairo_t* cr, const litehtml::web_color& c) {
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

bool sameColour(const litehtml::web_color& a, const litehtml::web_color& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

bool anyRadius(const litehtml::border_radiuses& r) {
    return r.top_left_x || r.top_left_y || r.top_right_x || r.top_right_y || r.bottom_right_x || r.bottom_right_y ||
           r.bottom_left_x || r.bottom_left_y;
}

// A rectangle with elliptical corners; radii too large for the box are scaled
// down together, as CSS does.
void roundedBox(cairo_t* cr, double x, double y, double w, double h, const litehtml::border_radiuses& r,
                double inset = 0) {
    // An empty box adds nothing to the path, which lets paintBorders() pass inner boxes that a
    // thick border has shrunk to nothing.
    if (w <= 0 || h <= 0) return;
    if (!anyRadius(r)) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    double tlx = r.top_left_x, tly = r.top_left_y, trx = r.top_right_x, try_ = r.top_right_y;
    double brx = r.bottom_right_x, bry = r.bottom_right_y, blx = r.bottom_left_x, bly = r.bottom_left_y;
    // One factor for all the corners keeps their shapes in proportion. With a box of 100 by 50 and
    // radii of 40, the left side needs 80 but has 50, so f is 0.625 and the radii become 25. The
    // max with 1.0 avoids dividing by zero where a side has no radii.
    const double f = std::min({1.0, w / std::max(1.0, tlx + trx), w / std::max(1.0, blx + brx),
                               h / std::max(1.0, tly + bly), h / std::max(1.0, try_ + bry)});
    // Taking the inset off after scaling keeps an inner curve parallel to the outer one: radius 10
    // at inset 4 gives 6, while radius 3 gives 0 and so a square corner.
    for (double* v : {&tlx, &tly, &trx, &try_, &brx, &bry, &blx, &bly}) *v = std::max(0.0, *v * f - inset);
    // A quarter ellipse around (cx, cy), clockwise from the angle `from`.
    auto corner = [cr](double cx, double cy, double rx, double ry, double from) {
        // The scale applies only while the arc is added. Restoring it before the stroke keeps the
        // line width even around the ellipse. Both radii must be above zero, since a zero scale
        // puts the context into an error state; the callers below test for that.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
        cairo_restore(cr);
    };
    // Starts apart from any outline already in the path; otherwise cairo_arc would draw a line
    // from there to the first corner. Within the box that same joining line is wanted: it makes
    // the straight sides between the corners, going clockwise from the top right.
    cairo_new_sub_path(cr);
    if (trx > 0 && try_ > 0) corner(x + w - trx, y + try_, trx, try_, -M_PI / 2);
    else cairo_line_to(cr, x + w, y);
    if (brx > 0 && bry > 0) corner(x + w - brx, y + h - bry, brx, bry, 0);
    else cairo_line_to(cr, x + w, y + h);
    if (blx > 0 && bly > 0) corner(x + blx, y + h - bly, blx, bly, M_PI / 2);
    else cairo_line_to(cr, x, y + h);
    if (tlx > 0 && tly > 0) corner(x + tlx, y + tly, tlx, tly, M_PI);
    else cairo_line_to(cr, x, y);
    cairo_close_path(cr);
}

cairo_surface_t* surfaceOf(const BitmapData& b) {
    // Read only: the surface is a source, never drawn into.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.pixels.data()));
    // The surface borrows the pixels without copying them, so the bitmap must outlive it. The
    // stride assumes rows with no padding. The caller destroys the surface.
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, b.width, b.height, b.width * 4);
}

void paintPicture(cairo_t* cr, const litehtml::background_paint& bg, const BitmapData& picture) {
    // A size of zero or less means the picture's own size.
    const double iw = bg.image_size.width > 0 ? bg.image_size.width : picture.width;
    const double ih = bg.image_size.height > 0 ? bg.image_size.height : picture.height;
    if (iw <= 0 || ih <= 0) return;
    const litehtml::position& clip = bg.clip_box;
    const double px = bg.position_x, py = bg.position_y;
    // The area to fill spans the clip box along a repeating axis and one picture along the other.
    // The pattern itself tiles both ways, so this clip is what holds repeat-x to a single row. It
    // narrows the rounded clip already set by paintBackground().
    switch (bg.repeat) {
    case litehtml::background_repeat_no_repeat: cairo_rectangle(cr, px, py, iw, ih); break;
    case litehtml::background_repeat_repeat_x: cairo_rectangle(cr, clip.x, py, clip.width, ih); break;
    case litehtml::background_repeat_repeat_y: cairo_rectangle(cr, px, clip.y, iw, clip.height); break;
    case litehtml::background_repeat_repeat: cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height); break;
    }
    cairo_clip(cr);
    cairo_surface_t* s = surfaceOf(picture);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(s);
    cairo_matrix_t m;
    // A pattern matrix maps from the page to the picture, the reverse of placing it. For a picture
    // 200 wide shown 100 wide at px 30, the scale is 2: page x 30 gives picture x 0, and 130 gives
    // 200.
    cairo_matrix_init_scale(&m, picture.width / iw, picture.height / ih);
    cairo_matrix_translate(&m, -px, -py);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, bg.repeat == litehtml::background_repeat_no_repeat ? CAIRO_EXTEND_NONE
                                                                                        : CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    // The context keeps its own reference to its source, so these calls give up only the ones made
    // here.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(s);
}

bool drawn(const litehtml::border& b) {
    return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden &&
           b.color.alpha > 0;
}

bool alike(const litehtml::border& a, const litehtml::border& b) {
    return a.width == b.width && a.style == b.style && sameColour(a.color, b.color);
}

// Dashes follow the line width: a 2 pixel border has dashes and gaps of 6 when dashed, of 2 when
// dotted. Other styles leave the dash setting as it is.
void dashFor(cairo_t* cr, const litehtml::border& b) {
    const double w = b.width;
    if (b.style == litehtml::border_style_dashed) {
        const double d[] = {3 * w, 3 * w};
        cairo_set_dash(cr, d, 2, 0);
    } else if (b.style == litehtml::border_style_dotted) {
        const double d[] = {w, w};
        cairo_set_dash(cr, d, 2, 0);
    }
}

// One side as the trapezoid it fills between the outer and inner edges.
void side(cairo_t* cr, const litehtml::border& b, double x0, double y0, double x1, double y1, double x2, double y2,
          double x3, double y3) {
    if (!drawn(b)) return;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
    setColour(cr, b.color);
    cairo_fill(cr);
}

// Indexed by decimal place (units, tens, hundreds) and then by digit; a zero digit adds nothing.
const char* const kRomanDigits[][10] = {
    {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"},
    {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"},
    {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"},
};

// Builds from the highest place down: 1994 is "m", "cm", "xc", "iv". Numbers outside 1 to 3999
// come back in decimal.
std::string roman(int n) {
    if (n <= 0 || n >= 4000) return std::to_string(n);
    std::string s(static_cast<std::size_t>(n / 1000), 'm');
    s += kRomanDigits[2][(n / 100) % 10];
    s += kRomanDigits[1][(n / 10) % 10];
    s += kRomanDigits[0][n % 10];
    return s;
}

// Letters have no zero digit, so one is taken off before each division: 26 gives "z", and 28 gives
// "b" and then "a" in front of it, "ab". Zero and negative numbers come back in decimal.
std::string alphabetic(int n) {
    if (n <= 0) return std::to_string(n);
    std::string s;
    for (; n > 0; n = (n - 1) / 26) s.insert(s.begin(), static_cast<char>('a' + (n - 1) % 26));
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void paintBackground(cairo_t* cr, const litehtml::background_paint& bg, const BitmapData* picture) {
    const litehtml::position& clip = bg.clip_box;
    if (clip.width <= 0 || clip.height <= 0) return;
    roundedBox(cr, clip.x, clip.y, clip.width, clip.height, bg.border_radius);
    // With the clip set, the plain cairo_paint below fills just the rounded box, and the picture
    // is held to the same shape.
    cairo_clip(cr);
    if (bg.color.alpha > 0) {
        setColour(cr, bg.color);
        cairo_paint(cr);
    }
    // Painted after the colour, which shows through where the picture is transparent.
    if (picture && picture->width > 0 && picture->height > 0) paintPicture(cr, bg, *picture);
}

void paintBorders(cairo_t* cr, const litehtml::borders& b, const litehtml::position& box) {
    const double x = box.x, y = box.y, w = box.width, h = box.height;
    if (w <= 0 || h <= 0) return;
    if (alike(b.left, b.top) && alike(b.left, b.right) && alike(b.left, b.bottom)) {
        if (!drawn(b.left)) return;
        const double bw = b.left.width;
        // Below 3 pixels the thirds would be thinner than a pixel, so a double border is then
        // stroked as one line.
        if (b.left.style == litehtml::border_style_double && bw >= 3) {
            // Two lines of a third each, with a third of a gap.
            const double t = bw / 3;
            // Four nested outlines filled by the even-odd rule: one or three outlines around a
            // point paint it, two or four do not. A width of 6 gives lines over 0 to 2 and 4 to 6,
            // with the gap from 2 to 4.
            roundedBox(cr, x, y, w, h, b.radius);
            roundedBox(cr, x + t, y + t, w - 2 * t, h - 2 * t, b.radius, t);
            roundedBox(cr, x + 2 * t, y + 2 * t, w - 4 * t, h - 4 * t, b.radius, 2 * t);
            roundedBox(cr, x + bw, y + bw, w - 2 * bw, h - 2 * bw, b.radius, bw);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            setColour(cr, b.left.color);
            cairo_fill(cr);
            return;
        }
        // A stroke is centred on its path, so the path runs half a width inside: for a width of 4
        // it lies at 2 and covers 0 to 4, staying within the box.
        roundedBox(cr, x + bw / 2, y + bw / 2, w - bw, h - bw, b.radius, bw / 2);
        cairo_set_line_width(cr, bw);
        dashFor(cr, b.left);
        setColour(cr, b.left.color);
        cairo_stroke(cr);
        return;
    }
    // Neighbouring sides share the slanted edge from outer to inner corner, so two colours meet on
    // a diagonal. These shapes are filled solid with square corners; radius and dash play no part.
    const double l = b.left.width, t = b.top.width, r = b.right.width, bo = b.bottom.width;
    side(cr, b.top, x, y, x + w, y, x + w - r, y + t, x + l, y + t);
    side(cr, b.right, x + w, y, x + w, y + h, x + w - r, y + h - bo, x + w - r, y + t);
    side(cr, b.bottom, x + w, y + h, x, y + h, x + l, y + h - bo, x + w - r, y + h - bo);
    side(cr, b.left, x, y + h, x, y, x + l, y + t, x + l, y + h - bo);
}

bool paintBulletMarker(cairo_t* cr, const litehtml::list_marker& marker) {
    const litehtml::position& p = marker.pos;
    switch (marker.marker_type) {
    // True means there is nothing left to draw, so no text takes the place of a marker that is
    // off.
    case litehtml::list_style_type_none: return true;
    case litehtml::list_style_type_disc:
    case litehtml::list_style_type_circle: {
        const double rx = p.width / 2.0, ry = p.height / 2.0;
        cairo_save(cr);
        cairo_translate(cr, p.x + rx, p.y + ry);
        // The lower limit keeps the scale from reaching zero for an empty marker box.
        cairo_scale(cr, std::max(0.5, rx), std::max(0.5, ry));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, marker.color);
        if (marker.marker_type == litehtml::list_style_type_disc) {
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        return true;
    }
    case litehtml::list_style_type_square:
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        setColour(cr, marker.color);
        cairo_fill(cr);
        return true;
    default: return false;
    }
}

std::string markerText(litehtml::list_style_type type, int index) {
    switch (type) {
    case litehtml::list_style_type_lower_alpha:
    case litehtml::list_style_type_lower_latin: return alphabetic(index);
    case litehtml::list_style_type_upper_alpha:
    case litehtml::list_style_type_upper_latin: return upper(alphabetic(index));
    case litehtml::list_style_type_lower_roman: return roman(index);
    case litehtml::list_style_type_upper_roman: return upper(roman(index));
    // 7 gives "07" and 12 stays "12"; negative numbers get no zero.
    case litehtml::list_style_type_decimal_leading_zero: return (index >= 0 && index < 10 ? "0" : "") + std::to_string(index);
    default: return std::to_string(index);
    }
}

} // namespace rt::web
