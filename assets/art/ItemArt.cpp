// What the player reaches, takes or uses: the goal, the spring, the key, the
// items, coins, the coin block and the coin switch.
#include "ObjectDrawings.h"

namespace art::objects {

namespace {

// Drawn first by the items that use it, so their own shapes lie on top. The rim's outer edge is at
// radius 14.15, which keeps the bubble inside a 30-point cell.
void itemBubble(cairo_t* cr, Rgb tint) {
    cairo_arc(cr, 15, 15, 13.5, 0, 2 * M_PI);
    setColor(cr, tint, 0.22);
    cairo_fill_preserve(cr);
    setColor(cr, lighten(tint, 0.3), 0.9);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_arc(cr, 9.5, 9, 2.6, 0, 2 * M_PI);
    setColor(cr, kWhite, 0.8);
    cairo_fill(cr);
}

} // namespace

void goalDoor(cairo_t* cr, bool locked) {
    const Rgb frame = hex(0xE8A33B);
    roundRectPath(cr, 3, 1, 24, 29, 11);
    shade(cr, frame, 1, 30, 0.35);
    ink(cr, frame, 1.5);
    // This path is laid once for both cases: the open door fills it with light, the locked one
    // shades it as wood. It reaches y 30, so the opening has no sill.
    roundRectPath(cr, 7, 5, 16, 25, 8);
    if (!locked) {
        cairo_pattern_t* p = cairo_pattern_create_radial(15, 15, 1, 15, 15, 14);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.85, 0.35);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to the pattern after cairo_set_source, so this
        // releases only the one made here. Without it each call would leak a pattern.
        cairo_pattern_destroy(p);
        // a little star
        star(cr, 15, 16, 5, 5.5, 2.4, -M_PI / 2);
        setColor(cr, kWhite);
        cairo_fill(cr);
    } else {
        shade(cr, hex(0x8A4B2A), 5, 30, 0.2);
        // shade leaves its path in place, and without this the door's outline would be stroked
        // along with the plank lines.
        cairo_new_path(cr);
        setColor(cr, darken(hex(0x8A4B2A), 0.35));
        cairo_set_line_width(cr, 1);
        for (double x : {11.0, 15.0, 19.0}) {
            cairo_move_to(cr, x, 7);
            cairo_line_to(cr, x, 29);
        }
        cairo_stroke(cr);
        // padlock
        cairo_arc(cr, 15, 15, 3.5, M_PI, 2 * M_PI);
        setColor(cr, hex(0xC9CED8));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The shackle is the upper half of a circle and ends at y 15, where the body begins. The
        // body is drawn after it and covers the ends.
        roundRectPath(cr, 10, 15, 10, 9, 2);
        shade(cr, kGold, 15, 24, 0.4);
        ink(cr, kGold, 1.1);
        cairo_arc(cr, 15, 19, 1.3, 0, 2 * M_PI);
        setColor(cr, darken(kGold, 0.6));
        cairo_fill(cr);
    }
}

void spring(cairo_t* cr) {
    const Rgb coil = hex(0xF06292);
    for (int i = 0; i < 4; ++i) {
        // Rings sit at 11, 15.5, 20 and 24.5. Each is a unit circle scaled to an ellipse 20 wide
        // and 4.8 high.
        const double y = 11 + i * 4.5;
        cairo_save(cr);
        cairo_translate(cr, 15, y);
        cairo_scale(cr, 10, 2.4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Restoring before the strokes keeps the path but drops the scale; otherwise the line
        // would be far thicker sideways than upright.
        cairo_restore(cr);
        setColor(cr, inkOf(coil));
        cairo_set_line_width(cr, 3.4);
        // The wide dark stroke keeps the path for the narrower coloured one, which leaves a 0.8
        // rim of dark on each side.
        cairo_stroke_preserve(cr);
        setColor(cr, coil);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    // The two plates come last so that they hide parts of the top and bottom rings.
    block(cr, 2, 4, 26, 6, hex(0xFFB74D), 3);
    block(cr, 3, 25, 24, 5, kSteel, 2);
}

void key(cairo_t* cr) {
    glow(cr, 15, 15, 14, hex(0xFFF59D), 0.6);
    cairo_arc(cr, 10, 15, 6, 0, 2 * M_PI);
    // The inner circle runs the opposite way, so under cairo's default winding rule it cuts a hole
    // in the bow.
    cairo_arc_negative(cr, 10, 15, 2.6, 2 * M_PI, 0);
    shade(cr, kGold, 9, 21, 0.45);
    ink(cr, kGold, 1.3);
    // The shaft starts at x 15.5, inside the bow's edge at 16, so the two parts join without a
    // gap. The teeth are the steps down to y 20 and 19.
    polygon(cr, {15.5, 13.3, 27, 13.3, 27, 20, 24.5, 20, 24.5, 17, 22, 17, 22, 19, 19.5, 19, 19.5, 16.7, 15.5, 16.7});
    shade(cr, kGold, 13, 20, 0.45);
    ink(cr, kGold, 1.2);
}

void wing(cairo_t* cr, double x, double y, double s, bool mirror) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, mirror ? -s : s, s);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 3, -6, 9, -8, 12, -6);
    cairo_curve_to(cr, 10, -4, 11, -2, 9, -1);
    cairo_curve_to(cr, 9, 1, 7, 2, 5, 2);
    cairo_curve_to(cr, 4, 3.5, 2, 3.5, 0, 0);
    cairo_close_path(cr);
    // The path survives the restore, so the outline is 1.1 wide at any scale s.
    cairo_restore(cr);
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    ink(cr, hex(0x90A4C8), 1.1);
}

