// The web's text forms: percent-encoding, form variables, Base64.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/net/Base64.h"
#include "runtime/net/UrlVariables.h"

using namespace rt::net;

TEST(PercentEncode, EveryByteButLettersDigitsDotMinusUnderscore) {
    const std::pair<std::string, std::string> cases[] = {
        {"abcXYZ019._-", "abcXYZ019._-"},
        {" ", "%20"},
        {"&", "%26"},
        {"=", "%3D"},
        {"#", "%23"},
        {"+/=", "%2B%2F%3D"}, // Base64's own characters survive a form body
        {"~*'()!", "%7E%2A%27%28%29%21"},
        {"あ", "%E3%81%82"},
        {std::string("\0\xff", 2), "%00%FF"},
        {"", ""},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(percentEncode(plain), encoded);
        // The two-byte case encodes but does not decode back: FF can't occur in UTF-8, so
        // percentDecode refuses the result. It is built with an explicit length because its zero
        // byte would otherwise end the string.
        EXPECT_EQ(percentDecode(encoded), plain == std::string("\0\xff", 2) ? std::nullopt : std::optional(plain));
    }
}

TEST(PercentDecode, KeepsPlusAndRefusesBadEscapesAndNonUtf8) {
    // A plus stays a plus here; reading it as a space is left to UrlVariables::decode.
    EXPECT_EQ(percentDecode("a+b%2Bc"), "a+b+c");
    EXPECT_EQ(percentDecode("%e3%81%82"), "あ"); // lower-case hex is read too
    // The first four are cut or non-hex escapes. The others are well-formed escapes whose bytes
    // are not UTF-8: a lead byte without its continuation, the surrogate U+D800, an overlong
    // slash, and a lead byte beyond the Unicode range.
    for (const char* bad : {"%", "%4", "%G1", "abc%zz", "%C3%28", "%ED%A0%80", "%C0%AF", "%F5%80%80%80"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(percentDecode(bad), std::nullopt);
    }
}

TEST(Utf8, WellFormedOnly) {
    EXPECT_TRUE(isUtf8(""));
    EXPECT_TRUE(isUtf8("plain ascii"));
    EXPECT_TRUE(isUtf8("日本語とEnglish"));
    EXPECT_TRUE(isUtf8("\xF0\x9F\x98\x80")); // four bytes
    // Besides stray and cut sequences these hold overlong forms (C1 BF for 7F, E0 80 AF for a
    // slash), a surrogate (ED B0 80 is U+DC00) and F4 90 80 80, which is U+110000, one past the
    // last code point.
    for (const char* bad : {"\x80", "\xC3", "\xE3\x81", "\xC1\xBF", "\xE0\x80\xAF", "\xED\xB0\x80", "\xF4\x90\x80\x80",
                            "\xFF"}) {
        // Printed in escaped form, since the raw bytes would garble the trace.
        SCOPED_TRACE(testing::PrintToString(std::string(bad)));
        EXPECT_FALSE(isUtf8(bad));
    }
}

TEST(UrlVariablesDecode, PairsPlusAsSpaceAndEscapes) {
    const auto vars = UrlVariables::decode("ret=OK&hash=abc&msg=a+b%26c%3D&empty=&ret=second");
    ASSERT_TRUE(vars);
    EXPECT_EQ(vars->get("ret"), "OK"); // the first of a repeated name
    EXPECT_EQ(vars->get("msg"), "a b&c=");
    EXPECT_EQ(vars->get("empty"), "");
    EXPECT_EQ(vars->get("absent"), std::nullopt);
    // Both "ret" pairs count, although get() gives the first alone.
    EXPECT_EQ(vars->size(), 5u);

    // Empty text is a valid form without pairs, unlike an empty piece beside a separator, so the
    // result is an empty set and not nullopt.
    const auto none = UrlVariables::decode("");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(UrlVariablesDecode, AnUntrustworthyTextDecodesToNothing) {
    const char* cases[] = {
        "ret",            // a pair without "="
        "ret=OK&",        // an empty piece at the end
        "a=1&&b=2",       // an empty piece inside
        "msg=%zz",        // a bad escape
        "msg=%4",         // a cut escape
        "msg=%FF%FE",     // bytes that are not UTF-8
        "na%ZZme=1",      // a bad escape in a name
        "<html>garbled",  // not a form at all
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(UrlVariables::decode(text), std::nullopt);
    }
}

TEST(UrlVariablesEncode, RoundTripsAnyTextAndEscapesTheSeparators) {
    UrlVariables vars{{"data", "-1,-1kai99,0"}, {"img", "iVBOR+w/8=="}, {"msg", "日本 & co"}};
    // A new name goes to the end, while "data" below keeps its first place; the encoded text
    // depends on that order.
    vars.set("hash", "");
    vars.set("data", "1,2"); // set() replaces a value in place
    // Encoding writes a space as %20, not as a plus, though decoding takes both.
    EXPECT_EQ(vars.encode(), "data=1%2C2&img=iVBOR%2Bw%2F8%3D%3D&msg=%E6%97%A5%E6%9C%AC%20%26%20co&hash=");
    const auto back = UrlVariables::decode(vars.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pairs(), vars.pairs());
}

TEST(Base64, KnownTextsAndRoundTripOfEveryByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\x89PNG", "iVBORw=="},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base64Encode(bytes), text);
        EXPECT_EQ(base64Decode(text), bytes);
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    // The four lengths cover each way the last group can end: 253 and 256 leave one byte over (two
    // "="), 254 leaves two (one "="), 255 leaves none.
    for (std::size_t cut = 253; cut <= 256; ++cut) {
        const std::string part = all.substr(0, cut);
        EXPECT_EQ(base64Decode(base64Encode(part)), part);
    }
    EXPECT_NE(base64Encode(all).find('+'), std::string::npos);
    EXPECT_NE(base64Encode(all).find('/'), std::string::npos);
}

TEST(Base64, RefusesWhatIsNotBase64) {
    // Padding must be complete and at the very end, whitespace is not skipped, and the "-" and "_"
    // of the URL-safe alphabet are refused.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9", "Zg==Zm9v", "=Zm9", "Zm9-", "Zm9_"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(base64Decode(bad), std::nullopt);
    }
}

TEST(FormCodecs, RandomTextsEitherRefusedOrReadTheSameAfterARoundTrip) {
    // The fixed seed repeats the same texts on each run with the same library, so a failure can be
    // reproduced.
    std::mt19937 rng(4101);
    static constexpr std::string_view kForm = "=&%+@,-kai09AFaf ";
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<std::size_t> formChar(0, kForm.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    int decoded = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text(static_cast<std::size_t>(rng() % 60), ' ');
        // About eight characters in ten come from the form alphabet, so many texts get past the
        // first check; the rest are arbitrary bytes.
        for (char& c : text) c = pick(rng) < 8 ? kForm[formChar(rng)] : static_cast<char>(anyByte(rng));
        SCOPED_TRACE(testing::PrintToString(text));
        if (const auto vars = UrlVariables::decode(text)) {
            ++decoded;
            const auto again = UrlVariables::decode(vars->encode());
            ASSERT_TRUE(again);
            // The pairs are compared, not the texts, because several spellings decode alike: "a+b"
            // comes back as "a%20b".
            ASSERT_EQ(again->pairs(), vars->pairs());
        }
        if (const auto plain = percentDecode(text)) {
            ASSERT_EQ(percentDecode(percentEncode(*plain)), plain);
        }
        if (const auto bytes = base64Decode(text)) {
            ASSERT_EQ(base64Decode(base64Encode(*bytes)), bytes);
        }
        // Encoding must take any bytes, so this holds for texts that all the decoders refused.
        ASSERT_EQ(base64Decode(base64Encode(text)), text);
    }
    EXPECT_GT(decoded, 300); // the texts reach the decoder's every branch, not only its first refusal
}
