#pragma once
#include <string>
#include <string_view>

#include "runtime/core/BitmapData.h"

namespace rt::web {

// Pictures larger than this (pixels in all) are refused: a web picture that
// would take more memory than a whole screen of pages is not worth holding.
inline constexpr long long kMaxWebImagePixels = 16LL * 1024 * 1024;

// A PNG or JPEG picture (told apart by its first bytes, not by what the
// server calls it) decoded into premultiplied ARGB; nullptr with the reason
// in `error` for anything else or anything broken.
BitmapPtr decodeWebImage(std::string_view bytes, std::string* error);

} // namespace rt::web
