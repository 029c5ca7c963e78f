#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/TextLayout.h"

namespace rt {

class TreePainter;

// Pictures of objects' own shapes and texts, kept while an object shows the
// same content under the same scale and rotation: a still button, a backdrop
// or a label is rasterised once and then copied each frame. An object is
// cached from the second frame it stays unchanged, so things that animate
// every frame are simply drawn.
class SpriteCache {
public:
    SpriteCache(int targetWidth, int targetHeight, std::size_t maxBytes = std::size_t(64) << 20);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Paints o's own content under m with the given alpha from its picture,
    // made by `painter`. False: not cached (yet); the caller draws it itself.
    bool paint(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, TreePainter& painter);
    // Drops pictures of objects not seen for `keepFrames` frames.
    void endFrame(int keepFrames = 30);
    void clear();

    std::size_t sprites() const;
    std::size_t bytes() const { return bytes_; }
    std::uint64_t hits() const { return hits_; }
    std::uint64_t builds() const { return builds_; }

    // Whether o's own content is costly enough to be worth a picture.
    static bool worthCaching(const DisplayObject& o);

private:
    struct Entry {
        std::vector<DrawCmd> cmds;
        bool hasText = false;
        std::string text;
        TextStyle style;
        std::uint32_t colour = 0;
        double a = 0, b = 0, c = 0, d = 0, fx = 0, fy = 0;
        cairo_surface_t* sprite = nullptr;
        bool boundsKnown = false;
        bool empty = false;    // draws nothing at all
        bool unusable = false; // too large to keep: drawn directly
        int relX = 0, relY = 0; // picture's origin relative to the whole-pixel position
        int spriteW = 0, spriteH = 0;
        std::size_t spriteBytes = 0;
        std::uint64_t lastUse = 0;
    };
    void drop(Entry& e);
    static bool sameContent(const Entry& e, const DisplayObject& o);
    static void takeContent(Entry& e, const DisplayObject& o);

    int targetW_, targetH_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::unordered_map<const DisplayObject*, Entry> entries_;
    std::uint64_t frame_ = 1;
    std::uint64_t hits_ = 0, builds_ = 0;
};

} // namespace rt
