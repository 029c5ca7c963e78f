/*
 * Draws a display object and its descendants onto a cairo context and measures the device area
 * they cover. paint() and paintAs() set the line style and enter node(), which applies the clip
 * window; unclipped() then settles the alpha, draws the object's own content and goes back to
 * node() for each visible child. content() offers that drawing to the sprite cache first, and the
 * cache calls back into ownBounds() and drawOwn() to make its picture. Matrices are multiplied
 * here and set whole on the context, so no step relies on the matrix an earlier one left. Drawing
 * and measuring take texts from the same layout cache.
 */
#include "runtime/render/TreePainter.h"

#include <pango/pangocairo.h>

#include "runtime/render/SpriteCache.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// At this alpha a full channel is 255 / 512, just under half a step of 8 bits, so it would round
// to nothing.
constexpr double kInvisibleAlpha = 1.0 / 512;

bool visibleColour(std::uint32_t argb) { return (argb >> 24) != 0; }

// The colour is 0xAARRGGBB with straight alpha, as cairo expects here: 0x80FF0000 with alphaMul
// 0.5 gives full red at alpha 128 / 255 * 0.5, about 0.25.
void setColour(cairo_t* cr, std::uint32_t argb, double alphaMul) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          ((argb >> 24) & 0xFF) / 255.0 * alphaMul);
}

