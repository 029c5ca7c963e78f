#include <gtest/gtest.h>

#include "game/BtnKernel3.h"
#include "game/GameScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TestScreens.h"

namespace {

// The game with probe screens in place of every screen, stepped until the
// first home screen has started.
struct Probed {
    std::shared_ptr<ScreenLog> log = std::make_shared<ScreenLog>();
    GameFixture game;
    explicit Probed(GameOptions o = {}, int buildCostMs = 0)
        : game([&] {
              o.beforeFirstFrame = [this, buildCostMs](Main& m) {
                  installProbes(m, allScreens(), log, nullptr, buildCostMs);
              };
              return o;
          }())
    {
    }
    Main& main() { return game.main(); }
    rt::Application& app() { return game.app(); }
    bool started(const std::string& label) { return log->count("start " + label) > 0; }
    void toHomeStarted()
    {
        ASSERT_GT(game.framesUntil([&] { return started("Home"); }), 0);
        log->clear();
    }
};

TEST(ScreenManager, HomeStartsOnTheFourthFrameAtFullPace)
{
    Probed p;
    // Start-up: the GPU root is made on the first frame and reports ready once
    // its atlases are in; the first home screen then settles.
    p.toHomeStarted();
    EXPECT_EQ(p.main().gpuIniOk, 1);
    // A switch between two frames, at a steady 24 fps.
    p.main().toHome();
    const auto switchedAt = p.game.clock().millis();
    p.game.frames(3);
    EXPECT_FALSE(p.started("Home")) << "three frames at 24 fps are not enough to settle";
    p.game.frames(1);
    EXPECT_TRUE(p.started("Home"));
    EXPECT_NEAR(static_cast<double>(p.game.clock().millis() - switchedAt), 1000.0 / 24 * 4, 1.0);
    // Settled: Main's loading clip is parked off-stage on top.
    ASSERT_NE(p.main().loading, nullptr);
    EXPECT_FALSE(p.main().loading->visible);
    EXPECT_EQ(p.main().loading->x, -3000);
    EXPECT_EQ(p.main().getChildIndex(p.main().loading), p.main().numChildren() - 1);
}

TEST(ScreenManager, SlowFramesKeepTheScreenUnderItsLoadingClip)
{
    Probed p;
    p.toHomeStarted();
    p.main().toHome();
    // 24 fps nominal, but each frame takes 80 ms: four frames span 320 ms.
    for (int i = 0; i < 40; ++i) {
        p.game.clock().advance(40);
        p.game.frames(1);
    }
    EXPECT_FALSE(p.started("Home"));
    // A window restarts after the count is reached and too much time passed.
    EXPECT_LT(p.main().fpsCnt, 4);
    // Frames come at pace again: the next full window settles.
    const int taken = p.game.framesUntil([&] { return p.started("Home"); }, 20);
    EXPECT_GE(taken, 1);
    EXPECT_LE(taken, 8);
}

struct SwitchCase {
    const char* name;
    void (Main::*method)();
    Screen built;
    int fps;
};

TEST(ScreenManager, EachFullSwitchSetsItsRateAndRemovesTheLiveScreens)
{
    const SwitchCase cases[] = {
        {"toHome", &Main::toHome, Screen::Home, 24},      {"toSlot", &Main::toSlot, Screen::Slot, 24},
        {"toSakusei", &Main::toSakusei, Screen::Sakusei, 24}, {"toPre", &Main::toPre, Screen::Pre, 16},
        {"toDefList", &Main::toDefList, Screen::DefList, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probed p;
        p.toHomeStarted();
        ScenePtr oldHome = p.main().homeScene;
        (p.main().*c.method)();
        EXPECT_EQ(p.main().fps, c.fps);
        EXPECT_EQ(p.app().frameRate(), c.fps);
        EXPECT_EQ(p.log->count("remove Home"), 1);
        EXPECT_EQ(oldHome->parent(), nullptr);
        ScenePtr& field = p.main().sceneField(c.built);
        ASSERT_TRUE(field);
        EXPECT_NE(field, oldHome);
        EXPECT_EQ(field->parent(), &p.main());
        EXPECT_EQ(p.main().getChildIndex(field.get()), p.main().numChildren() - 1) << "added on top";
        EXPECT_EQ(p.log->count(std::string("start ") + screenName(c.built)), 0) << "not before it settles";
        EXPECT_GT(p.game.framesUntil([&] { return p.started(screenName(c.built)); }), 0);
    }
}

TEST(ScreenManager, SceneDelRemovesInItsOrder)
{
    Probed p;
    p.toHomeStarted();
    // Every screen live at once (the manager never does this, but the order is fixed).
    for (Screen s : allScreens()) {
        if (s == Screen::Home) continue;
        auto scene = std::make_shared<ProbeScene>(1, p.main(), screenName(s), p.log);
        p.main().sceneField(s) = scene;
        p.main().addChild(scene);
    }
    p.log->clear();
    p.main().sceneDel();
    const std::vector<std::string> expected = {"remove Home",     "remove Game",     "remove Slot",
                                               "remove Sakusei",  "remove Pre",      "remove GameList",
                                               "remove MavuTList", "remove DefList"};
    EXPECT_EQ(p.log->events, expected);
    for (Screen s : allScreens()) EXPECT_FALSE(p.main().sceneField(s));
}

TEST(ScreenManager, ToGameBuildsThePlayScreenOnTheSecondFrameBeneathTheLoadingClip)
{
    Probed p;
    p.toHomeStarted();
    Main& m = p.main();
    m.toGame();
    EXPECT_EQ(m.fps, 36);
    EXPECT_EQ(p.app().frameRate(), 36);
    EXPECT_FALSE(m.homeScene);
    EXPECT_TRUE(m.loading->visible);
    EXPECT_EQ(m.loading->x, 0);
    p.game.frames(1);
    EXPECT_FALSE(m.gameScene) << "not on the first frame";
    // What lies directly under the loading clip when the play screen is built.
    const int loadingAt = m.getChildIndex(m.loading);
    rt::DisplayObject* under = m.getChildAt(loadingAt - 1);
    p.game.frames(1);
    ASSERT_TRUE(m.gameScene);
    EXPECT_EQ(m.screen<GameScene>(), nullptr) << "a probe stands in for the play screen";
    EXPECT_EQ(m.getChildIndex(m.gameScene.get()), loadingAt - 1);
    EXPECT_EQ(m.getChildIndex(under), loadingAt);
    EXPECT_EQ(m.getChildIndex(m.loading), loadingAt + 1);
    // Six more frames measured from the switch itself: 8 x 27.8 ms is under 250 ms.
    p.game.frames(5);
    EXPECT_FALSE(p.started("Game"));
    p.game.frames(1);
    EXPECT_TRUE(p.started("Game"));
    EXPECT_FALSE(m.loading->visible);
}

TEST(ScreenManager, ASlowPlayScreenBuildFailsTheFirstWindow)
{
    std::shared_ptr<ScreenLog> log = std::make_shared<ScreenLog>();
    GameFixture game(GameOptions{});
    installProbes(game.main(), allScreens(), log, &game.clock(), 0);
    ASSERT_GT(game.framesUntil([&] { return log->count("start Home") > 0; }), 0);
    // The play screen takes 100 ms to build.
    installProbes(game.main(), {Screen::Game}, log, &game.clock(), 100);
    game.main().toGame();
    game.frames(2);
    ASSERT_TRUE(game.main().gameScene);
    game.frames(6);
    EXPECT_EQ(log->count("start Game"), 0) << "the first window spans the slow build";
    game.frames(6);
    EXPECT_EQ(log->count("start Game"), 1) << "the next window of six frames settles";
}

TEST(ScreenManager, OverlaysReplaceOnlyThemselves)
{
    Probed p;
    p.toHomeStarted();
    Main& m = p.main();
    m.toPre();
    ASSERT_GT(p.game.framesUntil([&] { return p.started("Pre"); }), 0);
    p.log->clear();
    m.toGameList();
    EXPECT_EQ(m.fps, 12);
    EXPECT_TRUE(m.preScene) << "the preview stays live";
    EXPECT_EQ(p.log->count("remove Pre"), 0);
    ASSERT_GT(p.game.framesUntil([&] { return p.started("GameList"); }), 0);
    EXPECT_EQ(p.log->count("start Pre"), 0) << "only the overlay starts";
    // Paging: the old overlay goes, a new one is built and started.
    ScenePtr first = m.gameListScene;
    m.toGameList();
    EXPECT_EQ(p.log->count("remove GameList"), 1);
    EXPECT_NE(m.gameListScene, first);
    ASSERT_GT(p.game.framesUntil([&] { return p.log->count("start GameList") == 2; }), 0);
    // Closing: no check runs and the preview is not started again.
    m.toGameListDel();
    EXPECT_FALSE(m.gameListScene);
    EXPECT_EQ(p.log->count("remove GameList"), 2);
    p.game.frames(20);
    EXPECT_EQ(p.log->count("start Pre"), 0);
}

TEST(ScreenManager, ASecondSwitchBeforeTheSettleRestartsTheWindow)
{
    Probed p;
    p.toHomeStarted();
    Main& m = p.main();
    m.toSlot();
    p.game.frames(2);
    m.toDefList();
    EXPECT_EQ(m.fpsCnt, 0);
    ASSERT_GT(p.game.framesUntil([&] { return p.started("DefList"); }), 0);
    EXPECT_EQ(p.log->count("start Slot"), 0) << "only the screens live at the settle start";
    EXPECT_EQ(m.app.stage().numChildren(), 1);
    // The handler stays single: one settle, one start.
    p.game.frames(10);
    EXPECT_EQ(p.log->count("start DefList"), 1);
}

TEST(ScreenManager, ASwitchBeforeThePlayScreenIsBuiltDropsThePlay)
{
    // A launch link opening the preview, or a return to the home screen,
    // can come in the two frames between toGame and the play screen's build.
    const SwitchCase cases[] = {
        {"toPre", &Main::toPre, Screen::Pre, 16},
        {"toHome", &Main::toHome, Screen::Home, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probed p;
        p.toHomeStarted();
        Main& m = p.main();
        m.toGame();
        ASSERT_TRUE(m.game_btn->visible);
        p.game.frames(1);
        (m.*c.method)();
        ASSERT_GT(p.game.framesUntil([&] { return p.started(screenName(c.built)); }), 0);
        p.game.frames(20);
        EXPECT_EQ(p.log->count("build Game"), 0) << "no play screen under the new screen";
        EXPECT_FALSE(m.gameScene);
        EXPECT_EQ(p.log->count(std::string("start ") + screenName(c.built)), 1);
        EXPECT_FALSE(m.game_btn->visible) << "the pad goes with the play";
        EXPECT_EQ(m.fps, c.fps);
    }
}

TEST(ScreenManager, SwitchingToAScreenThisBuildLacksDoesNothingAndSaysSoOnce)
{
    GameFixture game;
    ASSERT_GT(game.framesUntil([&] { return game.main().homeScene && game.main().fps == 24; }), 0);
    Main& m = game.main();
    // As in a build without these two screens.
    m.setSceneBuilder(Screen::Slot, nullptr);
    m.setSceneBuilder(Screen::GameList, nullptr);
    ScenePtr home = m.homeScene;
    testing::internal::CaptureStderr();
    m.toSlot();
    m.toSlot();
    m.toGameList();
    m.toSlot();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m.homeScene, home);
    EXPECT_EQ(m.fps, 24) << "the rate stays the home screen's";
    const std::string slot = "toSlot: this build has no Slot screen";
    const std::string list = "toGameList: this build has no GameList screen";
    ASSERT_NE(said.find(slot), std::string::npos) << said;
    EXPECT_EQ(said.find(slot, said.find(slot) + 1), std::string::npos) << "once per kind: " << said;
    EXPECT_NE(said.find(list), std::string::npos) << said;
}

} // namespace

namespace {

struct RecordingHooks final : OverlayAdHook, InstallPingHook {
    int adStarts = 0, pings = 0;
    int pingOs = 0;
    // Subscriptions to remote notifications: the push registrations of the run.
    int pushes = 0;
    void _start() override { ++adStarts; }
    bool isStarted() const override { return false; }
    void parkForSwitch() override {}
    void _install(const std::string&, const std::string&, int os) override
    {
        ++pings;
        pingOs = os;
    }
};

// One run of the game on a storage folder, stepped to the first home start.
void run(const std::filesystem::path& storage, RecordingHooks& hooks, const char* manufacturer, const char* lang,
         const std::function<void(GameFixture&)>& more = {})
{
    GameOptions o;
    o.storage = storage;
    o.settings["device.manufacturer"] = manufacturer;
    o.settings["device.language"] = lang;
    RecordingPushService* push = nullptr;
    o.beforeFirstFrame = [&](Main& m) {
        m.ad_zengamen = &hooks;
        auto service = std::make_unique<RecordingPushService>();
        push = service.get();
        m.app.setPushService(std::move(service));
        m.installPing = &hooks;
    };
    GameFixture g(o);
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    if (more) more(g);
    hooks.pushes = push->subscriptions;
}

TEST(FirstHomeSteps, PushOnceThenTheFullScreenAdOncePerRun)
{
    TempDir storage;
    RecordingHooks first;
    run(storage.path(), first, "Apple iOS", "ja");
    EXPECT_EQ(first.pushes, 1) << "a Japanese-language iOS device registers";
    EXPECT_EQ(first.adStarts, 0) << "never at the very first home start";
    EXPECT_EQ(first.pings, 1);
    EXPECT_EQ(first.pingOs, 1);

    RecordingHooks second;
    run(storage.path(), second, "Apple iOS", "ja", [&](GameFixture& g) {
        // Later home starts of the same run offer no ad.
        g.main().toHome();
        ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    });
    EXPECT_EQ(second.pushes, 0);
    EXPECT_EQ(second.adStarts, 1) << "the first home start of a later run";
    EXPECT_EQ(second.pings, 2) << "no reply has stored install yet, so every home start pings";
}

TEST(FirstHomeSteps, OtherDevicesStoreThePushStepWithoutRegistering)
{
    const char* cases[][2] = {{"Linux", "ja"}, {"Apple iOS", "en"}};
    for (auto& c : cases) {
        TempDir storage;
        RecordingHooks h;
        run(storage.path(), h, c[0], c[1], [](GameFixture& g) { EXPECT_EQ(g.main().storedInt("pushFlg"), 1); });
        EXPECT_EQ(h.pushes, 0) << c[0] << " " << c[1];
        EXPECT_EQ(h.pingOs, std::string(c[0]) == "Linux" ? 2 : 1);
    }
}

TEST(FirstHomeSteps, NoPingOnceAnInstallReplyWasStored)
{
    TempDir storage;
    RecordingHooks h;
    run(storage.path(), h, "Linux", "en", [](GameFixture& g) {
        g.main().storeInt("install", 1);
        g.main().so.flush();
        g.main().toHome();
        ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    });
    EXPECT_EQ(h.pings, 1);
}

} // namespace
