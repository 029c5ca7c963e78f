#pragma once
// Reading the developer tools' arguments and files: numbers that fit, and
// files that are files.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/Config.h"

// The whole number the text is, or none (also for one an int cannot hold).
inline std::optional<int> wholeNumber(std::string_view text)
{
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// The lines of a small text file (line ends with or without '\r'); throws
// std::runtime_error naming what the path is when it is no such file.
inline std::vector<std::string> textFileLines(const std::string& path, std::uintmax_t maxBytes)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (!fs::exists(status)) throw std::runtime_error("no such file");
    if (fs::is_directory(status)) throw std::runtime_error("is a folder, not a file");
    if (!fs::is_regular_file(status)) throw std::runtime_error("is not a regular file");
    if (fs::file_size(path, ec) > maxBytes) throw std::runtime_error("is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be read");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (in.bad()) throw std::runtime_error("cannot be read to the end");
    return lines;
}

// The folders of the clip library and of the app's pictures where the
// environment names them (ZELVO_ASSETS_DIR, ZELVO_APP_DIR), for a tool that
// starts the game through the test fixture: it then draws what the game
// started from those folders would show.
inline std::map<std::string, std::string> assetFoldersFromEnvironment()
{
    rt::Settings s = config::defaults();
    s.applyEnvironment();
    return {{"assets.dir", s.get("assets.dir")}, {"app.dir", s.get("app.dir")}};
}
