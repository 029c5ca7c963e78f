/*
 * Double-precision points, boxes and affine transforms for placing and measuring content. A matrix
 * composed from position, scale and rotation is multiplied under its parent's to carry points
 * outward, and inverted to bring them back in. Everything is a plain value with no shared state.
 */
#pragma once
#include <array>
#include <cmath>

#include "runtime/core/Angle.h"

namespace rt {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    // The right and bottom edges are outside, so boxes that touch never both claim a point.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
};

// 2D affine transform: [a c tx; b d ty].
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales, then turns, then moves: (1, 0) with sx 2, 90 degrees and position (10, 5) becomes
    // (2, 0), (0, 2), then (10, 7).
    static Matrix compose(double x, double y, double sx, double sy, double rotationDeg) {
        const double r = radiansOf(rotationDeg);
        const double cs = std::cos(r), sn = std::sin(r);
        return Matrix{cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    // this * o: apply o first, then this.
    Matrix operator*(const Matrix& o) const {
        return Matrix{a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                      b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The four corners of `r` under the transform.
    std::array<Point, 4> corners(const Rect& r) const {
        return {apply({r.x, r.y}), apply({r.x + r.w, r.y}), apply({r.x, r.y + r.h}), apply({r.x + r.w, r.y + r.h})};
    }
    Matrix inverted() const {
        const double det = a * d - b * c;
        // A zero scale has no inverse; every point then maps to (0, 0).
        if (det == 0) return Matrix{0, 0, 0, 0, 0, 0};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Matrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

} // namespace rt
