#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rt::net {

// Base64 with the standard alphabet ("+" and "/") and "=" padding, no line
// breaks. The bytes travel in std::string, which holds any byte.
std::string base64Encode(std::string_view bytes);

// The bytes of a Base64 text, or nothing when the text has a character outside
// the alphabet, a length that is not a multiple of four, or padding anywhere
// but at the end.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace rt::net
