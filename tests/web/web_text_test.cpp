/*
 * Tests the text work behind the web view without a server or a view: resolving and filtering
 * addresses, decoding page bytes to UTF-8, and the markers of numbered lists. Most cases stand in
 * tables, and the trace names the row that failed.
 */
#include <gtest/gtest.h>

#include "runtime/web/Charset.h"
#include "runtime/web/PagePaint.h"
#include "runtime/web/Url.h"

using namespace rt::web;

TEST(WebUrl, ResolvesReferencesAgainstTheirPage) {
    const std::string base = "http://a.test/b/c/d;p?q";
    // The last segment "d;p" gives way to a relative reference, so "g" lands in /b/c/.
    // "../../../g" climbs one step more than there are folders and stays at the root. "?y" keeps
    // the path, and "#s" the query too. Outer blanks and line breaks vanish, while an inner space
    // becomes %20.
    const struct {
        const char* ref;
        const char* want;
    } cases[] = {
        {"g", "http://a.test/b/c/g"},
        {"./g", "http://a.test/b/c/g"},
        {"g/", "http://a.test/b/c/g/"},
        {"/g", "http://a.test/g"},
        {"//g.test/x", "http://g.test/x"},
        {"?y", "http://a.test/b/c/d;p?y"},
        {"#s", "http://a.test/b/c/d;p?q#s"},
        {"", "http://a.test/b/c/d;p?q"},
        {"../g", "http://a.test/b/g"},
        {"../../../g", "http://a.test/g"},
        {"g?y/./x", "http://a.test/b/c/g?y/./x"},
        {"  g\n h  ", "http://a.test/b/c/g%20h"},
        {"日本", "http://a.test/b/c/%E6%97%A5%E6%9C%AC"},
        {"a b", "http://a.test/b/c/a%20b"},
        {"https://other.test/x/../y", "https://other.test/y"},
        {"mailto:x@y.test", "mailto:x@y.test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(resolveUrl(base, c.ref), c.want);
    }
    EXPECT_EQ(resolveUrl("about:blank", "x.png"), "about:x.png") << "no web address comes from a blank page";
    EXPECT_EQ(resolveUrl("", "x.png"), "");
}

TEST(WebUrl, OnlyHttpAndHttpsWithAHostAreFetched) {
    // Without "//" or with nothing after it there is no host. A raw space or line break is refused
    // as well, so an address has to be escaped first, as resolveUrl() does.
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"http://a.test/", true},
        {"HTTPS://A.test:8443/x?y#z", true},
        {"http://user@a.test", true},
        {"ftp://a.test/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http:///path", false},
        {"http:a.test", false},
        {"http://a.test/a b", false},
        {"http://a.test/\n", false},
        {"a.test/page", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isWebUrl(c.url), c.web);
    }
    EXPECT_EQ(Url::parse("http://User@Host.Test:80/p")->host(), "host.test");
    // The cut is at the first "#", so the second one goes with it.
    EXPECT_EQ(withoutFragment("http://a.test/p?q#f#g"), "http://a.test/p?q");
}

TEST(WebCharset, JapanesePagesReadAsUtf8) {
    const std::string nihongo = "日本語";
    // The same three characters in each encoding. The last case contradicts itself on purpose: the
    // mark at the start has to win over the charset in the header.
    const struct {
        const char* what;
        std::string bytes;
        const char* contentType;
    } cases[] = {
        {"Shift_JIS named by the header", "\x93\xFA\x96\x7B\x8C\xEA", "text/html; charset=Shift_JIS"},
        {"Shift_JIS named by a meta", "<meta charset=\"shift_jis\">\x93\xFA\x96\x7B\x8C\xEA", "text/html"},
        {"EUC-JP named by an http-equiv meta",
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=EUC-JP\">\xC6\xFC\xCB\xDC\xB8\xEC", "text/html"},
        {"ISO-2022-JP", "\x1B$BF|K\\8l\x1B(B", "text/html; charset=\"iso-2022-jp\""},
        {"UTF-8 without a name", "日本語", "text/html"},
        {"a UTF-8 mark beats the header", "\xEF\xBB\xBF日本語", "text/html; charset=shift_jis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText d = decodePage(c.bytes, c.contentType);
        ASSERT_TRUE(d.ok) << d.error;
        // A search, not a comparison, because the meta tags stay in the decoded text.
        EXPECT_NE(d.text.find(nihongo), std::string::npos) << d.text;
    }
}

TEST(WebCharset, UndecodableTextFailsAndUnnamedBytesFallBackToWindows1252) {
    EXPECT_FALSE(decodePage("caf\xE9", "text/html; charset=utf-8").ok);
    EXPECT_FALSE(decodePage("\x93\xFA\x96", "text/html; charset=shift_jis").ok) << "a cut double-byte character";
    EXPECT_FALSE(decodePage("x", "text/html; charset=no-such-charset").ok);
    // 0xE9 followed by a space is not valid UTF-8, so the fallback applies. Byte 0x80 tells
    // Windows-1252, where it is the euro sign, from ISO-8859-1, where it is a control character.
    const DecodedText latin = decodePage("caf\xE9 \x80", "text/html");
    ASSERT_TRUE(latin.ok);
    EXPECT_EQ(latin.text, "café €");
    EXPECT_EQ(mediaTypeOf(" Text/HTML ; charset=x"), "text/html");
    // The quotes go, but the name keeps its case, unlike the media type above.
    EXPECT_EQ(charsetOfContentType("text/html;charset='EUC-JP'"), "EUC-JP");
    EXPECT_EQ(charsetOfContentType("text/html"), "");
    // The header names no charset here, so the sheet's own rule decides; the rule stays in the
    // text.
    EXPECT_EQ(decodeStylesheet("@charset \"shift_jis\"; p:after{content:\"\x93\xFA\"}", "text/css").text,
              "@charset \"shift_jis\"; p:after{content:\"日\"}");
}

TEST(WebMarkers, NumberedListsCountInTheirStyle) {
    EXPECT_EQ(markerText(litehtml::list_style_type_decimal, 12), "12");
    // Letters have no zero: 28 is 26 + 2, so "z" is followed by "aa" for 27 and "ab" for 28.
    EXPECT_EQ(markerText(litehtml::list_style_type_lower_alpha, 28), "ab");
    // 1000 + 900 + 90 + 4, which covers three of the subtractive pairs: CM, XC and IV.
    EXPECT_EQ(markerText(litehtml::list_style_type_upper_roman, 1994), "MCMXCIV");
    EXPECT_EQ(markerText(litehtml::list_style_type_decimal_leading_zero, 7), "07");
}
