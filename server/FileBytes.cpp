/*
 * Copies a file's bytes unconverted through a string stream; an empty file gives an empty string,
 * not nullopt.
 */
#include "server/FileBytes.h"

#include <fstream>
#include <sstream>

namespace stageserver {

std::optional<std::string> readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace stageserver