void addStop(cairo_pattern_t* p, double at, std::uint32_t argb, double alphaMul) {
    cairo_pattern_add_color_stop_rgba(p, at, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                                      (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0 * alphaMul);
}

// The order of the fields matters: cairo stores xx, yx, xy, yy, x0, y0, so b feeds y from x and c
// feeds x from y.
cairo_matrix_t toCairo(const Matrix& m) { return cairo_matrix_t{m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// Local box of a shape, before its stroke.
Rect shapeBox(const DrawCmd& c) {
    // These kinds are placed by their points alone; x, y, w and h are not used for them.
    if (c.kind == DrawCmd::Kind::Polygon || c.kind == DrawCmd::Kind::Polyline) {
        if (c.points.empty()) return Rect{};
        double x0 = c.points[0].x, y0 = c.points[0].y, x1 = x0, y1 = y0;
        for (const auto& p : c.points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return Rect{x0, y0, x1 - x0, y1 - y0};
    }
    // Negative sizes are turned round: x = 10 with w = -4 gives a box from 6 with width 4.
    const double x0 = std::min(c.x, c.x + c.w), y0 = std::min(c.y, c.y + c.h);
    return Rect{x0, y0, std::abs(c.w), std::abs(c.h)};
}

// A polyline is a line: drawn in its stroke colour, or its fill colour when it has no stroke.
std::uint32_t lineColour(const DrawCmd& c) { return visibleColour(c.stroke) ? c.stroke : c.fill; }
// Used for drawing and for measuring alike, so a line without a width is 1 wide in both.
double lineWidth(const DrawCmd& c) { return c.strokeWidth > 0 ? c.strokeWidth : 1.0; }

// Shared by shape(), paints() and growOwn(), which have to agree on whether an outline exists.
bool strokes(const DrawCmd& c) { return visibleColour(c.stroke) && c.strokeWidth > 0; }

// Cairo reads width * height pixels straight from the vector's memory, so a shorter vector must be
// refused before a surface is made over it.
bool bitmapUsable(const DrawCmd& c) {
    if (!c.bitmap) return false;
    const BitmapData& b = *c.bitmap;
    return b.width > 0 && b.height > 0 &&
           b.pixels.size() >= static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
}

// Four Bézier quarters, starting and ending at the point furthest along x from the centre.
void ellipsePath(cairo_t* cr, double x, double y, double w, double h) {
    constexpr double k = 0.5522847498307936; // control-point distance of a quarter circle
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    cairo_move_to(cr, cx + rx, cy);
    cairo_curve_to(cr, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    cairo_curve_to(cr, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    cairo_curve_to(cr, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    cairo_curve_to(cr, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    cairo_close_path(cr);
}

void roundRectPath(cairo_t* cr, const Rect& r, double radius) {
    // The radius is held to half the shorter side, so a 100 by 20 box with radius 30 gets 10 and
    // its ends become half circles.
    radius = std::min({radius, r.w / 2, r.h / 2});
    if (!(radius > 0)) {
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        return;
    }
    const double x1 = r.x + r.w, y1 = r.y + r.h;
    // Without a new sub-path, cairo_arc would draw a line from any current point to the start of
    // the first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - radius, r.y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.x + radius, y1 - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The box holds no meaningful values until `any` is set; the first finite point fills both
// corners. Points that are not finite are skipped so they cannot spoil the minimum and maximum.
void growBox(double box[4], bool& any, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!any) {
        box[0] = box[2] = x;
        box[1] = box[3] = y;
        any = true;
        return;
    }
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
}

void growBoxByRect(double box[4], bool& any, const Matrix& m, const Rect& r) {
    // Under rotation or skew any of the four corners can be the outermost, so all are taken.
    for (const auto& p : m.corners(r)) growBox(box, any, p.x, p.y);
}

// Room around a text's ink: antialiasing and the emboldening of faces
// without a bold cut reach a little past what the layout reports.
double textPad(double fontSize) { return 1 + (std::isfinite(fontSize) ? std::clamp(fontSize, 0.0, 1000.0) : 0) / 12; }

// Drawing and measuring both build their styles through these two helpers, so both find the same
// cached layout. A draw command's text leaves html at false.
TextStyle fieldStyle(const TextField& t) { return TextStyle{t.fontSize, t.bold, t.align, t.width, t.html}; }
TextStyle cmdStyle(const DrawCmd& c) { return TextStyle{c.fontSize, c.bold, c.align, c.w}; }

} // namespace

// A matrix that cannot be inverted puts a cairo context into an error state that stops all later
// drawing on it, so a flattened object, such as one with scale 0, is skipped instead.
bool drawableMatrix(const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
        if (!std::isfinite(v)) return false;
    }
    return std::abs(m.a * m.d - m.b * m.c) > 1e-12;
}

void TreePainter::paint(cairo_t* cr, const DisplayObject& o, const Matrix& parent) {
    if (!o.visible) return;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    node(cr, o, parent * o.localMatrix(), o.alpha, 1.0);
}

// Uses m in place of the object's own matrix and ignores its own visibility and alpha; its
// descendants still apply theirs.
void TreePainter::paintAs(cairo_t* cr, const DisplayObject& o, const Matrix& m) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    node(cr, o, m, 1.0, 1.0);
}

// `alpha` is the object's own value, while `alphaMul` is the product of its ancestors' since the
// last group, inside which it starts again at 1.
void TreePainter::node(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, double alphaMul) {
    if (!drawableMatrix(m)) return;
    if (o.clipRect) {
        // Everything of the subtree is cut to the object's window.
        cairo_save(cr);
        const cairo_matrix_t cm = toCairo(m);
        cairo_set_matrix(cr, &cm);
        cairo_rectangle(cr, o.clipRect->x, o.clipRect->y, o.clipRect->w, o.clipRect->h);
        // Cairo stores path points already transformed, so the window keeps its place and rotation
        // when the matrix is reset.
        cairo_identity_matrix(cr);
        cairo_clip(cr);
        unclipped(cr, o, m, alpha, alphaMul);
        cairo_restore(cr);
        return;
    }
    unclipped(cr, o, m, alpha, alphaMul);
}

void TreePainter::unclipped(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, double alphaMul) {
    // An alpha that is not finite counts as fully opaque.
    const double a = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    if (a * alphaMul < kInvisibleAlpha) return;
    const Container* kids = o.asContainer();
    // A single paint has nothing to overlap, so its alpha can simply be multiplied in. The limit
    // of 2 lets the count stop as soon as the answer is known.
    if (a < 1 && paints(o, 2) > 1) {
        // Overlapping parts must not show through each other: fade the subtree as one picture.
        double box[4];
        if (!deviceBounds(o, m, box)) return;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        // The clip bounds the group's temporary surface to the subtree's area, with a pixel of
        // margin for soft edges.
        const double x0 = std::floor(box[0]) - 1, y0 = std::floor(box[1]) - 1;
        cairo_rectangle(cr, x0, y0, std::ceil(box[2]) + 1 - x0, std::ceil(box[3]) + 1 - y0);
        cairo_clip(cr);
        double ext[4];
        cairo_clip_extents(cr, &ext[0], &ext[1], &ext[2], &ext[3]);
        // A subtree wholly outside the target or an outer clip is left before any group surface is
        // made.
        if (ext[2] <= ext[0] || ext[3] <= ext[1]) {
            cairo_restore(cr);
            return;
        }
        cairo_push_group(cr);
        ++groups_;
        // Inside the group everything is drawn at full strength and the whole fade is applied once
        // at the end: own alpha 0.5 under an ancestor's 0.5 paints the group at 0.25.
        content(cr, o, m, 1.0);
        if (kids) {
            for (const auto& ch : kids->children()) {
                if (ch->visible) node(cr, *ch, m * ch->localMatrix(), ch->alpha, 1.0);
            }
        }
        cairo_pop_group_to_source(cr);
        cairo_identity_matrix(cr);
        cairo_paint_with_alpha(cr, a * alphaMul);
        cairo_restore(cr);
        return;
    }
    alphaMul *= a;
    // An object's own content goes first, so its children lie on top of it.
    content(cr, o, m, alphaMul);
    if (kids) {
        for (const auto& ch : kids->children()) {
            if (ch->visible) node(cr, *ch, m * ch->localMatrix(), ch->alpha, alphaMul);
        }
    }
}

void TreePainter::content(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alphaMul) {
    const auto* field = dynamic_cast<const TextField*>(&o);
    if (o.graphics.cmds.empty() && (!field || field->text.empty())) return;
    // A false from the cache means it has drawn nothing, so the object is drawn directly below.
    if (sprites_ && SpriteCache::worthCaching(o) && sprites_->paint(cr, o, m, alphaMul, *this)) return;
    drawOwn(cr, o, m, alphaMul);
}

// Also called by the sprite cache with a context and matrix of its own, so it must not go back
// through the cache. A field's text is drawn after the commands, at the object's local origin.
void TreePainter::drawOwn(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alphaMul) {
    const cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    for (const auto& c : o.graphics.cmds) shape(cr, c, alphaMul);
    const auto* field = dynamic_cast<const TextField*>(&o);
    if (field && !field->text.empty()) text(cr, field->text, fieldStyle(*field), 0, 0, field->color, alphaMul);
}

// Kinds that end in `break` leave a path for the shared fill and stroke below; the others finish
// their drawing and return.
void TreePainter::shape(cairo_t* cr, const DrawCmd& c, double alphaMul) {
    switch (c.kind) {
    case DrawCmd::Kind::Text:
        if (!c.text.empty() && visibleColour(c.fill)) text(cr, c.text, cmdStyle(c), c.x, c.y, c.fill, alphaMul);
        return;
    case DrawCmd::Kind::Bitmap: {
        if (!bitmapUsable(c)) return;
        const BitmapData& b = *c.bitmap;
        // The surface only reads the pixels: it is a source, never a target.
        auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.pixels.data()));
        cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, b.width, b.height,
                                                                 b.width * 4);
        // The scale, the clip and the source belong to this picture alone; the restore keeps them
        // away from the commands that follow.
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        // Without a positive width and height the bitmap keeps its own size; a 64 pixel wide one
        // with w = 32 is scaled by 0.5.
        if (c.w > 0 && c.h > 0) cairo_scale(cr, c.w / b.width, c.h / b.height);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        // The rectangle is in bitmap pixels because the scale is already set, and it limits the
        // paint to the picture's area.
        cairo_rectangle(cr, 0, 0, b.width, b.height);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alphaMul);
        cairo_restore(cr);
        cairo_surface_destroy(s);
        return;
    }
    case DrawCmd::Kind::Polyline: {
        const std::uint32_t colour = lineColour(c);
        if (!visibleColour(colour) || c.points.size() < 2) return;
        cairo_move_to(cr, c.points[0].x, c.points[0].y);
        for (std::size_t i = 1; i < c.points.size(); ++i) cairo_line_to(cr, c.points[i].x, c.points[i].y);
        setColour(cr, colour, alphaMul);
        cairo_set_line_width(cr, lineWidth(c));
        cairo_stroke(cr);
        return;
    }
    case DrawCmd::Kind::Rect: cairo_rectangle(cr, c.x, c.y, c.w, c.h); break;
    case DrawCmd::Kind::RoundRect: roundRectPath(cr, shapeBox(c), c.radius); break;
    case DrawCmd::Kind::Ellipse: ellipsePath(cr, c.x, c.y, c.w, c.h); break;
    case DrawCmd::Kind::Polygon:
        if (c.points.size() < 2) return;
        cairo_move_to(cr, c.points[0].x, c.points[0].y);
        for (std::size_t i = 1; i < c.points.size(); ++i) cairo_line_to(cr, c.points[i].x, c.points[i].y);
        cairo_close_path(cr);
        break;
    }
    // The outline is painted after the fill and lies centred on the edge, so half its width covers
    // the fill.
    const bool stroke = strokes(c);
    if (visibleColour(c.fill)) {
        // A second colour makes a vertical gradient from the top to the bottom of the shape's
        // local box; 0 means a flat fill.
        if (c.fill2 != 0) {
            const Rect box = shapeBox(c);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, box.y, 0, box.y + box.h);
            addStop(g, 0, c.fill, alphaMul);
            addStop(g, 1, c.fill2, alphaMul);
            cairo_set_source(cr, g);
            // The context holds its own reference to the gradient by now.
            cairo_pattern_destroy(g);
        } else {
            setColour(cr, c.fill, alphaMul);
        }
        // cairo_fill discards the path, so it is preserved when an outline still has to follow it.
        if (stroke) cairo_fill_preserve(cr);
        else cairo_fill(cr);
    }
    if (stroke) {
        setColour(cr, c.stroke, alphaMul);
        cairo_set_line_width(cr, c.strokeWidth);
        cairo_stroke(cr);
    }
    // A shape with neither fill nor stroke would otherwise leave its path behind, to be painted
    // with the next command.
    cairo_new_path(cr);
}

