#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>

#include "runtime/core/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/render/TextLayout.h"
#include "runtime/render/TreePainter.h"

namespace rt {

// An opaque off-screen picture to draw display objects and pictures into, the
// way a snapshot of a layer is taken: each draw places its source by the given
// matrix alone, whatever the source's own position, scale, alpha or
// visibility (its children keep theirs).
class BitmapCanvas {
public:
    // Sides must be from 1 to 16384; throws std::invalid_argument otherwise.
    // The background is made opaque.
    BitmapCanvas(int width, int height, std::uint32_t background);
    ~BitmapCanvas();
    BitmapCanvas(const BitmapCanvas&) = delete;
    BitmapCanvas& operator=(const BitmapCanvas&) = delete;

    void draw(const DisplayObject& source, const Matrix& m = {});
    void draw(const BitmapData& source, const Matrix& m = {});

    const BitmapData& bitmap();
    // Hands the picture over; the canvas is empty afterwards.
    BitmapPtr take();

private:
    std::unique_ptr<BitmapData> pixels_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    TextLayoutCache texts_;
    TreePainter painter_{texts_};
};

// One display object drawn into a new opaque picture of the given size.
BitmapPtr renderToBitmap(const DisplayObject& source, int width, int height, const Matrix& m,
                         std::uint32_t background);

} // namespace rt
