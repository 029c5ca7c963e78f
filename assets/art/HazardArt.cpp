// What hurts: spikes, launchers and their missiles, flames, the ghost, the
// floating and fire-spitting enemies, the bomb, the chain ball, the spike trap
// and the cactus.
#include "ObjectDrawings.h"

namespace art::objects {

namespace {

// A row of spikes pointing up, their bases on y = baseY between x0 and x1.
void spikeRow(cairo_t* cr, double x0, double x1, int count, double baseY, double tipY, Rgb c, double inkWidth = 1) {
    const double w = (x1 - x0) / count;
    for (int i = 0; i < count; ++i) {
        const double a = x0 + i * w, b = a + w;
        polygon(cr, {a, baseY, (a + b) / 2, tipY, b, baseY});
        setLinear(cr, a, 0, b, 0, {{0, lighten(c, 0.55)}, {0.5, c}, {1, darken(c, 0.2)}});
        cairo_fill_preserve(cr);
        ink(cr, c, inkWidth);
    }
}

} // namespace

void spike(cairo_t* cr) {
    // Three spikes a little apart, on a plate along the bottom.
    for (double x : {1.0, 11.0, 21.0}) spikeRow(cr, x, x + 8, 1, 25, 4, hex(0xD6DCE8), 1.1);
    block(cr, 0, 24, 30, 6, kSteel, 2);
}

// Cannon block with its barrel pointing left.
void launcher(cairo_t* cr) {
    block(cr, 6, 3, 24, 24, kSteel, 5);
    roundRectPath(cr, 0, 9, 14, 12, 2);
    shade(cr, hex(0x3B4252), 9, 21, 0.35);
    ink(cr, hex(0x3B4252), 1.4);
    cairo_rectangle(cr, 1, 11, 3, 8);
    setColor(cr, kNight);
    cairo_fill(cr);
    cairo_arc(cr, 19, 15, 5, 0, 2 * M_PI);
    fillAndInk(cr, kGold, 1.1);
    cairo_arc(cr, 19, 15, 2, 0, 2 * M_PI);
    setColor(cr, darken(kGold, 0.4));
    cairo_fill(cr);
}

// A friendly rocket pointing left, 26 x 18.
void missile(cairo_t* cr) {
    const Rgb body = hex(0xF05B5B);
    // fins
    polygon(cr, {19, 4, 25, 0.8, 25, 6.5});
    fillAndInk(cr, hex(0x4A5568), 1);
    polygon(cr, {19, 14, 25, 17.2, 25, 11.5});
    fillAndInk(cr, hex(0x4A5568), 1);
    cairo_move_to(cr, 1, 9);
    cairo_curve_to(cr, 4, 2.5, 10, 3, 24, 3.5);
    cairo_line_to(cr, 24, 14.5);
    cairo_curve_to(cr, 10, 15, 4, 15.5, 1, 9);
    cairo_close_path(cr);
    shade(cr, body, 3, 15, 0.4);
    ink(cr, body, 1.3);
    cairo_rectangle(cr, 15, 3.8, 2.5, 10.4);
    setColor(cr, kWhite, 0.85);
    cairo_fill(cr);
    eyes(cr, 9, 8.5, 5, 2.2, -1, 0);
}

void ghost(cairo_t* cr, bool chasing) {
    const Rgb body = hex(0xEDE7F6);
    cairo_move_to(cr, 3, 26);
    cairo_curve_to(cr, 2, 8, 8, 2, 15, 2);
    cairo_curve_to(cr, 22, 2, 28, 8, 27, 26);
    // wavy hem
    for (int i = 0; i < 4; ++i) {
        const double x1 = 27 - i * 6;
        cairo_curve_to(cr, x1 - 1, 29.5, x1 - 3, 29.5, x1 - 3, 26.5);
        cairo_curve_to(cr, x1 - 3, 29.5, x1 - 5.5, 29.5, x1 - 6, 26);
    }
    cairo_close_path(cr);
    shade(cr, body, 2, 30, 0.2, 0.2);
    ink(cr, hex(0x9C8FC4), 1.5);
    if (chasing) {
        eyes(cr, 15, 12, 9, 3.4, -1, 0.2);
        cairo_arc(cr, 13, 20, 3.2, 0, M_PI);
        setColor(cr, hex(0x6A1B4D));
        cairo_fill(cr);
        cairo_arc(cr, 13.5, 21.5, 1.6, 0, M_PI);
        setColor(cr, hex(0xF48FB1));
        cairo_fill(cr);
    } else {
        // shy: eyes shut, hands over the cheeks
        setColor(cr, hex(0x4A3F6B));
        cairo_set_line_width(cr, 1.4);
        cairo_arc(cr, 10.5, 13, 2.3, M_PI * 1.1, M_PI * 1.9);
        cairo_stroke(cr);
        cairo_arc(cr, 19.5, 13, 2.3, M_PI * 1.1, M_PI * 1.9);
        cairo_stroke(cr);
        glow(cr, 8, 18, 4, hex(0xF48FB1), 0.8);
        glow(cr, 22, 18, 4, hex(0xF48FB1), 0.8);
        for (double hx : {6.0, 24.0}) {
            cairo_arc(cr, hx, 19, 3, 0, 2 * M_PI);
            setColor(cr, body);
            cairo_fill_preserve(cr);
            ink(cr, hex(0x9C8FC4), 1.2);
        }
    }
}

void flame(cairo_t* cr, double size) { // size x size
    const double c = size / 2;
    glow(cr, c, c, c, hex(0xFF7043), 0.55);
    ball(cr, c, c, c * 0.66, hex(0xFF8A3D), 0);
    cairo_arc(cr, c, c + c * 0.08, c * 0.36, 0, 2 * M_PI);
    setColor(cr, hex(0xFFF176));
    cairo_fill(cr);
}

void floater(cairo_t* cr) {
    const Rgb c = hex(0x7E8CE0);
    wing(cr, 6, 14, 0.75, true);
    wing(cr, 24, 14, 0.75, false);
    ball(cr, 15, 16, 10, c);
    eyes(cr, 15, 14, 8, 3, 0, 0.3);
    cairo_move_to(cr, 12, 20.5);
    cairo_curve_to(cr, 13.5, 22.5, 16.5, 22.5, 18, 20.5);
    setColor(cr, kNight);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void spitter(cairo_t* cr) { // faces left
    const Rgb c = hex(0xEF6C3A);
    // tail and spikes on the back
    polygon(cr, {22, 9, 26, 5, 26, 12});
    fillAndInk(cr, hex(0xFFD54F), 1);
    polygon(cr, {25, 15, 29.5, 13, 27, 19});
    fillAndInk(cr, hex(0xFFD54F), 1);
    ball(cr, 16, 17, 11, c);
    cairo_arc(cr, 16, 22, 6, 0, M_PI);
    setColor(cr, hex(0xFFE0B2));
    cairo_fill(cr);
    eyes(cr, 12, 13, 7, 2.9, -1, 0);
    // open mouth at the left
    cairo_arc(cr, 6.5, 20, 3, 0, 2 * M_PI);
    setColor(cr, hex(0x6D1B1B));
    cairo_fill(cr);
    for (double fx : {10.0, 20.0}) {
        roundRectPath(cr, fx, 26, 5, 3.5, 1.5);
        setColor(cr, darken(c, 0.25));
        cairo_fill(cr);
    }
}

void bomb(cairo_t* cr, int state) {
    const Rgb body = hex(0x37415A);
    if (state == 3) glow(cr, 15, 17, 15, hex(0xFF5252), 0.7);
    ball(cr, 15, 17, 10.5, state == 3 ? hex(0x6A3848) : body);
    roundRectPath(cr, 12, 4.5, 6, 4, 1);
    setColor(cr, kMetal);
    cairo_fill(cr);
    cairo_move_to(cr, 15, 5);
    cairo_curve_to(cr, 16, 1, 20, 2, 21, 4);
    setColor(cr, hex(0xA1887F));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (state >= 2) {
        glow(cr, 21.5, 4, 5, hex(0xFFEB3B), 0.95);
        cairo_arc(cr, 21.5, 4, 1.5, 0, 2 * M_PI);
        setColor(cr, kWhite);
        cairo_fill(cr);
    }
    // face
    if (state == 1) {
        eyes(cr, 15, 17, 7, 2.6);
    } else {
        setColor(cr, kWhite);
        cairo_set_line_width(cr, 1.5);
        for (double ex : {11.5, 18.5}) {
            cairo_move_to(cr, ex - 2, 15);
            cairo_line_to(cr, ex + 2, 17);
            cairo_move_to(cr, ex - 2, 17);
            cairo_line_to(cr, ex + 2, 15);
        }
        cairo_stroke(cr);
        cairo_arc(cr, 15, 22, 1.8, 0, 2 * M_PI);
        setColor(cr, kNight);
        cairo_fill(cr);
    }
}

void blast(cairo_t* cr) { // shown three times its size, so soft on purpose
    glow(cr, 15, 15, 15, hex(0xFF7043), 0.9);
    star(cr, 15, 15, 8, 13.5, 7.5);
    setColor(cr, hex(0xFFB74D), 0.95);
    cairo_fill(cr);
    glow(cr, 15, 15, 9, hex(0xFFFDE7), 1.0);
}

void chainLink(cairo_t* cr) { // 12 x 12
    cairo_arc(cr, 6, 6, 4.2, 0, 2 * M_PI);
    setColor(cr, inkOf(kMetal));
    cairo_set_line_width(cr, 3.4);
    cairo_stroke_preserve(cr);
    setColor(cr, lighten(kMetal, 0.3));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

void ironBall(cairo_t* cr) {
    star(cr, 15, 15, 8, 14.5, 11);
    fillAndInk(cr, hex(0xB0BEC5), 1.1);
    ball(cr, 15, 15, 11, hex(0x455A64));
}

// Spike trap: a steel housing that fills its cell (at rest and at the
// warning it blocks as a whole cell, so the player stands on its top), the
// spikes hidden in the slots of its top; at the warning the slots glow and
// the tips show; with the spikes out (play draws that frame larger) they
// stand out on every side, as touching it from any side kills.
void spikeTrap(cairo_t* cr, int state) {
    const Rgb steel = hex(0xE0E6EE);
    if (state == 3) {
        for (int q = 0; q < 4; ++q)
            turned(q, 30, 30, [steel](cairo_t* c) { spikeRow(c, 7, 23, 3, 8, 0.3, steel); })(cr);
        block(cr, 6.5, 6.5, 17, 17, kSteel, 3);
        cairo_arc(cr, 15, 15, 3.2, 0, 2 * M_PI);
        setColor(cr, hex(0xFF5252));
        cairo_fill(cr);
        return;
    }
    block(cr, 0, 0, 30, 30, kSteel, 4);
    // A hazard band across the lower half.
    cairo_save(cr);
    cairo_rectangle(cr, 3, 17, 24, 7);
    cairo_clip(cr);
    setColor(cr, hex(0xF2C230));
    cairo_paint(cr);
    for (double x = -4; x < 30; x += 6) polygon(cr, {x, 24, x + 3, 24, x + 10, 17, x + 7, 17});
    setColor(cr, kNight);
    cairo_fill(cr);
    cairo_restore(cr);
    // The spikes' slots along the top, glowing at the warning with the tips showing.
    for (int i = 0; i < 4; ++i) {
        const double x = 4 + i * 6;
        if (state == 2) spikeRow(cr, x, x + 4, 1, 6, 1.2, steel);
        roundRectPath(cr, x, 6, 4, 6, 1.5);
        setColor(cr, state == 2 ? hex(0xFF5252) : kNight);
        cairo_fill(cr);
    }
}

void cactus(cairo_t* cr, int state) {
    const Rgb c = state == 2 ? hex(0x9CCC65) : hex(0x66BB6A);
    if (state == 3) { // needles all round
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            polygon(cr, {15 + std::cos(a - 0.12) * 9, 16 + std::sin(a - 0.12) * 9, 15 + std::cos(a) * 14.5,
                         16 + std::sin(a) * 14.5, 15 + std::cos(a + 0.12) * 9, 16 + std::sin(a + 0.12) * 9});
            setColor(cr, hex(0xFFF9C4));
            cairo_fill_preserve(cr);
            ink(cr, hex(0xFFE082), 0.8);
        }
    }
    // arms
    roundRectPath(cr, 3, 10, 6, 10, 3);
    shade(cr, c, 10, 20);
    ink(cr, c, 1.2);
    roundRectPath(cr, 21, 8, 6, 10, 3);
    shade(cr, c, 8, 18);
    ink(cr, c, 1.2);
    roundRectPath(cr, 8, 4, 14, 24, 7);
    shade(cr, c, 4, 28);
    ink(cr, c, 1.4);
    roundRectPath(cr, 6, 25, 18, 5, 2);
    shade(cr, hex(0xD84315), 25, 30);
    ink(cr, hex(0xD84315), 1);
    if (state == 1) {
        eyes(cr, 15, 13, 6, 2.3);
    } else {
        setColor(cr, kNight);
        cairo_set_line_width(cr, 1.3);
        cairo_move_to(cr, 10.5, 11);
        cairo_line_to(cr, 13.5, 12.5);
        cairo_move_to(cr, 19.5, 11);
        cairo_line_to(cr, 16.5, 12.5);
        cairo_stroke(cr);
        cairo_arc(cr, 12.5, 14.5, 1.1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, 17.5, 14.5, 1.1, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    glow(cr, 10.5, 18, 2.5, hex(0xF48FB1), 0.9);
    glow(cr, 19.5, 18, 2.5, hex(0xF48FB1), 0.9);
}

} // namespace art::objects
