// The app leaving and re-entering the foreground, on the manual clock: what it
// silences, parks and stores, what it brings back, the home screen after a
// long absence, and the close of the app.
#include <gtest/gtest.h>

#include "game/GameScene.h"
#include "game/Sh.h"
#include "runtime/store/LocalStore.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/PlayStart.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TestScreens.h"

namespace {

// Drives the whole game on a clock moved by hand and sends it the leave, return, launch and close
// events a window would. Away builds the game with recording ads, and the tests then read Main's
// fields, the ad log and the store. The ad doubles write into one shared list, so the order of
// calls to different ads can be checked, and it is cleared just before the events whose calls are
// compared. Home or play has to be running before a leave, except where the start-up itself is
// tested.
const TestStage kStage = stageFromText({"S....G", "######"});

// Every call the background makes into the ads, in order.
struct AdCalls {
    std::vector<std::string> calls;
};

// The pause and resume of our own ad; its placing and starting come through
// the recorded requests below.
struct WebAd final : WebViewAdHook {
    WebAd(std::string n, AdCalls& l) : name(std::move(n)), log(l) {}
    void _chudan() override { log.calls.push_back("chudan " + name); }
    void _onActive() override { log.calls.push_back("active " + name); }
    void _setDisplayHeaderWidth(int) override {}
    void _set(int, int, int, int, int) override {}
    void _start() override {}
    void _stop() override {}
    bool isStarted() const override { return false; }
    void setAutoReload(bool) override {}
    std::string name;
    AdCalls& log;
};

// Start and stop requests are logged in the same list as the pauses, in plain words that the
// expected lists below repeat.
struct Requests final : AdRequestHook {
    explicit Requests(AdCalls& l) : log(l) {}
    void ad_banner_start() override { log.calls.push_back("banner start"); }
    void ad_banner_stop() override { log.calls.push_back("banner stop"); }
    void ad_rectan_set() override { log.calls.push_back("rectan set"); }
    void ad_rectan_start() override { log.calls.push_back("rectan start"); }
    void ad_rectan_stop() override { log.calls.push_back("rectan stop"); }
    AdCalls& log;
};

// Starting is counted but does not set up; a test sets that field itself to pretend that an
// overlay is showing.
struct Overlay final : OverlayAdHook {
    void _start() override { ++starts; }
    bool isStarted() const override { return up; }
    void parkForSwitch() override {}
    int starts = 0;
    bool up = false;
};

// The whole game with recording ads in Main's ad fields.
struct Away {
    // The log comes first because the doubles hold references to it, and the game comes last
    // because its hook stores their addresses. Members are destroyed in reverse, so the game goes
    // before the ads it points to.
    AdCalls ads;
    WebAd fotter{"fotter", ads}, rectangle{"600_500", ads};
    RecordingBannerAdNetwork netBanner{"net banner", &ads.calls}, netRectangle{"net rectangle", &ads.calls};
    Requests requests{ads};
    Overlay zengamen, appJisha;
    GameFixture g;

