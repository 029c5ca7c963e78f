#pragma once
#include <cairo.h>

#include <memory>
#include <string>

#include "runtime/core/BitmapData.h"
#include "runtime/core/StageSize.h"
#include "runtime/display/Stage.h"
#include "runtime/render/SpriteCache.h"
#include "runtime/render/TextLayout.h"
#include "runtime/render/TreePainter.h"

namespace rt {

class Application;
namespace gpu {
class GpuStage;
}

// Paints whole frames of the app in software: the stage's background, then
// the GPU layer, then the display tree above it, then the pictures of the
// stage's native layers (web views) at their ports, into one picture of the
// stage's size that stays alive between frames.
class Renderer {
public:
    explicit Renderer(int width = kStageWidth, int height = kStageHeight);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    const BitmapData& render(Application& app);
    const BitmapData& render(const Stage& stage, const gpu::GpuStage* gpuLayer = nullptr);

    // The last frame painted (premultiplied ARGB32, see BitmapData).
    const BitmapData& frame() const { return frame_; }
    int width() const { return frame_.width; }
    int height() const { return frame_.height; }
    std::uint64_t framesRendered() const { return frames_; }
    TextLayoutCache& texts() { return texts_; }
    SpriteCache& sprites() { return sprites_; }

    // Whether pictures of still objects are kept between frames (on by default).
    void setKeepPictures(bool keep);

    // Writes the last frame as a PNG file.
    bool saveFrame(const std::string& path, std::string* error = nullptr) const;

private:
    void reset();
    void copyLayer(StageLayer& layer);

    BitmapData frame_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    TextLayoutCache texts_;
    SpriteCache sprites_;
    TreePainter painter_{texts_, &sprites_};
    std::uint64_t frames_ = 0;
};

// Paints the app's current frame and writes it as a PNG file.
bool saveScreenshot(Application& app, const std::string& path, std::string* error = nullptr);

} // namespace rt
