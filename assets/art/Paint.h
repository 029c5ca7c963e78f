#pragma once
#include <initializer_list>
// Small drawing kit of the art generator: colours, shapes with the game's
// look (dark outline of the fill's own hue, soft top-down shading, a glint).
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighten(Rgb c, double t) { return mix(c, Rgb{1, 1, 1}, t); }
inline Rgb darken(Rgb c, double t) { return mix(c, Rgb{0, 0, 0}, t); }
// The outline colour of a fill: the same hue, much darker.
inline Rgb inkOf(Rgb c) { return darken(c, 0.62); }

void setColor(cairo_t* cr, Rgb c, double a = 1.0);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path with a vertical light-to-dark ramp of the colour
// over [y0, y1], keeping the path.
// One colour stop of a gradient: where (0 to 1), colour and opacity.
struct Stop {
    double at;
    Rgb c;
    double a = 1.0;
};
// Makes the linear gradient from (x0, y0) to (x1, y1) through the stops the
// source of the following fill or paint.
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);

void shade(cairo_t* cr, Rgb c, double y0, double y1, double light = 0.28, double dark = 0.18);
// Strokes the current path with the colour's ink.
void ink(cairo_t* cr, Rgb c, double width = 1.5);
// Fills the current path with the colour and strokes it with its ink.
void fillAndInk(cairo_t* cr, Rgb c, double width = 1.5);
// A rounded block with shading, a top glint and an outline.
void block(cairo_t* cr, double x, double y, double w, double h, Rgb c, double r = 4);
// Radial ball with a glint.
void ball(cairo_t* cr, double cx, double cy, double rad, Rgb c, double outline = 1.4);
// A cute pair of eyes looking by (lookX, lookY) in [-1, 1].
void eyes(cairo_t* cr, double cx, double cy, double gap, double size, double lookX = 0, double lookY = 0);
// A closed polygon through the points (x0, y0, x1, y1, ...).
void polygon(cairo_t* cr, const std::vector<double>& pts);
// A closed star path round (cx, cy): `points` tips at `outer` and the notches
// between them at `inner`, the first tip at the angle `turn`.
void star(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double turn = 0);
// Soft glow: a radial fade of the colour.
void glow(cairo_t* cr, double cx, double cy, double rad, Rgb c, double a);

// Deterministic random numbers, so every build draws the same art.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : s_(seed ? seed : 1) {}
    double next(); // [0, 1)
    double range(double a, double b) { return a + (b - a) * next(); }

private:
    std::uint32_t s_;
};

// One named picture of a sheet.
struct Picture {
    std::string name;
    int w = 0, h = 0;
    std::function<void(cairo_t*)> draw;
};

} // namespace art
