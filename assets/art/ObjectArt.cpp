// The stage objects' pictures, named as the game's frame lists look them up:
// "MonoBit" + object number, or + number and frame for kinds with several
// frames (MonoBit471 is the coin's first frame). Most are 30 x 30, one cell;
// small flying parts are smaller, and every frame of one kind has one size so
// a clip keeps its centre when it changes frame.
#include <cmath>

#include "Art.h"

namespace art {

namespace {

const Rgb kGround = hex(0xC98443);
const Rgb kPlatform = hex(0x3DB9A4);
const Rgb kDanger = hex(0xE5483F);
const Rgb kPipe = hex(0x4CBB4E);
const Rgb kMetal = hex(0x8E98AC);
const Rgb kGold = hex(0xF7C631);
const Rgb kSteel = hex(0x5F6B80);
const Rgb kWhite = hex(0xFFFFFF);
const Rgb kNight = hex(0x1D1B2E);

using Draw = std::function<void(cairo_t*)>;

Picture pic(std::string name, int w, int h, Draw d) { return Picture{std::move(name), w, h, std::move(d)}; }

// Runs d with the picture turned by quarter turns about its centre.
Draw turned(int quarters, double w, double h, Draw d) {
    return [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, quarters * M_PI / 2);
        cairo_translate(cr, -w / 2, -h / 2);
        d(cr);
        cairo_restore(cr);
    };
}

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
    setColor(cr, lighten(c, 0.4), 0.5);
    cairo_move_to(cr, 3, 16.4);
    cairo_line_to(cr, 27, 16.4);
    cairo_stroke(cr);
}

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

void platform(cairo_t* cr) {
    block(cr, 0, 0, 30, 30, kPlatform, 6);
    roundRectPath(cr, 5, 5, 20, 20, 4);
    setColor(cr, darken(kPlatform, 0.15), 0.6);
    cairo_fill(cr);
    rivets(cr, kPlatform);
}

// Spikes pointing up, on a plate along the bottom.
void spikesUp(cairo_t* cr, int count, double top, Rgb c) {
    const double w = 30.0 / count;
    for (int i = 0; i < count; ++i) {
        const double x0 = i * w + 1, x1 = (i + 1) * w - 1;
        polygon(cr, {x0, 25, (x0 + x1) / 2, top, x1, 25});
        setLinear(cr, x0, 0, x1, 0, {{0, lighten(c, 0.55)}, {0.5, c}, {1, darken(c, 0.2)}});
        cairo_fill_preserve(cr);
        ink(cr, c, 1.1);
    }
}

void spike(cairo_t* cr) {
    spikesUp(cr, 3, 4, hex(0xD6DCE8));
    block(cr, 0, 24, 30, 6, kSteel, 2);
}

void dangerBlock(cairo_t* cr) {
    block(cr, 0, 0, 30, 30, kDanger, 5);
    // a ring of little studs
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        polygon(cr, {15 + std::cos(a) * 5, 15 + std::sin(a) * 5, 15 + std::cos(a + 0.25) * 10,
                     15 + std::sin(a + 0.25) * 10, 15 + std::cos(a - 0.25) * 10, 15 + std::sin(a - 0.25) * 10});
        setColor(cr, hex(0xFFE2DA));
        cairo_fill(cr);
    }
    cairo_arc(cr, 15, 15, 5, 0, 2 * M_PI);
    setColor(cr, darken(kDanger, 0.3));
    cairo_fill(cr);
}

