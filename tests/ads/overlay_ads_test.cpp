// The full-screen ad and the own-apps overlay in the whole game, against a
// server on loopback: shown only when their page comes (the full-screen ad
// within 3 seconds of its start), failing by title or status, closed by their
// button, offered again after a long absence and parked by a screen switch.
#include <gtest/gtest.h>

#include "game/scenes/HomeScene.h"
#include "game/scenes/slot/SlotScene.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LocalStageServer.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/MisbehavingServer.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kFullScreenPage = "/app_cm/300x250_disp_ver2.php";
constexpr const char* kOwnAppsPage = "/prof/index_width.php";

// Builds an answer whose title decides whether an overlay accepts it. The charset is named because
// some titles are Japanese and must reach the title rule undamaged. A delay leaves a test time to
// look at the waiting state.
MisbehavingServer::Behaviour page(const std::string& title, int delayMs = 0)
{
    MisbehavingServer::Behaviour b = MisbehavingServer::answer("<html><head><title>" + title +
                                                                "</title></head><body>ad</body></html>");
    b.contentType = "text/html; charset=utf-8";
    b.delayMs = delayMs;
    return b;
}

// Both coordinates count here. A screen switch moves the full-screen ad's x alone, so that state
// does not pass as parked and its test compares x and y one by one.
bool parked(const rt::DisplayObject& overlay) { return overlay.x == -3000 && overlay.y == -3000; }
bool onStage(const rt::DisplayObject& overlay) { return overlay.x == 0 && overlay.y == 0; }

// The clock moves between the two events, so the whole time counts as absence. No frame runs here;
// callers step the game afterwards to let the return take effect.
void awayFor(GameFixture& g, int seconds)
{
    g.app().sendDeactivate();
    g.clock().advance(std::int64_t(seconds) * 1000);
    g.app().sendActivate();
}

