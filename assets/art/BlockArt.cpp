// Blocks, and the tiles that stand in the grid as blocks do: the plain and
// coloured blocks, the platform, the deadly block, the hubs, the breakable,
// hidden and falling blocks, tunnels, cushions, ladders and shutters.
#include "ObjectDrawings.h"

namespace art::objects {

namespace {

// The corners are the four pairings of 6 and 24. The light disc sits half a point up and left of
// the dark one, so the rivet looks lit from the upper left. Both tones derive from c, so the
// rivets match any block colour.
void rivets(cairo_t* cr, Rgb c) {
    for (double px : {6.0, 24.0})
        for (double py : {6.0, 24.0}) {
            cairo_arc(cr, px, py, 1.7, 0, 2 * M_PI);
            setColor(cr, darken(c, 0.35));
            cairo_fill(cr);
            cairo_arc(cr, px - 0.5, py - 0.5, 0.7, 0, 2 * M_PI);
            setColor(cr, lighten(c, 0.6));
            cairo_fill(cr);
        }
}

} // namespace

// The joint at y 15 parts two courses; the upper splits at x 15 and the lower at 8 and 22, so the
// upright joints are staggered. One stroke draws all the joints, so the translucent colour does
// not darken where they meet.
void bricks(cairo_t* cr, Rgb c) {
    block(cr, 0, 0, 30, 30, c, 4);
    setColor(cr, darken(c, 0.35), 0.75);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 2.5, 15);
    cairo_line_to(cr, 27.5, 15);
    cairo_move_to(cr, 15, 2.5);
    cairo_line_to(cr, 15, 15);
    cairo_move_to(cr, 8, 15);
    cairo_line_to(cr, 8, 27.5);
    cairo_move_to(cr, 22, 15);
    cairo_line_to(cr, 22, 27.5);
    cairo_stroke(cr);
    // The joint above is 1.2 wide and ends at y 15.6. This line has the same width and starts at
    // 15.8, so it reads as a lit edge just below it.
    setColor(cr, lighten(c, 0.4), 0.5);
    cairo_move_to(cr, 3, 16.4);
    cairo_line_to(cr, 27, 16.4);
    cairo_stroke(cr);
}

void platform(cairo_t* cr) {
    block(cr, 0, 0, 30, 30, kPlatform, 6);
    roundRectPath(cr, 5, 5, 20, 20, 4);
    setColor(cr, darken(kPlatform, 0.15), 0.6);
    cairo_fill(cr);
    // Rivets go on last, because the panel spans 5 to 25 and would cover them.
    rivets(cr, kPlatform);
}

void dangerBlock(cairo_t* cr) {
    block(cr, 0, 0, 30, 30, kDanger, 5);
    // a ring of little studs
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        // Each wedge has its point at radius 5 and its wide end at radius 10. For i = 0 that is
        // (20, 15) with corners near (24.7, 17.5) and (24.7, 12.5). A wedge spans 0.5 radians of
        // the 0.785 between neighbours, which leaves a gap.
        polygon(cr, {15 + std::cos(a) * 5, 15 + std::sin(a) * 5, 15 + std::cos(a + 0.25) * 10,
                     15 + std::sin(a + 0.25) * 10, 15 + std::cos(a - 0.25) * 10, 15 + std::sin(a - 0.25) * 10});
        setColor(cr, hex(0xFFE2DA));
        cairo_fill(cr);
    }
    cairo_arc(cr, 15, 15, 5, 0, 2 * M_PI);
    setColor(cr, darken(kDanger, 0.3));
    cairo_fill(cr);
}

void hub(cairo_t* cr, Rgb c) {
    block(cr, 0, 0, 30, 30, c, 5);
    cairo_arc(cr, 15, 15, 7, 0, 2 * M_PI);
    setColor(cr, darken(c, 0.3));
    cairo_fill(cr);
    // The ball is smaller than the disc of radius 7 under it, so a dark ring stays visible around
    // it.
    ball(cr, 15, 15, 4.5, kMetal, 1);
    rivets(cr, c);
}