void TreePainter::text(cairo_t* cr, const std::string& s, const TextStyle& st, double x, double y,
                       std::uint32_t colour, double alphaMul) {
    const TextLayout& laid = texts_.get(s, st);
    setColour(cr, colour, alphaMul);
    // Pango draws the layout with its top left corner at the current point, so y is the top of the
    // text and not its baseline.
    cairo_move_to(cr, x + laid.offsetX, y);
    pango_cairo_show_layout(cr, laid.layout);
    cairo_new_path(cr);
}

// Counts separate paint operations in the subtree, giving up once the limit is reached. A filled
// and stroked rectangle counts as two, since its outline overlaps its fill.
int TreePainter::paints(const DisplayObject& o, int limit) const {
    int n = 0;
    for (const auto& c : o.graphics.cmds) {
        switch (c.kind) {
        case DrawCmd::Kind::Text: n += !c.text.empty() && visibleColour(c.fill); break;
        case DrawCmd::Kind::Bitmap: n += bitmapUsable(c); break;
        case DrawCmd::Kind::Polyline: n += visibleColour(lineColour(c)); break;
        default: n += visibleColour(c.fill) + strokes(c); break;
        }
        if (n >= limit) return n;
    }
    if (const auto* field = dynamic_cast<const TextField*>(&o); field && !field->text.empty()) ++n;
    if (const Container* kids = o.asContainer()) {
        for (const auto& ch : kids->children()) {
            if (n >= limit) return n;
            // The child gets only what is left of the limit, which bounds the work on large trees.
            if (ch->visible && ch->alpha >= kInvisibleAlpha) n += paints(*ch, limit - n);
        }
    }
    return n;
}

