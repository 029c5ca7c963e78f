/*
 * Composes a whole frame in memory, back to front: the stage's background colour, the GPU layer,
 * the display tree, then the pictures of the stage layers. The first three go through a cairo
 * context laid over frame_'s pixels, while the layers are copied straight into those pixels. The
 * one buffer is reused, so the reference that render returns shows the newest frame only.
 * saveScreenshot draws with a renderer of its own.
 */
#include "runtime/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "runtime/app/Application.h"
#include "runtime/render/GpuPainter.h"
#include "runtime/image/Png.h"

namespace rt {

Renderer::Renderer(int width, int height) : frame_(width, height, 0xFF000000u), sprites_(width, height) {
    if (width < 1 || height < 1 || width > kMaxPngSide || height > kMaxPngSide)
        throw std::invalid_argument("Renderer: a side lies outside 1 to 16384 pixels");
    reset();
}

Renderer::~Renderer() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void Renderer::reset() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    // The new surface wraps the same pixels, so frame_ keeps its buffer and references to it stay
    // good.
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame_.pixels.data()),
                                                   CAIRO_FORMAT_ARGB32, frame_.width, frame_.height, frame_.width * 4);
    cr_ = cairo_create(surface_);
}

const BitmapData& Renderer::render(Application& app) { return render(app.stage(), app.gpuStage()); }

const BitmapData& Renderer::render(const Stage& stage, const gpu::GpuStage* gpuLayer) {
    // A context that met an error draws nothing more; start a fresh one.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) reset();
    cairo_save(cr_);
    const std::uint32_t bg = stage.backgroundColor;
    // SOURCE overwrites the last frame outright; OVER must be back before anything is painted on
    // top.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr_, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0);
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    if (gpuLayer) {
        cairo_save(cr_);
        paintGpuStage(cr_, *gpuLayer);
        cairo_restore(cr_);
    }
    painter_.paint(cr_, stage);
    cairo_restore(cr_);
    // cairo must finish its own drawing before copyLayer writes the same memory directly.
    cairo_surface_flush(surface_);
    for (StageLayer* layer : stage.layers()) copyLayer(*layer);
    texts_.endFrame();
    sprites_.endFrame();
    ++frames_;
    return frame_;
}

void Renderer::copyLayer(StageLayer& layer) {
    const Rect port = layer.viewPort();
    const Rect shown = StageLayer::visiblePart(port, frame_.width, frame_.height);
    if (shown.empty()) return;
    const BitmapData* pic = layer.picture();
    // A picture is copied only at its port's rounded size, never scaled: a port 99.6 wide needs a
    // picture 100 wide.
    if (!pic || pic->width != int(std::round(port.w)) || pic->height != int(std::round(port.h))) return;
    // Layer pictures are opaque: rows are copied as they are.
    const int sx = int(shown.x - std::round(port.x)), sy = int(shown.y - std::round(port.y));
    const int w = int(shown.w);
    for (int row = 0; row < int(shown.h); ++row) {
        const std::uint32_t* from = pic->pixels.data() + std::size_t(sy + row) * pic->width + sx;
        std::uint32_t* to = frame_.pixels.data() + std::size_t(int(shown.y) + row) * frame_.width + int(shown.x);
        std::memcpy(to, from, std::size_t(w) * sizeof(std::uint32_t));
    }
    // The pixels changed without cairo's knowledge, so it must drop whatever it had cached of
    // them.
    cairo_surface_mark_dirty(surface_);
}

void Renderer::setKeepPictures(bool keep) {
    // The painter lets go of the cache before it is emptied.
    painter_.setSprites(keep ? &sprites_ : nullptr);
    if (!keep) sprites_.clear();
}

bool Renderer::saveFrame(const std::string& path, std::string* error) const {
    return writePngFile(frame_, path, error);
}

bool saveScreenshot(Application& app, const std::string& path, std::string* error) {
    Renderer r(app.stage().stageWidth, app.stage().stageHeight);
    r.render(app);
    return r.saveFrame(path, error);
}

} // namespace rt
