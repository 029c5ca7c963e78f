/*
 * Reads a fixed set of HTML files into memory once and answers from there, so an edit on disk
 * shows only in a newly built Pages. page() hands out the stored text, and fill() builds a new
 * string from it.
 */
#include "server/Pages.h"

#include <stdexcept>

#include "server/FileBytes.h"

namespace stageserver {

namespace {
constexpr const char* kPages[] = {"banner", "rectangle", "fullscreen", "ownapps", "review", "site"};
} // namespace

Pages::Pages(const std::filesystem::path& folder) {
    for (const char* name : kPages) {
        const auto file = folder / (std::string(name) + ".html");
        auto text = readFileBytes(file);
        if (!text) throw std::runtime_error("missing page " + file.string());
        pages_[name] = std::move(*text);
    }
}

// An unknown name throws std::out_of_range. The reference is valid as long as this object lives.
const std::string& Pages::page(const std::string& name) const { return pages_.at(name); }

std::string Pages::fill(const std::string& name, const std::map<std::string, std::string>& values) const {
    const std::string& t = page(name);
    std::string out;
    out.reserve(t.size() * 2);
    std::size_t at = 0;
    while (true) {
        const std::size_t open = t.find("{{", at);
        const std::size_t close = open == std::string::npos ? open : t.find("}}", open + 2);
        // A "{{" without a closing "}}" is copied out as it stands, with the rest of the text.
        if (close == std::string::npos) {
            out.append(t, at, std::string::npos);
            return out;
        }
        out.append(t, at, open - at);
        if (const auto v = values.find(t.substr(open + 2, close - open - 2)); v != values.end()) out += v->second;
        // In "a{{x}}b" the marks are at 1 and 4, the key is one character from 3, and copying
        // resumes at 6. Inserted values are not scanned again.
        at = close + 2;
    }
}

} // namespace stageserver
