#include "runtime/app/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "runtime/core/Utf8.h"

namespace rt {

namespace {

// A settings file is a few dozen short lines; anything far larger is not one.
constexpr std::size_t kMaxSettingsFile = std::size_t{1} << 20;

std::string trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// Length of the UTF-8 sequence of a printable character at s[i], or 0 when
// the bytes there are no such character (a control, a direction override that
// would turn the rest of a terminal line around, or no UTF-8 at all).
std::size_t printableAt(std::string_view s, std::size_t i) {
    char32_t cp = 0;
    const std::size_t n = utf8SequenceAt(s, i, cp);
    if (n == 0) return 0;
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return 0;                        // C0, DEL and C1 controls
    if ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)) return 0; // direction
    return n;
}

} // namespace

std::string printable(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = printableAt(text, i)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        const auto b = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

Settings::Settings(std::string envPrefix, std::map<std::string, std::string> defaults)
    : prefix_(std::move(envPrefix)), values_(std::move(defaults)) {}

std::vector<std::string> Settings::loadFile(const std::string& path) {
    std::vector<std::string> problems;
    const std::string file = "settings file " + printable(path);
    auto refuse = [&](const std::string& why) {
        problems.push_back(file + " " + why + "; using the defaults");
        return problems;
    };
    // Opened without waiting, so a pipe under the file's name is told at once
    // instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return problems; // no file: the defaults stand
        return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    std::string text;
    struct stat st {};
    const bool isFile = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (isFile && static_cast<std::size_t>(st.st_size) <= kMaxSettingsFile) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        for (ssize_t n; got < text.size(); got += static_cast<std::size_t>(n)) {
            n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) n = 0;
            else if (n <= 0) break;
        }
        text.resize(got);
    }
    ::close(fd);
    if (!isFile) return refuse("is not a regular file and cannot be read");
    if (static_cast<std::size_t>(st.st_size) > kMaxSettingsFile)
        return refuse("is larger than 1 MB, too large for a settings file");
    if (text.size() < static_cast<std::size_t>(st.st_size))
        return refuse("could not be read to the end");

    std::string_view rest = text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3); // a byte-order mark some editors write
    std::map<std::string, std::string> read;
    for (int no = 1; !rest.empty(); ++no) {
        const std::size_t end = rest.find('\n');
        const std::string t = trim(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (t.empty() || t[0] == '#') continue;
        const auto eq = t.find('=');
        const std::string where = file + ":" + std::to_string(no) + ": ";
        if (eq == std::string::npos || trim(std::string_view(t).substr(0, eq)).empty()) {
            problems.push_back(where + "expected 'key = value', line ignored");
            continue;
        }
        const std::string key = trim(std::string_view(t).substr(0, eq));
        if (values_.count(key) == 0) {
            problems.push_back(where + "unknown setting '" + printable(key) + "', line ignored");
            continue;
        }
        read[key] = trim(std::string_view(t).substr(eq + 1));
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

std::filesystem::path Settings::folder(const std::string& key) const {
    const std::string v = get(key);
    // An empty folder would turn "<folder>/clips" into a folder at the root.
    if (trim(v).empty())
        throw SettingError("setting " + key + " (" + envName(key) + ") is empty; it must name a folder");
    return v;
}

} // namespace rt
