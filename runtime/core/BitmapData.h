#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

// A picture in memory: premultiplied ARGB32 pixels, row-major, native endian
// (the layout cairo's ARGB32 surfaces use, so painting needs no conversion).
struct BitmapData {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    BitmapData() = default;
    BitmapData(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

using BitmapPtr = std::shared_ptr<const BitmapData>;

} // namespace rt