// Pipe body between two points across the picture (vertical, 22 wide).
void pipeBody(cairo_t* cr, double y0, double y1) {
    cairo_rectangle(cr, 4, y0, 22, y1 - y0);
    setLinear(cr, 4, 0, 26, 0, {{0, kPipe}, {0.3, lighten(kPipe, 0.5)}, {1, darken(kPipe, 0.3)}});
    cairo_fill(cr);
    setColor(cr, inkOf(kPipe));
    cairo_set_line_width(cr, 1.5);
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

void pipeUp(cairo_t* cr) {
    pipeBody(cr, 8, 30);
    pipeRim(cr, 1);
    roundRectPath(cr, 5, 2.5, 20, 3, 1.5);
    setColor(cr, darken(kPipe, 0.6), 0.8);
    cairo_fill(cr);
}

// A pipe joint ring across the body.
void joint(cairo_t* cr, double y) {
    cairo_rectangle(cr, 3, y - 2, 24, 4);
    setColor(cr, darken(kPipe, 0.2));
    cairo_fill_preserve(cr);
    ink(cr, kPipe, 1);
}

void pipeStraight(cairo_t* cr) {
    pipeBody(cr, 0, 30);
    joint(cr, 15);
}

void pipeCross(cairo_t* cr) {
    pipeBody(cr, 0, 30);
    turned(1, 30, 30, [](cairo_t* c) { pipeBody(c, 0, 30); })(cr);
    roundRectPath(cr, 6, 6, 18, 18, 4);
    shade(cr, kPipe, 6, 24, 0.45);
    ink(cr, kPipe, 1.3);
}

// Elbow from the bottom to the right, ┏ (turned for the other frames).
void pipeElbow(cairo_t* cr) {
    cairo_save(cr);
    cairo_arc(cr, 30, 30, 26, M_PI, 1.5 * M_PI);
    cairo_arc_negative(cr, 30, 30, 4, 1.5 * M_PI, M_PI);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(30, 30, 4, 30, 30, 26);
    const Rgb hi = lighten(kPipe, 0.5), lo = darken(kPipe, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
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
    turned(1, 30, 30, [](cairo_t* c) { pipeBody(c, 0, 16); })(cr);
    pipeBody(cr, 0, 30);
    joint(cr, 15);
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

void pipeCreature(cairo_t* cr) { // 22 x 28, head up
    cairo_rectangle(cr, 9, 14, 4, 14);
    setColor(cr, hex(0x3E9B45));
    cairo_fill_preserve(cr);
    ink(cr, hex(0x3E9B45), 1);
    polygon(cr, {11, 22, 4, 18, 5, 24});
    setColor(cr, hex(0x5CCB5E));
    cairo_fill_preserve(cr);
    ink(cr, hex(0x5CCB5E), 1);
    polygon(cr, {11, 24, 18, 20, 17, 26});
    setColor(cr, hex(0x5CCB5E));
    cairo_fill_preserve(cr);
    ink(cr, hex(0x5CCB5E), 1);
    creatureHead(cr, 11, 10, false);
}

void pipeCreatureSide(cairo_t* cr) { // 28 x 22, head left
    cairo_rectangle(cr, 14, 9, 14, 4);
    setColor(cr, hex(0x3E9B45));
    cairo_fill_preserve(cr);
    ink(cr, hex(0x3E9B45), 1);
    polygon(cr, {22, 11, 18, 4, 24, 5});
    setColor(cr, hex(0x5CCB5E));
    cairo_fill_preserve(cr);
    ink(cr, hex(0x5CCB5E), 1);
    creatureHead(cr, 10, 11, true);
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
    setColor(cr, kGold);
    cairo_fill_preserve(cr);
    ink(cr, kGold, 1.1);
    cairo_arc(cr, 19, 15, 2, 0, 2 * M_PI);
    setColor(cr, darken(kGold, 0.4));
    cairo_fill(cr);
}

// A friendly rocket pointing left, 26 x 18.
void missile(cairo_t* cr) {
    const Rgb body = hex(0xF05B5B);
    // fins
    polygon(cr, {19, 4, 25, 0.8, 25, 6.5});
    setColor(cr, hex(0x4A5568));
    cairo_fill_preserve(cr);
    ink(cr, hex(0x4A5568), 1);
    polygon(cr, {19, 14, 25, 17.2, 25, 11.5});
    setColor(cr, hex(0x4A5568));
    cairo_fill_preserve(cr);
    ink(cr, hex(0x4A5568), 1);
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

void goalDoor(cairo_t* cr, bool locked) {
    const Rgb frame = hex(0xE8A33B);
    roundRectPath(cr, 3, 1, 24, 29, 11);
    shade(cr, frame, 1, 30, 0.35);
    ink(cr, frame, 1.5);
    roundRectPath(cr, 7, 5, 16, 25, 8);
    if (!locked) {
        cairo_pattern_t* p = cairo_pattern_create_radial(15, 15, 1, 15, 15, 14);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.85, 0.35);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // a little star
        std::vector<double> pts;
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 2.4 : 5.5;
            pts.push_back(15 + std::cos(a) * r);
            pts.push_back(16 + std::sin(a) * r);
        }
        polygon(cr, pts);
        setColor(cr, kWhite);
        cairo_fill(cr);
    } else {
        shade(cr, hex(0x8A4B2A), 5, 30, 0.2);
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
        roundRectPath(cr, 10, 15, 10, 9, 2);
        shade(cr, kGold, 15, 24, 0.4);
        ink(cr, kGold, 1.1);
        cairo_arc(cr, 15, 19, 1.3, 0, 2 * M_PI);
        setColor(cr, darken(kGold, 0.6));
        cairo_fill(cr);
    }
}

void hub(cairo_t* cr, Rgb c) {
    block(cr, 0, 0, 30, 30, c, 5);
    cairo_arc(cr, 15, 15, 7, 0, 2 * M_PI);
    setColor(cr, darken(c, 0.3));
    cairo_fill(cr);
    ball(cr, 15, 15, 4.5, kMetal, 1);
    rivets(cr, c);
}

void spring(cairo_t* cr) {
    const Rgb coil = hex(0xF06292);
    for (int i = 0; i < 4; ++i) {
        const double y = 11 + i * 4.5;
        cairo_save(cr);
        cairo_translate(cr, 15, y);
        cairo_scale(cr, 10, 2.4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, inkOf(coil));
        cairo_set_line_width(cr, 3.4);
        cairo_stroke_preserve(cr);
        setColor(cr, coil);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    block(cr, 2, 4, 26, 6, hex(0xFFB74D), 3);
    block(cr, 3, 25, 24, 5, kSteel, 2);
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

void sidePipe(cairo_t* cr) { turned(3, 30, 30, pipeUp)(cr); }

void key(cairo_t* cr) {
    glow(cr, 15, 15, 14, hex(0xFFF59D), 0.6);
    cairo_arc(cr, 10, 15, 6, 0, 2 * M_PI);
    cairo_arc_negative(cr, 10, 15, 2.6, 2 * M_PI, 0);
    shade(cr, kGold, 9, 21, 0.45);
    ink(cr, kGold, 1.3);
    polygon(cr, {15.5, 13.3, 27, 13.3, 27, 20, 24.5, 20, 24.5, 17, 22, 17, 22, 19, 19.5, 19, 19.5, 16.7, 15.5, 16.7});
    shade(cr, kGold, 13, 20, 0.45);
    ink(cr, kGold, 1.2);
}

void water_drop_wing(cairo_t* cr, double x, double y, double s, bool mirror) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, mirror ? -s : s, s);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 3, -6, 9, -8, 12, -6);
    cairo_curve_to(cr, 10, -4, 11, -2, 9, -1);
    cairo_curve_to(cr, 9, 1, 7, 2, 5, 2);
    cairo_curve_to(cr, 4, 3.5, 2, 3.5, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    ink(cr, hex(0x90A4C8), 1.1);
}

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

void flyingItem(cairo_t* cr) {
    itemBubble(cr, hex(0x81D4FA));
    water_drop_wing(cr, 15, 16, 0.95, false);
    water_drop_wing(cr, 15, 16, 0.95, true);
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
    roundRectPath(cr, 6, 20.5, 19, 3.5, 1.5);
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    ink(cr, hex(0x9E9E9E), 0.9);
    water_drop_wing(cr, 10, 12, 0.5, true);
}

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
    cairo_move_to(cr, 8.6, 17);
    cairo_curve_to(cr, 12, 15.5, 18, 18.5, 21.4, 17);
    cairo_curve_to(cr, 21, 22, 19, 24, 15, 24);
    cairo_curve_to(cr, 11, 24, 9, 22, 8.6, 17);
    cairo_close_path(cr);
    shade(cr, liquid, 15, 24, 0.3);
    cairo_new_path(cr);
    roundRectPath(cr, 12, 3.5, 6, 3.5, 1);
    setColor(cr, hex(0xA1887F));
    cairo_fill(cr);
    setColor(cr, kWhite);
    if (cure) { // a little heart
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

void breakable(cairo_t* cr) {
    bricks(cr, hex(0xD9A066));
    setColor(cr, darken(hex(0xD9A066), 0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 5, 5);
    cairo_line_to(cr, 10, 10);
    cairo_line_to(cr, 9, 14);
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
    std::vector<double> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 3.6 : 8.5;
        pts.push_back(15 + std::cos(a) * r);
        pts.push_back(15.5 + std::sin(a) * r);
    }
    polygon(cr, pts);
    setColor(cr, kWhite);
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
    for (double y : {8.0, 15.0}) {
        cairo_move_to(cr, 9, y);
        cairo_line_to(cr, 15, y + 6);
        cairo_line_to(cr, 21, y);
    }
    cairo_stroke(cr);
}

// Coin spin: frames 1 to 6 show the turn by the coin's apparent width.
void coin(cairo_t* cr, double squeeze) {
    glow(cr, 11, 11, 11, hex(0xFFF59D), 0.45);
    cairo_save(cr);
    cairo_translate(cr, 11, 11);
    cairo_scale(cr, std::max(squeeze, 0.12), 1);
    cairo_arc(cr, 0, 0, 8.5, 0, 2 * M_PI);
    cairo_restore(cr);
    shade(cr, kGold, 2.5, 19.5, 0.45, 0.2);
    ink(cr, hex(0xD39A0C), 1.3);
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

void floater(cairo_t* cr) {
    const Rgb c = hex(0x7E8CE0);
    water_drop_wing(cr, 6, 14, 0.75, true);
    water_drop_wing(cr, 24, 14, 0.75, false);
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
    setColor(cr, hex(0xFFD54F));
    cairo_fill_preserve(cr);
    ink(cr, hex(0xFFD54F), 1);
    polygon(cr, {25, 15, 29.5, 13, 27, 19});
    setColor(cr, hex(0xFFD54F));
    cairo_fill_preserve(cr);
    ink(cr, hex(0xFFD54F), 1);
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
    std::vector<double> pts;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8, r = i % 2 ? 7.5 : 13.5;
        pts.push_back(15 + std::cos(a) * r);
        pts.push_back(15 + std::sin(a) * r);
    }
    polygon(cr, pts);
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
    std::vector<double> pts;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8, r = i % 2 ? 11 : 14.5;
        pts.push_back(15 + std::cos(a) * r);
        pts.push_back(15 + std::sin(a) * r);
    }
    polygon(cr, pts);
    setColor(cr, hex(0xB0BEC5));
    cairo_fill_preserve(cr);
    ink(cr, hex(0xB0BEC5), 1.1);
    ball(cr, 15, 15, 11, hex(0x455A64));
}

// A row of spikes pointing up, their bases on y = baseY between x0 and x1.
void spikeRow(cairo_t* cr, double x0, double x1, int count, double baseY, double tipY, Rgb c) {
    const double w = (x1 - x0) / count;
    for (int i = 0; i < count; ++i) {
        const double a = x0 + i * w, b = a + w;
        polygon(cr, {a, baseY, (a + b) / 2, tipY, b, baseY});
        setLinear(cr, a, 0, b, 0, {{0, lighten(c, 0.55)}, {0.5, c}, {1, darken(c, 0.2)}});
        cairo_fill_preserve(cr);
        ink(cr, c, 1);
    }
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

// Tunnel tile: a stone block with the passage carved toward its open sides
// (top, bottom, left, right).
void tunnel(cairo_t* cr, bool up, bool down, bool left, bool right) {
    const Rgb stone = hex(0x8D7B6A);
    block(cr, 0, 0, 30, 30, stone, 3);
    // The passage: dark at its walls, lit along its middle.
    cairo_arc(cr, 15, 15, 8, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    if (up) cairo_rectangle(cr, 7, 0, 16, 15);
    if (down) cairo_rectangle(cr, 7, 15, 16, 15);
    if (left) cairo_rectangle(cr, 0, 7, 15, 16);
    if (right) cairo_rectangle(cr, 15, 7, 15, 16);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, hex(0x3A2E2A));
    cairo_fill(cr);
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
    for (double x : {5.0, 22.0}) {
        roundRectPath(cr, x, 0, 3.5, 30, 1.2);
        shade(cr, wood, 0, 30);
        ink(cr, wood, 1);
    }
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
    const double h = 22 * closed;
    if (h > 0) {
        cairo_rectangle(cr, 2, 4, 26, h);
        shade(cr, hex(0xB0BEC5), 4, 4 + h, 0.3);
        ink(cr, hex(0x78909C), 1);
        setColor(cr, darken(hex(0xB0BEC5), 0.3));
        cairo_set_line_width(cr, 1);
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
    roundRectPath(cr, 2.5, 0.75, 25, 21, 6);
    // Lit from above when up; shaded from above when pushed in.
    if (pressed) {
        setLinear(cr, 0, 0.75, 0, 22, {{0, darken(c, 0.35)}, {1, lighten(c, 0.1)}});
        cairo_fill_preserve(cr);
    } else {
        shade(cr, c, 0.75, 22);
    }
    ink(cr, c, 1.3);
    if (pressed) {
        // The coin block itself, small.
        cairo_save(cr);
        cairo_translate(cr, 9.5, 5.5);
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
    cairo_arc(cr, 0, 0, 6.5, -0.3, 1.6);
    cairo_move_to(cr, -6.5 * std::cos(0.3), 6.5 * std::sin(0.3) * -1);
    cairo_arc(cr, 0, 0, 6.5, M_PI - 0.3, M_PI + 1.6);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_restore(cr);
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

} // namespace

std::vector<Picture> objectPictures() {
    std::vector<Picture> p;
    auto add = [&](std::string n, int w, int h, Draw d) { p.push_back(pic(std::move(n), w, h, std::move(d))); };

    add("MonoBit0", 30, 30, [](cairo_t* cr) { bricks(cr, kGround); });
    add("MonoBit1", 30, 30, platform);
    add("MonoBit2", 30, 30, dangerBlock);
    add("MonoBit7", 30, 30, pipeUp);
    add("MonoBit8", 30, 30, pipeStraight);
    add("MonoBit30", 30, 30, turned(1, 30, 30, pipeStraight));
    add("MonoBit31", 30, 30, pipeCross);
    add("MonoBit9", 22, 28, pipeCreature);
    add("MonoBit10", 30, 30, launcher);
    add("MonoBit11", 30, 30, turned(1, 30, 30, launcher));
    add("MonoBit12", 26, 18, missile);
    add("MonoBit24", 26, 18, turned(2, 26, 18, missile));
    add("MonoBit26", 18, 26, [](cairo_t* cr) {
        cairo_translate(cr, 18, 0);
        cairo_rotate(cr, M_PI / 2);
        missile(cr);
    });
    add("MonoBit28", 18, 26, [](cairo_t* cr) {
        cairo_translate(cr, 0, 26);
        cairo_rotate(cr, -M_PI / 2);
        missile(cr);
    });
    add("MonoBit13", 30, 30, spike);
    add("MonoBit14", 30, 30, turned(2, 30, 30, spike));
    add("MonoBit15", 30, 30, turned(3, 30, 30, spike));
    add("MonoBit16", 30, 30, turned(1, 30, 30, spike));
    add("MonoBit171", 30, 30, [](cairo_t* cr) { goalDoor(cr, false); });
    add("MonoBit172", 30, 30, [](cairo_t* cr) { goalDoor(cr, true); });
    add("MonoBit20", 30, 30, [](cairo_t* cr) { hub(cr, hex(0xE07B39)); });
    add("MonoBit21", 30, 30, spring); // the spring's picture (object 22)
    add("MonoBit231", 30, 30, [](cairo_t* cr) { ghost(cr, false); });
    add("MonoBit232", 30, 30, [](cairo_t* cr) { ghost(cr, true); });
    add("MonoBit25", 16, 16, [](cairo_t* cr) { flame(cr, 16); });
    add("MonoBit29", 30, 30, sidePipe);
    // The pipe tiles' frames follow their param1 labels: the elbow's ┛ ┗ ┏ ┓
    // and the T-piece's ┻ ┳ ┫ ┣, as quarter turns of the pictures drawn above
    // (the elbow drawn ┏, the T-piece ┣).
    const int elbowTurns[4] = {2, 3, 0, 1};
    const int teeTurns[4] = {3, 1, 2, 0};
    for (int f = 0; f < 4; ++f) {
        add("MonoBit32" + std::to_string(f + 1), 30, 30, turned(elbowTurns[f], 30, 30, pipeElbow));
        add("MonoBit62" + std::to_string(f + 1), 30, 30, turned(teeTurns[f], 30, 30, pipeTee));
    }
    // Colour variants of the block, and 59, the steel block that also serves
    // as the chain-ball hub.
    const std::pair<int, std::uint32_t> colours[] = {{33, 0x5C9CE6}, {34, 0x66BB6A}, {35, 0xF2C14E},
                                                     {36, 0xF28DB2}, {53, 0xA0A4AC}, {56, 0xE8EEF4},
                                                     {57, 0xA578D8}, {58, 0x9B6A43}, {60, 0xF08A4B},
                                                     {61, 0x4DC9D6}};
    for (const auto& [n, c] : colours) {
        const Rgb col = hex(c);
        add("MonoBit" + std::to_string(n), 30, 30, [col](cairo_t* cr) { bricks(cr, col); });
    }
    add("MonoBit59", 30, 30, [](cairo_t* cr) { hub(cr, kSteel); });
    add("MonoBit37", 28, 22, pipeCreatureSide);
    add("MonoBit41", 30, 30, key);
    add("MonoBit43", 30, 30, flyingItem);
    add("MonoBit44", 30, 30, breakable);
    add("MonoBit451", 30, 30, [](cairo_t* cr) { hiddenBlock(cr, false); });
    add("MonoBit452", 30, 30, [](cairo_t* cr) { hiddenBlock(cr, true); });
    add("MonoBit46", 30, 30, fallingBlock);
    const double spin[6] = {1.0, 0.72, 0.3, 0.12, 0.3, 0.72};
    for (int f = 0; f < 6; ++f) {
        const double s = spin[f];
        add("MonoBit47" + std::to_string(f + 1), 22, 22, [s](cairo_t* cr) { coin(cr, s); });
    }
    add("MonoBit477", 22, 22, coinBlock);
    add("MonoBit48", 30, 30, floater);
    add("MonoBit49", 30, 30, spitter);
    add("MonoBit50", 12, 12, [](cairo_t* cr) { flame(cr, 12); });
    add("MonoBit51", 30, 30, shoe);
    for (int f = 1; f <= 3; ++f) add("MonoBit52" + std::to_string(f), 30, 30, [f](cairo_t* cr) { bomb(cr, f); });
    add("MonoBit524", 30, 30, blast);
    add("MonoBit63", 30, 30, [](cairo_t* cr) { potion(cr, hex(0x9C4DCC), false); });
    add("MonoBit64", 30, 30, [](cairo_t* cr) { potion(cr, hex(0xEC6F9A), true); });
    add("MonoBit66", 12, 12, chainLink);
    add("MonoBit67", 30, 30, ironBall);
    for (int f = 1; f <= 3; ++f) add("MonoBit68" + std::to_string(f), 30, 30, [f](cairo_t* cr) { spikeTrap(cr, f); });
    // Tunnel shapes 0 to 10: open top, bottom, left, right.
    const bool shapes[11][4] = {{0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 1, 1}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1},
                                {0, 1, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 0, 1}};
    for (int s = 0; s < 11; ++s) {
        const bool* o = shapes[s];
        add("MonoBit69" + std::to_string(s + 1), 30, 30,
            [o0 = o[0], o1 = o[1], o2 = o[2], o3 = o[3]](cairo_t* cr) { tunnel(cr, o0, o1, o2, o3); });
    }
    add("MonoBit701", 30, 30, [](cairo_t* cr) { cushion(cr, false); });
    add("MonoBit702", 30, 30, [](cairo_t* cr) { cushion(cr, true); });
    add("MonoBit71", 30, 30, ladder);
    add("MonoBit721", 30, 30, [](cairo_t* cr) { shutter(cr, 0); });
    add("MonoBit722", 30, 30, [](cairo_t* cr) { shutter(cr, 0.5); });
    add("MonoBit723", 30, 30, [](cairo_t* cr) { shutter(cr, 1); });
    add("MonoBit731", 30, 30, [](cairo_t* cr) { coinSwitch(cr, false); });
    add("MonoBit732", 30, 30, [](cairo_t* cr) { coinSwitch(cr, true); });
    for (int f = 1; f <= 3; ++f) add("MonoBit75" + std::to_string(f), 30, 30, [f](cairo_t* cr) { cactus(cr, f); });
    add("BLACK10", 10, 10, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    });
    return p;
}

} // namespace art
