#pragma once
#include <cairo.h>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/TextLayout.h"

namespace rt {

class SpriteCache;

// Paints a display object and its children into a cairo context: each
// object's own shapes first, then its children in order, under the nested
// transforms, with visibility and alpha. Alpha of a subtree that draws more
// than one thing is applied to the subtree as a whole (an offscreen group
// clipped to the subtree's bounds); a single shape just takes the alpha.
// An object with a clip rectangle cuts its whole subtree to it.
class TreePainter {
public:
    explicit TreePainter(TextLayoutCache& texts, SpriteCache* sprites = nullptr) : texts_(texts), sprites_(sprites) {}

    // Where pictures of still objects are kept; null: everything is drawn each time.
    void setSprites(SpriteCache* sprites) { sprites_ = sprites; }

    // Paints o placed by its own transform under `parent`.
    void paint(cairo_t* cr, const DisplayObject& o, const Matrix& parent = {});
    // Paints o as if its own transform, alpha and visibility were `m`, 1 and
    // true: the way a picture is made of an object wherever it stands.
    void paintAs(cairo_t* cr, const DisplayObject& o, const Matrix& m);

    // o's own shapes and text (not its children) under m.
    void drawOwn(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alphaMul);
    // Device-space box of o's own shapes and text; false when they draw nothing.
    bool ownBounds(const DisplayObject& o, const Matrix& m, double box[4]);

    // Subtrees faded as one picture since the last reset (for tests and tuning).
    int groupsUsed() const { return groups_; }
    void resetCounters() { groups_ = 0; }

private:
    void node(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, double alphaMul);
    void unclipped(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, double alphaMul);
    void content(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alphaMul);
    void shape(cairo_t* cr, const DrawCmd& c, double alphaMul);
    void text(cairo_t* cr, const std::string& s, const TextStyle& st, double x, double y, std::uint32_t colour,
              double alphaMul);
    // Paint operations of the subtree, counted up to `limit`.
    int paints(const DisplayObject& o, int limit) const;
    // Device-space bounds of what the subtree draws; false when it draws nothing.
    bool deviceBounds(const DisplayObject& o, const Matrix& m, double box[4]);

    void growOwn(const DisplayObject& o, const Matrix& m, double box[4], bool& any);

    TextLayoutCache& texts_;
    SpriteCache* sprites_;
    int groups_ = 0;
};

// True when m maps the plane onto itself (no zero scale, no NaN).
bool drawableMatrix(const Matrix& m);

} // namespace rt
