// Pipes: the openings, the straight and crossing pieces, elbows and
// T-pieces, and the creatures that live in them.
#include "ObjectDrawings.h"

namespace art::objects {

namespace {

// Pipe body between two points across the picture (vertical, 22 wide).
void pipeBody(cairo_t* cr, double y0, double y1) {
    cairo_rectangle(cr, 4, y0, 22, y1 - y0);
    // The ramp runs across the pipe, with its highlight at x = 4 + 0.3 * 22 = 10.6. pipeElbow
    // matches this position.
    setLinear(cr, 4, 0, 26, 0, {{0, kPipe}, {0.3, lighten(kPipe, 0.5)}, {1, darken(kPipe, 0.3)}});
    cairo_fill(cr);
    setColor(cr, inkOf(kPipe));
    cairo_set_line_width(cr, 1.5);
    // Only the two sides are inked, so stacked tiles join without a line across the pipe. At 4.75
    // and 25.25 the 1.5 wide strokes stay within 4 to 26.
    cairo_move_to(cr, 4.75, y0);
    cairo_line_to(cr, 4.75, y1);
    cairo_move_to(cr, 25.25, y0);
    cairo_line_to(cr, 25.25, y1);
    cairo_stroke(cr);
}

void pipeRim(cairo_t* cr, double y) {
    roundRectPath(cr, 1, y, 28, 10, 2.5);
    setLinear(cr, 1, 0, 29, 0, {{0, kPipe}, {0.3, lighten(kPipe, 0.55)}, {1, darken(kPipe, 0.3)}});
    cairo_fill_preserve(cr);
    ink(cr, kPipe, 1.5);
}

// A pipe joint ring across the body.
void joint(cairo_t* cr, double y) {
    // Centred on y and one unit wider than the body on each side: y = 15 covers 13 to 17.
    cairo_rectangle(cr, 3, y - 2, 24, 4);
    setColor(cr, darken(kPipe, 0.2));
    cairo_fill_preserve(cr);
    ink(cr, kPipe, 1);
}

void creatureHead(cairo_t* cr, double cx, double cy, bool sideways) {
    const Rgb body = hex(0xB85CD6);
    ball(cr, cx, cy, 9, body);
    // spots
    setColor(cr, lighten(body, 0.6), 0.9);
    cairo_arc(cr, cx + 5, cy + 4, 1.8, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx - 6, cy + 3, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    // The head itself is never turned; sideways only changes the gaze, from slightly up to fully
    // left.
    eyes(cr, cx, cy - 2, 7, 2.8, sideways ? -1 : 0, sideways ? 0 : -0.5);
    // grin with two teeth
    cairo_move_to(cr, cx - 4, cy + 3);
    cairo_curve_to(cr, cx - 2, cy + 6.5, cx + 2, cy + 6.5, cx + 4, cy + 3);
    cairo_close_path(cr);
    setColor(cr, hex(0x5A1E3C));
    cairo_fill(cr);
    setColor(cr, kWhite);
    polygon(cr, {cx - 3, cy + 3.5, cx - 1.5, cy + 3.5, cx - 2.2, cy + 5.2});
    cairo_fill(cr);
    polygon(cr, {cx + 1.5, cy + 3.5, cx + 3, cy + 3.5, cx + 2.2, cy + 5.2});
    cairo_fill(cr);
}

} // namespace

void pipeUp(cairo_t* cr) {
    // The body starts at 8, under the rim that covers 1 to 11, so its open top end is hidden. The
    // rim must therefore be drawn second.
    pipeBody(cr, 8, 30);
    pipeRim(cr, 1);
    roundRectPath(cr, 5, 2.5, 20, 3, 1.5);
    setColor(cr, darken(kPipe, 0.6), 0.8);
    cairo_fill(cr);
}

void pipeStraight(cairo_t* cr) {
    pipeBody(cr, 0, 30);
    joint(cr, 15);
}

void pipeCross(cairo_t* cr) {
    pipeBody(cr, 0, 30);
    // The gradient turns with the body, which puts the highlight of the level pipe in its upper
    // half.
    turned(1, 30, 30, [](cairo_t* c) { pipeBody(c, 0, 30); })(cr);
    // This plate covers the middle of the crossing, where the second body was painted over the
    // first.
    roundRectPath(cr, 6, 6, 18, 18, 4);
    shade(cr, kPipe, 6, 24, 0.45);
    ink(cr, kPipe, 1.3);
}

// Elbow from the bottom to the right, ┏ (turned for the other frames).
void pipeElbow(cairo_t* cr) {
    cairo_save(cr);
    // Both arcs centre on the bottom right corner. Radii 26 and 4 meet the bottom edge at x = 4
    // and x = 26, exactly where pipeBody has its sides, so the tiles line up. The inner arc runs
    // backwards to make one closed band.
    cairo_arc(cr, 30, 30, 26, M_PI, 1.5 * M_PI);
    cairo_arc_negative(cr, 30, 30, 4, 1.5 * M_PI, M_PI);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(30, 30, 4, 30, 30, 26);
    const Rgb hi = lighten(kPipe, 0.5), lo = darken(kPipe, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
    // Stops count outwards from the inner bend, so they mirror pipeBody's. Offset 0.7 is radius 4
    // + 0.7 * 22 = 19.4, which meets the bottom edge at x = 10.6, level with the straight pipe's
    // highlight.
    cairo_pattern_add_color_stop_rgb(p, 0.7, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, kPipe.r, kPipe.g, kPipe.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    ink(cr, kPipe, 1.5);
    cairo_restore(cr);
}

// T-piece: through from top to bottom, a branch to the right, ┣.
void pipeTee(cairo_t* cr) {
    // The quarter turn maps y 0 to 16 onto x 30 down to 14. The branch thus ends beneath the
    // upright body, which is drawn afterwards to hide that end.
    turned(1, 30, 30, [](cairo_t* c) { pipeBody(c, 0, 16); })(cr);
    pipeBody(cr, 0, 30);
    joint(cr, 15);
}

void pipeCreature(cairo_t* cr) { // 22 x 28, head up
    cairo_rectangle(cr, 9, 14, 4, 14);
    fillAndInk(cr, hex(0x3E9B45), 1);
    polygon(cr, {11, 22, 4, 18, 5, 24});
    fillAndInk(cr, hex(0x5CCB5E), 1);
    polygon(cr, {11, 24, 18, 20, 17, 26});
    fillAndInk(cr, hex(0x5CCB5E), 1);
    // Drawn last so that it covers the top of the stem: the stem starts at y = 14 and the head
    // reaches down to 19.
    creatureHead(cr, 11, 10, false);
}

void pipeCreatureSide(cairo_t* cr) { // 28 x 22, head left
    cairo_rectangle(cr, 14, 9, 14, 4);
    fillAndInk(cr, hex(0x3E9B45), 1);
    polygon(cr, {22, 11, 18, 4, 24, 5});
    fillAndInk(cr, hex(0x5CCB5E), 1);
    // Here the head reaches x = 19 and hides the stem's start at 14.
    creatureHead(cr, 10, 11, true);
}

// Three quarter turns bring the top of pipeUp to the left edge, so the opening faces left and the
// body runs off to the right.
void sidePipe(cairo_t* cr) { turned(3, 30, 30, pipeUp)(cr); }

} // namespace art::objects
