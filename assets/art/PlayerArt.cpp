// The player: a small round turtle with a blue shell, 20 x 20, facing right,
// ringed with a dark outline and a light rim. Frame names are
// "ShBit" + form + pose: forms 1 normal, 2 flying (wings), 3 shoe (red boots),
// 4 poisoned (purple, dizzy); poses 1 stand, 2 jump, 3 dead, 4 walk, 5 ladder.
#include <cmath>
#include <string>

#include "Art.h"

namespace art {

namespace {

struct Look {
    Rgb shell, skin, foot;
    bool wings = false, boots = false, dizzy = false;
};

Look lookOf(int form) {
    // A blue shell stands out from the green hills of the default skin.
    Look l{hex(0x3A7BD5), hex(0xFFD27A), hex(0xFFD27A)};
    if (form == 2) l.wings = true;
    if (form == 3) {
        l.boots = true;
        l.foot = hex(0xE53935);
    }
    if (form == 4) {
        l.dizzy = true;
        l.shell = hex(0x9B59C9);
        l.skin = hex(0xD9C2F0);
        l.foot = l.skin;
    }
    return l;
}

void foot(cairo_t* cr, double x, double y, const Look& l) {
    roundRectPath(cr, x - 2, y - 2, 4.2, l.boots ? 4.2 : 3.6, 1.6);
    shade(cr, l.foot, y - 2, y + 2);
    ink(cr, l.foot, 0.9);
    if (l.boots) {
        cairo_rectangle(cr, x - 2, y + 1.2, 4.2, 0.9);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
}

// A feathered wing rising from the shell, spread up and back.
void wing(cairo_t* cr, double x, double y, double lift) {
    cairo_move_to(cr, x + 1, y + 1);
    cairo_curve_to(cr, x - 1, y - 4 - lift, x - 5, y - 6 - lift, x - 8.5, y - 5.5 - lift);
    cairo_curve_to(cr, x - 7.5, y - 3.5 - lift, x - 8, y - 2 - lift, x - 6.5, y - 1);
    cairo_curve_to(cr, x - 6.5, y + 0.5, x - 4, y + 1.5, x + 1, y + 1);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    ink(cr, hex(0x7986CB), 1.0);
    cairo_set_source_rgba(cr, 0.47, 0.53, 0.8, 0.8);
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, x - 1.5, y - 0.5);
    cairo_line_to(cr, x - 6.5, y - 4 - lift);
    cairo_move_to(cr, x - 1, y + 0.5);
    cairo_line_to(cr, x - 6, y - 1.5 - lift * 0.5);
    cairo_stroke(cr);
}

void shell(cairo_t* cr, double cx, double cy, const Look& l) {
    // dome with a rim
    cairo_move_to(cr, cx - 7.5, cy + 2);
    cairo_curve_to(cr, cx - 7.5, cy - 7.5, cx + 7.5, cy - 7.5, cx + 7.5, cy + 2);
    cairo_close_path(cr);
    shade(cr, l.shell, cy - 6, cy + 2, 0.35);
    ink(cr, l.shell, 1.2);
    // plates
    setColor(cr, lighten(l.shell, 0.35), 0.9);
    cairo_arc(cr, cx, cy - 1.5, 2.4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx - 4.3, cy, 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + 4.3, cy, 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    roundRectPath(cr, cx - 8, cy + 1.2, 16, 2.6, 1.3);
    shade(cr, hex(0xFFF1C9), cy + 1, cy + 4);
    ink(cr, hex(0xE0B062), 0.8);
}

void head(cairo_t* cr, double cx, double cy, const Look& l, bool dead, bool up) {
    ball(cr, cx, cy, 3.8, l.skin, 1.0);
    if (dead) {
        cairo_set_source_rgb(cr, 0.12, 0.1, 0.18);
        cairo_set_line_width(cr, 0.9);
        cairo_move_to(cr, cx - 0.2, cy - 1.6);
        cairo_line_to(cr, cx + 2.2, cy + 0.6);
        cairo_move_to(cr, cx - 0.2, cy + 0.6);
        cairo_line_to(cr, cx + 2.2, cy - 1.6);
        cairo_stroke(cr);
        return;
    }
    if (l.dizzy) {
        cairo_set_source_rgb(cr, 0.3, 0.1, 0.4);
        cairo_set_line_width(cr, 0.8);
        cairo_new_path(cr);
        for (int i = 0; i <= 16; ++i) {
            const double a = i * 0.8, r = 0.3 + i * 0.1;
            cairo_line_to(cr, cx + 1 + std::cos(a) * r, cy - 0.6 + std::sin(a) * r);
        }
        cairo_stroke(cr);
    } else {
        cairo_save(cr);
        cairo_translate(cr, cx + 1, cy - (up ? 1.2 : 0.6));
        cairo_scale(cr, 0.8, 1);
        cairo_arc(cr, 0, 0, 1.7, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.12, 0.1, 0.18);
        cairo_fill(cr);
        cairo_arc(cr, cx + 0.6, cy - (up ? 1.8 : 1.2), 0.55, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    glow(cr, cx - 0.4, cy + 1.6, 1.5, hex(0xFF8A80), 0.9);
    // smile
    cairo_arc(cr, cx + 1.8, cy + 1, 1.2, 0.2, M_PI * 0.8);
    cairo_set_source_rgb(cr, 0.3, 0.15, 0.1);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

void player(cairo_t* cr, int form, int pose) {
    const Look l = lookOf(form);
    switch (pose) {
    case 1: // stand
        foot(cr, 5.5, 17.5, l);
        foot(cr, 12.5, 17.5, l);
        shell(cr, 9, 13, l);
        if (l.wings) wing(cr, 8, 9, 0);
        head(cr, 15.5, 10.5, l, false, false);
        break;
    case 2: // jump: feet tucked, head raised
        foot(cr, 4.5, 16, l);
        foot(cr, 13.5, 16.5, l);
        shell(cr, 9, 12, l);
        if (l.wings) wing(cr, 8, 8, 2);
        head(cr, 15.8, 8, l, false, true);
        break;
    case 3: { // dead: on its back
        cairo_save(cr);
        cairo_translate(cr, 10, 10);
        cairo_scale(cr, 1, -1);
        cairo_translate(cr, -10, -10);
        foot(cr, 5.5, 16.5, l);
        foot(cr, 12.5, 16.5, l);
        shell(cr, 9, 12, l);
        cairo_restore(cr);
        head(cr, 15.5, 11, l, true, false);
        break;
    }
    case 4: // walk: feet apart, body a little higher
        foot(cr, 3.5, 17.5, l);
        foot(cr, 14.5, 17, l);
        shell(cr, 9, 12.5, l);
        if (l.wings) wing(cr, 8, 8.5, 1);
        head(cr, 15.8, 10, l, false, false);
        break;
    default: { // ladder: seen from the back, limbs reaching up and down
        for (int s = -1; s <= 1; s += 2) {
            roundRectPath(cr, 10 + s * 6 - 1.6, 3.5, 3.2, 4.5, 1.5);
            shade(cr, l.skin, 3.5, 8);
            ink(cr, l.skin, 0.8);
            foot(cr, 10 + s * 5, 17.5, l);
        }
        if (l.wings) {
            wing(cr, 8, 10, 1);
            cairo_save(cr);
            cairo_translate(cr, 20, 0);
            cairo_scale(cr, -1, 1);
            wing(cr, 8, 10, 1);
            cairo_restore(cr);
        }
        cairo_arc(cr, 10, 11, 7.2, 0, 2 * M_PI);
        shade(cr, l.shell, 4, 18, 0.35);
        ink(cr, l.shell, 1.2);
        setColor(cr, lighten(l.shell, 0.35), 0.9);
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            cairo_arc(cr, 10 + std::cos(a) * 4, 11 + std::sin(a) * 4, 1.3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        cairo_arc(cr, 10, 11, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
    }
}

// The player stands on every skin's hills and skies: a dark outline and a
// white rim round its silhouette keep it apart from green hills and pale
// skies alike. The figure is drawn a little smaller so the rim fits the
// 20 x 20 picture.
constexpr double kFigureScale = 0.88;
constexpr double kOutline = 1.0;
constexpr double kRim = 2.0;
// Where the drawn figure's feet end, and the middle of its width.
constexpr double kFeet = 19.5;
constexpr double kFigureMidX = -10.4;

void paintRing(cairo_t* cr, cairo_pattern_t* shape, const cairo_matrix_t& at, double radius, Rgb c, double alpha) {
    constexpr int kSteps = 16;
    for (int i = 0; i < kSteps; ++i) {
        const double a = i * 2 * M_PI / kSteps;
        cairo_matrix_t m = at;
        cairo_matrix_translate(&m, -radius * std::cos(a), -radius * std::sin(a));
        cairo_pattern_set_matrix(shape, &m);
        setColor(cr, c, alpha);
        cairo_mask(cr, shape);
    }
}

void outlinedPlayer(cairo_t* cr, int form, int pose) {
    cairo_push_group(cr);
    // Centred across, the feet kept on the bottom of the box.
    cairo_translate(cr, 10, kFeet);
    cairo_scale(cr, kFigureScale, kFigureScale);
    cairo_translate(cr, kFigureMidX, -kFeet);
    player(cr, form, pose);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    cairo_matrix_t at;
    cairo_pattern_get_matrix(shape, &at);
    paintRing(cr, shape, at, kRim, hex(0xFFFFFF), 0.95);
    paintRing(cr, shape, at, kOutline, hex(0x1B1530), 1.0);
    cairo_pattern_set_matrix(shape, &at);
    cairo_set_source(cr, shape);
    cairo_paint(cr);
    cairo_pattern_destroy(shape);
}

} // namespace

std::vector<Picture> playerPictures() {
    std::vector<Picture> out;
    for (int form = 1; form <= 4; ++form)
        for (int pose = 1; pose <= 5; ++pose)
            out.push_back(Picture{"ShBit" + std::to_string(form) + std::to_string(pose), 20, 20,
                                  [form, pose](cairo_t* cr) { outlinedPlayer(cr, form, pose); }});
    return out;
}

} // namespace art
