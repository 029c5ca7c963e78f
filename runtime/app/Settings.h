#pragma once
#include <map>
#include <string>
#include <vector>

namespace rt {

// Named settings: built-in defaults, then a settings file of "key = value"
// lines, then environment variables (PREFIX_KEY in upper case, dots and dashes
// as underscores). Later sources win.
class Settings {
public:
    Settings(std::string envPrefix, std::map<std::string, std::string> defaults);

    // Reads a settings file. A missing file is fine; an unreadable or malformed
    // one is reported in the returned messages and the values stay as they were.
    std::vector<std::string> loadFile(const std::string& path);
    void applyEnvironment();

    std::string get(const std::string& key) const;
    int getInt(const std::string& key, int fallback) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    std::string envName(const std::string& key) const;
    const std::map<std::string, std::string>& all() const { return values_; }

private:
    std::string prefix_;
    std::map<std::string, std::string> values_;
};

} // namespace rt
