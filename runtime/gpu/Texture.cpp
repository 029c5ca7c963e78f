/*
 * Builds textures as views on shared bitmaps and loads PNG files into such bitmaps. The factories
 * check their input and then call the private constructor, which checks nothing itself. Failures
 * on the loading path surface as TextureError.
 */
#include "runtime/gpu/Texture.h"

#include "runtime/image/Png.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace rt::gpu {

Texture::Texture(BitmapPtr bitmap, IntRect region, std::optional<IntRect> frame, TextureOptions options)
    : bitmap_(std::move(bitmap)), region_(region), frame_(frame), options_(options) {}

TexturePtr Texture::fromBitmapData(BitmapPtr bitmap, TextureOptions options) {
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) throw TextureError("texture from an empty picture");
    // The size is read before the bitmap is moved into the texture.
    const IntRect r{0, 0, bitmap->width, bitmap->height};
    return TexturePtr(new Texture(std::move(bitmap), r, std::nullopt, options));
}

TexturePtr Texture::fromPngFile(const std::string& path, TextureOptions options) {
    return fromBitmapData(readPngFile(path), options);
}

TexturePtr Texture::fromTexture(const TexturePtr& parent, IntRect region, std::optional<IntRect> frame) {
    if (!parent) throw TextureError("sub-texture of no texture");
    const IntRect& pr = parent->region();
    if (region.w <= 0 || region.h <= 0 || region.x < 0 || region.y < 0 || region.x + region.w > pr.w ||
        region.y + region.h > pr.h) {
        throw TextureError("sub-texture region lies outside its picture");
    }
    if (frame && (frame->w <= 0 || frame->h <= 0)) throw TextureError("sub-texture frame has no size");
    // Regions are stored in bitmap coordinates, so nested textures need no chain of parents: a
    // region at (10, 5) of a parent at (100, 50) is kept as (110, 55). The bitmap is shared, not
    // copied.
    const IntRect abs{pr.x + region.x, pr.y + region.y, region.w, region.h};
    return TexturePtr(new Texture(parent->bitmap(), abs, frame, parent->options()));
}


// Turns a failed result into an exception. The rt:: prefix below is needed, as the bare name would
// find this function itself.
BitmapPtr decodePng(const unsigned char* data, std::size_t size) {
    // One decoder for the whole runtime: it also refuses headers that claim
    // absurd sizes.
    PngResult r = rt::decodePng(data, size);
    if (!r.ok()) throw TextureError("PNG cannot be decoded: " + r.error);
    return r.bitmap;
}

BitmapPtr readPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TextureError("cannot read picture file \"" + path + "\"");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return decodePng(bytes.data(), bytes.size());
    } catch (const TextureError& e) {
        // The decoder knows only bytes, so the path is added to its message here.
        throw TextureError("picture file \"" + path + "\": " + e.what());
    }
}

} // namespace rt::gpu
