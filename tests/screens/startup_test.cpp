/*
 * Runs whole games in-process and checks what start-up leaves behind: screen metrics, GPU
 * readiness, skin decoding, launch arguments, language and settings. Most start-up tests fill a
 * GameOptions, build a GameFixture from it, step frames until a condition holds, then read the
 * state of Main. Where the order of screens matters, probe screens are installed before the first
 * frame and write build, start and remove events into a shared ScreenLog. The tests that expect
 * start-up to stop build rt::Application and Game by hand, so that the exception reaches their own
 * catch. The Settings tests need no game and work on rt::Settings alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <thread>

#include "game/Config.h"
#include "game/Game.h"
#include "game/MyGpu/GpuMain.h"
#include "runtime/gpu/PictureLibrary.h"
#include "runtime/os/UrlSchemeProbe.h"
#include "tests/support/GameFixture.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/RealTime.h"
#include "tests/support/TestScreens.h"

namespace {

// One row of the table below: a screen size and system name going in, the display size and GPU
// viewport expected out. The viewport sides are doubles because they are compared with the sides
// of an rt::Rect.
struct MetricsCase {
    int w, h;
    const char* os;
    int displayWidth, displaynHeight;
    double viewW, viewH;
};

TEST(StartUp, DisplayMetricsAndViewportFollowTheScreen)
{
    // The viewport is the largest 3:2 area that fits: 1080 * 3/2 = 1620 wide on a 16:9 screen, 800
    // * 2/3 = 533.33 cut to 533 high on a 4:3 one. The display size keeps at least 960 by 640 and
    // grows along one side: 1920/1080 * 640 = 1137.78 gives 1137, and 960 * 600/800 = 720. The
    // last row shows that the system name alters the display size but not the viewport, which is
    // computed without it.
    const MetricsCase cases[] = {
        {960, 640, "Linux", 960, 640, 960, 640},
        {640, 960, "Linux", 960, 640, 960, 640},        // portrait reports the same sides
        {1920, 1080, "Linux", 1137, 640, 1620, 1080},   // 16:9: 16/9*640 truncated
        {800, 600, "Linux", 960, 720, 800, 533},        // 4:3
        {1920, 1080, "Windows 10", 960, 640, 1620, 1080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.os);
        const DisplayMetrics m = displayMetricsFor(c.w, c.h, c.os);
        // X is the longer side whichever way the screen is held, so 640 by 960 reports 960 and
        // 640.
        EXPECT_EQ(m.screenResolutionX, std::max(c.w, c.h));
        EXPECT_EQ(m.screenResolutionY, std::min(c.w, c.h));
        EXPECT_EQ(m.displayWidth, c.displayWidth);
        EXPECT_EQ(m.displaynHeight, c.displaynHeight);
        const rt::Rect v = gpuViewportFor(c.w, c.h);
        EXPECT_EQ(v.w, c.viewW);
        EXPECT_EQ(v.h, c.viewH);
    }
}

TEST(StartUp, AnAbsurdScreenSizeKeepsTheDisplayWidthWithinRange)
{
    // 4,000,000 by 1 pixels: 4e6 / 1 * 640 = 2.56e9 wide, more than an int holds;
    // the width stops at the largest int instead of wrapping round to a negative.
    const DisplayMetrics m = displayMetricsFor(4000000, 1, "Linux");
    // Converting a double beyond the range of int is undefined in C++, so the limit has to be
    // applied before the conversion.
    EXPECT_EQ(m.displayWidth, std::numeric_limits<int>::max());
    EXPECT_EQ(m.displaynHeight, 640);
    // Just within range: 3,000,000 / 1 * 640 = 1,920,000,000.
    EXPECT_EQ(displayMetricsFor(3000000, 1, "Linux").displayWidth, 1920000000);
}

TEST(StartUp, MainTakesItsMetricsFromTheDrawableSize)
{
    GameOptions o;
    o.screenWidth = 1920;
    o.screenHeight = 1080;
    GameFixture game(o);
    EXPECT_EQ(game.main().displayWidth, 1137);
    EXPECT_FALSE(game.main().visible) << "hidden until the GPU root is ready";
    ASSERT_NE(game.app().gpuStage(), nullptr);
    EXPECT_EQ(game.app().gpuStage()->viewport().w, 1620);
    // The stage keeps its own 960 units while the viewport is 1620 pixels wide, a scale of 1620 /
    // 960 = 1.6875.
    EXPECT_EQ(game.app().gpuStage()->stageWidth, 960);
}

TEST(StartUp, GpuReadyShowsMainAndOpensHome)
{
    auto log = std::make_shared<ScreenLog>();
    GameOptions o;
    // The probes have to be in place before any frame runs, because Home is already built within
    // the first two.
    o.beforeFirstFrame = [&](Main& m) { installProbes(m, allScreens(), log); };
    GameFixture game(o);
    // No frame has run yet, so this is the state that the constructor alone leaves.
    EXPECT_EQ(game.main().gpuIniOk, 0);
    EXPECT_EQ(game.app().stage().scaleMode, rt::Stage::ScaleMode::NoScale);
    game.frames(2);
    EXPECT_EQ(game.main().gpuIniOk, 1);
    EXPECT_TRUE(game.main().visible);
    EXPECT_EQ(game.app().stage().scaleMode, rt::Stage::ScaleMode::ShowAll);
    EXPECT_TRUE(game.app().stage().alignCentre);
    // The whole list is compared, so Home has been built exactly once and has not started yet: a
    // "start Home" would be a second entry.
    EXPECT_EQ(log->events, std::vector<std::string>{"build Home"});
}

TEST(StartUp, NoSkinIsDecodedBeforeTheHomeScreenStartsAndAllAreAfterwardsOffTheLoop)
{
    GameOptions o;
    o.settings["pictures.decode_ahead"] = "1";
    GameFixture game(o);
    const rt::gpu::PictureLibrary& pictures = game.main().pictures();
    // Counts the finished skins among Skin1 to Skin21. Asking ready() does not itself set off a
    // decode, so polling does not disturb what is measured.
    const auto skinsReady = [&] {
        int n = 0;
        for (int s = 1; s <= 21; ++s) n += pictures.ready("Skin" + std::to_string(s)) ? 1 : 0;
        return n;
    };
    // A sum over all the checks made before Home starts, so a skin that was ready at any one of
    // them leaves it above zero. The check that finds Home started adds nothing, since decoding
    // may begin in that same frame.
    int readyBefore = 0;
    const int frames = game.framesUntil([&] {
        const bool started = homeStarted(game);
        if (!started) readyBefore += skinsReady();
        return started;
    });
    ASSERT_GT(frames, 0);
    EXPECT_EQ(readyBefore, 0) << "start-up decodes no skin";
    // No frame runs now: the pictures get ready on a thread of their own.
    realtime::until([&] { return skinsReady() == 21; });
    // The wait's own result is not used, so the count is taken again here.
    EXPECT_EQ(skinsReady(), 21);
    const rt::BitmapPtr skin = game.main().skinBitmap(7);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->width, 930);
    // Number 0 lies below the first skin and yields the picture of skin 1.
    EXPECT_EQ(game.main().skinBitmap(0), game.main().skinBitmap(1));
}

TEST(StartUp, WithoutTheDecodeAheadEachSkinIsDecodedWhenFirstShown)
{
    GameFixture game; // the fixture's "pictures.decode_ahead" is "0"
    ASSERT_GT(game.framesUntil([&] { return homeStarted(game); }), 0);
    // Proving that nothing happens needs some time to pass: a background decode, if there were
    // one, would get 50 ms to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(game.main().pictures().ready("Skin3"));
    // Asking for the bitmap decodes it within the call, with no frame in between, and leaves its
    // neighbour Skin4 untouched.
    ASSERT_TRUE(game.main().skinBitmap(3));
    EXPECT_TRUE(game.main().pictures().ready("Skin3"));
    EXPECT_FALSE(game.main().pictures().ready("Skin4"));
}

TEST(StartUp, TheGameEndsCleanlyWhileTheSkinsAreStillBeingDecoded)
{
    GameOptions o;
    o.settings["pictures.decode_ahead"] = "1";
    // How far the worker has got when the game goes depends on thread timing, so the ending is
    // tried three times.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Local to the loop body, so each round destroys its game before the next one starts.
        GameFixture game(o);
        ASSERT_GT(game.framesUntil([&] { return homeStarted(game); }), 0);
        // The last skin in the worker's queue, asked for at once, and then the
        // game goes with most of the queue left (the sanitizer build sees any
        // use of what the game has let go of).
        const rt::BitmapPtr skin = game.main().skinBitmap(21);
        ASSERT_TRUE(skin);
        EXPECT_EQ(skin->width, 930);
    }
}

TEST(StartUp, MainLetsGoOfTheGpuRootWhenTheLayerGoes)
{
    GameFixture game;
    game.frames(2);
    ASSERT_NE(game.app().gpuStage(), nullptr);
    // The cast brings both sides to the same base type, so the comparison is of one node's
    // address.
    EXPECT_EQ(static_cast<rt::gpu::Node*>(game.main().gpuMain), game.app().gpuStage()->root());
    // Dropping the stage takes its root along, and Main has to clear its own pointer in the same
    // call, as no frame runs before the check.
    game.app().setGpuStage(nullptr);
    EXPECT_EQ(game.main().gpuMain, nullptr) << "no pointer to a root that is gone";
}

TEST(StartUp, ALaunchArgumentBeforeTheGpuRootIsHeldForThePreview)
{
    auto log = std::make_shared<ScreenLog>();
    GameOptions o;
    o.launch = {"zelvo://stage?id=0123456789abcdef0123456789abcdef"};
    o.beforeFirstFrame = [&](Main& m) { installProbes(m, allScreens(), log); };
    GameFixture game(o);
    // Read before any frame: the flag is 1 while the id waits for the GPU root.
    EXPECT_EQ(game.main().autoLoadFlg, 1);
    EXPECT_EQ(game.main().autoLoadGameID, o.launch[0]);
    ASSERT_GT(game.framesUntil([&] { return log->count("start Pre") == 1; }), 0);
    // The preview takes Home's place as the first screen; Home is not built and then covered.
    EXPECT_EQ(log->count("build Home"), 0);
    EXPECT_EQ(game.main().fps, 16);
}

TEST(StartUp, ALaunchArgumentInABuildWithoutThePreviewOpensHome)
{
    auto log = std::make_shared<ScreenLog>();
    GameOptions o;
    o.launch = {"zelvo://stage?id=0123456789abcdef0123456789abcdef"};
    o.beforeFirstFrame = [&](Main& m) {
        installProbes(m, {Screen::Home}, log);
        // An empty builder removes the preview screen. It is set before the first frame so that
        // the choice of first screen already sees it missing.
        m.setSceneBuilder(Screen::Pre, {});
    };
    GameFixture game(o);
    ASSERT_GT(game.framesUntil([&] { return log->count("start Home") == 1; }), 0);
    EXPECT_EQ(game.main().autoLoadGameID, o.launch[0]) << "held for when a preview screen exists";
}

TEST(StartUp, ALaunchArgumentWhileRunningOpensThePreviewAtOnce)
{
    auto log = std::make_shared<ScreenLog>();
    GameOptions o;
    o.beforeFirstFrame = [&](Main& m) { installProbes(m, allScreens(), log); };
    GameFixture game(o);
    ASSERT_GT(game.framesUntil([&] { return log->count("start Home") == 1; }), 0);
    // Play has to be running first, so that the invoke below has a screen to remove.
    game.main().toGame();
    ASSERT_GT(game.framesUntil([&] { return log->count("start Game") == 1; }), 0);
    // An invoke without arguments changes nothing and clears a waiting id.
    game.main().autoLoadGameID = "left over";
    game.app().sendInvoke({});
    EXPECT_EQ(game.main().autoLoadGameID, "");
    EXPECT_TRUE(game.main().gameScene);
    game.app().sendInvoke({"zelvo://stage?id=abc"});
    // No frame runs after the invoke, so the change of screen happens inside the call. The flag
    // stays 0 because nothing has to wait.
    EXPECT_EQ(game.main().autoLoadFlg, 0);
    EXPECT_FALSE(game.main().gameScene) << "play is removed";
    EXPECT_TRUE(game.main().preScene);
    EXPECT_EQ(log->count("remove Game"), 1);
}

TEST(StartUp, AMalformedLaunchArgumentIsReportedAndHomeStarts)
{
    // Two ways to be malformed: control bytes inside the id, and a text of 5000 characters.
    const std::string cases[] = {std::string("zelvo://stage?id=\x01\x02"), std::string(5000, 'a')};
    for (const auto& arg : cases) {
        auto log = std::make_shared<ScreenLog>();
        GameOptions o;
        o.launch = {arg};
        o.beforeFirstFrame = [&](Main& m) { installProbes(m, allScreens(), log); };
        // The message is written while the game is being constructed, so capturing has to begin
        // before that. Only one capture of stderr may be open at a time, so it is closed again
        // before the next argument.
        testing::internal::CaptureStderr();
        GameFixture game(o);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("launch argument ignored"), std::string::npos) << err;
        EXPECT_EQ(game.main().autoLoadGameID, "");
        ASSERT_GT(game.framesUntil([&] { return log->count("start Home") == 1; }), 0);
        EXPECT_EQ(log->count("build Pre"), 0);
    }
}

TEST(StartUp, TheLanguageIsSettledFromTheDeviceOnTheFirstStartOnly)
{
    // Shared by the first two games below. Each lives in its own block, so the first has ended
    // before the second opens the same folder.
    TempDir storage;
    {
        GameOptions o;
        o.storage = storage.path();
        o.settings["device.language"] = "ja";
        GameFixture game(o);
        EXPECT_EQ(game.main().storedInt("lang"), 1);
        EXPECT_EQ(game.main().ad_lang, 1);
    }
    {
        GameOptions o;
        o.storage = storage.path();
        o.settings["device.language"] = "fr";
        GameFixture game(o);
        // "fr" alone would give 2, as the third game shows; the stored 1 from "ja" wins.
        EXPECT_EQ(game.main().storedInt("lang"), 1) << "kept from the first start";
        EXPECT_EQ(game.main().ad_lang, 2) << "follows the device at every start";
    }
    {
        GameOptions o;
        // No shared storage here, so no language is stored yet and the device decides both values
        // anew.
        o.settings["device.language"] = "fr";
        GameFixture game(o);
        EXPECT_EQ(game.main().storedInt("lang"), 2);
    }
}

TEST(StartUp, ABrokenClipFileStopsStartUpNamingTheFile)
{
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "clips");
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the game reads it. "frames" holds text where a number belongs.
        std::ofstream(assets.path() / "clips" / "home.json") << R"({"symbols": {"HomeScene": {"frames": "many"}}})";
    }
    rt::Settings s = config::defaults();
    s.set("assets.dir", assets.path().string());
    // Built by hand with a manual clock and no real window, so that what Game's constructor throws
    // can be caught below.
    rt::Application app(std::make_unique<rt::ManualClock>(), std::make_unique<rt::HeadlessPlatform>(), s,
                        rt::DeviceInfo{});
    try {
        Game game(app, {});
        FAIL() << "start-up went on with a broken clip file";
    } catch (const rt::SymbolError& e) {
        EXPECT_NE(std::string(e.what()).find("home.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("frames"), std::string::npos) << e.what();
    }
}

TEST(Settings, AnUnreadableOrMalformedSettingsFileKeepsTheDefaults)
{
    TempDir dir;
    const auto file = dir.path() / "settings.conf";
    {
        std::ofstream(file) << "# hosts\nhost.api = http://127.0.0.1:9\nthis line has no equals sign\nno.such.key = 1\n";
    }
    rt::Settings s = config::defaults();
    auto problems = s.loadFile(file.string());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find(":3:"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("no.such.key"), std::string::npos) << problems[1];
    EXPECT_EQ(s.get("host.api"), "http://127.0.0.1:9");

    rt::Settings d = config::defaults();
    problems = d.loadFile(dir.path().string()); // a folder is no settings file
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cannot be read"), std::string::npos);
    EXPECT_EQ(d.get("host.api"), config::defaults().get("host.api"));
}

// What is not a settings file is refused at once (a pipe is not waited on),
// and the defaults stand.
TEST(Settings, WhatIsNoSettingsFileIsRefusedAtOnce)
{
    TempDir dir;
    // A pipe that nobody writes to: opening it for reading in the ordinary way would block, and
    // the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(dir.file("pipe.conf").c_str(), 0600), 0);
    {
        std::ofstream big(dir.path() / "big.conf");
        // Each line is 2 + 98 + 1 = 101 bytes, so 10,500 of them make 1,060,500, just above
        // 1,048,576. The lines are all valid comments, which leaves the size as the sole reason to
        // refuse the file.
        const std::string line = "# " + std::string(98, 'x') + "\n";
        for (int i = 0; i < 10500; ++i) big << line; // just over 1 MB of comments
    }
    const struct {
        std::string path;
        const char* said;
    } cases[] = {
        {dir.file("pipe.conf"), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.path().string(), "not a regular file"},
        {dir.file("big.conf"), "larger than 1 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        rt::Settings s = config::defaults();
        const auto problems = s.loadFile(c.path);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.said), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("using the defaults"), std::string::npos) << problems[0];
        // All the settings are compared, so a file that was refused has not been applied in part
        // either.
        EXPECT_EQ(s.all(), config::defaults().all());
    }
}

// A byte-order mark at the start is no part of the first key, and what a
// message shows of the file is printable: a terminal gets no raw control bytes.
TEST(Settings, AByteOrderMarkIsSkippedAndOddBytesAreShownEscaped)
{
    TempDir dir;
    dir.write("bom.conf", "\xEF\xBB\xBFhost.api = http://127.0.0.1:9\n");
    rt::Settings s = config::defaults();
    EXPECT_EQ(s.loadFile(dir.file("bom.conf")), std::vector<std::string>{});
    EXPECT_EQ(s.get("host.api"), "http://127.0.0.1:9");

    // Control bytes and bytes that are not valid UTF-8, such as a sequence cut short, show as \x
    // and two hex digits, while whole printable characters stay as they are. The "turn" literal is
    // split because "ed" are hex digits too and would otherwise be read as part of the \xAE
    // escape.
    const struct {
        std::string key;
        std::string shown;
    } cases[] = {
        {"red\x1b[31mkey", "red\\x1B[31mkey"},
        {"bell\x07", "bell\\x07"},
        {"broken\xff\xfeutf8", "broken\\xFF\\xFEutf8"},
        {"cut\xE3\x81", "cut\\xE3\\x81"},
        {"turn\xE2\x80\xAE" "ed", "turn\\xE2\\x80\\xAEed"}, // right-to-left override
        {"キー", "キー"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rt::printable(c.key));
        dir.write("odd.conf", c.key + " = 1\n");
        rt::Settings odd = config::defaults();
        const auto problems = odd.loadFile(dir.file("odd.conf"));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("unknown setting '" + c.shown + "'"), std::string::npos) << problems[0];
        // Read as unsigned so that the bytes of multi-byte characters, 0x80 and up, do not compare
        // as negative numbers.
        for (const unsigned char b : problems[0]) EXPECT_TRUE(b >= 0x20 && b != 0x7F) << int(b);
    }
    // The file's own name appears in the message as well, so its tab (0x09) has to be escaped too.
    dir.write("tab\there.conf", "no.such = 1\n");
    rt::Settings tab = config::defaults();
    const auto problems = tab.loadFile(dir.file("tab\there.conf"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("tab\\x09here.conf"), std::string::npos) << problems[0];
}

// An empty folder setting would put the game's folders at the root of the
// file system: start-up stops and names the setting.
TEST(StartUp, AnEmptyFolderSettingStopsStartUpNamingIt)
{
    for (const char* key : {"storage.dir", "assets.dir", "app.dir"}) {
        SCOPED_TRACE(key);
        rt::Settings s = config::defaults();
        TempDir storage;
        // A usable folder goes in first and the key under test is emptied after it, so that
        // exactly one setting is empty, even when that key is storage.dir itself.
        s.set("storage.dir", storage.path().string());
        s.set(key, "");
        rt::Application app(std::make_unique<rt::ManualClock>(), std::make_unique<rt::HeadlessPlatform>(), s,
                            rt::DeviceInfo{});
        try {
            Game game(app, {});
            // Unlike FAIL, this does not leave the test, so the remaining keys are still tried.
            ADD_FAILURE() << "started with an empty " << key;
        } catch (const rt::SettingError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("setting ") + key), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(s.envName(key)), std::string::npos) << e.what();
        }
    }
}

TEST(Settings, EnvironmentVariablesOverrideTheFile)
{
    rt::Settings s = config::defaults();
    EXPECT_EQ(s.envName("host.api"), "ZELVO_HOST_API");
    setenv("ZELVO_HOST_ACTION", "http://127.0.0.1:8080", 1);
    s.applyEnvironment();
    // Removed at once, since the environment belongs to the whole process and later tests would
    // see it. The value has been taken over by then and still holds below.
    unsetenv("ZELVO_HOST_ACTION");
    EXPECT_EQ(s.get("host.action"), "http://127.0.0.1:8080");
}

} // namespace

namespace {

// Answers yes to exactly the URLs listed, compared as whole strings, or throws on every question
// when fail is set.
struct ScriptedProbe final : rt::UrlSchemeProbe {
    std::vector<std::string> yes;
    bool fail = false;
    bool canOpenURL(const std::string& url) override
    {
        if (fail) throw std::runtime_error("no probe");
        return std::find(yes.begin(), yes.end(), url) != yes.end();
    }
};

TEST(StartUp, SocialAppProbes)
{
    GameFixture game;
    Main& m = game.main();
    EXPECT_EQ(m.tw_ins + m.fb_ins + m.line_ins, 0) << "a desktop has none of the apps";
    ScriptedProbe some;
    some.yes = {"fb://"};
    m.probeSocialApps(some);
    EXPECT_EQ(m.tw_ins, 0);
    EXPECT_EQ(m.fb_ins, 1);
    EXPECT_EQ(m.line_ins, 0);
    ScriptedProbe broken;
    broken.fail = true;
    m.probeSocialApps(broken);
    // Each flag is 0 or 1, so a sum of 3 means all three are set, including the two that the
    // earlier probe had answered with no. The exception does not leave probeSocialApps.
    EXPECT_EQ(m.tw_ins + m.fb_ins + m.line_ins, 3) << "a probe error claims every app";
    EXPECT_EQ(m.gameUrl, m.siteDomain + "/en/game.php?id=");
}

} // namespace
