// The pages of the game's web site opened in the browser: the addresses built
// for each share page in each language, the message encoded whole, and what
// the browser refuses to open.
#include <gtest/gtest.h>

#include "game/SharePages.h"
#include "game/common/MyUtil.h"
#include "runtime/os/UrlSchemeProbe.h"
#include "tests/support/GameFixture.h"

namespace {

// Neither host ends in a slash and each page path begins with one, so an expected address is plain
// joining. The two hosts differ so that a page sent to the wrong one fails the comparison.
const std::string kSite = "https://site.test";
const std::string kApi = "http://api.test:8080";

GameOptions hosts()
{
    GameOptions o;
    o.settings["host.site"] = kSite;
    o.settings["host.api"] = kApi;
    return o;
}

// The one address the call opened ("" when none, "<n addresses>" when more).
std::string openedBy(GameFixture& g, const std::function<void(ShareHook&)>& call)
{
    // Several tests call this in a loop on one game, so the record is emptied first and only what
    // this call opens is counted.
    g.browser().clear();
    call(*g.main().share);
    const auto& opened = g.browser().opened();
    if (opened.size() == 1) return opened.front();
    return opened.empty() ? "" : "<" + std::to_string(opened.size()) + " addresses>";
}

TEST(SharePages, EachPageInEachLanguageWithItsInstalledAppFlag)
{
    GameFixture g(hosts());
    // The flags are set once the game exists. A new desktop game holds 0 in all three, so the two
    // ones below can only come from here.
    Main& m = g.main();
    // Each flag its own value, so a page that sends another page's flag shows.
    m.line_ins = 1;
    m.fb_ins = 0;
    m.tw_ins = 1;
    struct Case {
        int lang; // 0: not stored
        void (ShareHook::*page)(const std::string&);
        const char* address;
    };
    // Only the line, fb and tw pages have an English twin. The search and user pages keep one
    // address in both languages, and all three tw pages carry tw_ins. With no stored language the
    // English page is chosen.
    const Case cases[] = {
        {1, &ShareHook::_line, "/line.php?app_id=69&line_ins=1&in_msg=ID"},
        {1, &ShareHook::_fb, "/fb.php?app_id=69&fb_ins=0&in_msg=ID"},
        {1, &ShareHook::_tw, "/tw.php?app_id=69&tw_ins=1&in_msg=ID"},
        {1, &ShareHook::_tw_search, "/tw_search.php?app_id=69&tw_ins=1&in_msg=ID"},
        {1, &ShareHook::_tw_user, "/tw_user.php?app_id=69&tw_ins=1&in_msg=ID"},
        {2, &ShareHook::_line, "/line_en.php?app_id=69&line_ins=1&in_msg=ID"},
        {2, &ShareHook::_fb, "/fb_en.php?app_id=69&fb_ins=0&in_msg=ID"},
        {2, &ShareHook::_tw, "/tw_en.php?app_id=69&tw_ins=1&in_msg=ID"},
        {2, &ShareHook::_tw_search, "/tw_search.php?app_id=69&tw_ins=1&in_msg=ID"},
        {2, &ShareHook::_tw_user, "/tw_user.php?app_id=69&tw_ins=1&in_msg=ID"},
        {0, &ShareHook::_line, "/line_en.php?app_id=69&line_ins=1&in_msg=ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        m.storeInt("lang", c.lang);
        // Storing 0 is not the same as storing nothing, so the key is taken out again to reach the
        // case of a game that has no language yet.
        if (c.lang == 0) m.so.remove("lang");
        EXPECT_EQ(openedBy(g, [&](ShareHook& s) { (s.*c.page)("ID"); }), kSite + c.address);
    }
    // The review page takes no message and no installed-app flag, and it is the one page here that
    // lives on the API host.
    EXPECT_EQ(openedBy(g, [](ShareHook& s) { s._review(); }), kApi + "/api_v1/review.php?app_id=69");
}

TEST(SharePages, TheMessageIsEncodedWholeSoItCanNeitherAddNorCutAField)
{
    GameFixture g(hosts());
    // Letters, digits, underscore, dot and hyphen stay as they are, and every other byte becomes
    // an escape. A space gives %20, not a plus. The four katakana are three UTF-8 bytes each, so
    // they give twelve escapes. An empty message still sends the field, with nothing after its
    // equals sign.
    const std::pair<std::string, std::string> cases[] = {
        {"0123456789abcdefABCDEF0123456789", "0123456789abcdefABCDEF0123456789"},
        {"zelvo_game.v-1", "zelvo_game.v-1"},
        {"a b", "a%20b"},
        {"id&tw_ins=0", "id%26tw_ins%3D0"},
        {"id#top", "id%23top"},
        {"https://x/?q=1", "https%3A%2F%2Fx%2F%3Fq%3D1"},
        {"ステージ", "%E3%82%B9%E3%83%86%E3%83%BC%E3%82%B8"},
        {"", ""},
    };
    for (const auto& [message, encoded] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(openedBy(g, [&](ShareHook& s) { s._line(message); }),
                  kSite + "/line_en.php?app_id=69&line_ins=0&in_msg=" + encoded);
    }
}

TEST(SharePages, OnlyWebAddressesAreOpened)
{
    GameFixture g;
    // Only http and https pass, and the scheme must be the very first characters, so a leading
    // space is refused. A space or line break further in refuses the whole address; nothing is
    // trimmed or cut to make it fit.
    const std::pair<const char*, bool> cases[] = {
        {"https://www.zelvo.example/game.php?id=1", true},
        {"http://localhost:8080/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"zelvo://open?id=1", false},
        {"ftp://files.example/", false},
        {" https://lead.example/", false},
        {"https://a b.example/", false},
        {"https://line.example/\n--option", false},
        {"", false},
    };
    for (const auto& [url, opens] : cases) {
        SCOPED_TRACE(url);
        g.browser().clear();
        MyUtil::webOpen(url);
        // The count in the browser's record is the evidence: one address for an accepted url, none
        // for a refused one.
        EXPECT_EQ(g.browser().opened().size(), opens ? 1u : 0u);
    }
    g.browser().clear();
    // The scheme and characters are fine here, so length alone is the reason for the refusal.
    MyUtil::webOpen("https://long.example/" + std::string(5000, 'a'));
    EXPECT_TRUE(g.browser().opened().empty());
}

TEST(SharePages, ASiteHostOfAnotherSchemeOpensNothing)
{
    GameOptions o;
    // The host comes from the settings, so the check on the scheme has to cover the joined address
    // too, not just addresses that a caller passes in whole.
    o.settings["host.site"] = "file:///home/player";
    o.settings["host.api"] = "";
    GameFixture g(o);
    EXPECT_EQ(openedBy(g, [](ShareHook& s) { s._tw("ID"); }), "");
    EXPECT_EQ(openedBy(g, [](ShareHook& s) { s._review(); }), "");
}

TEST(SharePages, TheSiteIsSearchedByItsHostNameAlone)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.zelvo.example", "www.zelvo.example"},
        {"http://127.0.0.1:8080/base/", "127.0.0.1"},
        {"https://user@site.example:443?x#y", "site.example"},
        {"https://[::1]:8080/", "[::1]"},
        {"site.example", "site.example"},
        {"", ""},
    };
    for (const auto& [address, name] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(hostNameOf(address), name);
    }
}

TEST(SharePages, TheInstalledAppFlagsComeFromTheProbe)
{
    struct Throwing final : rt::UrlSchemeProbe {
        bool canOpenURL(const std::string&) override { throw std::runtime_error("no scheme service"); }
    };
    // Says yes to the line scheme alone, so exactly one of the three flags may rise.
    struct Some final : rt::UrlSchemeProbe {
        bool canOpenURL(const std::string& url) override { return url.rfind("line:", 0) == 0; }
    };
    GameFixture g;
    Main& m = g.main();
    EXPECT_EQ((std::vector<int>{m.tw_ins, m.fb_ins, m.line_ins}), (std::vector<int>{0, 0, 0})) << "the desktop";
    Some some;
    m.probeSocialApps(some);
    EXPECT_EQ((std::vector<int>{m.tw_ins, m.fb_ins, m.line_ins}), (std::vector<int>{0, 0, 1}));
    Throwing throwing;
    m.probeSocialApps(throwing);
    // The tw and fb flags stood at 0 after the probe before, so their ones come from the failure
    // and are not left over.
    EXPECT_EQ((std::vector<int>{m.tw_ins, m.fb_ins, m.line_ins}), (std::vector<int>{1, 1, 1}))
        << "a probe that fails tells the site every app is there";
}

} // namespace
