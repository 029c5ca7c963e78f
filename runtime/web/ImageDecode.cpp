/*
 * Turns the bytes of a web picture into a bitmap. decodeWebImage picks the decoder by the leading
 * signature: PNG goes to decodePng, JPEG through libjpeg in decodeJpegInto. libjpeg reports a
 * fatal error through a handler that must not return, so onJpegError jumps back into
 * decodeJpegInto, which frees the decoder and turns the error into false and a message.
 */
#include "runtime/web/ImageDecode.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "runtime/image/Png.h"

namespace rt::web {

namespace {

// mgr must stay the first member: libjpeg hands back a pointer to it, and onJpegError casts that
// to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Replaces libjpeg's default, which prints to stderr. A mere warning is dropped and decoding goes
// on.
void ignoreJpegMessage(j_common_ptr) {}

// Decodes into `out`, which the caller owns, so nothing with a destructor
// lives in the frame the error handler jumps out of.
bool decodeJpegInto(const unsigned char* data, unsigned long size, BitmapData& out, std::string& error) {
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    err.mgr.output_message = ignoreJpegMessage;
    // Gives 0 when set and 1 after the longjmp. It stands before jpeg_create_decompress because
    // that call can fail too; the zeroed info lets the destroy call run even then.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        error = std::string("broken JPEG picture: ") + err.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA; // native ARGB32 byte order on little-endian machines
    // Checked from the header, before the pixels are allocated. The product is taken in 64 bits:
    // 4096 x 4096 is 16777216 and just passes, 4097 x 4096 is refused.
    if (info.image_width == 0 || info.image_height == 0 ||
        static_cast<long long>(info.image_width) * info.image_height > kMaxWebImagePixels) {
        jpeg_destroy_decompress(&info);
        error = "the JPEG picture is empty or too large";
        return false;
    }
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    while (info.output_scanline < info.output_height) {
        // Each row is decoded straight into its place, four bytes to a pixel. jpeg_read_scanlines
        // advances output_scanline, which moves this pointer and ends the loop.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out.pixels.data() +
                                                  static_cast<std::size_t>(info.output_scanline) * out.width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    for (auto& px : out.pixels) px |= 0xFF000000u; // JPEG has no transparency
    return true;
}

} // namespace

BitmapPtr decodeWebImage(std::string_view bytes, std::string* error) {
    std::string why;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n") {
        PngResult r = decodePng(data, bytes.size());
        if (r.ok() && static_cast<long long>(r.bitmap->width) * r.bitmap->height <= kMaxWebImagePixels)
            return r.bitmap;
        why = r.ok() ? "the PNG picture is too large" : r.error;
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") {
        auto out = std::make_shared<BitmapData>();
        if (decodeJpegInto(data, static_cast<unsigned long>(bytes.size()), *out, why)) return out;
    } else {
        why = "not a PNG or JPEG picture";
    }
    if (error) *error = why;
    return nullptr;
}

} // namespace rt::web
