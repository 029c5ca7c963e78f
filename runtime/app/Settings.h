#pragma once
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A setting that cannot be used; names the setting.
class SettingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text as it may be shown in a message: printable characters as they are,
// every other byte (controls, broken UTF-8, direction overrides) as \xNN.
std::string printable(std::string_view text);

// Named settings: built-in defaults, then a settings file of "key = value"
// lines, then environment variables (PREFIX_KEY in upper case, dots and dashes
// as underscores). Later sources win.
class Settings {
public:
    Settings(std::string envPrefix, std::map<std::string, std::string> defaults);

    // Reads a settings file. A missing file is fine; an unreadable one (also
    // one that is not a regular file, or larger than 1 MB) is refused at once
    // and the values stay as they were; a malformed line or an unknown key is
    // reported and skipped. A UTF-8 byte-order mark at the start is skipped.
    std::vector<std::string> loadFile(const std::string& path);
    void applyEnvironment();

    std::string get(const std::string& key) const;
    int getInt(const std::string& key, int fallback) const;
    // The folder a setting names; SettingError when it is empty.
    std::filesystem::path folder(const std::string& key) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    std::string envName(const std::string& key) const;
    const std::map<std::string, std::string>& all() const { return values_; }

private:
    std::string prefix_;
    std::map<std::string, std::string> values_;
};

} // namespace rt