TEST(FullScreenAd, ShowsOnlyAPageThatComesWithinThreeSeconds)
{
    struct Case {
        const char* why;
        MisbehavingServer::Behaviour answer;
        bool showsPage;
        int stat;
    };
    // In these rows stat ends at 2 for a page that is shown, at 9 for one refused by title or
    // status, and at 0 when no answer came. "Not to be missed" passes although a wide ad with such
    // a title would fail, because the match is at index 0.
    const Case cases[] = {
        {"comes while the overlay waits", page("zelvo きょうのおすすめ", 1500), true, 2},
        {"a title that begins with the words passes", page("Not to be missed", 1500), true, 2},
        {"never comes", MisbehavingServer::never(), false, 0},
        {"404 after the title's first character", page("x404 zelvo"), false, 9},
        {"an HTTP error", MisbehavingServer::answer("gone", 404), false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MisbehavingServer server;
        server.on(kFullScreenPage, c.answer);
        GameFixture g(adGame(server.base()));
        ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
        Zengamen& z = fullScreenAd(g);
        // The failing rows answer without delay, so their overlay may already be parked when the
        // home screen has started. The waiting state is looked at just for the delayed and the
        // unanswered rows.
        if (c.stat != 9) {
            // Waiting for its page: the loading indicator over the stage.
            EXPECT_TRUE(onStage(z));
            EXPECT_TRUE(z.loading->visible);
            EXPECT_FALSE(z.haikei->visible);
            EXPECT_EQ(z.timerFlg, 1);
        }
        // The three seconds are the game's clock, which stands still until
        // the answer is in (a page held by the server never is).
        if (c.answer.kind == MisbehavingServer::Kind::Never) {
            // There is no change of state to wait for in this row, so the game simply runs for a
            // short real time with its own clock unmoved.
            g.passesFor(std::chrono::milliseconds(300));
        } else {
            ASSERT_TRUE(g.passesUntil([&] { return z.stat != 0; }));
        }
        // The full waiting time passes in one jump, and a single step lets the timer act. An
        // unanswered overlay is parked by it with stat still 0, while a page that is already shown
        // must survive the same jump.
        g.clock().advance(Zengamen::kWaitMs);
        g.app().step();
        EXPECT_EQ(z.stat, c.stat);
        EXPECT_EQ(shown(z.page()), c.showsPage);
        if (c.showsPage) {
            EXPECT_TRUE(onStage(z));
            EXPECT_TRUE(z.haikei->visible);
            EXPECT_FALSE(z.loading->visible);
            EXPECT_EQ(port(*z.page().webView), "225,180 480x400");
            EXPECT_TRUE(z.isStarted());
        } else {
            EXPECT_TRUE(parked(z));
            EXPECT_FALSE(z.isStarted());
        }
    }
}

// The full-screen ad of our server shown at the first home start of a run.
Zengamen* shownAtHomeStart(GameFixture& g)
{
    // A negative result means the frames ran out. This helper returns a pointer, so it cannot use
    // a fatal assertion; it reports failure as null and leaves the ASSERT to the test.
    if (g.framesUntil([&] { return homeStarted(g); }) < 0) return nullptr;
    Zengamen& z = fullScreenAd(g);
    return g.passesUntil([&] { return z.stat == 2; }) ? &z : nullptr;
}

TEST(FullScreenAd, ClosedItIsOfferedAgainAfterFifteenMinutesAwayWithoutANewRequest)
{
    WithOurServer s;
    GameFixture& g = s.g;
    Zengamen* shownAd = shownAtHomeStart(g);
    ASSERT_TRUE(shownAd);
    Zengamen& z = *shownAd;
    EXPECT_EQ(z.page().webView->title(), "zelvo きょうのおすすめ");
    // The requested address carries a random number, so finding the same text after the reopening
    // indicates that the loaded page was used again.
    const std::string request = z.page().adUrl_ram;

    tapOn(g, z.close_btn);
    EXPECT_TRUE(parked(z));
    EXPECT_FALSE(shown(z.page()));
    EXPECT_FALSE(z.isStarted());

    // A weak pointer, so the test does not itself keep the old screen alive. The later wait relies
    // on it expiring to tell a new home screen from the one that was left.
    const std::weak_ptr<Scene> home = g.main().homeScene;
    // Fifteen minutes are 15x60 = 900 seconds, so 899 is the longest whole number of seconds that
    // must still change nothing.
    awayFor(g, 899);
    g.frames(5);
    EXPECT_EQ(g.main().homeScene, home.lock()) << "the screen stays";
    EXPECT_TRUE(parked(z)) << "and no ad is offered";

    awayFor(g, 900);
    ASSERT_GT(g.framesUntil([&] { return home.expired() && homeStarted(g); }), 0) << "a new home screen";
    EXPECT_TRUE(onStage(z));
    EXPECT_TRUE(shown(z.page())) << "the page loaded before shows at once";
    EXPECT_TRUE(z.haikei->visible);
    EXPECT_EQ(z.page().adUrl_ram, request) << "no new request";
}

TEST(FullScreenAd, AfterGivingUpItAsksForItsPageAgainWhenNextOffered)
{
    MisbehavingServer server;
    server.on(kFullScreenPage, MisbehavingServer::never());
    GameFixture g(adGame(server.base()));
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    Zengamen& z = fullScreenAd(g);
    // The request has to reach the server before the clock jumps. Otherwise the overlay could give
    // up first, and the count of 2 at the end would not show that one request was made per offer.
    ASSERT_TRUE(g.passesUntil([&] { return requestsFor(server, kFullScreenPage) == 1; }));
    g.clock().advance(Zengamen::kWaitMs);
    g.app().step();
    ASSERT_TRUE(parked(z));

    // The new answer is set before the return, so the second request meets it. Since the first try
    // left no loaded page, this offer has to ask again, unlike the one after a normal close.
    server.on(kFullScreenPage, page("zelvo"));
    awayFor(g, 900);
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g) && z.isStarted(); }), 0);
    ASSERT_TRUE(g.passesUntil([&] { return z.stat == 2; }));
    EXPECT_TRUE(shown(z.page()));
    EXPECT_EQ(requestsFor(server, kFullScreenPage), 2u);
}

TEST(FullScreenAd, AScreenSwitchParksItWithItsStateKept)
{
    WithOurServer s;
    GameFixture& g = s.g;
    Zengamen* shownAd = shownAtHomeStart(g);
    ASSERT_TRUE(shownAd);
    Zengamen& z = *shownAd;

    // The state is read straight after the call with no frame in between, so parking has to happen
    // inside the switch itself. Because stat stays 2, the overlay still counts its page as loaded.
    g.main().toSlot();
    EXPECT_EQ(z.x, -3000);
    EXPECT_EQ(z.y, 0) << "only moved aside";
    EXPECT_FALSE(z.isStarted());
    EXPECT_FALSE(shown(z.page()));
    EXPECT_EQ(z.stat, 2);
    ASSERT_TRUE(waitStarted<SlotScene>(g));
    EXPECT_TRUE(banner(g).isStarted()) << "the next screen's banner starts as usual";
}

