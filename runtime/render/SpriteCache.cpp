/*
 * Keeps rendered pictures of single objects' own drawing and copies them instead of drawing again.
 * paint() compares an object's content, scale, rotation and subpixel position with its entry, then
 * either records the new state and declines, or builds the picture through the painter and copies
 * it. The painter draws the object itself whenever paint() returns false. Pictures count against a
 * byte budget, and endFrame() has to follow each frame, because its counter decides which entries
 * are stale.
 */
#include "runtime/render/SpriteCache.h"

#include <cmath>

#include "runtime/render/TreePainter.h"

namespace rt {

namespace {

// Equal point counts are settled before the loop, so q.points[i] stays in range. Bitmaps are
// compared as pointers, not pixel by pixel.
bool sameCmd(const DrawCmd& p, const DrawCmd& q) {
    if (p.kind != q.kind || p.x != q.x || p.y != q.y || p.w != q.w || p.h != q.h || p.radius != q.radius ||
        p.fill != q.fill || p.fill2 != q.fill2 || p.stroke != q.stroke || p.strokeWidth != q.strokeWidth ||
        p.fontSize != q.fontSize || p.bold != q.bold || p.align != q.align || p.bitmap != q.bitmap ||
        p.points.size() != q.points.size() || p.text != q.text)
        return false;
    for (std::size_t i = 0; i < p.points.size(); ++i) {
        if (p.points[i].x != q.points[i].x || p.points[i].y != q.points[i].y) return false;
    }
    return true;
}

// Positions are kept to a quarter pixel, so a picture can be reused wherever
// the object stands on that grid.
double quarter(double v) { return std::round(v * 4) / 4; }

} // namespace

SpriteCache::SpriteCache(int targetWidth, int targetHeight, std::size_t maxBytes)
    : targetW_(targetWidth), targetH_(targetHeight), maxBytes_(maxBytes) {}

SpriteCache::~SpriteCache() {
    for (auto& [o, e] : entries_) drop(e);
}

std::size_t SpriteCache::sprites() const {
    std::size_t n = 0;
    for (const auto& [o, e] : entries_) n += e.sprite != nullptr;
    return n;
}

bool SpriteCache::worthCaching(const DisplayObject& o) {
    const auto* field = dynamic_cast<const TextField*>(&o);
    if (field && !field->text.empty()) return true;
    const auto& cmds = o.graphics.cmds;
    if (cmds.empty()) return false;
    if (cmds.size() > 1) return true;
    const DrawCmd& c = cmds[0];
    // A plain rectangle or a picture is already a straight copy.
    if (c.kind == DrawCmd::Kind::Bitmap) return false;
    if (c.kind == DrawCmd::Kind::Rect && c.fill2 == 0 && !((c.stroke >> 24) && c.strokeWidth > 0)) return false;
    return true;
}

bool SpriteCache::sameContent(const Entry& e, const DisplayObject& o) {
    const auto* field = dynamic_cast<const TextField*>(&o);
    if (e.hasText != (field != nullptr)) return false;
    if (field && (field->text != e.text || !(TextStyle{field->fontSize, field->bold, field->align, field->width, field->html} == e.style) ||
                  field->color != e.colour))
        return false;
    const auto& cmds = o.graphics.cmds;
    if (cmds.size() != e.cmds.size()) return false;
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        if (!sameCmd(cmds[i], e.cmds[i])) return false;
    }
    return true;
}

void SpriteCache::takeContent(Entry& e, const DisplayObject& o) {
    e.cmds = o.graphics.cmds;
    const auto* field = dynamic_cast<const TextField*>(&o);
    e.hasText = field != nullptr;
    if (field) {
        e.text = field->text;
        e.style = TextStyle{field->fontSize, field->bold, field->align, field->width, field->html};
        e.colour = field->color;
    } else {
        e.text.clear();
    }
}

// Entry has no destructor, so erasing one without this call would leak its surface and leave
// bytes_ too high. Content and matrix stay as they are; paint() overwrites them.
void SpriteCache::drop(Entry& e) {
    if (e.sprite) {
        cairo_surface_destroy(e.sprite);
        bytes_ -= e.spriteBytes;
    }
    e.sprite = nullptr;
    e.spriteBytes = 0;
    e.unusable = false;
    e.boundsKnown = false;
    e.empty = false;
}

