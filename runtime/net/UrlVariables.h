#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt::net {

// Percent-encoding of one value for an address or a form: every byte except
// A-Z, a-z, 0-9, ".", "-" and "_" becomes "%" and two upper-case hex digits,
// so "&", "=", "#", "+", "/", spaces and every byte of a non-ASCII character
// are written out and can neither add nor cut a field.
std::string percentEncode(std::string_view value);

// The reverse: "%XX" becomes its byte; "+" stays "+". Empty when an escape is
// malformed or the bytes are not UTF-8.
std::optional<std::string> percentDecode(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view bytes);

// Named text values in the application/x-www-form-urlencoded form: pairs of a
// name, "=" and a value, joined by "&". Order is kept; a name may repeat, and
// get() gives its first value.
class UrlVariables {
public:
    UrlVariables() = default;
    UrlVariables(std::initializer_list<std::pair<std::string, std::string>> pairs) : pairs_(pairs) {}

    void set(std::string name, std::string value);
    // The first value of a name, or nothing when the name is absent.
    std::optional<std::string> get(std::string_view name) const;
    bool has(std::string_view name) const { return get(name).has_value(); }
    bool empty() const { return pairs_.empty(); }
    std::size_t size() const { return pairs_.size(); }
    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

    // Names and values percent-encoded, joined by "=" and "&".
    std::string encode() const;

    // Reads a form text: "+" is a space and "%XX" a byte, in names and values.
    // An empty text holds no variables. Nothing comes back when a pair has no
    // "=" (an empty piece between two "&" included), an escape is malformed,
    // or a name or value is not UTF-8: such a text is not a reply one can trust
    // in part.
    static std::optional<UrlVariables> decode(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

} // namespace rt::net
