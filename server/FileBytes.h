#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace stageserver {

// The whole of a file's bytes, or nothing when it cannot be opened.
std::optional<std::string> readFileBytes(const std::filesystem::path& file);

} // namespace stageserver
