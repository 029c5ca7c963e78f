/*
 * Splits addresses into parts, puts them back together and resolves a page's references against a
 * base address. splitRest() serves both whole addresses and relative references. resolveUrl()
 * cleans the reference before splitting and percent-encodes only the finished result. The has
 * flags tell an empty part from an absent one, so a bare "?" at the end survives parse() and
 * str(). isWebUrl() only tests and changes nothing.
 */
#include "runtime/web/Url.h"

#include <algorithm>
#include <cctype>

namespace rt::web {

namespace {

bool schemeChar(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return true;
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

// Length of the scheme before ":" at the start, 0 when there is none.
std::size_t schemeLength(std::string_view s) {
    // Stops at the first character a scheme cannot hold, so the colon in "a/b:c" is not taken for
    // the end of one. A text starting with ":" also gives 0.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ':') return i;
        if (!schemeChar(s[i], i == 0)) return 0;
    }
    return 0;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits what follows the scheme (or a whole relative reference) into its parts.
void splitRest(std::string_view rest, Url& u) {
    // The order matters: a fragment may hold "?" and a query may hold "/", so the later parts are
    // cut off first. "//h/p?q#a?b" gives fragment "a?b", query "q", authority "h" and path "/p".
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        u.hasFragment = true;
        u.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        u.hasQuery = true;
        u.query = std::string(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        u.hasAuthority = true;
        u.authority = std::string(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    u.path = std::string(rest);
}

// RFC 3986, 5.2.4.
std::string removeDotSegments(std::string_view in) {
    // Moves one segment at a time from in to out, keeping the slash in front of what remains. For
    // "/a/b/../c", out reaches "/a/b", the ".." cuts it back to "/a", and "/c" follows: "/a/c".
    std::string out;
    while (!in.empty()) {
        if (in.substr(0, 3) == "../") in.remove_prefix(3);
        else if (in.substr(0, 2) == "./") in.remove_prefix(2);
        else if (in.substr(0, 3) == "/./") in.remove_prefix(2);
        else if (in == "/.") in = "/";
        else if (in.substr(0, 4) == "/../" || in == "/..") {
            in = in.size() == 3 ? std::string_view("/") : in.substr(3);
            const auto cut = out.rfind('/');
            // With nothing left to cut, a surplus ".." simply vanishes: "/../x" gives "/x".
            out.erase(cut == std::string::npos ? 0 : cut);
        } else if (in == "." || in == "..") {
            in = {};
        } else {
            const auto next = in.find('/', in[0] == '/' ? 1 : 0);
            out += in.substr(0, next);
            in = next == std::string_view::npos ? std::string_view{} : in.substr(next);
        }
    }
    return out;
}

std::string merge(const Url& base, const std::string& path) {
    // A base with a host but no path counts as the root; otherwise the part after the last slash
    // is replaced: "/a/b" with "c" gives "/a/c".
    if (base.hasAuthority && base.path.empty()) return "/" + path;
    const auto slash = base.path.rfind('/');
    return slash == std::string::npos ? path : base.path.substr(0, slash + 1) + path;
}

std::string cleanReference(std::string_view ref) {
    while (!ref.empty() && static_cast<unsigned char>(ref.front()) <= ' ') ref.remove_prefix(1);
    while (!ref.empty() && static_cast<unsigned char>(ref.back()) <= ' ') ref.remove_suffix(1);
    std::string out;
    out.reserve(ref.size());
    for (char c : ref) {
        // Inner spaces stay, for encodeUnsafe() to turn into %20.
        if (c == '\t' || c == '\n' || c == '\r') continue;
        out += c;
    }
    return out;
}

std::string encodeUnsafe(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // "%" passes unchanged, so escapes already present are not encoded twice: "a b" and
        // "a%20b" both end as "a%20b".
        if (u >= 0x80 || u <= ' ' || u == 0x7F) {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    const std::size_t n = schemeLength(text);
    if (n == 0) return std::nullopt;
    Url u;
    u.scheme = lower(text.substr(0, n));
    splitRest(text.substr(n + 1), u);
    return u;
}

std::string Url::str() const {
    std::string s = scheme + ":";
    if (hasAuthority) s += "//" + authority;
    s += path;
    if (hasQuery) s += "?" + query;
    if (hasFragment) s += "#" + fragment;
    return s;
}

std::string Url::host() const {
    std::string_view a = authority;
    // User info ends at the last "@". A bracketed IPv6 address has colons of its own, so it is cut
    // at "]" and not at the port's colon: "u@[::1]:80" gives "[::1]".
    if (auto at = a.rfind('@'); at != std::string_view::npos) a = a.substr(at + 1);
    if (!a.empty() && a.front() == '[') {
        const auto close = a.find(']');
        return lower(a.substr(0, close == std::string_view::npos ? a.size() : close + 1));
    }
    return lower(a.substr(0, a.find(':')));
}

bool isWebUrl(std::string_view text) {
    if (std::any_of(text.begin(), text.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= ' ' || u == 0x7F;
        }))
        return false;
    const auto u = Url::parse(text);
    return u && (u->scheme == "http" || u->scheme == "https") && u->hasAuthority && !u->host().empty();
}

std::string resolveUrl(std::string_view baseText, std::string_view reference) {
    const std::string ref = cleanReference(reference);
    // A reference with its own scheme stands alone; the base is not even parsed.
    if (auto abs = Url::parse(ref)) {
        abs->path = removeDotSegments(abs->path);
        return encodeUnsafe(abs->str());
    }
    const auto base = Url::parse(baseText);
    if (!base) return "";
    Url r;
    splitRest(ref, r);
    Url t;
    t.scheme = base->scheme;
    // A reference such as "//h/x" takes only the scheme from the base.
    if (r.hasAuthority) {
        t.hasAuthority = true;
        t.authority = r.authority;
        t.path = removeDotSegments(r.path);
        t.hasQuery = r.hasQuery;
        t.query = r.query;
    } else {
        t.hasAuthority = base->hasAuthority;
        t.authority = base->authority;
        if (r.path.empty()) {
            t.path = base->path;
            t.hasQuery = r.hasQuery || base->hasQuery;
            t.query = r.hasQuery ? r.query : base->query;
        } else {
            t.path = removeDotSegments(r.path[0] == '/' ? r.path : merge(*base, r.path));
            t.hasQuery = r.hasQuery;
            t.query = r.query;
        }
    }
    // The base's fragment is not inherited.
    t.hasFragment = r.hasFragment;
    t.fragment = r.fragment;
    return encodeUnsafe(t.str());
}

std::string withoutFragment(std::string_view url) {
    return std::string(url.substr(0, url.find('#')));
}

} // namespace rt::web
