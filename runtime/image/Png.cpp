/*
 * Turns premultiplied ARGB32 pictures into PNG bytes and back, in memory or on disk. Encoding
 * undoes the premultiplication and hands rows to libpng. Decoding checks the size in the header
 * against the limits by hand, then lets cairo decode the bytes and repaint them into a BitmapData.
 * writePngFile and readPngFile wrap these two; failures come back as error text, except from
 * encodePng itself, which throws.
 */
#include "runtime/image/Png.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace rt {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Each byte is widened before its shift, since a byte of 0x80 or more moved up 24 bits would
    // overflow an int. The bytes 0, 0, 1, 0 give 256.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

cairo_status_t readChunk(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // pos never passes size, so the subtraction cannot wrap; comparing pos + length with size
    // instead could.
    if (length > r->size - r->pos) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

PngResult failure(std::string why) { return PngResult{nullptr, std::move(why)}; }

} // namespace

namespace {

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// libpng reports errors by jumping back here; nothing with a destructor
// lives in this frame.
bool writePngRows(png_bytep* rows, int width, int height, bool alpha, std::vector<std::uint8_t>* out) {
    // With no error handlers given, libpng uses its own, which jumps to the setjmp point below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp returns 0 at first and nonzero when libpng jumps back after an error. It must come
    // before the calls that can fail, and png and info must not be reassigned after it, or their
    // values would be undefined here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendToVector, noFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Quick settings: a thumbnail is written on every editor change, and the
    // flat colours of our art pack as well unfiltered as with filters.
    png_set_compression_level(png, 2);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<std::uint8_t> encodePng(const BitmapData& picture) {
    if (picture.width <= 0 || picture.height <= 0)
        throw std::invalid_argument("encodePng: the picture is empty");
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (picture.pixels.size() != count || picture.width > kMaxPngSide || picture.height > kMaxPngSide)
        throw std::invalid_argument("encodePng: the pixels do not match the picture's size");
    // One pixel with alpha below 255 is enough to need the fourth channel, so the scan stops
    // there.
    bool opaque = true;
    for (std::uint32_t px : picture.pixels) {
        if ((px >> 24) != 0xFF) {
            opaque = false;
            break;
        }
    }
    // PNG keeps straight (not premultiplied) colour, bytes in R, G, B(, A) order.
    const int channels = opaque ? 3 : 4;
    std::vector<std::uint8_t> bytes(count * static_cast<std::size_t>(channels));
    std::uint8_t* o = bytes.data();
    for (std::uint32_t px : picture.pixels) {
        const unsigned a = px >> 24;
        unsigned r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        if (!opaque) {
            if (a == 0) {
                // A fully transparent pixel has no colour to recover, and dividing by its alpha
                // would be a division by zero.
                r = g = b = 0;
            } else if (a < 255) {
                // Adding half of a rounds to nearest: a = 128 and r = 64 give (16320 + 64) / 128 =
                // 128. A colour above its alpha is not valid premultiplied data; a = 100 and r =
                // 120 would give 306, so the result is held at 255.
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
        }
        *o++ = std::uint8_t(r);
        *o++ = std::uint8_t(g);
        *o++ = std::uint8_t(b);
        if (!opaque) *o++ = std::uint8_t(a);
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
    const std::size_t stride = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(channels);
    // The rows point into bytes, which must neither move nor go away until writePngRows returns.
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = bytes.data() + y * stride;
    std::vector<std::uint8_t> out;
    // Only a starting guess; appendToVector grows the vector when the PNG turns out larger.
    out.reserve(bytes.size() / 2 + 1024);
    if (!writePngRows(rows.data(), picture.width, picture.height, !opaque, &out))
        throw std::runtime_error("encodePng: the PNG could not be written");
    return out;
}

PngResult decodePng(const std::uint8_t* data, std::size_t size, const PngLimits& limits) {
    if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return failure("not a PNG picture");
    // Signature, then the header chunk: length, "IHDR", width, height, ...
    if (size < 33) return failure("the PNG ends inside its header");
    // The chunk type follows 8 signature bytes and 4 length bytes, hence offset 12; width is at 16
    // and height at 20. The 33 bytes checked above also cover the rest of the header chunk and its
    // checksum.
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return failure("the PNG has no header chunk");
    const std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    if (w == 0 || h == 0) return failure("the PNG declares an empty picture");
    // The sides are checked as unsigned and the product in 64 bits, so no header value can wrap
    // past the limits. 8192 by 8192 is exactly the allowed total, while 16384 by 16384 passes on
    // its sides but has four times too many pixels.
    if (w > std::uint32_t(kMaxPngSide) || h > std::uint32_t(kMaxPngSide) ||
        std::int64_t(w) * std::int64_t(h) > kMaxPngPixels)
        return failure("the PNG declares a picture too large to load");
    const std::string declared = std::to_string(w) + " by " + std::to_string(h);
    const std::string asked = std::to_string(limits.maxWidth) + " by " + std::to_string(limits.maxHeight);
    if (limits.exact && (std::int64_t(w) != limits.maxWidth || std::int64_t(h) != limits.maxHeight))
        return failure("the PNG declares a picture of " + declared + ", not the " + asked + " asked for");
    if (std::int64_t(w) > limits.maxWidth || std::int64_t(h) > limits.maxHeight)
        return failure("the PNG declares a picture of " + declared + ", larger than the " + asked + " allowed");

    // Reading restarts at 0 because cairo wants the signature and header too.
    Reader reader{data, size, 0};
    // Cairo returns a surface object even on failure, so the status tells the outcome and the
    // surface is destroyed either way.
    cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(readChunk, &reader);
    const cairo_status_t st = cairo_surface_status(decoded);
    if (st != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(decoded);
        return failure(std::string("the PNG cannot be decoded: ") + cairo_status_to_string(st));
    }
    const int dw = cairo_image_surface_get_width(decoded), dh = cairo_image_surface_get_height(decoded);
    // The limits were applied to the header's size, so a surface of another size must not decide
    // the allocation below.
    if (dw != int(w) || dh != int(h)) {
        cairo_surface_destroy(decoded);
        return failure("the PNG's picture does not match its header");
    }
    // Whatever format cairo chose (with or without alpha, deeper channels),
    // the result is premultiplied ARGB32.
    auto out = std::make_shared<BitmapData>(dw, dh);
    // Cairo draws straight into out's pixels, so out must outlive target. Rows are packed without
    // padding: dw pixels of 4 bytes each.
    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out->pixels.data()),
                                                                  CAIRO_FORMAT_ARGB32, dw, dh, dw * 4);
    cairo_t* cr = cairo_create(target);
    // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, decoded, 0, 0);
    cairo_paint(cr);
    // Read before cr is destroyed; a cairo context keeps its first error, so one check covers the
    // calls above.
    const cairo_status_t pst = cairo_status(cr);
    cairo_destroy(cr);
    // Makes sure finished drawing has reached the pixel buffer before it is used directly.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(decoded);
    if (pst != CAIRO_STATUS_SUCCESS) return failure(std::string("the PNG cannot be converted: ") + cairo_status_to_string(pst));
    return PngResult{std::move(out), {}};
}

bool writePngFile(const BitmapData& picture, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::vector<std::uint8_t> bytes;
    try {
        bytes = encodePng(picture);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // Writing beside the target means a failed write leaves any picture already at path untouched.
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot write " + tmp);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last buffered bytes, so a full disk shows up in the check below and
        // not after the rename.
        out.close();
        if (!out) {
            std::remove(tmp.c_str());
            return fail("cannot write " + tmp);
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return fail("cannot move the picture to " + path);
    }
    return true;
}

PngResult readPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure("cannot read " + path);
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives no bytes, which decodePng refuses.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes);
}

} // namespace rt