void flyingItem(cairo_t* cr) {
    itemBubble(cr, hex(0x81D4FA));
    wing(cr, 15, 16, 0.95, false);
    wing(cr, 15, 16, 0.95, true);
    // Drawn last to cover the roots of both wings.
    ball(cr, 15, 17, 3, kGold, 0.8);
}

void shoe(cairo_t* cr) {
    itemBubble(cr, hex(0xFFAB91));
    const Rgb red = hex(0xE53935);
    cairo_move_to(cr, 9, 8);
    cairo_line_to(cr, 15, 8);
    cairo_line_to(cr, 16, 15);
    cairo_curve_to(cr, 20, 16, 24, 17, 24, 21);
    cairo_line_to(cr, 7, 21);
    cairo_close_path(cr);
    shade(cr, red, 8, 21, 0.35);
    ink(cr, red, 1.2);
    // The sole starts half a point above the shoe's lower edge at 21 and is painted over it, so no
    // gap shows.
    roundRectPath(cr, 6, 20.5, 19, 3.5, 1.5);
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    ink(cr, hex(0x9E9E9E), 0.9);
    wing(cr, 10, 12, 0.5, true);
}

// liquid tints both the bubble and the contents; cure chooses only the white mark on the front.
void potion(cairo_t* cr, Rgb liquid, bool cure) {
    itemBubble(cr, liquid);
    // bottle
    cairo_move_to(cr, 12.5, 6);
    cairo_line_to(cr, 17.5, 6);
    cairo_line_to(cr, 17.5, 11);
    cairo_curve_to(cr, 23, 13, 23.5, 24, 15, 24.5);
    cairo_curve_to(cr, 6.5, 24, 7, 13, 12.5, 11);
    cairo_close_path(cr);
    setColor(cr, kWhite, 0.7);
    cairo_fill_preserve(cr);
    ink(cr, hex(0x78909C), 1.2);
    // The liquid has a wavy surface around y 17 and ends at 24, half a point above the bottle's
    // bottom, so it stays within the glass.
    cairo_move_to(cr, 8.6, 17);
    cairo_curve_to(cr, 12, 15.5, 18, 18.5, 21.4, 17);
    cairo_curve_to(cr, 21, 22, 19, 24, 15, 24);
    cairo_curve_to(cr, 11, 24, 9, 22, 8.6, 17);
    cairo_close_path(cr);
    shade(cr, liquid, 15, 24, 0.3);
    // Drops the liquid's path, which shade keeps, so that the stopper's fill does not paint over
    // the liquid too.
    cairo_new_path(cr);
    roundRectPath(cr, 12, 3.5, 6, 3.5, 1);
    setColor(cr, hex(0xA1887F));
    cairo_fill(cr);
    setColor(cr, kWhite);
    if (cure) { // a little heart
        // Two curves mirrored about x 15 start and end at the heart's lower tip.
        cairo_move_to(cr, 15, 22.5);
        cairo_curve_to(cr, 11, 19.5, 12, 16.5, 15, 18);
        cairo_curve_to(cr, 18, 16.5, 19, 19.5, 15, 22.5);
        cairo_fill(cr);
    } else { // bubbles
        cairo_arc(cr, 13, 20.5, 1.3, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, 17, 19.5, 0.9, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, 16, 13, 1.1, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Coin spin: frames 1 to 6 show the turn by the coin's apparent width.
void coin(cairo_t* cr, double squeeze) {
    glow(cr, 11, 11, 11, hex(0xFFF59D), 0.45);
    cairo_save(cr);
    cairo_translate(cr, 11, 11);
    // The floor of 0.12 keeps an edge-on coin about 2 points wide. It also avoids a scale of zero,
    // which cairo rejects and which would put the context into an error state.
    cairo_scale(cr, std::max(squeeze, 0.12), 1);
    cairo_arc(cr, 0, 0, 8.5, 0, 2 * M_PI);
    // Back to the plain scale before inking, so the rim is equally thick at each stage of the
    // turn.
    cairo_restore(cr);
    shade(cr, kGold, 2.5, 19.5, 0.45, 0.2);
    ink(cr, hex(0xD39A0C), 1.3);
    // On a narrower coin the mark would be under 1.2 points wide, so it is left out. The test also
    // means the scale below needs no floor of its own.
    if (squeeze > 0.4) {
        cairo_save(cr);
        cairo_translate(cr, 11, 11);
        cairo_scale(cr, squeeze, 1);
        roundRectPath(cr, -1.5, -4.5, 3, 9, 1.5);
        cairo_restore(cr);
        setColor(cr, hex(0xFFF8E1));
        cairo_fill(cr);
    }
}

void coinBlock(cairo_t* cr) { // 22 x 22, shown 30 x 30 during play
    const Rgb c = hex(0xD8A82A);
    // The inset of 0.75 leaves room for half of the 1.3 outline inside the 22-point picture.
    roundRectPath(cr, 0.75, 0.75, 20.5, 20.5, 3);
    shade(cr, c, 0, 22);
    ink(cr, c, 1.3);
    cairo_arc(cr, 11, 11, 5.5, 0, 2 * M_PI);
    setColor(cr, darken(c, 0.25));
    cairo_fill(cr);
    cairo_arc(cr, 11, 11, 3, 0, 2 * M_PI);
    setColor(cr, lighten(c, 0.5));
    cairo_fill(cr);
}

// Coin switch: a button on a steel base that together fill the cell, so the
// player stands on its top. Pressed (while the coins are blocks) its face
// looks pushed in and shows a coin block in place of the turning coin.
void coinSwitch(cairo_t* cr, bool pressed) {
    const Rgb c = hex(0x42A5F5);
    block(cr, 0, 18, 30, 12, kSteel, 3);
    for (double bx : {5.0, 25.0}) {
        cairo_arc(cr, bx, 25.5, 1.5, 0, 2 * M_PI);
        setColor(cr, darken(kSteel, 0.35));
        cairo_fill(cr);
    }
    // The face reaches y 21.75 and overlaps the base, which starts at 18, so it must be drawn
    // after it.
    roundRectPath(cr, 2.5, 0.75, 25, 21, 6);
    // Lit from above when up; shaded from above when pushed in.
    if (pressed) {
        setLinear(cr, 0, 0.75, 0, 22, {{0, darken(c, 0.35)}, {1, lighten(c, 0.1)}});
        // Keeps the path, as shade does in the other branch, because the ink call below outlines
        // the face in both cases.
        cairo_fill_preserve(cr);
    } else {
        shade(cr, c, 0.75, 22);
    }
    ink(cr, c, 1.3);
    if (pressed) {
        // The coin block itself, small.
        cairo_save(cr);
        cairo_translate(cr, 9.5, 5.5);
        // Halves the 22-point block to 11, so it covers x 9.5 to 20.5 and y 5.5 to 16.5, centred
        // across the face.
        cairo_scale(cr, 11.0 / 22, 11.0 / 22);
        coinBlock(cr);
        cairo_restore(cr);
        return;
    }
    setColor(cr, kWhite, 0.45);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 8, 3.2);
    cairo_line_to(cr, 22, 3.2);
    cairo_stroke(cr);
    // A coin with turning arrows.
    cairo_save(cr);
    cairo_translate(cr, 15, 11.5);
    cairo_arc(cr, 0, 0, 4, 0, 2 * M_PI);
    setColor(cr, kGold);
    cairo_fill(cr);
    // This arc and the one below each span 1.9 radians, half a turn apart, around a coin of radius
    // 4.
    cairo_arc(cr, 0, 0, 6.5, -0.3, 1.6);
    cairo_move_to(cr, -6.5 * std::cos(0.3), 6.5 * std::sin(0.3) * -1);
    cairo_arc(cr, 0, 0, 6.5, M_PI - 0.3, M_PI + 1.6);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace art::objects
