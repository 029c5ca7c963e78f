#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/BitmapData.h"

namespace rt {

// Largest picture a PNG may declare before it is refused (each side, and in
// total), so a hostile header cannot make us allocate gigabytes.
inline constexpr int kMaxPngSide = 16384;
inline constexpr std::int64_t kMaxPngPixels = 64LL * 1024 * 1024;

// A decoded picture, or why there is none.
struct PngResult {
    BitmapPtr bitmap;
    std::string error;
    bool ok() const { return bitmap != nullptr; }
};

// PNG bytes of the picture. A picture without any transparent pixel is
// written without an alpha channel. Throws std::invalid_argument for an empty
// picture or one whose pixel buffer does not match its size.
std::vector<std::uint8_t> encodePng(const BitmapData& picture);

// The sizes of picture a caller takes. They are checked against the PNG's
// header before anything is allocated for its pixels, on top of the limits
// above; `exact` takes only a picture of maxWidth by maxHeight.
struct PngLimits {
    int maxWidth = kMaxPngSide;
    int maxHeight = kMaxPngSide;
    bool exact = false;

    static constexpr PngLimits exactly(int width, int height) { return PngLimits{width, height, true}; }
};

// Decodes PNG bytes held in memory. Anything that is not a whole, sound PNG,
// or whose header declares a size the limits refuse, gives an error result.
PngResult decodePng(const std::uint8_t* data, std::size_t size, const PngLimits& limits = {});
inline PngResult decodePng(const std::vector<std::uint8_t>& bytes, const PngLimits& limits = {})
{
    return decodePng(bytes.data(), bytes.size(), limits);
}

// Writes the picture as a PNG file (through a temporary file, renamed into place).
bool writePngFile(const BitmapData& picture, const std::string& path, std::string* error = nullptr);
PngResult readPngFile(const std::string& path);

} // namespace rt
