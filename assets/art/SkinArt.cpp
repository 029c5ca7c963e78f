// The 21 field backgrounds (930 x 300) and the play screen's backdrop. Each
// skin keeps to one palette and stays soft and low in contrast, so the stage
// objects in front of it read clearly.
#include <cmath>
#include <string>

#include "Art.h"

namespace art {

namespace {

constexpr double W = 930, H = 300;

// Paints everything, so it has to come before the rest of a skin; whatever was drawn earlier would
// be covered.
void sky(cairo_t* cr, Rgb top, Rgb bottom) {
    setLinear(cr, 0, 0, 0, H, {{0, top}, {1, bottom}});
    cairo_paint(cr);
}

// The halo goes down first, at three times the radius, and the solid disc then covers its middle:
// r = 26 gives a halo of 78.
void disc(cairo_t* cr, double x, double y, double r, Rgb c, double haloA) {
    glow(cr, x, y, r * 3, c, haloA);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, c);
    cairo_fill(cr);
}

void stars(cairo_t* cr, int n, Rgb c, std::uint32_t seed, double maxY = H) {
    Dice d(seed);
    for (int i = 0; i < n; ++i) {
        // Declarators are evaluated left to right, so x, y and r take their rolls in this order.
        // Swapping them, or adding a roll between them, rearranges the sky.
        const double x = d.range(0, W), y = d.range(0, maxY), r = d.range(0.5, 1.6);
        setColor(cr, c, d.range(0.4, 0.95));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Five overlapping circles are filled as one path, so the alpha applies once; separate fills would
// show denser patches where they overlap. s is the radius of the middle circle and scales the
// rest: at s = 20 the second circle sits 22 left and 7 down with radius 14.
void cloud(cairo_t* cr, double x, double y, double s, Rgb c, double a) {
    setColor(cr, c, a);
    const double parts[][3] = {{0, 0, 1}, {-1.1, 0.35, 0.7}, {1.1, 0.35, 0.75}, {0.5, -0.4, 0.7}, {-0.5, -0.3, 0.6}};
    cairo_new_path(cr);
    for (const auto& p : parts) {
        // Without a new sub-path, cairo would draw a line from the end of one circle to the start
        // of the next.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + p[0] * s, y + p[1] * s, p[2] * s, 0, 2 * M_PI);
    }
    // The circles all turn the same way, so the winding rule keeps overlaps filled; even-odd would
    // punch holes in them.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

// y0 and y1 bound the cloud centres, not their edges. The defaults keep them in the upper half of
// the field; a band near the bottom edge makes a floor of cloud instead.
void clouds(cairo_t* cr, int n, Rgb c, double a, std::uint32_t seed, double y0 = 20, double y1 = 140) {
    Dice d(seed);
    for (int i = 0; i < n; ++i) cloud(cr, d.range(0, W), d.range(y0, y1), d.range(14, 26), c, a);
}

// Rolling hills: a smooth silhouette from baseY with the given swell.
void hills(cairo_t* cr, double baseY, double amp, double waves, Rgb c, double phase) {
    cairo_move_to(cr, 0, H);
    // 930 is a multiple of 6, so the last sample falls exactly on the right edge.
    for (int x = 0; x <= W; x += 6) {
        const double t = x / W;
        // The weights add up to 1, so the outline stays within amp of baseY, and the shading below
        // can start at baseY - amp. The second sine runs 2.15 times as fast as the first: waves =
        // 2.2 gives 2.2 and 4.73 cycles across the field, which keeps the crests uneven.
        const double y = baseY - amp * (0.6 * std::sin(t * waves * 2 * M_PI + phase) +
                                        0.4 * std::sin(t * waves * 4.3 * M_PI + phase * 1.7));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    shade(cr, c, baseY - amp, H, 0.12, 0.12);
    // Clears any path left after shading, since cairo would add the next shape to it.
    cairo_new_path(cr);
}

// Draws count + 2 peaks, the outer two centred beyond the edges so that their flanks fill the
// sides. With count = 5 the step is 186 and the centres run from about -93 to 1023, each moved by
// up to 20. Later peaks overlap earlier ones.
void mountains(cairo_t* cr, double baseY, double height, int count, Rgb c, bool snow, std::uint32_t seed) {
    Dice d(seed);
    const double step = W / count;
    for (int i = -1; i <= count; ++i) {
        const double cx = (i + 0.5) * step + d.range(-20, 20), h = height * d.range(0.7, 1.1);
        const double half = step * d.range(0.7, 0.95);
        polygon(cr, {cx - half, baseY, cx, baseY - h, cx + half, baseY});
        shade(cr, c, baseY - h, baseY, 0.15, 0.1);
        cairo_new_path(cr);
        if (snow) {
            // The cap takes the top 30 percent of the peak. The flanks are straight, so at that
            // height the half width is also 30 percent of the foot, and the cap's corners lie on
            // them. The two inner points sit higher, at 0.76 and 0.79 of h against 0.7, for a
            // ragged lower edge.
            const double k = 0.3;
            polygon(cr, {cx - half * k, baseY - h * (1 - k), cx, baseY - h, cx + half * k, baseY - h * (1 - k),
                         cx + half * k * 0.4, baseY - h * (1 - k * 0.8), cx - half * k * 0.3,
                         baseY - h * (1 - k * 0.7)});
            setColor(cr, Rgb{1, 1, 1}, 0.85);
            cairo_fill(cr);
        }
    }
    // Starts half a pixel above baseY to overlap the feet of the peaks, so that no seam shows.
    cairo_rectangle(cr, 0, baseY - 0.5, W, H - baseY + 0.5);
    setColor(cr, c);
    cairo_fill(cr);
}

// Every part is scaled by s about the point (x, baseY), so trees of different sizes share one
// ground line. The trunk reaches 2 * s below that line.
void trees(cairo_t* cr, double baseY, int n, Rgb leaf, Rgb trunk, std::uint32_t seed, bool pine = false) {
    Dice d(seed);
    for (int i = 0; i < n; ++i) {
        const double x = d.range(0, W), s = d.range(0.7, 1.3);
        cairo_rectangle(cr, x - 3 * s, baseY - 18 * s, 6 * s, 20 * s);
        setColor(cr, trunk);
        cairo_fill(cr);
        if (pine) {
            // Three tiers from the bottom up, with half widths 22, 17 and 12. Each is 20 tall but
            // starts only 12 above the last, so neighbours overlap by 8 (all times s).
            for (int k = 0; k < 3; ++k) {
                const double y = baseY - 14 * s - k * 12 * s, w = (22 - k * 5) * s;
                polygon(cr, {x - w, y, x, y - 20 * s, x + w, y});
                shade(cr, leaf, y - 20 * s, y, 0.15, 0.12);
                cairo_new_path(cr);
            }
        } else {
            // One large circle over two small ones, shaded as a single crown. It spans 50 * s down
            // to 10 * s above baseY, the same range the shading is given.
            cairo_arc(cr, x, baseY - 32 * s, 18 * s, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, x - 12 * s, baseY - 22 * s, 12 * s, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + 12 * s, baseY - 22 * s, 12 * s, 0, 2 * M_PI);
            shade(cr, leaf, baseY - 50 * s, baseY - 10 * s, 0.15, 0.12);
            cairo_new_path(cr);
        }
    }
}

void buildings(cairo_t* cr, double baseY, Rgb c, Rgb window, std::uint32_t seed) {
    Dice d(seed);
    // Starts left of the field so the first wall runs in from the edge; the last may run out on
    // the right. Each wall is 4 narrower than its step, which leaves a gap between neighbours.
    for (double x = -10; x < W;) {
        const double w = d.range(40, 80), h = d.range(60, 170);
        cairo_rectangle(cr, x, baseY - h, w - 4, h + 1);
        setColor(cr, c);
        cairo_fill(cr);
        // The loop limits allow for the 6 x 8 window size, so windows stay more than 4 pixels
        // clear of the wall's right edge and of baseY.
        for (double wy = baseY - h + 10; wy < baseY - 12; wy += 16)
            for (double wx = x + 7; wx < x + w - 14; wx += 13) {
                // A low roll leaves the window dark. A dark window uses one roll and a lit one
                // two, so changing this threshold also changes the buildings that follow.
                if (d.next() < 0.45) continue;
                cairo_rectangle(cr, wx, wy, 6, 8);
                setColor(cr, window, d.range(0.5, 0.9));
                cairo_fill(cr);
            }
        x += w;
    }
}

void bubbles(cairo_t* cr, int n, Rgb c, std::uint32_t seed) {
    Dice d(seed);
    for (int i = 0; i < n; ++i) {
        const double x = d.range(0, W), y = d.range(0, H), r = d.range(2, 7);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        setColor(cr, c, 0.45);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // A small highlight up and to the left, wholly inside the ring: for r = 4 it has radius 1
        // and is offset by 1.4 each way.
        cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.25, 0, 2 * M_PI);
        setColor(cr, c, 0.6);
        cairo_fill(cr);
    }
}

void weeds(cairo_t* cr, int n, Rgb c, std::uint32_t seed) {
    Dice d(seed);
    for (int i = 0; i < n; ++i) {
        const double x = d.range(0, W), h = d.range(40, 110);
        cairo_move_to(cr, x, H);
        // Ten short segments trace about 1.4 sine waves from the bottom edge up. The sway is the
        // same for each stem; only place, height and thickness are rolled.
        for (int k = 1; k <= 10; ++k) cairo_line_to(cr, x + 6 * std::sin(k * 0.9), H - h * k / 10.0);
        setColor(cr, c, 0.8);
        cairo_set_line_width(cr, d.range(3, 6));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// Cones hang from the top edge or rise from the bottom one. The shading range switches with the
// direction, so the gradient spans each cone's own height.
void stalactites(cairo_t* cr, int n, Rgb c, std::uint32_t seed, bool fromTop) {
    Dice d(seed);
    for (int i = 0; i < n; ++i) {
        const double x = d.range(0, W), w = d.range(10, 28), h = d.range(25, 75);
        if (fromTop) {
            polygon(cr, {x - w, 0, x, h, x + w, 0});
        } else {
            polygon(cr, {x - w, H, x, H - h, x + w, H});
        }
        shade(cr, c, fromTop ? 0 : H - h, fromTop ? h : H, 0.12, 0.15);
        cairo_new_path(cr);
    }
}

void brickWall(cairo_t* cr, Rgb c, Rgb mortar) {
    setColor(cr, mortar);
    cairo_paint(cr);
    for (int row = 0; row * 20 < H; ++row) {
        const double off = row % 2 ? 20 : 0;
        // Bricks sit on a 40 x 20 grid, inset by 1.5 on each side, so 3 pixels of mortar show
        // between them. Odd rows start at -20 and so begin with a half brick.
        for (double x = -40 + off; x < W; x += 40) {
            roundRectPath(cr, x + 1.5, row * 20 + 1.5, 37, 17, 2);
            setColor(cr, mix(c, mortar, (row * 7 + static_cast<int>(x)) % 5 * 0.04));
            cairo_fill(cr);
        }
    }
}

void windows(cairo_t* cr, Rgb glowC) {
    for (double x = 80; x < W; x += 190) {
        cairo_move_to(cr, x, 150);
        cairo_line_to(cr, x, 95);
        // The half circle starts at (x, 95), where the left side ends, and finishes at (x + 40,
        // 95), where the right side begins, so the outline has no break.
        cairo_arc(cr, x + 20, 95, 20, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + 40, 150);
        cairo_close_path(cr);
        setColor(cr, glowC, 0.85);
        cairo_fill(cr);
        glow(cr, x + 20, 120, 60, glowC, 0.25);
    }
}

void dots(cairo_t* cr, Rgb c, double a, double step) {
    setColor(cr, c, a);
    for (double y = 10; y < H; y += step)
        for (double x = (static_cast<int>(y / step) % 2) * step / 2; x < W; x += step) {
            cairo_arc(cr, x, y, step * 0.14, 0, 2 * M_PI);
            cairo_fill(cr);
        }
}

void embers(cairo_t* cr, int n, Rgb c, std::uint32_t seed) {
    Dice d(seed);
    for (int i = 0; i < n; ++i) glow(cr, d.range(0, W), d.range(0, H), d.range(3, 8), c, d.range(0.3, 0.8));
}

void planet(cairo_t* cr, double x, double y, double r, Rgb c, bool ring) {
    ball(cr, x, y, r, c, 0);
    if (ring) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.9, 0.45);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        // The scale is undone before the stroke but the path keeps its shape, so the ring is a
        // flat ellipse with an even line of 3. For r = 38 its half axes are 72.2 and 17.1.
        cairo_restore(cr);
        setColor(cr, lighten(c, 0.5), 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

void snowflakes(cairo_t* cr, int n, std::uint32_t seed) {
    Dice d(seed);
    for (int i = 0; i < n; ++i) {
        const double x = d.range(0, W), y = d.range(0, H), r = d.range(1, 3);
        setColor(cr, Rgb{1, 1, 1}, d.range(0.5, 0.9));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void crystals(cairo_t* cr, int n, Rgb c, std::uint32_t seed) {
    Dice d(seed);
    for (int i = 0; i < n; ++i) {
        const double x = d.range(0, W), h = d.range(30, 90), w = d.range(8, 16), tilt = d.range(-12, 12);
        // Only the tip and the shoulders move by tilt while the foot stays put, so the crystal
        // leans. The shoulders sit at 0.8 of the height and of the half width.
        polygon(cr, {x - w, H, x - w * 0.8 + tilt, H - h * 0.8, x + tilt, H - h, x + w * 0.8 + tilt, H - h * 0.8,
                     x + w, H});
        setColor(cr, c, 0.55);
        // Keeps the path for the outline drawn next.
        cairo_fill_preserve(cr);
        setColor(cr, lighten(c, 0.5), 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

void gear(cairo_t* cr, double x, double y, double r, Rgb c) {
    cairo_new_path(cr);
    for (int i = 0; i < 24; ++i) {
        // Points lie 15 degrees apart and change radius in pairs: two at 1.18 * r, then two at r.
        // That makes 24 / 4 = 6 teeth with flat tops.
        const double a = i * M_PI / 12, rr = (i / 2) % 2 ? r : r * 1.18;
        cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // Runs against the direction of the outer edge, so under the winding rule the middle is left
    // open and the background shows through.
    cairo_arc_negative(cr, x, y, r * 0.4, 2 * M_PI, 0);
    setColor(cr, c);
    cairo_fill(cr);
}

void rainbow(cairo_t* cr) {
    const std::uint32_t bands[] = {0xFF8A80, 0xFFD180, 0xFFFF8D, 0xB9F6CA, 0x80D8FF, 0xB388FF};
    for (int i = 0; i < 6; ++i) {
        // Each radius shrinks by the line width, 16, so the bands touch without overlapping. They
        // run from 330 down to 250 around a point 60 below the field, so the bottom edge cuts off
        // the ends of the arcs.
        cairo_arc(cr, W / 2, H + 60, 330 - i * 16, M_PI, 2 * M_PI);
        setColor(cr, hex(bands[i]), 0.55);
        cairo_set_line_width(cr, 16);
        cairo_stroke(cr);
    }
}

// A soft darkening at the edges, so the field reads as one framed space.
void vignette(cairo_t* cr, double a) {
    // Clear up to 150 from the centre, then darker towards 576.6. The corners lie about 489 away
    // and so get roughly 0.79 of a, while the middles of the top and bottom edges stay clear.
    cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, H * 0.5, W / 2, H / 2, W * 0.62);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, a);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(p);
}

// Each case paints from back to front: first a sky or wall that covers the whole field, then ever
// nearer layers. The order of the calls is therefore part of the picture. Seeds belong to single
// calls, so changing one leaves the other layers alone. A number outside 1 to 20 gets the last
// skin.
void drawSkin(cairo_t* cr, int n) {
    switch (n) {
    case 1: // meadow
        sky(cr, hex(0x7EC8F2), hex(0xD6F0FF));
        disc(cr, 820, 60, 26, hex(0xFFF3B0), 0.35);
        clouds(cr, 9, hex(0xFFFFFF), 0.85, 11);
        hills(cr, 230, 30, 2.2, hex(0x9ED98C), 0.3);
        hills(cr, 265, 18, 3.1, hex(0x74C26A), 1.9);
        break;
    case 2: // sunset
        sky(cr, hex(0xF78CA0), hex(0xFFD29D));
        disc(cr, 465, 220, 46, hex(0xFFE9A8), 0.4);
        clouds(cr, 6, hex(0xFFE3EC), 0.6, 21, 30, 110);
        hills(cr, 240, 26, 2.6, hex(0xB0739E), 0.8);
        hills(cr, 272, 14, 3.6, hex(0x8E5A8A), 2.4);
        break;
    case 3: // starry night
        sky(cr, hex(0x141B3C), hex(0x34427A));
        stars(cr, 160, hex(0xFFFFFF), 31, 220);
        disc(cr, 150, 70, 22, hex(0xFFF8DC), 0.25);
        hills(cr, 250, 24, 2.3, hex(0x26305E), 1.1);
        break;
    case 4: // under the sea
        sky(cr, hex(0x3FB6D9), hex(0x1A5F9E));
        for (int i = 0; i < 5; ++i) glow(cr, 120 + i * 180, -20, 160, hex(0xC8F4FF), 0.25);
        bubbles(cr, 50, hex(0xE0F7FF), 41);
        weeds(cr, 26, hex(0x2E9C7A), 42);
        // Drawn after the weeds so the sand hides where they start.
        hills(cr, 285, 8, 4, hex(0xE3C98F), 0.5);
        break;
    case 5: // desert
        sky(cr, hex(0xFFD98A), hex(0xFFF2D0));
        disc(cr, 760, 70, 32, hex(0xFFFBE6), 0.45);
        hills(cr, 235, 22, 1.6, hex(0xF0C27B), 0.2);
        hills(cr, 270, 16, 2.4, hex(0xE3A95D), 2.2);
        break;
    case 6: // snowfield
        sky(cr, hex(0xB7D6F2), hex(0xEEF6FF));
        mountains(cr, 240, 120, 5, hex(0x9BB3D1), true, 61);
        hills(cr, 270, 12, 2.8, hex(0xF5F9FF), 0.6);
        snowflakes(cr, 120, 62);
        break;
    case 7: // forest
        sky(cr, hex(0xBDE8C8), hex(0xE8F8E2));
        // The paler trees stand higher and are drawn first, so the darker row in front overlaps
        // them and gives depth.
        trees(cr, 260, 26, hex(0x8BCB8B), hex(0x8D6E63), 71);
        trees(cr, 300, 22, hex(0x5DAE6B), hex(0x6D4C41), 72);
        break;
    case 8: // cave
        sky(cr, hex(0x3B2F2A), hex(0x5A463B));
        stalactites(cr, 30, hex(0x6B5548), 81, true);
        stalactites(cr, 22, hex(0x6B5548), 82, false);
        embers(cr, 12, hex(0xFFCC80), 83);
        break;
    case 9: // castle hall
        brickWall(cr, hex(0x8F8FA6), hex(0x6E6E84));
        windows(cr, hex(0xFFE7A3));
        cairo_rectangle(cr, 0, 270, W, 30);
        setColor(cr, hex(0x8E3B46), 0.8);
        cairo_fill(cr);
        break;
    case 10: // candy land
        sky(cr, hex(0xFFC7E3), hex(0xFFEFF7));
        dots(cr, hex(0xFFFFFF), 0.5, 46);
        hills(cr, 250, 26, 2.5, hex(0xF9A3CB), 0.4);
        hills(cr, 280, 12, 4.0, hex(0xC7A0F2), 1.3);
        break;
    case 11: // volcano
        sky(cr, hex(0x4A1F2A), hex(0xB34A2E));
        // The flat top between x = 430 and 500 is the crater; the glow below is centred on it at x
        // = 465.
        polygon(cr, {250, 300, 430, 120, 500, 120, 690, 300});
        shade(cr, hex(0x5B2C2C), 120, 300, 0.1, 0.2);
        cairo_new_path(cr);
        glow(cr, 465, 120, 80, hex(0xFF8A50), 0.7);
        embers(cr, 40, hex(0xFFAB40), 111);
        break;
    case 12: // space
        sky(cr, hex(0x0B0820), hex(0x2A1850));
        stars(cr, 220, hex(0xFFFFFF), 121);
        planet(cr, 760, 90, 38, hex(0xF2A65A), true);
        planet(cr, 130, 210, 20, hex(0x7FD4C9), false);
        break;
    case 13: // city at dusk
        sky(cr, hex(0x5E5AA8), hex(0xF7A88F));
        buildings(cr, 300, hex(0x4A467F), hex(0xFFE59A), 131);
        break;
    case 14: // autumn
        sky(cr, hex(0xFFD9A0), hex(0xFFF1DC));
        trees(cr, 270, 20, hex(0xF0954A), hex(0x8D6E63), 141);
        trees(cr, 300, 16, hex(0xD9603B), hex(0x6D4C41), 142);
        break;
    case 15: // above the clouds
        sky(cr, hex(0x8FD3FF), hex(0xEAF7FF));
        clouds(cr, 10, hex(0xFFFFFF), 0.7, 151, 30, 150);
        clouds(cr, 26, hex(0xFFFFFF), 0.95, 152, 240, 300);
        break;
    case 16: // jungle
        sky(cr, hex(0x6CC5A0), hex(0xC9EFC4));
        weeds(cr, 30, hex(0x3F9B5E), 161);
        trees(cr, 300, 18, hex(0x2E8B57), hex(0x5D4037), 162);
        break;
    case 17: // ice cave
        sky(cr, hex(0x1F5F8B), hex(0x6FC3DF));
        stalactites(cr, 26, hex(0x9FDCF2), 171, true);
        crystals(cr, 24, hex(0xB3ECFF), 172);
        break;
    case 18: // beach
        sky(cr, hex(0x6ED0F7), hex(0xCFF3FF));
        disc(cr, 120, 60, 24, hex(0xFFF6C2), 0.4);
        clouds(cr, 5, hex(0xFFFFFF), 0.85, 181, 20, 90);
        cairo_rectangle(cr, 0, 200, W, 50);
        setColor(cr, hex(0x2FA6D8));
        cairo_fill(cr);
        hills(cr, 262, 8, 2.0, hex(0xF6DFA4), 0.7);
        break;
    case 19: // haunted night
        sky(cr, hex(0x2B1B47), hex(0x5E3D7E));
        disc(cr, 780, 80, 34, hex(0xFFF0C2), 0.35);
        stars(cr, 60, hex(0xE1D5FF), 191, 200);
        trees(cr, 300, 12, hex(0x3A2757), hex(0x2A1C40), 192, true);
        break;
    case 20: // factory
        sky(cr, hex(0x56606E), hex(0x9AA4B1));
        gear(cr, 150, 120, 60, hex(0x6C7684));
        gear(cr, 240, 210, 40, hex(0x747F8D));
        gear(cr, 720, 150, 80, hex(0x6C7684));
        // Drawn after the gears, so both bars cross in front of them.
        for (double y : {60.0, 250.0}) {
            cairo_rectangle(cr, 0, y, W, 10);
            setColor(cr, hex(0x7E8896));
            cairo_fill(cr);
        }
        break;
    default: // 21: festival rainbow
        sky(cr, hex(0xA6E3FF), hex(0xFFF4FB));
        rainbow(cr);
        clouds(cr, 7, hex(0xFFFFFF), 0.9, 211, 150, 280);
        break;
    }
    // Runs last so that it darkens all layers alike. Skins 3, 12 and 19 have dark skies and get
    // the stronger edge.
    vignette(cr, n == 3 || n == 12 || n == 19 ? 0.35 : 0.18);
}

} // namespace

// Nothing is drawn here: the picture carries a callback that runs when the sheet is rendered. n is
// captured by value because the parameter is gone by then.
Picture skinPicture(int n) {
    return Picture{"Skin" + std::to_string(n), static_cast<int>(W), static_cast<int>(H),
                   [n](cairo_t* cr) { drawSkin(cr, n); }};
}

Picture backdropPicture() {
    return Picture{"GpuHaikeiBmp", 960, 640, [](cairo_t* cr) {
                       // Sets its own gradient because the one in sky ends at the field's height
                       // of 300, and this picture is 640 high.
                       setLinear(cr, 0, 0, 0, 640, {{0, Rgb{0.16, 0.19, 0.32}}, {1, Rgb{0.09, 0.1, 0.19}}});
                       cairo_paint(cr);
                       dots(cr, hex(0xFFFFFF), 0.04, 32);
                       // a rounded frame around the field (15, 140, 930 x 300)
                       roundRectPath(cr, 7, 132, 946, 316, 12);
                       // The frame reaches 8 pixels beyond the field on every side, from (7, 132)
                       // to (953, 448), and is shaded over that height.
                       shade(cr, hex(0x47507A), 132, 448, 0.25, 0.2);
                       ink(cr, hex(0x47507A), 2);
                       // This dark panel covers the inside of the frame and leaves a margin of 2
                       // around the field: x 13 to 947 against 15 to 945.
                       cairo_rectangle(cr, 13, 138, 934, 304);
                       setColor(cr, hex(0x101224));
                       cairo_fill(cr);
                   }};
}

} // namespace art
