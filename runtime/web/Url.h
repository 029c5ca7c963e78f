#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rt::web {

// An absolute address split into its parts (RFC 3986); the scheme is kept in
// lower case, everything else as written.
struct Url {
    std::string scheme;
    std::string authority; // user info, host and port
    std::string path;
    std::string query;     // without the "?"
    std::string fragment;  // without the "#"
    bool hasAuthority = false, hasQuery = false, hasFragment = false;

    // Nullopt for a text without a scheme (a relative reference).
    static std::optional<Url> parse(std::string_view text);
    std::string str() const;
    // The host name alone, lower case, without user info or port.
    std::string host() const;
};

// True for an http or https address with a host and no spaces or control
// characters: the only addresses the web view fetches.
bool isWebUrl(std::string_view text);

// The reference (an href or src of a page) made absolute against the base
// address, with dot segments removed and spaces and non-ASCII bytes
// percent-encoded; "" when there is no way to (no base for a relative
// reference). Surrounding white space and inner tabs and newlines are dropped
// first, as pages write them.
std::string resolveUrl(std::string_view base, std::string_view reference);

// The address without its fragment: what is actually fetched.
std::string withoutFragment(std::string_view url);

} // namespace rt::web
