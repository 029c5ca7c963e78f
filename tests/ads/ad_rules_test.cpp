// The rules every ad page shares, the reading of the ad-source switch, the
// push environment of the app's descriptor and the cache-buster.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/VxPushIOS.h"
#include "game/common/AdCheck.h"
#include "game/common/AdPageRules.h"
#include "game/common/MyUtil.h"
#include "runtime/app/Settings.h"

namespace {

TEST(AdTitles, FailingPagesByTheirTitle)
{
    struct Case {
        const char* title;
        bool wideFails;    // banner and rectangle: the words anywhere
        bool overlayFails; // overlays: the words after the first character
    };
    // The two rules differ in where a match may begin. "404" matches at index 0, so it fails the
    // wide rule and passes the overlay rule; "x404" matches at index 1 and fails both. "404 Not
    // Found" fails the overlays through its second phrase, at index 4. "Notice" fails the wide
    // rule because the match is on letters, not on whole words. An empty title fails both.
    const Case cases[] = {
        {"", true, true},
        {"zelvo ステージをつくろう", false, false},
        {"404", true, false},
        {"Not Found", true, false},
        {"ページが見つかりません", true, false},
        {"Error 404", true, true},
        {"x404", true, true},
        {"Notice", true, false},
        {"A Notice", true, true},
        {"このページがありません", true, true},
        {"Sale", false, false},
        {"404 Not Found", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(wideTitleFails(c.title), c.wideFails);
        EXPECT_EQ(overlayTitleFails(c.title), c.overlayFails);
    }
}

TEST(AdLinks, ATapLeavesOnlyTheCompletedPageLastRequested)
{
    const std::string ad = "http://api.test/ad/zelvO/zelvO_fotter.php?app_id=69&v_no=1.0.0";
    // The address as really requested: the plain ad address with a random number at the end. The
    // rule needs both forms, since a move to either one is the view's own loading and not a tap.
    const std::string ram = ad + "&xram=17";
    struct Case {
        const char* why;
        std::string location;
        int compFlg;
        std::string to;
        bool leaves;
    };
    // The first row meets every condition, and each later row breaks one of them: the page is
    // complete, the target is neither form of the ad's address, and the view still stands on the
    // address last requested. The row with xram=5 fails because the number differs from 17,
    // although the rest is equal.
    const Case cases[] = {
        {"a tap in the shown ad", ram, 1, "http://shop.test/item", true},
        {"before the page completed (a redirect)", ram, 0, "http://shop.test/item", false},
        {"to the ad's own address", ram, 1, ad, false},
        {"to the address last requested", ram, 1, ram, false},
        {"from an older request's page", ad + "&xram=5", 1, "http://shop.test/item", false},
        {"from a page the view moved on to", "http://network.test/landing", 1, "http://shop.test/item", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(leavesAdPage(AdPageState{c.location, ad, ram, c.compFlg}, c.to), c.leaves);
    }
    EXPECT_EQ(withoutCacheBuster(ram), ad);
    EXPECT_EQ(withoutCacheBuster("&xram=3"), "&xram=3") << "only after the first character";
}

TEST(AdLinks, InViewNetworksAreNamedBySettingsAndNoneByDefault)
{
    // With no settings every marker is empty. An empty text is found in any string, so a plain
    // search would keep every link in the view; empty markers have to be skipped.
    rt::Settings none("TEST", {});
    const AdNetworks empty = AdNetworks::fromSettings(none);
    EXPECT_FALSE(empty.inViewForWide("http://any.test/"));
    EXPECT_FALSE(empty.inViewForOverlay("http://any.test/")) << "an empty text names no network";

    // The corporate site's address contains "adnet" as well, so network1_site has to take
    // precedence over network1. The empty network3 stands between two filled entries and must
    // neither match everything nor keep network4 from being read.
    rt::Settings s("TEST", {{"ads.network1", "adnet"},
                            {"ads.network1_site", "www.adnet.test/"},
                            {"ads.network2", "d2.test"},
                            {"ads.network3", ""},
                            {"ads.network4", "d4.test"},
                            {"ads.overlay_marker", "marker.test"}});
    const AdNetworks n = AdNetworks::fromSettings(s);
    EXPECT_TRUE(n.inViewForWide("http://click.adnet.test/c?1"));
    EXPECT_FALSE(n.inViewForWide("http://www.adnet.test/")) << "the corporate site opens outside";
    EXPECT_FALSE(n.inViewForWide("https://www.adnet.test/about"));
    EXPECT_TRUE(n.inViewForWide("http://d4.test/img"));
    EXPECT_FALSE(n.inViewForWide("http://shop.test/"));
    EXPECT_TRUE(n.inViewForOverlay("http://marker.test/x"));
    EXPECT_FALSE(n.inViewForOverlay("marker.test/x")) << "after the first character only";
    EXPECT_FALSE(n.inViewForOverlay("http://click.adnet.test/")) << "the overlays know only their marker";
}

TEST(AdCheckReply, TheSwitchItHolds)
{
    struct Case {
        const char* reply;
        std::optional<int> flag;
    };
    // The value is read as a number after URL decoding, so "2.0", "1e0" and "0x2" are accepted and
    // an empty value counts as 0. Anything that does not come out as exactly 0, 1 or 2 gives no
    // value, as do a reply without the variable and one that cannot be decoded. Callers can thus
    // tell "no answer" from a switch of 0.
    const Case cases[] = {
        {"other=0", 0},
        {"other=1", 1},
        {"other=2", 2},
        {"other=", 0},
        {"other=+1+", 1}, // " 1 ": white space around the number
        {"other=2.0", 2},
        {"other=1e0", 1},
        {"other=0x2", 2},
        {"ad=1&other=0&x=y", 0},
        {"other=3", std::nullopt},
        {"other=abc", std::nullopt},
        {"other=-1", std::nullopt},
        {"other=1.5", std::nullopt},
        {"x=1", std::nullopt},
        {"", std::nullopt},
        {"<html>", std::nullopt},
        {"other=%ZZ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(AdCheck::switchOf(c.reply), c.flag);
    }
}

TEST(PushEnvironment, TheEntryOfTheDescriptorThatIsNotCommentedOut)
{
    struct Case {
        const char* why;
        const char* text;
        const char* env;
    };
    // Entries inside XML comments are left out first, then production wins over development
    // whatever their order in the text. An entry at index 0 is not recognised, which a real
    // descriptor never meets because its entries are nested in other elements. With no match the
    // environment is empty.
    const Case cases[] = {
        {"production", "<x><string>production</string></x>", "production"},
        {"development", "<x><string>development</string></x>", "development"},
        {"both named: production", "<x><string>development</string><string>production</string></x>", "production"},
        {"production commented out", "<x><!--<string>production</string>--><string>development</string></x>",
         "development"},
        {"white space inside the entry", "<x>\n\t<string>\n  production\r\n</string>\xE3\x80\x80</x>", "production"},
        {"both commented out", "<x><!-- <string>production</string> --><!--<string>development</string>--></x>", ""},
        {"neither", "<x><string>staging</string></x>", ""},
        {"at the very start only", "<string>production</string>", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(VxPushIOS::environmentOf(c.text), c.env);
    }
}

TEST(PushEnvironment, TheShippedDescriptorNamesOne)
{
    // If the file cannot be opened the text stays empty, the environment comes out as "" and the
    // test fails instead of passing unnoticed.
    std::ifstream in(std::string(ZELVO_ASSETS_DIR) + "/app.xml");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(VxPushIOS::environmentOf(text.str()), "production");
}

TEST(CacheBuster, StaysWithinOneToAThousand)
{
    // Each bound starts at the opposite end, so it has to be moved by real draws. With 200000 even
    // draws over 1000 values, the chance of missing one end is 0.999 to the power 200000, about
    // e^-200. A value outside the range would push a bound past 1 or 1000 and fail as well.
    int low = 1000, high = 1;
    for (int i = 0; i < 200000; ++i) {
        const int v = MyUtil::xGetRandom(1, 1000);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 1000);
}

} // namespace