bool SpriteCache::paint(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, TreePainter& painter) {
    // Far-flung positions are left to cairo (and keep the pixel sums below in range).
    if (!(std::abs(m.tx) < 1e6 && std::abs(m.ty) < 1e6)) return false;
    // Splits the position into whole pixels and a quarter-pixel rest: tx = 12.3 gives ix = 12 and
    // fx = 0.25, while 12.9 gives fx = 1 and so lands on pixel 13. Only the rest is part of the
    // match, so moves by whole pixels reuse the picture.
    const double ix = std::floor(m.tx), iy = std::floor(m.ty);
    const double fx = quarter(m.tx - ix), fy = quarter(m.ty - iy);
    // The address is only a key and is not dereferenced, so an entry may outlive its object. A
    // fresh entry is told by lastUse 0, since frame_ starts at 1.
    Entry& e = entries_[&o];
    const bool same = e.lastUse != 0 && e.a == m.a && e.b == m.b && e.c == m.c && e.d == m.d && e.fx == fx &&
                      e.fy == fy && sameContent(e, o);
    if (!same) {
        // New or changed: draw it directly this frame, remember what it showed.
        drop(e);
        takeContent(e, o);
        e.a = m.a;
        e.b = m.b;
        e.c = m.c;
        e.d = m.d;
        e.fx = fx;
        e.fy = fy;
        e.lastUse = frame_;
        return false;
    }
    e.lastUse = frame_;
    if (!e.boundsKnown) {
        // Where the content lies relative to its whole-pixel position.
        const Matrix placed{m.a, m.b, m.c, m.d, ix + fx, iy + fy};
        double box[4];
        e.boundsKnown = true;
        e.empty = !painter.ownBounds(o, placed, box);
        if (!e.empty) {
            // The box gets a pixel of margin and is stored relative to ix. With ix = 100 and a box
            // from 97.6 to 150.2, relX is 97 - 1 - 100 = -4 and spriteW is 151 + 1 - 100 + 4 = 56,
            // covering pixels 96 to 152.
            e.relX = int(std::floor(box[0])) - 1 - int(ix);
            e.relY = int(std::floor(box[1])) - 1 - int(iy);
            e.spriteW = int(std::ceil(box[2])) + 1 - int(ix) - e.relX;
            e.spriteH = int(std::ceil(box[3])) + 1 - int(iy) - e.relY;
        }
    }
    if (e.empty) return true;
    const double x0 = ix + e.relX, y0 = iy + e.relY;
    // Wholly off the frame (parked out of sight): nothing to draw.
    if (x0 >= targetW_ || y0 >= targetH_ || x0 + e.spriteW <= 0 || y0 + e.spriteH <= 0) return true;
    if (e.unusable) return false;
    if (!e.sprite) {
        const std::int64_t w = e.spriteW, h = e.spriteH;
        const std::size_t need = std::size_t(w) * std::size_t(h) * 4;
        // Pictures larger than the frame are not kept: they are drawn as they are.
        if (w <= 0 || h <= 0 || w * h > std::int64_t(targetW_) * targetH_ || bytes_ + need > maxBytes_) {
            // The mark stays until drop() resets it, so the size test is not repeated each frame.
            e.unusable = true;
            return false;
        }
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            e.unusable = true;
            return false;
        }
        cairo_t* scr = cairo_create(s);
        // A new context starts with cairo's default joins and caps; without this copy, strokes
        // would change shape once the picture takes over.
        cairo_set_line_join(scr, cairo_get_line_join(cr));
        cairo_set_line_cap(scr, cairo_get_line_cap(cr));
        const Matrix placed{m.a, m.b, m.c, m.d, ix + fx, iy + fy};
        // Shifts the picture's corner to (0, 0) and draws at full alpha. The alpha is applied when
        // copying, so an object that only fades keeps its picture.
        painter.drawOwn(scr, o, Matrix{1, 0, 0, 1, -x0, -y0} * placed, 1.0);
        cairo_destroy(scr);
        cairo_surface_flush(s);
        e.sprite = s;
        e.spriteBytes = need;
        bytes_ += need;
        ++builds_;
    } else {
        ++hits_;
    }
    // x0 and y0 are whole device pixels, so the copy needs no resampling.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, e.sprite, x0, y0);
    if (alpha >= 1) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    return true;
}

void SpriteCache::clear() {
    for (auto& [o, e] : entries_) drop(e);
    entries_.clear();
}

void SpriteCache::endFrame(int keepFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With keepFrames 30, an entry last used in frame 10 survives the end of frame 40 and goes
        // at the end of frame 41.
        if (frame_ - it->second.lastUse > static_cast<std::uint64_t>(std::max(0, keepFrames))) {
            drop(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

} // namespace rt
