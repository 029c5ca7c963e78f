/*
 * Turns ARGB pictures into PNG bytes and back with cairo, in memory or through files. encodePng
 * throws on bad input, while decodePng reports failure in its PngResult; the file functions wrap
 * these two, and writePngFile turns the exceptions into a false return. Decoding checks the header
 * by hand before cairo sees the bytes, then converts cairo's surface into a BitmapData of one
 * fixed format.
 */
#include "runtime/render/Png.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "runtime/app/Application.h"

namespace rt {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG numbers have their highest byte first: 00 00 03 C0 reads as 960.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

cairo_status_t readChunk(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // pos never exceeds size, so the subtraction cannot wrap. Running out of bytes stops cairo
    // with an error instead of a read past the end.
    if (length > r->size - r->pos) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

PngResult failure(std::string why) { return PngResult{nullptr, std::move(why)}; }

} // namespace

std::vector<std::uint8_t> encodePng(const BitmapData& picture) {
    if (picture.width <= 0 || picture.height <= 0)
        throw std::invalid_argument("encodePng: the picture is empty");
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    // The count must match, since cairo reads width times height pixels whatever the vector holds.
    if (picture.pixels.size() != count || picture.width > kMaxPngSide || picture.height > kMaxPngSide)
        throw std::invalid_argument("encodePng: the pixels do not match the picture's size");
    // A single pixel below full alpha keeps the alpha channel; a wholly opaque picture is written
    // as RGB24, without one.
    bool opaque = true;
    for (std::uint32_t px : picture.pixels) {
        if ((px >> 24) != 0xFF) {
            opaque = false;
            break;
        }
    }
    // Cairo only reads the pixels while writing.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.pixels.data()));
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        data, opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, picture.width, picture.height, picture.width * 4);
    std::vector<std::uint8_t> out;
    // A first guess to save regrowth, not a limit: 960 by 640 pixels reserve 308224 bytes.
    out.reserve(count / 2 + 1024);
    const cairo_status_t st = cairo_surface_write_to_png_stream(s, appendBytes, &out);
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("encodePng: ") + cairo_status_to_string(st));
    return out;
}

PngResult decodePng(const std::uint8_t* data, std::size_t size) {
    if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return failure("not a PNG picture");
    // Signature, then the header chunk: length, "IHDR", width, height, ...
    if (size < 33) return failure("the PNG ends inside its header");
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return failure("the PNG has no header chunk");
    const std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    if (w == 0 || h == 0) return failure("the PNG declares an empty picture");
    // The sides are compared unsigned, so a declared 0x80000000 counts as too large and not as
    // negative, and the product is taken in 64 bits. Refusing here keeps a tiny file from making
    // cairo allocate a huge picture.
    if (w > std::uint32_t(kMaxPngSide) || h > std::uint32_t(kMaxPngSide) ||
        std::int64_t(w) * std::int64_t(h) > kMaxPngPixels)
        return failure("the PNG declares a picture too large to load");

    Reader reader{data, size, 0};
    cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(readChunk, &reader);
    // cairo returns an error surface rather than null, so the status tells, and the surface is
    // destroyed even then.
    const cairo_status_t st = cairo_surface_status(decoded);
    if (st != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(decoded);
        return failure(std::string("the PNG cannot be decoded: ") + cairo_status_to_string(st));
    }
    const int dw = cairo_image_surface_get_width(decoded), dh = cairo_image_surface_get_height(decoded);
    if (dw != int(w) || dh != int(h)) {
        cairo_surface_destroy(decoded);
        return failure("the PNG's picture does not match its header");
    }
    // Whatever format cairo chose (with or without alpha, deeper channels),
    // the result is premultiplied ARGB32.
    auto out = std::make_shared<BitmapData>(dw, dh);
    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out->pixels.data()),
                                                                  CAIRO_FORMAT_ARGB32, dw, dh, dw * 4);
    cairo_t* cr = cairo_create(target);
    // SOURCE replaces the target's pixels, alpha included; the default OVER would blend them with
    // whatever out started with.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, decoded, 0, 0);
    cairo_paint(cr);
    const cairo_status_t pst = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(decoded);
    if (pst != CAIRO_STATUS_SUCCESS) return failure(std::string("the PNG cannot be converted: ") + cairo_status_to_string(pst));
    return PngResult{std::move(out), {}};
}

TimerId decodePngLater(Application& app, std::vector<std::uint8_t> bytes, std::function<void(PngResult)> done) {
    // The lambda owns the bytes, so the caller's buffer need not outlive this call. Decoding waits
    // until the timeout fires, and done receives failures as well as pictures.
    return app.setTimeout(0, [bytes = std::move(bytes), done = std::move(done)]() {
        PngResult r = decodePng(bytes);
        if (done) done(std::move(r));
    });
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
    // The bytes go to a neighbouring file first and are renamed into place, so a failed write
    // leaves an earlier picture at path untouched.
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot write " + tmp);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check, because buffered bytes may fail to be written only at this
        // point.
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
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes);
}

} // namespace rt
