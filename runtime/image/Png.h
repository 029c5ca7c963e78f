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

// Decodes PNG bytes held in memory. Anything that is not a whole, sound PNG
// gives an error result.
PngResult decodePng(const std::uint8_t* data, std::size_t size);
inline PngResult decodePng(const std::vector<std::uint8_t>& bytes) { return decodePng(bytes.data(), bytes.size()); }

// Writes the picture as a PNG file (through a temporary file, renamed into place).
bool writePngFile(const BitmapData& picture, const std::string& path, std::string* error = nullptr);
PngResult readPngFile(const std::string& path);

} // namespace rt
