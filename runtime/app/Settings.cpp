#include "runtime/app/Settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace rt {

namespace {
std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}
} // namespace

Settings::Settings(std::string envPrefix, std::map<std::string, std::string> defaults)
    : prefix_(std::move(envPrefix)), values_(std::move(defaults)) {}

std::vector<std::string> Settings::loadFile(const std::string& path) {
    std::vector<std::string> problems;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return problems;
    std::ifstream in(path);
    if (!in || std::filesystem::is_directory(path, ec)) {
        problems.push_back("settings file " + path + " cannot be read; using the defaults");
        return problems;
    }
    std::map<std::string, std::string> read;
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        const auto eq = t.find('=');
        if (eq == std::string::npos || trim(t.substr(0, eq)).empty()) {
            problems.push_back("settings file " + path + ":" + std::to_string(no) +
                               ": expected 'key = value', line ignored");
            continue;
        }
        const std::string key = trim(t.substr(0, eq));
        if (values_.count(key) == 0) {
            problems.push_back("settings file " + path + ":" + std::to_string(no) + ": unknown setting '" + key +
                               "', line ignored");
            continue;
        }
        read[key] = trim(t.substr(eq + 1));
    }
    if (in.bad()) {
        problems.push_back("settings file " + path + " could not be read to the end; using the defaults");
        return problems;
    }
    for (auto& [k, v] : read) values_[k] = v;
    return problems;
}

std::string Settings::envName(const std::string& key) const {
    std::string n = prefix_ + "_";
    for (char c : key) n += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

void Settings::applyEnvironment() {
    for (auto& [k, v] : values_) {
        if (const char* e = std::getenv(envName(k).c_str())) v = e;
    }
}

std::string Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string{} : it->second;
}

int Settings::getInt(const std::string& key, int fallback) const {
    const std::string v = get(key);
    if (v.empty()) return fallback;
    // A number an int cannot hold is as unusable as no number at all.
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    return (ec == std::errc() && end == v.data() + v.size()) ? n : fallback;
}

} // namespace rt
