#include "runtime/gpu/Texture.h"

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace rt::gpu {

Texture::Texture(BitmapPtr bitmap, IntRect region, std::optional<IntRect> frame, TextureOptions options)
    : bitmap_(std::move(bitmap)), region_(region), frame_(frame), options_(options) {}

TexturePtr Texture::fromBitmapData(BitmapPtr bitmap, TextureOptions options) {
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) throw TextureError("texture from an empty picture");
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
    const IntRect abs{pr.x + region.x, pr.y + region.y, region.w, region.h};
    return TexturePtr(new Texture(parent->bitmap(), abs, frame, parent->options()));
}

namespace {

struct ByteReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<ByteReader*>(closure);
    if (r->size - r->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

BitmapPtr fromSurface(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    auto bmp = std::make_shared<BitmapData>(w, h);
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* src = cairo_image_surface_get_data(s);
    const cairo_format_t fmt = cairo_image_surface_get_format(s);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint32_t* dst = bmp->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        if (fmt == CAIRO_FORMAT_ARGB32) {
            std::memcpy(dst, row, static_cast<std::size_t>(w) * 4);
        } else { // RGB24: opaque
            for (int x = 0; x < w; ++x) dst[x] = row[x] | 0xFF000000u;
        }
    }
    return bmp;
}

} // namespace

BitmapPtr decodePng(const unsigned char* data, std::size_t size) {
    ByteReader reader{data, size};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    const cairo_status_t st = cairo_surface_status(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw TextureError(std::string("PNG cannot be decoded: ") + cairo_status_to_string(st));
    }
    const cairo_format_t fmt = cairo_image_surface_get_format(s);
    if (fmt != CAIRO_FORMAT_ARGB32 && fmt != CAIRO_FORMAT_RGB24) {
        // Grey or palette PNGs come out in other formats; paint them into ARGB32.
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        s = argb;
    }
    BitmapPtr out = fromSurface(s);
    cairo_surface_destroy(s);
    if (out->width <= 0 || out->height <= 0) throw TextureError("PNG has no pixels");
    return out;
}

BitmapPtr readPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TextureError("cannot read picture file \"" + path + "\"");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return decodePng(bytes.data(), bytes.size());
    } catch (const TextureError& e) {
        throw TextureError("picture file \"" + path + "\": " + e.what());
    }
}

} // namespace rt::gpu