// Colours are not looked at, so an unseen shape still enlarges the box; that costs area but cuts
// nothing off.
void TreePainter::growOwn(const DisplayObject& d, const Matrix& dm, double box[4], bool& any) {
    for (const auto& c : d.graphics.cmds) {
        if (c.kind == DrawCmd::Kind::Text) {
            if (c.text.empty()) continue;
            const TextLayout& laid = texts_.get(c.text, cmdStyle(c));
            const double pad = textPad(c.fontSize);
            growBoxByRect(box, any, dm,
                          Rect{c.x + laid.inkX - pad, c.y + laid.inkY - pad, laid.inkW + 2 * pad, laid.inkH + 2 * pad});
            continue;
        }
        Rect r = shapeBox(c);
        // Mirrors the case in shape() where a bitmap without a positive size is drawn at its own.
        if (c.kind == DrawCmd::Kind::Bitmap && bitmapUsable(c) && !(c.w > 0 && c.h > 0))
            r = Rect{c.x, c.y, double(c.bitmap->width), double(c.bitmap->height)};
        // Half the line lies outside the shape, plus 1 for soft edges: a stroke of width 4 gives a
        // pad of 3. Pads are in local units and scale with the matrix.
        const double pad = c.kind == DrawCmd::Kind::Polyline ? lineWidth(c) / 2 + 1
                                                             : (strokes(c) ? c.strokeWidth / 2 + 1 : 1);
        growBoxByRect(box, any, dm, Rect{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad});
    }
    if (const auto* field = dynamic_cast<const TextField*>(&d); field && !field->text.empty()) {
        const TextLayout& laid = texts_.get(field->text, fieldStyle(*field));
        const double pad = textPad(field->fontSize);
        growBoxByRect(box, any, dm, Rect{laid.inkX - pad, laid.inkY - pad, laid.inkW + 2 * pad, laid.inkH + 2 * pad});
    }
}

// The box is filled only when this returns true; on false its values must not be read.
bool TreePainter::ownBounds(const DisplayObject& o, const Matrix& m, double box[4]) {
    bool any = false;
    if (drawableMatrix(m)) growOwn(o, m, box, any);
    return any;
}

bool TreePainter::deviceBounds(const DisplayObject& o, const Matrix& m, double box[4]) {
    bool any = false;
    // A lambda cannot name itself, so it is passed to itself as `self` to walk the tree.
    auto take = [&](const DisplayObject& d, const Matrix& dm, auto& self) -> void {
        if (!drawableMatrix(dm)) return;
        growOwn(d, dm, box, any);
        if (const Container* kids = d.asContainer()) {
            for (const auto& ch : kids->children()) {
                // Skips the same children as paints(). Their clip windows are not subtracted, so
                // the box may be larger than what is finally seen.
                if (ch->visible && ch->alpha >= kInvisibleAlpha) self(*ch, dm * ch->localMatrix(), self);
            }
        }
    };
    take(o, m, take);
    return any;
}

} // namespace rt
