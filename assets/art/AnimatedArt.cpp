// Looping sheets, one per kind, cut into frames named by the kind's prefix and
// a four-digit frame number, so name order is frame order:
//   conveyor left  "動く床：左向き0001".."0010"  (belt moves 1 point a frame)
//   conveyor right "動く床：右向き0001".."0010"
//   magma          "マグマ0001".."0012" surface, "マグマ0013" the still body
//   warp           "追加：ワープ0001".."0024"
//   water          "追加：水0001".."0020" surface, "追加：水0021" the still body
// Surfaces and bodies tile across cells: their waves repeat every 15 points.
#include <cmath>
#include <cstdio>

#include "Art.h"

namespace art {

namespace {

std::string frameName(const std::string& prefix, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return prefix + buf;
}

void conveyor(cairo_t* cr, int phase, int dir) { // dir -1 carries left
    const Rgb body = hex(0x607089);
    roundRectPath(cr, 0.75, 2.75, 28.5, 24.5, 8);
    shade(cr, body, 3, 27);
    ink(cr, body, 1.5);
    // belt top with moving chevrons
    cairo_save(cr);
    cairo_rectangle(cr, 3, 4, 24, 8);
    cairo_clip(cr);
    setColor(cr, hex(0x2E3444));
    cairo_paint(cr);
    setColor(cr, hex(0xFFCA28));
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double off = dir * phase;
    for (double x = -20 + off; x < 40; x += 10) {
        const double tip = dir < 0 ? x : x + 4;
        const double tail = dir < 0 ? x + 4 : x;
        cairo_move_to(cr, tail, 5.5);
        cairo_line_to(cr, tip, 8);
        cairo_line_to(cr, tail, 10.5);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // rollers turning with the belt
    for (double rx : {8.0, 15.0, 22.0}) {
        ball(cr, rx, 19.5, 3.8, hex(0xB0BEC5), 1);
        const double a = dir * phase * (2 * M_PI / 10);
        setColor(cr, hex(0x455A64));
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, rx + std::cos(a) * 3, 19.5 + std::sin(a) * 3);
        cairo_line_to(cr, rx - std::cos(a) * 3, 19.5 - std::sin(a) * 3);
        cairo_stroke(cr);
    }
}

// A wavy surface line from x 0 to 30 at height y, repeating every 15 points.
void wavePath(cairo_t* cr, double y, double amp, double phase) {
    cairo_move_to(cr, 0, 30);
    for (int x = 0; x <= 30; ++x) {
        const double yy = y + amp * std::sin((x + phase) * 2 * M_PI / 15);
        cairo_line_to(cr, x, yy);
    }
    cairo_line_to(cr, 30, 30);
    cairo_close_path(cr);
}

void lavaBody(cairo_t* cr, double top) {
    setLinear(cr, 0, top, 0, 30, {{0, Rgb{1.0, 0.62, 0.18}}, {1, Rgb{0.86, 0.22, 0.12}}});
    cairo_fill(cr);
}

void magma(cairo_t* cr, int f, bool body) {
    if (body) {
        // Flat in the surface's deepest colour, so stacked cells join without a seam.
        cairo_rectangle(cr, 0, 0, 30, 30);
        cairo_set_source_rgb(cr, 0.86, 0.22, 0.12);
        cairo_fill(cr);
        // still blobs, placed so the tile repeats seamlessly
        const double blobs[][3] = {{7, 8, 3.5}, {21, 5, 2.5}, {16, 19, 4}, {4, 24, 2.2}, {26, 24, 2.8}};
        for (const auto& b : blobs) glow(cr, b[0], b[1], b[2] * 1.6, hex(0xFFE082), 0.55);
        return;
    }
    const double phase = f * 15.0 / 12;
    wavePath(cr, 6, 1.6, phase);
    lavaBody(cr, 4);
    wavePath(cr, 6, 1.6, phase);
    cairo_set_line_width(cr, 1.6);
    setColor(cr, hex(0xFFF176));
    cairo_new_path(cr);
    for (int x = 0; x <= 30; ++x) cairo_line_to(cr, x, 6 + 1.6 * std::sin((x + phase) * 2 * M_PI / 15));
    cairo_stroke(cr);
    // a bubble that rises and pops over the loop
    const double t = f / 12.0;
    glow(cr, 10, 24 - 16 * t, 2.5 + t * 1.5, hex(0xFFE082), 0.8 * (1 - t));
    glow(cr, 22, 16 - 8 * t, 2 + t, hex(0xFFF59D), 0.6 * (1 - t));
}

void water(cairo_t* cr, int f, bool body) {
    const Rgb deep = hex(0x2F7FD8), light = hex(0x6EC6FF);
    if (body) {
        cairo_rectangle(cr, 0, 0, 30, 30);
        setColor(cr, deep, 0.55);
        cairo_fill(cr);
        return;
    }
    const double phase = f * 15.0 / 20;
    wavePath(cr, 5, 1.3, phase);
    setLinear(cr, 0, 3, 0, 30, {{0, light, 0.7}, {1, deep, 0.55}});
    cairo_fill(cr);
    cairo_new_path(cr);
    for (int x = 0; x <= 30; ++x) cairo_line_to(cr, x, 5 + 1.3 * std::sin((x + phase) * 2 * M_PI / 15));
    setColor(cr, Rgb{1, 1, 1}, 0.85);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // sparkle drifting with the wave
    const double sx = std::fmod(4 + f * 1.5, 30.0);
    glow(cr, sx, 9, 2.2, Rgb{1, 1, 1}, 0.7);
}

void warp(cairo_t* cr, int f) {
    // Arms of two colours repeat every half turn: half a turn per loop.
    const double a0 = f * M_PI / 24;
    glow(cr, 15, 15, 15, hex(0xB388FF), 0.75);
    cairo_arc(cr, 15, 15, 12, 0, 2 * M_PI);
    setColor(cr, hex(0x311B92));
    cairo_fill(cr);
    for (int arm = 0; arm < 4; ++arm) {
        const double a = a0 + arm * M_PI / 2;
        cairo_new_path(cr);
        for (int i = 0; i <= 20; ++i) {
            const double t = i / 20.0, r = 1 + 10.5 * t, ang = a + t * 2.6;
            cairo_line_to(cr, 15 + std::cos(ang) * r, 15 + std::sin(ang) * r);
        }
        setColor(cr, arm % 2 ? hex(0x80DEEA) : hex(0xEA80FC), 0.95);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    const double pulse = 0.6 + 0.4 * std::sin(f * 2 * M_PI / 24);
    glow(cr, 15, 15, 5, Rgb{1, 1, 1}, pulse);
    cairo_arc(cr, 15, 15, 12.5, 0, 2 * M_PI);
    setColor(cr, hex(0xE1BEE7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

} // namespace

std::vector<AnimatedSheet> animatedSheets() {
    std::vector<AnimatedSheet> out;
    auto sheet = [&](int slot, const std::string& prefix, int count, auto draw) {
        AnimatedSheet s{slot, {}};
        for (int i = 1; i <= count; ++i) s.frames.push_back(Picture{frameName(prefix, i), 30, 30, [=](cairo_t* cr) {
                                                                      draw(cr, i);
                                                                  }});
        out.push_back(std::move(s));
    };
    sheet(18, "動く床：左向き", 10, [](cairo_t* cr, int i) { conveyor(cr, i - 1, -1); });
    sheet(19, "動く床：右向き", 10, [](cairo_t* cr, int i) { conveyor(cr, i - 1, 1); });
    sheet(21, "マグマ", 13, [](cairo_t* cr, int i) { magma(cr, i - 1, i == 13); });
    sheet(40, "追加：ワープ", 24, [](cairo_t* cr, int i) { warp(cr, i - 1); });
    sheet(42, "追加：水", 21, [](cairo_t* cr, int i) { water(cr, i - 1, i == 21); });
    return out;
}

} // namespace art
