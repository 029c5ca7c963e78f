/*
 * Writes and reads percent-encoded text and the form pairs built on it. Encoding works byte by
 * byte; both decoders share one routine that undoes the escapes and then insists on UTF-8. The
 * pairs sit in a plain vector searched from the front, which keeps their order and allows repeated
 * names.
 */
#include "runtime/net/UrlVariables.h"

#include "runtime/core/Utf8.h"

namespace rt::net {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes escapes into out; "+" becomes a space when plusIsSpace.
bool unescape(std::string_view text, bool plusIsSpace, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Two digits must follow: "%41" passes and gives 4 * 16 + 1 = 65, "A", while "%4"
            // fails.
            if (i + 2 >= text.size()) return false;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    // Checked on the decoded bytes, as one character may span several escapes: "%C3%A9" is good,
    // "%C3" alone is not.
    return isUtf8(out);
}

} // namespace

std::string percentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, where each byte becomes three characters.
    out.reserve(value.size() * 3);
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    if (!unescape(text, false, out)) return std::nullopt;
    return out;
}

bool isUtf8(std::string_view bytes) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = utf8SequenceAt(bytes, i, cp);
        // A length of 0 marks a malformed sequence; going on with it would never advance i.
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Replaces only the first pair of that name, the one get() returns; later pairs with the same name
// stay.
void UrlVariables::set(std::string name, std::string value) {
    for (auto& [n, v] : pairs_) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    pairs_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> UrlVariables::get(std::string_view name) const {
    for (const auto& [n, v] : pairs_) {
        if (n == name) return v;
    }
    return std::nullopt;
}

std::string UrlVariables::encode() const {
    std::string out;
    for (const auto& [n, v] : pairs_) {
        // Even a pair with an empty name and value writes "=", so out is empty only before the
        // first pair.
        if (!out.empty()) out.push_back('&');
        out += percentEncode(n);
        out.push_back('=');
        out += percentEncode(v);
    }
    return out;
}

std::optional<UrlVariables> UrlVariables::decode(std::string_view text) {
    UrlVariables vars;
    if (text.empty()) return vars;
    std::size_t start = 0;
    std::string name;
    std::string value;
    while (true) {
        const std::size_t amp = text.find('&', start);
        const std::string_view pair = text.substr(start, amp == std::string_view::npos ? text.npos : amp - start);
        // Splitting comes before unescaping, so "%26" or "%3D" cannot cut a field. Only the first
        // "=" divides: "a=b=c" is a with the value "b=c".
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        if (!unescape(pair.substr(0, eq), true, name) || !unescape(pair.substr(eq + 1), true, value))
            return std::nullopt;
        // Appended directly and not through set(), which would fold repeated names into one.
        vars.pairs_.emplace_back(name, value);
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return vars;
}

} // namespace rt::net
