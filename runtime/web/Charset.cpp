/*
 * Turns the bytes of web pages and stylesheets into UTF-8. decodePage and decodeStylesheet differ
 * only in how they find a charset named inside the text; both hand it to decodeText, which settles
 * on one charset by precedence. decodeWith then converts: UTF-8 is only validated, windows-1252
 * goes through a table and other charsets go through iconv. Bad input is reported in the
 * DecodedText, and when the chosen charset doesn't fit the bytes no other one is tried.
 */
#include "runtime/web/Charset.h"

#include <glib.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

namespace rt::web {

namespace {

// Pages name their charset in the first kilobytes; nothing later counts.
constexpr std::size_t kPrescanBytes = 4096;

// tolower is undefined for negative values, hence the unsigned char. The length stays the same,
// which charsetAfter relies on.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The value after "charset" and "=" at or after `from` in a lower-cased text
// (quotes removed), "" when there is none.
std::string charsetAfter(const std::string& low, const std::string& original, std::size_t from, std::size_t to) {
    // Positions found in `low` are used on `original` too, so the value keeps its own spelling: `;
    // Charset="Shift_JIS"` yields Shift_JIS.
    std::size_t at = low.find("charset", from);
    while (at != std::string::npos && at < to) {
        std::size_t k = at + 7;
        while (k < to && std::isspace(static_cast<unsigned char>(low[k]))) ++k;
        // A "charset" not followed by "=" is passed over, and the search goes on behind it.
        if (k < to && low[k] == '=') {
            ++k;
            while (k < to && std::isspace(static_cast<unsigned char>(low[k]))) ++k;
            if (k < to && (low[k] == '"' || low[k] == '\'')) ++k;
            // Stopping at '/' and '>' as well lets an unquoted value in <meta charset=utf-8/> come
            // out as utf-8.
            std::size_t end = k;
            while (end < to && !std::isspace(static_cast<unsigned char>(low[end])) && low[end] != '"' &&
                   low[end] != '\'' && low[end] != ';' && low[end] != '>' && low[end] != '/')
                ++end;
            return std::string(original.substr(k, end - k));
        }
        at = low.find("charset", at + 7);
    }
    return "";
}

enum class Family { Utf8, Windows1252, Iconv };

// iconvName is filled only for Family::Iconv.
struct Label {
    Family family;
    std::string iconvName;
};

// What a charset label means. Japanese labels go to the Windows variants,
// which hold every character the plain tables hold and the vendor ones pages use.
Label labelOf(std::string_view name) {
    const std::string l = lower(trim(name));
    if (l == "utf-8" || l == "utf8" || l == "unicode-1-1-utf-8") return {Family::Utf8, ""};
    if (l == "shift_jis" || l == "shift-jis" || l == "sjis" || l == "x-sjis" || l == "ms_kanji" || l == "csshiftjis" ||
        l == "windows-31j" || l == "ms932" || l == "cp932")
        return {Family::Iconv, "CP932"};
    if (l == "euc-jp" || l == "x-euc-jp" || l == "eucjp" || l == "cseucpkdfmtjapanese") return {Family::Iconv, "EUC-JP-MS"};
    // Latin-1 and ASCII labels are read as windows-1252, as browsers do; it differs from Latin-1
    // only in 0x80 to 0x9F.
    if (l == "iso-8859-1" || l == "latin1" || l == "l1" || l == "us-ascii" || l == "ascii" || l == "windows-1252" ||
        l == "cp1252" || l == "iso_8859-1" || l == "cp819")
        return {Family::Windows1252, ""};
    // An unlisted label goes to iconv as it is, and a name iconv doesn't know fails when viaIconv
    // opens it.
    return {Family::Iconv, l};
}

// g_unichar_to_utf8 writes up to six bytes without a terminating zero and returns how many.
void appendUtf8(std::string& out, gunichar c) {
    char buf[6];
    out.append(buf, static_cast<std::size_t>(g_unichar_to_utf8(c, buf)));
}

std::string fromWindows1252(std::string_view bytes) {
    // 0x80 to 0x9F; the five holes keep their C1 code points, as browsers do.
    static const gunichar high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    // Leaves some room for bytes that grow to two or three; the string still grows if that isn't
    // enough.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        // Unsigned, since a plain char may be negative and would fail both the comparisons and the
        // table index. Byte 0x80 takes high[0], U+20AC, and 0xE9 becomes U+00E9.
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) out += ch;
        else if (b < 0xA0) appendUtf8(out, high[b - 0x80]);
        else appendUtf8(out, b);
    }
    return out;
}

// GLib also refuses zero bytes when a length is given, so a text holding one doesn't count as
// UTF-8 here.
bool validUtf8(std::string_view s) {
    return g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr);
}

DecodedText failure(std::string charset, std::string why) {
    DecodedText d;
    d.charset = std::move(charset);
    d.error = std::move(why);
    return d;
}

