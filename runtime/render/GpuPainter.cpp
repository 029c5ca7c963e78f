#include "runtime/render/GpuPainter.h"

#include <cmath>

#include "runtime/core/Angle.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/Image.h"

namespace rt {

namespace {

// What the painter keeps with a texture: a cairo surface over the texture's
// pixels (no copy: the surface points into the bitmap, which it keeps alive).
struct SurfaceCache {
    BitmapPtr pixels;
    cairo_surface_t* surface = nullptr;
    cairo_pattern_t* pattern = nullptr;
    ~SurfaceCache() {
        if (pattern) cairo_pattern_destroy(pattern);
        if (surface) cairo_surface_destroy(surface);
    }
};

SurfaceCache& surfaceOf(const gpu::Texture& t) {
    auto& slot = t.rendererData();
    if (slot) return *static_cast<SurfaceCache*>(slot.get());
    auto cache = std::make_shared<SurfaceCache>();
    cache->pixels = t.bitmap();
    const gpu::IntRect& r = t.region();
    const BitmapData& b = *cache->pixels;
    // cairo only reads from a source surface; the cast drops const for its API.
    auto* base = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.pixels.data()));
    unsigned char* first = base + (static_cast<std::size_t>(r.y) * static_cast<std::size_t>(b.width) +
                                   static_cast<std::size_t>(r.x)) * 4;
    cache->surface = cairo_image_surface_create_for_data(first, CAIRO_FORMAT_ARGB32, r.w, r.h, b.width * 4);
    cache->pattern = cairo_pattern_create_for_surface(cache->surface);
    // Pad: a scaled sub-texture samples its own edge, never its neighbours on the sheet.
    cairo_pattern_set_extend(cache->pattern, CAIRO_EXTEND_PAD);
    SurfaceCache& ref = *cache;
    slot = std::move(cache);
    return ref;
}

bool isWhole(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

void paintImage(cairo_t* cr, const gpu::Image& img, double alpha) {
    const gpu::Texture& tex = *img.texture();
    SurfaceCache& sc = surfaceOf(tex);
    const gpu::IntRect& r = tex.region();
    // The region sits inside the logical frame at the frame's negated offset.
    const double ox = tex.frame() ? -tex.frame()->x : 0.0;
    const double oy = tex.frame() ? -tex.frame()->y : 0.0;

    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    const bool plain = img.rotation == 0 && img.scaleX == 1 && img.scaleY == 1;
    if (plain) {
        cairo_translate(cr, img.x - img.pivotX + ox, img.y - img.pivotY + oy);
    } else {
        cairo_translate(cr, img.x, img.y);
        if (img.rotation != 0) cairo_rotate(cr, radiansOf(img.rotation));
        cairo_scale(cr, img.scaleX, img.scaleY);
        cairo_translate(cr, -img.pivotX + ox, -img.pivotY + oy);
    }
    // Unscaled pictures on whole pixels are copied as they are; anything else
    // is filtered so that stretched and turned pictures stay smooth.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const bool pixelAligned = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && isWhole(m.x0) && isWhole(m.y0);
    cairo_pattern_set_filter(sc.pattern, pixelAligned ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, sc.pattern);
    cairo_rectangle(cr, 0, 0, r.w, r.h);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    cairo_set_matrix(cr, &saved);
}

void paintNode(cairo_t* cr, const gpu::Node& node, double parentAlpha) {
    if (!node.visible) return;
    const double alpha = parentAlpha * node.alpha;
    if (alpha <= 0) return;
    if (node.kind() == gpu::Node::Kind::Image) {
        paintImage(cr, static_cast<const gpu::Image&>(node), alpha);
        return;
    }
    const auto* sprite = dynamic_cast<const gpu::Sprite*>(&node);
    if (!sprite || sprite->numChildren() == 0) return;
    const bool moved = node.x != 0 || node.y != 0 || node.rotation != 0 || node.scaleX != 1 || node.scaleY != 1 ||
                       node.pivotX != 0 || node.pivotY != 0;
    cairo_matrix_t saved;
    if (moved) {
        cairo_get_matrix(cr, &saved);
        cairo_translate(cr, node.x, node.y);
        if (node.rotation != 0) cairo_rotate(cr, radiansOf(node.rotation));
        cairo_scale(cr, node.scaleX, node.scaleY);
        cairo_translate(cr, -node.pivotX, -node.pivotY);
    }
    for (const auto& child : sprite->children()) paintNode(cr, *child, alpha);
    if (moved) cairo_set_matrix(cr, &saved);
}

} // namespace

void paintGpuNode(cairo_t* cr, const gpu::Node& node) { paintNode(cr, node, 1.0); }

void paintGpuStage(cairo_t* cr, const gpu::GpuStage& stage) {
    cairo_save(cr);
    const std::uint32_t c = stage.color;
    if ((c >> 24) != 0) {
        cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                              (c >> 24) / 255.0);
        cairo_rectangle(cr, 0, 0, stage.stageWidth, stage.stageHeight);
        cairo_fill(cr);
    }
    if (const gpu::Sprite* root = stage.root()) paintNode(cr, *root, 1.0);
    cairo_restore(cr);
}

} // namespace rt
