// The banner and the rectangle against our server on loopback: started and
// stopped with the screens, paused and resumed around the background, reloaded
// on their clock, retried after a failure, and a tap in the shown ad that
// opens the browser.
#include <gtest/gtest.h>

#include "game/GameScene.h"
#include "game/scenes/HomeScene.h"
#include "runtime/render/Renderer.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LocalStageServer.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/MisbehavingServer.h"
#include "tests/support/PlayStart.h"
#include "tests/support/TempDir.h"

namespace {

const TestStage kStage = stageFromText({"S...G", "######"});

// The game on a Japanese device (own ads whatever the switch says) against
// our server, at the first home start after installation (no full-screen ad).
struct OwnAds : WithOurServer {
    OwnAds() : WithOurServer("ja", /*firstRun=*/true) {}
};

TEST(WebViewAds, TheBannerComesAndGoesWithTheScreens)
{
    OwnAds a;
    ASSERT_TRUE(openSlots(a.g));
    AdWide& ad = banner(a.g);
    EXPECT_EQ(ad.StartFlg, 1);
    ASSERT_TRUE(a.g.passesUntil([&] { return ad.compFlg == 1; })) << "the banner page loads";
    EXPECT_TRUE(shown(ad));
    EXPECT_EQ(port(*ad.webView), "160,0 640x100");
    EXPECT_EQ(ad.webView->title(), "zelvo ステージをつくろう");
    EXPECT_EQ(ad.adUrl, a.server.url("/ad/zelvO/zelvO_fotter.php?app_id=69&v_no=1.0.0"));
    EXPECT_EQ(ad.adUrl_ram.rfind(ad.adUrl + "&xram=", 0), 0u);
    EXPECT_EQ(ad.timerFlg, 1);

    // Home shows no banner: it is parked above the stage, its page kept.
    a.main().toHome();
    EXPECT_EQ(ad.StartFlg, 0);
    EXPECT_FALSE(shown(ad));
    EXPECT_EQ(ad.webView->viewPort().y, -1000);
    const std::string request = ad.adUrl_ram;
    ASSERT_TRUE(waitStarted<HomeScene>(a.g));

    // Back on a screen with a banner it shows at once, without a new request.
    a.main().toSlot();
    ASSERT_TRUE(waitStarted<SlotScene>(a.g));
    EXPECT_TRUE(shown(ad));
    EXPECT_EQ(ad.adUrl_ram, request);
}

TEST(WebViewAds, TheBackgroundParksTheBannerAndStopsItsClock)
{
    OwnAds a;
    ASSERT_TRUE(openSlots(a.g));
    AdWide& ad = banner(a.g);
    ASSERT_TRUE(a.g.passesUntil([&] { return shown(ad); }));
    passSeconds(a.g, 5);
    EXPECT_EQ(ad.timerCnt, 5);

    a.g.app().sendDeactivate();
    EXPECT_FALSE(shown(ad));
    EXPECT_EQ(ad.timerFlg, 0);
    EXPECT_EQ(ad.StartFlg, 1) << "still wanted, only paused";
    passSeconds(a.g, 120);
    EXPECT_EQ(ad.timerCnt, 5) << "no seconds count in the background";

    a.g.app().sendActivate();
    EXPECT_TRUE(shown(ad));
    EXPECT_EQ(ad.timerFlg, 1);
    passSeconds(a.g, 2);
    EXPECT_EQ(ad.timerCnt, 7) << "the count goes on where it stopped";
}

TEST(WebViewAds, ABannerIsReplacedEveryMinuteButNotDuringPlay)
{
    OwnAds a;
    ASSERT_TRUE(openSlots(a.g));
    AdWide& ad = banner(a.g);
    ASSERT_TRUE(a.g.passesUntil([&] { return ad.compFlg == 1; }));
    passSeconds(a.g, 59);
    EXPECT_EQ(ad.compFlg, 1);
    passSeconds(a.g, 1);
    EXPECT_EQ(ad.timerCnt, 0) << "a fresh request at the 60th second";
    EXPECT_TRUE(shown(ad)) << "the old page stays while the new one loads";
    ASSERT_TRUE(a.g.passesUntil([&] { return ad.compFlg == 1; }));
    EXPECT_TRUE(shown(ad));

    // Play holds the reloads; the count grows, and the first tick after a
    // switch that allows them asks again.
    ASSERT_TRUE(startPlay(a.g, kStage));
    EXPECT_FALSE(ad.auto_reload_flg);
    EXPECT_TRUE(ad.isStarted()) << "play shows the banner too";
    const std::string request = ad.adUrl_ram;
    const int counted = ad.timerCnt;
    passSeconds(a.g, 90);
    EXPECT_EQ(ad.timerCnt, counted + 90);
    EXPECT_EQ(ad.adUrl_ram, request);
    a.main().toSlot();
    ASSERT_TRUE(waitStarted<SlotScene>(a.g));
    EXPECT_TRUE(ad.auto_reload_flg);
    passSeconds(a.g, 1);
    EXPECT_EQ(ad.timerCnt, 0) << "asked again";
}

TEST(WebViewAds, AFailedPageIsHiddenAndAskedAgainAfterTenSeconds)
{
    MisbehavingServer server;
    server.on("/ad/zelvO/zelvO_fotter.php", MisbehavingServer::answer("<title>x</title>", 500));
    GameFixture g(adGame(server.base(), "ja", true));
    // This server has no full-screen page: its failure resumes a failed
    // banner at once, so it is taken in before the banner starts.
    ASSERT_GT(g.framesUntil([&] { return g.main().ad_zengamen != nullptr; }), 0);
    ASSERT_TRUE(g.settleNet());
    ASSERT_TRUE(openSlots(g));
    AdWide& ad = banner(g);
    ASSERT_TRUE(g.passesUntil([&] { return ad.ngFlg == 1; })) << "a status outside 2xx fails the page";
    EXPECT_FALSE(shown(ad));

    MisbehavingServer::Behaviour page = MisbehavingServer::answer("<html><head><title>Sale</title></head></html>");
    page.contentType = "text/html; charset=utf-8";
    server.on("/ad/zelvO/zelvO_fotter.php", page);
    passSeconds(g, 9);
    ASSERT_TRUE(g.settleNet());
    EXPECT_EQ(requestsFor(server, "/ad/zelvO/zelvO_fotter.php"), 1u);
    passSeconds(g, 1);
    ASSERT_TRUE(g.passesUntil([&] { return shown(ad); })) << "the tenth tick asks again";
    EXPECT_EQ(ad.ngFlg, 0);
}

TEST(WebViewAds, TheRectangleShowsOnTheClosingPanelAndGoesOnReplay)
{
    OwnAds a;
    ASSERT_TRUE(startPlay(a.g, kStage));
    GameScene* s = playScreen(a.g);
    AdWide& rect = rectangle(a.g);
    AdWide& ad = banner(a.g);
    EXPECT_EQ(rect.ngFlg, 99) << "nothing asked before the panel";

    s->gameClear_jizen();
    EXPECT_EQ(port(*rect.webView), "180,-1000 600x500") << "placed hidden, loading";
    EXPECT_EQ(rect.reload_sec, 60);
    s->gameClear();
    EXPECT_EQ(rect.StartFlg, 1);
    EXPECT_EQ(ad.StartFlg, 0) << "the banner gives way";
    ASSERT_TRUE(a.g.passesUntil([&] { return shown(rect); }));
    EXPECT_EQ(rect.webView->title(), "zelvo オフィシャルステージ");

    s->_replay_btn();
    EXPECT_EQ(rect.StartFlg, 0);
    EXPECT_FALSE(shown(rect));
    EXPECT_EQ(ad.StartFlg, 1);
}

// The colour of a frame's pixel as 0xRRGGBB.
std::uint32_t colourAt(const rt::BitmapData& frame, int x, int y) { return frame.at(x, y) & 0xFFFFFFu; }

TEST(WebViewAds, TheBannersButtonLabelSitsInTheMiddleOfItsPill)
{
    OwnAds a;
    ASSERT_TRUE(openSlots(a.g));
    AdWide& ad = banner(a.g);
    ASSERT_TRUE(a.g.passesUntil([&] { return shown(ad); }));
    rt::Renderer renderer;
    const rt::BitmapData& frame = renderer.render(a.g.app());

    // Along the pill's middle row: its coral face, and the white label on it.
    constexpr std::uint32_t kPill = 0xFF6B5A, kLabel = 0xFFFFFF;
    const int y = ad.adY + ad.adH / 2;
    int pillLeft = -1, pillRight = -1;
    for (int x = ad.adX + ad.adW / 2; x < ad.adX + ad.adW; ++x) {
        if (colourAt(frame, x, y) != kPill) continue;
        if (pillLeft < 0) pillLeft = x;
        pillRight = x;
    }
    ASSERT_GT(pillRight - pillLeft, 60) << "the pill is on the banner's right half";
    // A few rows above and below the middle, clear of the pill's round white rim.
    int labelLeft = -1, labelRight = -1;
    for (int row = y - 8; row <= y + 8; ++row) {
        for (int x = pillLeft + 4; x <= pillRight - 4; ++x) {
            if (colourAt(frame, x, row) != kLabel) continue;
            labelLeft = labelLeft < 0 ? x : std::min(labelLeft, x);
            labelRight = std::max(labelRight, x);
        }
    }
    ASSERT_GT(labelRight, labelLeft) << "the label is drawn on the pill";
    const int leftGap = labelLeft - pillLeft, rightGap = pillRight - labelRight;
    EXPECT_NEAR(leftGap, rightGap, 3) << "pill " << pillLeft << ".." << pillRight << ", label " << labelLeft << ".."
                                      << labelRight;
}

TEST(WebViewAds, ATapInTheShownBannerOpensTheBrowserAndTheAdStays)
{
    OwnAds a;
    ASSERT_TRUE(openSlots(a.g));
    AdWide& ad = banner(a.g);
    ASSERT_TRUE(a.g.passesUntil([&] { return shown(ad); }));
    const std::string page = ad.webView->location();
    a.g.browser().clear();

    // Our banner is one link to the site's front page.
    a.g.tap(480, 50);
    EXPECT_EQ(a.g.browser().opened(), std::vector<std::string>{a.server.url("/")});
    EXPECT_EQ(ad.webView->location(), page);
    EXPECT_FALSE(ad.webView->loading());
    EXPECT_TRUE(shown(ad));
}

} // namespace