// Converts in passes of up to 16384 output bytes. iconv moves `in` and `inLeft` forward itself, so
// the next pass goes on where the last one stopped.
DecodedText viaIconv(std::string_view bytes, const std::string& from, const std::string& label) {
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return failure(label, "unknown charset \"" + label + "\"");
    std::string out;
    std::vector<char> buf(16384);
    // iconv takes a non-const pointer but doesn't write to the input.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    bool ok = true;
    while (inLeft > 0) {
        char* o = buf.data();
        std::size_t oLeft = buf.size();
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // Appended before the result is looked at: E2BIG only says that the buffer is full, and
        // what it holds is good output.
        out.append(buf.data(), buf.size() - oLeft);
        // EILSEQ or EINVAL: a byte that is not in the charset, or a cut sequence.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    if (ok) {
        // Back to the initial shift state (ISO-2022-JP ends in ASCII).
        char* o = buf.data();
        std::size_t oLeft = buf.size();
        iconv(cd, nullptr, nullptr, &o, &oLeft);
        out.append(buf.data(), buf.size() - oLeft);
    }
    // Closed before `ok` decides the result, so both outcomes release the descriptor.
    iconv_close(cd);
    if (!ok) return failure(label, "the text is not valid " + label);
    DecodedText d;
    d.ok = true;
    d.text = std::move(out);
    d.charset = label;
    return d;
}

// The result carries the caller's label, trimmed, and not the iconv name: "Shift_JIS" is converted
// as CP932 but still reported as "Shift_JIS".
DecodedText decodeWith(std::string_view bytes, std::string_view charset) {
    const Label l = labelOf(charset);
    const std::string name(trim(charset));
    switch (l.family) {
    case Family::Utf8:
        if (!validUtf8(bytes)) return failure(name, "the text is not valid UTF-8");
        return DecodedText{true, std::string(bytes), name, ""};
    case Family::Windows1252: return DecodedText{true, fromWindows1252(bytes), name, ""};
    case Family::Iconv: break;
    }
    return viaIconv(bytes, l.iconvName, name);
}

// A byte-order mark at the start: its charset and length, or nothing.
std::pair<std::string, std::size_t> byteOrderMark(std::string_view b) {
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") return {"utf-8", 3};
    // The byte order is part of the name because decodeText cuts off the mark that would tell it.
    if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE") return {"UTF-16LE", 2};
    if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF") return {"UTF-16BE", 2};
    return {"", 0};
}

// Only a text without a mark, header charset or declaration is guessed at. That guess can't fail,
// as windows-1252 has a character for each byte value.
DecodedText decodeText(std::string_view bytes, std::string_view contentType, std::string_view declared) {
    if (auto [bom, len] = byteOrderMark(bytes); len) return decodeWith(bytes.substr(len), bom);
    if (std::string header = charsetOfContentType(contentType); !header.empty()) return decodeWith(bytes, header);
    if (!declared.empty()) return decodeWith(bytes, declared);
    if (validUtf8(bytes)) return DecodedText{true, std::string(bytes), "utf-8", ""};
    return DecodedText{true, fromWindows1252(bytes), "windows-1252", ""};
}

} // namespace

// Without a semicolon find() gives npos and the whole header is taken: both "Text/HTML" and
// "Text/HTML; charset=x" yield "text/html".
std::string mediaTypeOf(std::string_view contentType) {
    return lower(trim(contentType.substr(0, contentType.find(';'))));
}

std::string charsetOfContentType(std::string_view contentType) {
    const auto semi = contentType.find(';');
    if (semi == std::string_view::npos) return "";
    const std::string original(contentType.substr(semi));
    const std::string low = lower(original);
    return charsetAfter(low, original, 0, low.size());
}

std::string charsetOfMeta(std::string_view html) {
    const std::string original(html.substr(0, kPrescanBytes));
    const std::string low = lower(original);
    // Each <meta> is searched only up to its own '>', so the word charset elsewhere in the page
    // doesn't count. <meta charset=...> and a content attribute holding "text/html; charset=..."
    // are found by the same scan.
    for (std::size_t at = low.find("<meta"); at != std::string::npos; at = low.find("<meta", at + 5)) {
        // A tag cut off by the prescan limit has no '>', and min() turns npos into the end of the
        // text.
        const std::size_t end = std::min(low.find('>', at), low.size());
        if (std::string c = charsetAfter(low, original, at, end); !c.empty()) return c;
    }
    return "";
}

std::string charsetOfCss(std::string_view css) {
    // Must match byte for byte at the very start: lower case, one space, a double quote.
    constexpr std::string_view rule = "@charset \"";
    if (css.substr(0, rule.size()) != rule) return "";
    const auto close = css.find('"', rule.size());
    // A missing closing quote, or a name longer than 40 bytes, counts as no rule.
    if (close == std::string_view::npos || close - rule.size() > 40) return "";
    return std::string(css.substr(rule.size(), close - rule.size()));
}

// Trusts the given label alone: a byte-order mark is neither looked for nor removed.
DecodedText toUtf8(std::string_view bytes, std::string_view charset) { return decodeWith(bytes, charset); }

DecodedText decodePage(std::string_view bytes, std::string_view contentType) {
    return decodeText(bytes, contentType, charsetOfMeta(bytes));
}

DecodedText decodeStylesheet(std::string_view bytes, std::string_view contentType) {
    return decodeText(bytes, contentType, charsetOfCss(bytes));
}

} // namespace rt::web
