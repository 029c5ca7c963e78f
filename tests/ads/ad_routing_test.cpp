// Where the screens' banner and rectangle requests go: our own web-view ads
// or the other ad network, by the device language and the ad-source switch,
// and where the other network's ads are placed on screens of other shapes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ads/AdsFixture.h"
#include "tests/support/RecordingServices.h"

namespace {

// The game started up with a recording ad network in the platform's place.
struct Routed {
    // The options are finished before GameFixture is built, because the hook has to put the
    // recording network in place before the first frame. The hook captures this and writes to
    // network while g is still being constructed, so network must stay declared above g: otherwise
    // its nullptr initialiser would run afterwards and wipe the pointer.
    explicit Routed(const std::string& language, GameOptions o = {})
        : g([&] {
              o.settings["device.language"] = language;
              o.beforeFirstFrame = [this](Main& m) {
                  auto n = std::make_unique<RecordingBannerAdNetwork>();
                  network = n.get();
                  m.app.setBannerAdNetwork(std::move(n));
              };
              return o;
          }())
    {
        // A non-fatal check, as GoogleTest's ASSERT macros cannot be used in a constructor. The
        // tests touch the ads once this flag is up.
        EXPECT_GT(g.framesUntil([&] { return g.main().gpuIniOk == 1; }), 0);
    }
    bool networkDid(const std::string& call) const
    {
        return std::find(network->calls.begin(), network->calls.end(), call) != network->calls.end();
    }
    // Not owned here: the app took the network over in the hook, so the pointer is good for as
    // long as g lives.
    RecordingBannerAdNetwork* network = nullptr;
    GameFixture g;
};

TEST(AdRouting, ByDeviceLanguageAndTheAdSourceSwitch)
{
    struct Case {
        const char* language;
        int adCheckFlg;
        bool ownBanner;       // else the network's
        bool ownRectanglePlaced;
        bool ownRectangle;    // started
        bool networkRectangle;
    };
    // Japanese keeps our own banner under every switch value, while English keeps it under 0
    // alone. Value 2 stops the rectangle from starting in both languages, yet it is still placed,
    // which is why placing and starting have separate columns.
    const Case cases[] = {
        {"ja", 0, true, true, true, false},
        {"ja", 1, true, true, true, false},
        {"ja", 2, true, true, false, false},
        {"en", 0, true, true, true, false},
        {"en", 1, false, false, false, true},
        {"en", 2, false, true, false, false}, // placed and loaded, never shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " switch " + std::to_string(c.adCheckFlg));
        Routed r(c.language);
        Main& m = r.g.main();
        // Written straight into the game after start-up, so each row runs with its own value
        // whatever the start-up left there.
        m.adCheckFlg = c.adCheckFlg;

        m.ad_banner_start();
        EXPECT_EQ(banner(r.g).isStarted(), c.ownBanner);
        EXPECT_EQ(m.amoadBannerStartFlg, c.ownBanner ? 0 : 1);
        EXPECT_EQ(r.networkDid("top centre"), !c.ownBanner);

        // Setting comes before starting: it gives the rectangle its size and reload time but
        // leaves it hidden. In the row "en" with 1 our rectangle stays at 0 for both, since the
        // network serves it.
        m.ad_rectan_set();
        EXPECT_EQ(rectangle(r.g).reload_sec, c.ownRectanglePlaced ? 60 : 0);
        EXPECT_EQ(rectangle(r.g).adW, c.ownRectanglePlaced ? 600 : 0);
        EXPECT_FALSE(rectangle(r.g).isStarted()) << "placed hidden";

        m.ad_rectan_start();
        EXPECT_EQ(rectangle(r.g).isStarted(), c.ownRectangle);
        EXPECT_EQ(m.amoadRectanStartFlg, c.networkRectangle ? 1 : 0);
        EXPECT_EQ(r.networkDid("show 300x250 at 180,8"), c.networkRectangle);

        m.ad_banner_stop();
        m.ad_rectan_stop();
        EXPECT_FALSE(banner(r.g).isStarted());
        EXPECT_FALSE(rectangle(r.g).isStarted());
        EXPECT_EQ(m.amoadBannerStartFlg + m.amoadRectanStartFlg, 0);
    }
}

TEST(AdRouting, TheOwnBannerReplacesTheNetworksAndTheOtherWayRound)
{
    Routed r("en");
    Main& m = r.g.main();
    m.ad_banner_start();
    ASSERT_EQ(m.amoadBannerStartFlg, 1);
    // The switch changes while the network's banner is up, and no stop is called in between. Each
    // start therefore has to take down the other source's banner itself, or two banners would show
    // together.
    m.adCheckFlg = 0; // a late answer of the check
    m.ad_banner_start();
    EXPECT_TRUE(banner(r.g).isStarted());
    EXPECT_EQ(m.amoadBannerStartFlg, 0);
    EXPECT_EQ(r.network->calls.back(), "hide") << "the network's banner is hidden";
    m.adCheckFlg = 1;
    m.ad_banner_start();
    EXPECT_FALSE(banner(r.g).isStarted()) << "ours stops for the network's";
    EXPECT_EQ(m.amoadBannerStartFlg, 1);
}

TEST(AdRouting, TheDesktopNetworkShowsNothingWhileTheFlagsFollowTheRules)
{
    GameOptions o;
    o.settings["device.language"] = "en";
    // Built without Routed, so the platform's own network stays in place. It reports itself
    // unsupported, yet the start flags still go to 1, so a flag tells which source was chosen and
    // not that an ad is visible.
    GameFixture g(o);
    ASSERT_GT(g.framesUntil([&] { return g.main().gpuIniOk == 1; }), 0);
    Main& m = g.main();
    m.ad_banner_start();
    m.ad_rectan_start();
    EXPECT_EQ(m.amoadBannerStartFlg, 1);
    EXPECT_EQ(m.amoadRectanStartFlg, 1);
    EXPECT_FALSE(banner(g).isStarted());
    EXPECT_FALSE(rectangle(g).isStarted());
    EXPECT_FALSE(m.app.bannerAdNetwork().isSupported());
    EXPECT_EQ(m.admobInitFlg, 1);
}

TEST(AdRouting, TheNetworksAdsArePlacedForTheScreensShape)
{
    struct Case {
        int w, h;
        const char* manufacturer;
        const char* bannerCall;
        const char* rectangleCall;
    };
    // At 960 wide the 300x250 ad covers 600 pixels, so x is (960-600)/2 = 180; at 1136 it is 268.
    // On 1024x768 the stage scales by 1024/960, about 1.067: 300x250 becomes 320x266, 180 becomes
    // 192, and y is 42.7 of border plus 8.5, cut to 51. The iOS rows double the size before
    // cutting, 533 and not 2x266, and keep the position.
    const Case cases[] = {
        {960, 640, "Linux", "top centre", "show 300x250 at 180,8"},
        {1136, 640, "Linux", "top centre", "show 300x250 at 268,8"},
        {1024, 768, "Linux", "show 341x53 at 170,42", "show 320x266 at 192,51"},
        {1024, 768, "Apple iOS", "show 682x106 at 170,42", "show 640x533 at 192,51"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.manufacturer);
        GameOptions o;
        o.screenWidth = c.w;
        o.screenHeight = c.h;
        o.settings["device.manufacturer"] = c.manufacturer;
        Routed r("en", o);
        // The recording network holds its own screen size, separate from the game's options, so
        // both are given the same numbers before an ad is started.
        r.network->screen = {c.w, c.h};
        r.g.main().ad_banner_start();
        r.g.main().ad_rectan_start();
        EXPECT_TRUE(r.networkDid(c.bannerCall));
        EXPECT_TRUE(r.networkDid(c.rectangleCall));
    }
}

} // namespace