// The game at its first home start (no full-screen ad), own-apps page on the server.
struct OwnApps {
    // A first run starts at home without the full-screen ad, which leaves the button free to be
    // tapped.
    explicit OwnApps(const std::string& api) : g(adGame(api, "ja", /*firstRun=*/true)) {}
    // Also used for reopening: at that point the home screen is already up and the wait is met at
    // once. A failed ASSERT leaves this method but not the calling test.
    void open()
    {
        ASSERT_TRUE(waitStarted<HomeScene>(g));
        tapOn(g, g.main().homeScene->getChildByName("osusume_btn"));
    }
    GameFixture g;
};

TEST(OwnAppsOverlay, OpensFromHomeWaitsForItsPageAndKeepsItOverClosing)
{
    TempDir data;
    LocalStageServer server(data.path() / "server");
    OwnApps o(server.base());
    o.open();
    Appjisha& a = ownApps(o.g);
    EXPECT_TRUE(onStage(a));
    EXPECT_TRUE(a.loading->visible);
    EXPECT_TRUE(a.isStarted());
    // The page is asked for in the size of the view that will hold it: 930 by 520 here and again
    // in the view's rectangle below. The address is compared without the random number, which is
    // added in adUrl_ram.
    EXPECT_EQ(a.adUrl, server.url("/prof/index_width.php?app_id=69&v_no=1.0.0&width=930&height=520"));
    ASSERT_TRUE(o.g.passesUntil([&] { return a.stat == 2; }));
    EXPECT_FALSE(a.loading->visible);
    EXPECT_EQ(port(*a.page().webView), "15,100 930x520");
    EXPECT_EQ(a.page().webView->title(), "zelvo のたのしみかた");
    const std::string request = a.page().adUrl_ram;

    tapOn(o.g, a.close_btn);
    EXPECT_TRUE(parked(a));
    EXPECT_FALSE(shown(a.page()));
    EXPECT_FALSE(a.isStarted());

    o.open();
    EXPECT_TRUE(onStage(a));
    EXPECT_TRUE(shown(a.page())) << "at once";
    EXPECT_EQ(a.page().adUrl_ram, request);
}

TEST(OwnAppsOverlay, AFailedPageKeepsItOpenUntilClosedAndIsAskedForAtTheNextOpening)
{
    MisbehavingServer server;
    server.on(kOwnAppsPage, MisbehavingServer::answer("down", 503));
    OwnApps o(server.base());
    o.open();
    Appjisha& a = ownApps(o.g);
    ASSERT_TRUE(o.g.passesUntil([&] { return a.stat == 9; }));
    // Remaining network work is finished first, so the checks below see the lasting state and not
    // a moment before some late event. Here a stat of 9 leaves the overlay on the stage, where the
    // full-screen ad would park itself.
    ASSERT_TRUE(o.g.settleNet());
    EXPECT_TRUE(onStage(a)) << "open with its loading indicator";
    EXPECT_TRUE(a.loading->visible);
    EXPECT_FALSE(shown(a.page()));

    tapOn(o.g, a.close_btn);
    EXPECT_TRUE(parked(a));
    server.on(kOwnAppsPage, page("zelvo apps"));
    o.open();
    ASSERT_TRUE(o.g.passesUntil([&] { return a.stat == 2; }));
    EXPECT_TRUE(shown(a.page()));
    // One request failed and one succeeded. Closing a failed overlay must not mark its page as
    // loaded, or the second opening would never ask.
    EXPECT_EQ(requestsFor(server, kOwnAppsPage), 2u);
}

TEST(OwnAppsOverlay, ItsPageIsAskedForTheDisplaysHeight)
{
    struct Case {
        int w, h, pageHeight;
    };
    // The wider displays, 960/640 = 1.5 and 1136/640 = 1.775, get 520, and the 4:3 one gets 600.
    // The last case is the same 4:3 display held upright and must give 600 too, so the choice may
    // not depend on which side is reported as the width.
    for (const Case c : {Case{960, 640, 520}, Case{1136, 640, 520}, Case{1024, 768, 600}, Case{768, 1024, 600}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        GameOptions o;
        o.screenWidth = c.w;
        o.screenHeight = c.h;
        GameFixture g(o);
        ASSERT_GT(g.framesUntil([&] { return g.main().gpuIniOk == 1; }), 0);
        // No server is needed: the address is already built when the graphics are ready, before
        // the overlay is ever opened.
        const std::string& url = ownApps(g).adUrl;
        const std::string tail = "&width=930&height=" + std::to_string(c.pageHeight);
        EXPECT_EQ(url.substr(url.size() - tail.size()), tail);
    }
}

} // namespace
