/*
 * Draws display objects and bitmaps through a cairo surface laid directly over a pixel buffer, so
 * nothing is copied when the picture is read. Both draw methods save and restore the context, so
 * one draw's transform does not leak into the next. take gives the buffer away and leaves a null
 * context, after which draws do nothing. renderToBitmap runs that whole life for one object.
 */
#include "runtime/render/Canvas.h"

#include <stdexcept>

#include "runtime/image/Png.h"

namespace rt {

BitmapCanvas::BitmapCanvas(int width, int height, std::uint32_t background) {
    if (width < 1 || height < 1 || width > kMaxPngSide || height > kMaxPngSide)
        throw std::invalid_argument("BitmapCanvas: a side lies outside 1 to 16384 pixels");
    // Forcing the top byte makes the background opaque: 0x00336699 becomes 0xFF336699.
    pixels_ = std::make_unique<BitmapData>(width, height, background | 0xFF000000u);
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_->pixels.data()),
                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cr_ = cairo_create(surface_);
}

BitmapCanvas::~BitmapCanvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void BitmapCanvas::draw(const DisplayObject& source, const Matrix& m) {
    if (!cr_) return;
    cairo_save(cr_);
    painter_.paintAs(cr_, source, m);
    cairo_restore(cr_);
    texts_.endFrame(0);
}

void BitmapCanvas::draw(const BitmapData& source, const Matrix& m) {
    // The size test keeps cairo from reading past a pixel vector shorter than width times height.
    if (!cr_ || source.width <= 0 || source.height <= 0 || !drawableMatrix(m) ||
        source.pixels.size() < static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height))
        return;
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(source.pixels.data()));
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, source.width, source.height, source.width * 4);
    cairo_save(cr_);
    const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    // Replaces the context's matrix rather than adding to it, so m alone places the picture.
    cairo_set_matrix(cr_, &cm);
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr_, 0, 0, source.width, source.height);
    cairo_fill(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
}

const BitmapData& BitmapCanvas::bitmap() {
    if (surface_) cairo_surface_flush(surface_);
    return *pixels_;
}

BitmapPtr BitmapCanvas::take() {
    if (!cr_) return std::make_shared<BitmapData>();
    cairo_surface_flush(surface_);
    // The surface points into the buffer, so it must go before the caller owns that buffer and may
    // free it.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    BitmapPtr out(std::move(pixels_));
    // An empty bitmap takes its place so that bitmap() still has something to return.
    pixels_ = std::make_unique<BitmapData>();
    return out;
}

BitmapPtr renderToBitmap(const DisplayObject& source, int width, int height, const Matrix& m,
                         std::uint32_t background) {
    BitmapCanvas canvas(width, height, background);
    canvas.draw(source, m);
    return canvas.take();
}

} // namespace rt
