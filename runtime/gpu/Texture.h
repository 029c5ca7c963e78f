#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "runtime/core/BitmapData.h"

namespace rt::gpu {

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const IntRect&) const = default;
};

// Options a GPU framework takes when it uploads a texture. Software painting
// has no use for them, but they are kept so callers state what they asked for.
struct TextureOptions {
    bool mipMapping = true;
    bool renderTarget = false;
};

class TextureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture the GPU layer can show: a region of a source bitmap, optionally
// placed inside a larger logical frame (a trimmed atlas frame). Textures are
// immutable once made and are shared between every node that shows them.
class Texture {
public:
    // The whole bitmap. Throws TextureError for a null or empty bitmap.
    static std::shared_ptr<const Texture> fromBitmapData(BitmapPtr bitmap, TextureOptions options = {});
    // Decodes a PNG file. Throws TextureError naming the file when it cannot be read.
    static std::shared_ptr<const Texture> fromPngFile(const std::string& path, TextureOptions options = {});
    // A region of another texture's picture (in that texture's region
    // coordinates). frame: the logical frame in region coordinates, where x and
    // y are the negated offsets of the region inside it. Throws TextureError
    // when the region does not lie inside the parent.
    static std::shared_ptr<const Texture> fromTexture(const std::shared_ptr<const Texture>& parent, IntRect region,
                                                      std::optional<IntRect> frame = std::nullopt);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Logical size: the frame's when there is one, else the region's.
    double width() const { return frame_ ? frame_->w : region_.w; }
    double height() const { return frame_ ? frame_->h : region_.h; }

    const BitmapPtr& bitmap() const { return bitmap_; }
    // Pixels of the source bitmap that this texture shows.
    const IntRect& region() const { return region_; }
    const std::optional<IntRect>& frame() const { return frame_; }
    const TextureOptions& options() const { return options_; }

    // Slot in which the renderer keeps what it made from this texture (made
    // once, the first time it paints it). Opaque to everyone else.
    std::shared_ptr<void>& rendererData() const { return rendererData_; }

private:
    Texture(BitmapPtr bitmap, IntRect region, std::optional<IntRect> frame, TextureOptions options);
    BitmapPtr bitmap_;
    IntRect region_;
    std::optional<IntRect> frame_;
    TextureOptions options_;
    mutable std::shared_ptr<void> rendererData_;
};

using TexturePtr = std::shared_ptr<const Texture>;

// Decodes a PNG file into premultiplied ARGB32 pixels. Throws TextureError
// naming the file.
BitmapPtr readPngFile(const std::string& path);
// Decodes PNG bytes held in memory. Throws TextureError.
BitmapPtr decodePng(const unsigned char* data, std::size_t size);

} // namespace rt::gpu