    explicit Away(GameOptions o = {})
        : g([&] {
              // The caller's hook is moved out before its slot is overwritten, and is called at
              // the end of the new one. It therefore finds the ad fields already set, and may even
              // send events.
              auto more = std::move(o.beforeFirstFrame);
              o.beforeFirstFrame = [this, more](Main& m) {
                  m.ad_fotter = &fotter;
                  m.ad_600_500 = &rectangle;
                  m.admobAD_banner = &netBanner;
                  m.admobAD_recten = &netRectangle;
                  m.adRequests = &requests;
                  m.ad_zengamen = &zengamen;
                  m.ad_appJisha = &appJisha;
                  if (more) more(m);
              };
              return o;
          }())
    {
    }
    Main& main() { return g.main(); }
    void leave() { g.app().sendDeactivate(); }
    void comeBack(std::int64_t secondsAway)
    {
        // The clock moves before the event, so the return sees the full absence. The argument is
        // in seconds and the clock counts milliseconds: 60 becomes 60000.
        g.clock().advance(secondsAway * 1000);
        g.app().sendActivate();
    }
    // Frames until the home screen has started (its loading cover removed).
    int homeStarts() { return g.framesUntil([&] { return homeStarted(g); }); }
    bool playing() { return playStarted(g); }
    // Frames the player has played.
    int playFrames() { return static_cast<Sh*>(playScreen(g)->sh)->loopCnt; }
};

void expectVolumes(Main& m, bool on)
{
    EXPECT_DOUBLE_EQ(m.soundTransform100->volume(), on ? 1.0 : 0.0);
    EXPECT_DOUBLE_EQ(m.soundTransform250->volume(), on ? 2.5 : 0.0);
    EXPECT_DOUBLE_EQ(m.clickSoundTransform->volume(), on ? 0.3 : 0.0);
    // The music has no fixed level: its volume follows from the track number in mainSoundFlg, so
    // the check holds on whichever screen is open.
    EXPECT_DOUBLE_EQ(m.mainTransform->volume(), on ? MainSound::musicVolume(m.mainSoundFlg) : 0.0);
}

TEST(Background, LeavingSilencesParksAndStopsThePlayAndComingBackResumesIt)
{
    Away a;
    ASSERT_TRUE(startPlay(a.g, kStage));
    a.g.frames(5);
    Main& m = a.main();
    // Kept from before the leave, to show later that the return opens another channel and does not
    // continue this one.
    const auto music = m.mainChannel;
    ASSERT_TRUE(music && music->playing());
    const int playFrame = a.playFrames();
    a.ads.calls.clear();

    a.leave();
    EXPECT_EQ(m.chudanFlg, 1);
    EXPECT_FALSE(music->playing());
    expectVolumes(m, false);
    EXPECT_EQ(a.ads.calls, (std::vector<std::string>{"chudan 600_500", "chudan fotter"}));
    // Main keeps the screen's rate while the app's own rate drops to 0; the return takes 36 from
    // here.
    EXPECT_EQ(m.fps, 36);
    EXPECT_EQ(a.g.app().frameRate(), 0);
    EXPECT_EQ(m.so.value("lastAppData"), a.g.clock().unixSeconds());
    EXPECT_FALSE(m.so.pending()) << "the leave is flushed";

    // Away, no frame runs: the play stands still.
    const auto stepped = a.g.app().framesStepped();
    a.g.frames(40);
    EXPECT_EQ(a.g.app().framesStepped(), stepped);
    EXPECT_EQ(a.playFrames(), playFrame);

    a.ads.calls.clear();
    a.comeBack(60);
    EXPECT_EQ(m.chudanFlg, 0);
    EXPECT_EQ(a.g.app().frameRate(), 36);
    expectVolumes(m, true);
    ASSERT_TRUE(m.mainChannel);
    EXPECT_NE(m.mainChannel, music) << "the music starts again";
    EXPECT_TRUE(m.mainChannel->playing());
    EXPECT_EQ(a.ads.calls, (std::vector<std::string>{"active 600_500", "active fotter"}));
    a.g.frames(3);
    // Three frames after the return add exactly three, so the 60 seconds away are not caught up.
    EXPECT_EQ(a.playFrames(), playFrame + 3);
}

TEST(Background, FifteenMinutesAwayEndsTheScreenAndOffersTheFullScreenAdAgain)
{
    struct Case {
        std::int64_t seconds;
        bool home;
    };
    // The limit is 15 * 60 = 900 seconds and counts as reached at 900 itself: 899 resumes the
    // play, 900 goes home.
    for (const Case c : {Case{899, false}, Case{900, true}, Case{7200, true}}) {
        SCOPED_TRACE(c.seconds);
        Away a;
        // Uses up the first home start, which offers no full-screen ad, so that a start after the
        // return can be counted.
        ASSERT_GT(a.homeStarts(), 0);
        EXPECT_EQ(a.zengamen.starts, 0) << "the very first home start runs the push step instead";
        ASSERT_TRUE(startPlay(a.g, kStage));
        a.leave();
        a.ads.calls.clear();
        a.comeBack(c.seconds);
        if (c.home) {
            // Read before another frame has run: the return itself has already switched from the
            // play's rate of 36 to the home screen's 24.
            EXPECT_EQ(a.main().fps, 24);
            EXPECT_EQ(a.ads.calls, (std::vector<std::string>{"banner stop", "rectan stop"}))
                << "the play screen's ads end with it; nothing is resumed";
            EXPECT_GT(a.homeStarts(), 0);
            EXPECT_EQ(a.main().gameScene, nullptr);
            EXPECT_EQ(a.zengamen.starts, 1);
        } else {
            EXPECT_EQ(a.main().fps, 36);
            // Gives a wrongly requested change of screen time to show itself.
            a.g.frames(10);
            EXPECT_TRUE(a.playing());
            EXPECT_EQ(a.main().homeScene, nullptr);
            EXPECT_EQ(a.zengamen.starts, 0);
        }
    }
}

TEST(Background, ASecondLeaveKeepsTheRateAndTimeOfTheFirst)
{
    Away a;
    ASSERT_TRUE(startPlay(a.g, kStage));
    a.leave();
    const auto leftAt = a.main().so.value("lastAppData");
    a.g.clock().advance(5000);
    // By now the app's rate is 0. Were it saved again, fps would lose the 36 and the return would
    // leave the game standing still. The clock has moved 5 seconds, so a rewritten time would show
    // as well.
    a.leave();
    EXPECT_EQ(a.main().fps, 36);
    EXPECT_EQ(a.main().so.value("lastAppData"), leftAt);
    a.comeBack(1);
    EXPECT_EQ(a.g.app().frameRate(), 36);
    a.g.app().sendActivate();
    EXPECT_EQ(a.g.app().frameRate(), 36) << "a second return changes nothing";
}

TEST(Background, OverlayAdsAndTheOtherNetworkAcrossTheBackground)
{
    struct Case {
        const char* name;
        const char* manufacturer;
        bool overlayUp;
        std::vector<std::string> onLeave, onReturn;
    };
    // The overlay decides whether our own ads resume, and the manufacturer decides whether the
    // other network is hidden and restarted. The two are independent: with an overlay up, the
    // second case still restarts the network's banner and rectangle.
    const Case cases[] = {
        {"desktop", "Linux", false,
         {"chudan 600_500", "chudan fotter", "hide net banner", "hide net rectangle"},
         {"active 600_500", "active fotter", "banner start", "rectan start"}},
        {"an overlay ad keeps ours parked", "Linux", true,
         {"chudan 600_500", "chudan fotter", "hide net banner", "hide net rectangle"},
         {"banner start", "rectan start"}},
        {"iOS keeps the other network as it is", "Apple iOS", false,
         {"chudan 600_500", "chudan fotter"},
         {"active 600_500", "active fotter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOptions o;
        o.settings["device.manufacturer"] = c.manufacturer;
        Away a(o);
        ASSERT_GT(a.homeStarts(), 0);
        // Set by hand, as if both ads of the other network were wanted. They are set in the iOS
        // case too, where the expected lists still hold no call to that network.
        a.main().amoadBannerStartFlg = 1;
        a.main().amoadRectanStartFlg = 1;
        a.zengamen.up = c.overlayUp;
        a.ads.calls.clear();
        a.leave();
        EXPECT_EQ(a.ads.calls, c.onLeave);
        a.ads.calls.clear();
        a.comeBack(10);
        EXPECT_EQ(a.ads.calls, c.onReturn);
        EXPECT_EQ(a.main().amoadBannerStartFlg, 1) << "the wish to show survives the background";
    }
}

TEST(Background, AScreenOpenedWhileAwayWaitsForTheReturn)
{
    auto log = std::make_shared<ScreenLog>();
    GameOptions o;
    // Only this screen is replaced by a probe, so the play that is left behind is the real one.
    o.beforeFirstFrame = [log](Main& m) { installProbes(m, {Screen::Pre}, log); };
    Away a(o);
    ASSERT_TRUE(startPlay(a.g, kStage));
    a.leave();
    const auto music = a.main().mainSoundFlg;

    // A second launch hands over a stage address while the window is away.
    a.g.app().sendInvoke({"zelvo://open?id=0123456789abcdef0123456789abcdef"});
    // The screen is built at once and its rate of 16 is noted in fps, but the app stays at 0. Its
    // start needs frames, so it has to wait for the return, which then applies 16 and not the
    // play's 36.
    EXPECT_EQ(log->count("build Pre"), 1);
    EXPECT_EQ(a.main().fps, 16);
    EXPECT_EQ(a.g.app().frameRate(), 0);
    a.g.frames(50);
    EXPECT_EQ(log->count("start Pre"), 0);
    EXPECT_EQ(a.main().mainSoundFlg, music);
    expectVolumes(a.main(), false);

    a.comeBack(5);
    EXPECT_EQ(a.g.app().frameRate(), 16);
    EXPECT_GT(a.g.framesUntil([&] { return log->count("start Pre") == 1; }), 0);
}

TEST(Background, EventsBeforeTheGpuRootIsReadyLeaveTheStartUpToItself)
{
    auto log = std::make_shared<ScreenLog>();
    GameOptions o;
    o.beforeFirstFrame = [log](Main& m) {
        installProbes(m, allScreens(), log);
        // The window loses the focus while the app is still starting.
        m.app.sendDeactivate();
    };
    Away a(o);
    const double rate = a.main().fps;
    // An hour is well past the 900-second limit, yet no home screen may be built here; otherwise
    // the start-up would build a second one.
    a.comeBack(3600);
    EXPECT_EQ(a.g.app().frameRate(), rate);
    EXPECT_EQ(log->count("build Home"), 0) << "the GPU root opens the first screen";
    EXPECT_GT(a.g.framesUntil([&] { return log->count("start Home") == 1; }), 0);
    EXPECT_EQ(log->count("build Home"), 1);
}

TEST(Background, ClosingStoresTheTimeFlushesAndEndsTheLoop)
{
    Away a;
    ASSERT_GT(a.homeStarts(), 0);
    a.g.clock().advance(42'000);
    // Left in the store without a flush of its own, so finding it on disk proves that the close
    // wrote it out.
    a.main().storeInt("unflushed", 7);
    a.g.app().sendExiting();
    EXPECT_TRUE(a.g.app().quitting());
    // A second store opened on the same storage reads what was written there, not what the game
    // still holds in memory.
    rt::LocalStore onDisk(a.g.storage(), "zelvO");
    EXPECT_EQ(onDisk.value("lastAppData"), a.g.clock().unixSeconds());
    EXPECT_EQ(onDisk.value("unflushed"), 7);
}

TEST(Background, TheCloseAtTheEndOfTheLoopKeepsTheStatusItWasGiven)
{
    Away a;
    ASSERT_GT(a.homeStarts(), 0);
    a.g.clock().advance(7'000);
    // No exiting event is sent here. The loop finds the quit already asked for, does the closing
    // work itself and still returns 3.
    a.g.app().quit(3);
    EXPECT_EQ(a.g.app().run(), 3);
    rt::LocalStore onDisk(a.g.storage(), "zelvO");
    EXPECT_EQ(onDisk.value("lastAppData"), a.g.clock().unixSeconds()) << "the end of the loop is a close too";
}

} // namespace