void breakable(cairo_t* cr) {
    bricks(cr, hex(0xD9A066));
    setColor(cr, darken(hex(0xD9A066), 0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 5, 5);
    cairo_line_to(cr, 10, 10);
    cairo_line_to(cr, 9, 14);
    // Going back to (10, 10) forks a second branch off the same crack.
    cairo_move_to(cr, 10, 10);
    cairo_line_to(cr, 14, 9);
    cairo_move_to(cr, 25, 21);
    cairo_line_to(cr, 20, 19);
    cairo_line_to(cr, 18, 24);
    cairo_stroke(cr);
}

void hiddenBlock(cairo_t* cr, bool shown) {
    if (!shown) return; // hidden: nothing to see until the player finds it
    block(cr, 0, 0, 30, 30, hex(0xFFD54F), 5);
    star(cr, 15, 15.5, 5, 8.5, 3.6, -M_PI / 2);
    setColor(cr, kWhite);
    // The fill keeps the star's path so that ink can outline it; a plain cairo_fill would clear
    // it.
    cairo_fill_preserve(cr);
    ink(cr, hex(0xFFB300), 1.1);
}

void fallingBlock(cairo_t* cr) {
    const Rgb c = hex(0xFF9E40);
    block(cr, 0, 0, 30, 30, c, 4);
    setColor(cr, darken(c, 0.45));
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The chevrons point down, with tips at y 14 and 21. Each pass starts with a move, so one
    // stroke draws both without a line between them.
    for (double y : {8.0, 15.0}) {
        cairo_move_to(cr, 9, y);
        cairo_line_to(cr, 15, y + 6);
        cairo_line_to(cr, 21, y);
    }
    cairo_stroke(cr);
}

// Tunnel tile: a stone block with the passage carved toward its open sides
// (top, bottom, left, right).
void tunnel(cairo_t* cr, bool up, bool down, bool left, bool right) {
    const Rgb stone = hex(0x8D7B6A);
    block(cr, 0, 0, 30, 30, stone, 3);
    // The passage: dark at its walls, lit along its middle.
    cairo_arc(cr, 15, 15, 8, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    // Each arm is 16 wide, from 7 to 23, the same as the circle's diameter, so walls run straight
    // on from the round middle. Arms reach the tile's edge and so meet the arm of an open
    // neighbour.
    if (up) cairo_rectangle(cr, 7, 0, 16, 15);
    if (down) cairo_rectangle(cr, 7, 15, 16, 15);
    if (left) cairo_rectangle(cr, 0, 7, 15, 16);
    if (right) cairo_rectangle(cr, 15, 7, 15, 16);
    // The circle and the arms overlap and all run the same way round, so the winding rule fills
    // them as one shape. The even-odd rule would leave holes in the overlaps.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, hex(0x3A2E2A));
    cairo_fill(cr);
    // The lit strip repeats the shape at 10 wide, from 10 to 20, which leaves 3 points of dark
    // along each wall.
    const Rgb lit = hex(0x6D574B);
    setColor(cr, lit);
    cairo_arc(cr, 15, 15, 5, 0, 2 * M_PI);
    cairo_fill(cr);
    if (up) cairo_rectangle(cr, 10, 0, 10, 15);
    if (down) cairo_rectangle(cr, 10, 15, 10, 15);
    if (left) cairo_rectangle(cr, 0, 10, 15, 10);
    if (right) cairo_rectangle(cr, 15, 10, 15, 10);
    cairo_fill(cr);
    // inner rim light on the lower edges of the passage
    setColor(cr, lighten(stone, 0.35), 0.8);
    cairo_set_line_width(cr, 1);
    // The line at 23.5 is 1 wide, so it covers 23 to 24, just outside the passage wall. It runs
    // from the centre toward a side that is open: with only right open it goes from x 15 to 30.
    if (left || right) {
        cairo_move_to(cr, left ? 0 : 15, 23.5);
        cairo_line_to(cr, right ? 30 : 15, 23.5);
    }
    if (up || down) {
        cairo_move_to(cr, 23.5, up ? 0 : 15);
        cairo_line_to(cr, 23.5, down ? 30 : 15);
    }
    cairo_stroke(cr);
}

void cushion(cairo_t* cr, bool rightSide) {
    const Rgb pad = hex(0xF48FB1);
    block(cr, 0, 0, 30, 30, hex(0x90A4AE), 4);
    cairo_save(cr);
    if (rightSide) {
        // Moving before flipping maps x to 30 - x, so the pad's flat edge at 11 lands at 19. In
        // the other order the drawing would fall outside the tile. The block is drawn before this
        // and is not mirrored.
        cairo_translate(cr, 30, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, 11, 2);
    cairo_curve_to(cr, 1, 4, 1, 26, 11, 28);
    cairo_close_path(cr);
    shade(cr, pad, 2, 28, 0.4);
    ink(cr, pad, 1.3);
    setColor(cr, kWhite, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 18, 11);
    cairo_line_to(cr, 14, 15);
    cairo_line_to(cr, 18, 19);
    cairo_move_to(cr, 24, 11);
    cairo_line_to(cr, 20, 15);
    cairo_line_to(cr, 24, 19);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ladder(cairo_t* cr) {
    const Rgb wood = hex(0xC68B59);
    // The rails run the full height, so ladders stacked in neighbouring cells join up.
    for (double x : {5.0, 22.0}) {
        roundRectPath(cr, x, 0, 3.5, 30, 1.2);
        shade(cr, wood, 0, 30);
        ink(cr, wood, 1);
    }
    // Rungs are 7.5 apart, and the first rung of the cell below falls at 34.5, again 7.5 after the
    // last one here, so the spacing carries on down a stack.
    for (double y : {4.5, 12.0, 19.5, 27.0}) {
        roundRectPath(cr, 7, y - 1.4, 16, 2.8, 1);
        shade(cr, lighten(wood, 0.15), y - 1.4, y + 1.4);
        ink(cr, wood, 0.8);
    }
}

void shutter(cairo_t* cr, double closed) {
    const Rgb frameC = hex(0x78909C);
    block(cr, 0, 0, 30, 4, frameC, 1.5);
    block(cr, 0, 26, 30, 4, frameC, 1.5);
    // closed runs from 0, open, to 1, shut; 22 is the gap between the two bars. At 0.5 the slats
    // are 11 high and end at y 15.
    const double h = 22 * closed;
    // At zero height the outline would still leave a line under the top bar, so nothing is drawn.
    if (h > 0) {
        cairo_rectangle(cr, 2, 4, 26, h);
        shade(cr, hex(0xB0BEC5), 4, 4 + h, 0.3);
        ink(cr, hex(0x78909C), 1);
        setColor(cr, darken(hex(0xB0BEC5), 0.3));
        cairo_set_line_width(cr, 1);
        // Stops short of the slats' lower edge, which already has its outline: at 0.5 the lines
        // fall at 8 and 12.
        for (double y = 8; y < 4 + h; y += 4) {
            cairo_move_to(cr, 3, y);
            cairo_line_to(cr, 27, y);
        }
        cairo_stroke(cr);
    }
    if (closed < 1) { // open way: arrows both ways
        setColor(cr, hex(0x4FC3F7), 0.9);
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The middle of the gap still open: 15 when fully open, 20.5 when half closed.
        const double y = 4 + h + (22 - h) / 2;
        cairo_move_to(cr, 9, y - 3);
        cairo_line_to(cr, 13, y);
        cairo_line_to(cr, 9, y + 3);
        cairo_move_to(cr, 17, y - 3);
        cairo_line_to(cr, 21, y);
        cairo_line_to(cr, 17, y + 3);
        cairo_stroke(cr);
    }
}

} // namespace art::objects
