#pragma once
#include <string>
#include <string_view>

namespace rt::net {

// Text made safe inside HTML text and attribute values: "&", "<", ">", '"'
// and "'" become their entities; every other byte stays.
std::string htmlEscape(std::string_view text);

} // namespace rt::net
