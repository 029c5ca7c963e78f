#pragma once
#include <string>
#include <string_view>

namespace rt::web {

// A text turned into UTF-8, or why it could not be.
struct DecodedText {
    bool ok = false;
    std::string text;
    std::string charset; // the label it was read as
    std::string error;
};

// The media type of a Content-Type header ("text/html"), lower case.
std::string mediaTypeOf(std::string_view contentType);
// The charset parameter of a Content-Type header, "" when there is none.
std::string charsetOfContentType(std::string_view contentType);
// The charset a page's <meta> names within its first few kilobytes, "" for none.
std::string charsetOfMeta(std::string_view html);
// The charset a stylesheet's leading @charset rule names, "" for none.
std::string charsetOfCss(std::string_view css);

// Converts bytes in the named charset ("Shift_JIS", "euc-jp", "utf-8", ...)
// to UTF-8. Unknown charsets and bytes that are not valid in the charset fail.
DecodedText toUtf8(std::string_view bytes, std::string_view charset);

// A page's text: a byte-order mark wins, then the charset of the
// Content-Type header, then one named by a <meta>; a page that names none is
// UTF-8 when it is valid UTF-8 and windows-1252 otherwise (the web's default).
DecodedText decodePage(std::string_view bytes, std::string_view contentType);
// A stylesheet's text: as a page, with its leading @charset rule for <meta>.
DecodedText decodeStylesheet(std::string_view bytes, std::string_view contentType);

} // namespace rt::web
