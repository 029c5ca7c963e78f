#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace rt::cbor {

// The CBOR encoding of a value, as the stores keep it (the library's own
// decoder reads it back).
std::vector<std::uint8_t> encode(const nlohmann::json& v);

} // namespace rt::cbor
