#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/BitmapData.h"
#include "runtime/core/Geometry.h"

namespace rt {

// Where a text sits across its line: within the text's box when it has a
// width, else around its x.
enum class TextAlign : std::uint8_t { Left, Center, Right };

// One vector shape of a display object's own content, in its local space.
// Colours are 0xAARRGGBB; a zero alpha means "none".
struct DrawCmd {
    enum class Kind : std::uint8_t { Rect, RoundRect, Ellipse, Polygon, Polyline, Text, Bitmap };
    Kind kind = Kind::Rect;
    double x = 0, y = 0, w = 0, h = 0;
    double radius = 0;          // corner radius of RoundRect
    std::vector<Point> points;  // Polygon / Polyline, local coordinates
    std::uint32_t fill = 0;
    std::uint32_t fill2 = 0;    // vertical gradient end colour (0: plain fill)
    std::uint32_t stroke = 0;
    double strokeWidth = 0;
    // Text
    std::string text;
    double fontSize = 20;
    bool bold = false;
    TextAlign align = TextAlign::Left; // within [x, x + w]; (x, y) is the top-left of the text box
    // Bitmap
    BitmapPtr bitmap;
};

struct Graphics {
    std::vector<DrawCmd> cmds;
    void clear() { cmds.clear(); }
    bool empty() const { return cmds.empty(); }
    // Adds the picture drawn over the box, top-left at the box's corner; a side the box leaves
    // at zero takes the picture's own, so the default box shows it at its size at the origin.
    // Without a picture nothing is added.
    void drawBitmap(BitmapPtr picture, const Rect& box = {});
    // Bounding box of every shape (local coordinates).
    Rect bounds() const;
};

} // namespace rt
