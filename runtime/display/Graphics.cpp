/*
 * Keeps a list of shapes, appending bitmaps to it and measuring it as one local box. The box is
 * worked out afresh from cmds at each call.
 */
#include "runtime/display/Graphics.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace rt {

Rect Graphics::bounds() const {
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
    auto take = [&](double px, double py) {
        x0 = std::min(x0, px);
        y0 = std::min(y0, py);
        x1 = std::max(x1, px);
        y1 = std::max(y1, py);
    };
    for (const auto& c : cmds) {
        if (c.kind == DrawCmd::Kind::Polygon || c.kind == DrawCmd::Kind::Polyline) {
            for (const auto& p : c.points) take(p.x, p.y);
        } else {
            take(c.x, c.y);
            take(c.x + c.w, c.y + c.h);
        }
    }
    // The extremes still cross when no point was taken, as with an empty list or polygons without
    // points.
    if (x0 > x1) return Rect{};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void Graphics::drawBitmap(BitmapPtr picture, const Rect& box) {
    if (!picture) return;
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Bitmap;
    cmd.x = box.x;
    cmd.y = box.y;
    cmd.w = box.w > 0 ? box.w : picture->width;
    cmd.h = box.h > 0 ? box.h : picture->height;
    // The size fallbacks above read picture, so the move has to come after them.
    cmd.bitmap = std::move(picture);
    cmds.push_back(std::move(cmd));
}

} // namespace rt
