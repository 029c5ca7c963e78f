/*
 * Drives the home screen through real taps and frame steps, and checks a few shared clips on the
 * way. Most tests build a game, step frames until homeStarted() is true, press a part at its
 * centre, then read the result from Main or from the frame a clip shows. The wait matters because
 * the controls ignore presses until the frame rate has settled and the loading clip has done its
 * work. Tests that look only at the screen's first state, or that just need a parent for a clip,
 * step two frames instead. The last test runs two games over one storage folder to show what
 * outlives a restart.
 */
#include <gtest/gtest.h>

#include "game/clips/SharedClips.h"
#include "game/scenes/HomeScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/TestScreens.h"
#include "runtime/render/Renderer.h"
#include "runtime/symbols/SymbolLibrary.h"

namespace {

// Looked up afresh on every call, because the language switch replaces the home scene and a kept
// pointer would still mean the old one.
HomeScene* home(GameFixture& g) { return g.main().screen<HomeScene>(); }

// Finds direct children of the home scene only; a nested clip such as review_name needs a further
// child() call. The home screen must be the current one.
rt::Clip* part(GameFixture& g, const char* name) { return home(g)->child<rt::Clip>(name); }

// Taps the stage at the part's centre instead of calling its handler, so the result also depends
// on what lies on top and on whether the part is listening.
void pressPart(GameFixture& g, const char* name)
{
    const rt::Point c = GameFixture::centreOf(*home(g)->getChildByName(name));
    g.tap(c.x, c.y);
}

TEST(HomeScene, StartsUnderItsLoadingClipThenTakesPresses)
{
    GameFixture g;
    g.frames(2);
    ASSERT_TRUE(home(g));
    EXPECT_TRUE(home(g)->getChildByName("loading")) << "shown until the rate settles";
    EXPECT_FALSE(part(g, "haikei")->isPlaying());
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    EXPECT_TRUE(part(g, "haikei")->isPlaying());
    EXPECT_EQ(g.main().mainSoundFlg, 1) << "menu music";
}

TEST(HomeScene, EveryLanguagePartShowsTheStoredLanguage)
{
    for (const char* lang : {"ja", "en"}) {
        GameOptions o;
        o.settings["device.language"] = lang;
        GameFixture g(o);
        g.frames(2);
        const int frame = std::string(lang) == "ja" ? 1 : 2;
        for (const char* name : {"lang_btn", "title", "toDefListBtn", "toPreBtn", "toSlotBtn", "osusume_btn"})
            EXPECT_EQ(part(g, name)->currentFrame(), frame) << name << " " << lang;
        // The review button keeps its language on a clip inside it, unlike the parts in the list
        // above.
        EXPECT_EQ(part(g, "review_btn")->child<rt::Clip>("review_name")->currentFrame(), frame);
        EXPECT_EQ(part(g, "soundMC")->currentFrame(), 1) << "sound on";
    }
}

TEST(HomeScene, TheLanguageSwitchFlipsAndRebuildsTheHomeScreen)
{
    GameOptions o;
    o.settings["device.language"] = "ja";
    GameFixture g(o);
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    // Keeps hold of the old scene, so that the test can tell the new one from it and see that it
    // was taken off its parent.
    ScenePtr before = g.main().homeScene;
    pressPart(g, "lang_btn");
    // The stored language uses the same numbers as the frames: 1 for Japanese, 2 for English.
    EXPECT_EQ(g.main().storedInt("lang"), 2);
    EXPECT_NE(g.main().homeScene, before) << "a new home screen";
    EXPECT_EQ(before->parent(), nullptr);
    EXPECT_EQ(part(g, "title")->currentFrame(), 2);
    EXPECT_FALSE(homeStarted(g)) << "the new one waits for the settle";
    // The rebuilt screen has its own settling time, and the second switch works only once that is
    // over.
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    pressPart(g, "lang_btn");
    EXPECT_EQ(g.main().storedInt("lang"), 1);
}

TEST(HomeScene, ControlsActOnlyBetweenStartAndRemove)
{
    GameFixture g;
    g.frames(2);
    ASSERT_TRUE(home(g));
    // Before the settle the loading clip lies on top, but presses pass through
    // it to nothing that listens yet.
    pressPart(g, "soundMC");
    EXPECT_EQ(g.main().soundNg, 0);
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    pressPart(g, "soundMC");
    EXPECT_EQ(g.main().soundNg, 1);
    EXPECT_EQ(part(g, "soundMC")->currentFrame(), 2);
    pressPart(g, "soundMC");
    EXPECT_EQ(g.main().soundNg, 0);
    EXPECT_EQ(part(g, "soundMC")->currentFrame(), 1);
}

TEST(HomeScene, MenuButtonsOpenTheirScreens)
{
    struct Case {
        const char* button;
        Screen target;
    } cases[] = {{"toSlotBtn", Screen::Slot}, {"toPreBtn", Screen::Pre}, {"toDefListBtn", Screen::DefList}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto log = std::make_shared<ScreenLog>();
        // A press leaves the home screen, so each button gets a game of its own.
        GameFixture g;
        installProbes(g.main(), {c.target}, log);
        ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
        pressPart(g, c.button);
        EXPECT_TRUE(g.main().sceneField(c.target));
        EXPECT_FALSE(g.main().homeScene);
    }
}

TEST(HomeScene, TheReviewButtonOpensTheReviewPageOfTheApiHost)
{
    GameOptions o;
    o.recordSounds = true;
    o.settings["host.api"] = "https://api.test";
    GameFixture g(o);
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    // Drops what was recorded during the start, so the single sound counted below belongs to the
    // press.
    g.sounds()->clear();
    pressPart(g, "review_btn");
    EXPECT_EQ(g.browser().opened(), std::vector<std::string>{"https://api.test/api_v1/review.php?app_id=69"});
    ASSERT_EQ(g.sounds()->plays().size(), 1u);
    EXPECT_EQ(g.sounds()->plays()[0].sound, "clickSound");
}

TEST(HomeScene, TheTitleKeepsAClearGapFromTheButtonsAboveIt)
{
    // The title painted alone, on the stage's plain background: none of its
    // ink lies within the gap around any button of the top row.
    constexpr int kGap = 12;
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        GameOptions o;
        o.settings["device.language"] = lang;
        GameFixture g(o);
        ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
        HomeScene* h = home(g);
        // Hides everything on the main level but the home scene; the next loop then hides all its
        // children but the title. Any pixel that differs from the background must therefore be the
        // title's.
        for (const auto& child : g.main().children()) child->visible = child.get() == h;
        for (const auto& child : h->children()) child->visible = child->name == "title";
        rt::Renderer renderer;
        const rt::BitmapData& frame = renderer.render(g.app().stage());
        // The top left pixel serves as the background colour, which holds as long as the title
        // paints nothing in that corner.
        const std::uint32_t background = frame.at(0, 0);
        // Counts pixels that differ from the background. The rectangle is cut to the frame first,
        // so a box reaching past the edge reads no pixel outside it.
        const auto inkIn = [&](rt::Rect r) {
            int ink = 0;
            for (int y = std::max(0, int(r.y)); y < std::min(frame.height, int(r.y + r.h)); ++y) {
                for (int x = std::max(0, int(r.x)); x < std::min(frame.width, int(r.x + r.w)); ++x) ink += frame.at(x, y) != background;
            }
            return ink;
        };
        // Guards the checks below: a title that painted nothing would keep every gap clear and
        // pass them all.
        ASSERT_GT(inkIn({0, 0, 960, 190}), 5000) << "the title's letters are painted";
        for (const char* name : {"review_btn", "osusume_btn", "lang_btn", "soundMC"}) {
            const rt::DisplayObject* button = h->getChildByName(name);
            // The buttons are hidden by now, but their bounds and position can still be asked for.
            const rt::Rect own = button->contentBounds();
            const rt::Point at = button->localToGlobal({own.x, own.y});
            // The box grows by the gap on every side, so a button 100 wide is checked over 100 + 2
            // * 12 = 124.
            EXPECT_EQ(inkIn({at.x - kGap, at.y - kGap, own.w + 2 * kGap, own.h + 2 * kGap}), 0) << name;
        }
    }
}

TEST(TitleAnimation, SoundsTwelveTimesAPassAndIsSilentUntilFrame39)
{
    GameFixture g;
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    auto* title = dynamic_cast<TitleAnimation*>(part(g, "haikei"));
    ASSERT_NE(title, nullptr);
    ASSERT_GE(title->totalFrames(), 321);
    title->gotoAndPlay(1);
    // Cleared after the jump to frame 1, so that only sounds of the pass stepped below are
    // counted.
    title->jumpsPlayed = 0;
    int frame39 = -1;
    // As many steps as the clip has frames make one whole pass.
    for (int i = 0; i < title->totalFrames(); ++i) {
        g.frames(1);
        // Notes the frame at which the count first stands at 1. The frame39 < 0 test keeps later
        // frames, where the count is still 1, from overwriting it.
        if (title->jumpsPlayed == 1 && frame39 < 0) frame39 = title->currentFrame();
    }
    EXPECT_EQ(frame39, 39);
    EXPECT_EQ(title->jumpsPlayed, 12);
}

TEST(SharedClips, LoadingClipsLetPressesThrough)
{
    GameFixture g;
    g.frames(2);
    auto* loading = home(g)->getChildByName("loading");
    ASSERT_NE(loading, nullptr);
    const rt::Point c = GameFixture::centreOf(*home(g)->getChildByName("toSlotBtn"));
    rt::DisplayObject* hit = g.app().stage().hitTarget(c.x, c.y);
    ASSERT_NE(hit, nullptr);
    // The hit may be a child deep inside the loading clip, so every ancestor is compared as well
    // as the hit itself.
    for (rt::DisplayObject* o = hit; o; o = o->parent()) EXPECT_NE(o, loading);
}

TEST(SharedClips, PopMsgShowsWhileItsAnimationRunsAndRestartsOnReplay)
{
    GameFixture g;
    g.frames(2);
    auto pop = std::dynamic_pointer_cast<PopMsg>(g.main().library.create("PopMsg"));
    ASSERT_TRUE(pop);
    home(g)->addChild(pop);
    g.frames(1);
    EXPECT_FALSE(pop->visible);
    EXPECT_FALSE(pop->isPlaying());
    pop->popup("配置", 200, 300);
    EXPECT_TRUE(pop->visible);
    EXPECT_EQ(pop->child<rt::Clip>("_in")->child<rt::TextField>("msg")->text, "配置");
    g.frames(10);
    pop->popup("OK", 220, 300);
    // Ten frames had passed since the first message; being on frame 2 shows that the second call
    // restarted the animation instead of letting it run on.
    EXPECT_EQ(pop->currentFrame(), 2) << "starts over";
    EXPECT_EQ(pop->child<rt::Clip>("_in")->child<rt::TextField>("msg")->text, "OK");
    // From frame 2 this many steps end on the last frame. With 30 frames it would be 28 steps, and
    // 2 + 28 = 30; one more step wraps round.
    const int left = pop->totalFrames() - 2;
    g.frames(left);
    EXPECT_TRUE(pop->visible);
    g.frames(1); // wraps to frame 1
    EXPECT_FALSE(pop->visible);
    EXPECT_FALSE(pop->isPlaying());
    EXPECT_EQ(g.app().stage().hitTarget(220, 300) == pop.get(), false);
}

TEST(SharedClips, DecorationScripts)
{
    struct Case {
        const char* cls;
        bool visible, pressable;
        // Alpha is kept apart from visible: シンボル25_39 has alpha 0 but is still visible and takes
        // presses.
        double alpha;
    } cases[] = {
        {"アイコン合わせ_214", false, true, 1}, {"シンボル101_177", false, true, 1},
        {"背景合わせ完成_14", false, false, 1}, {"シンボル25_39", true, true, 0},
        {"シンボル4_12", true, false, 1},      {"シンボル3_69", true, false, 1},
        {"シンボル56_19", true, false, 1},
    };
    GameFixture g;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        auto clip = std::dynamic_pointer_cast<rt::Clip>(g.main().library.create(c.cls));
        ASSERT_TRUE(clip);
        g.main().addChild(clip);
        g.frames(1);
        EXPECT_EQ(clip->visible, c.visible);
        // A press needs both flags, so one of them being off already makes the clip count as not
        // pressable.
        EXPECT_EQ(clip->mouseEnabled && clip->mouseChildren, c.pressable);
        EXPECT_EQ(clip->alpha, c.alpha);
        g.main().removeChild(clip.get());
    }
    auto stopper = std::dynamic_pointer_cast<rt::Clip>(g.main().library.create("シンボル56_19"));
    g.main().addChild(stopper);
    g.frames(3);
    EXPECT_EQ(stopper->currentFrame(), 1);
}

} // namespace

namespace {

TEST(HomeScene, TheSoundSwitchMutesAtOnceAndSurvivesARestart)
{
    // Declared outside the inner block, so the folder outlives the first game and the second one
    // finds its files.
    TempDir storage;
    {
        GameOptions o;
        o.storage = storage.path();
        GameFixture g(o);
        ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
        // Shows that sound was on beforehand; otherwise the zero volumes below would prove nothing
        // about the press.
        EXPECT_GT(g.main().soundTransform30->volume(), 0);
        pressPart(g, "soundMC");
        EXPECT_EQ(g.main().soundNg, 1);
        for (auto* t : {&g.main().mainTransform, &g.main().clickSoundTransform, &g.main().soundTransform30,
                        &g.main().soundTransform100})
            EXPECT_EQ((*t)->volume(), 0);
    }
    GameOptions o;
    o.storage = storage.path();
    GameFixture g(o);
    // Read before any frame has run: the stored mute is in force from the moment the game is
    // built, not only once the home screen shows it.
    EXPECT_EQ(g.main().soundNg, 1);
    EXPECT_EQ(g.main().soundTransform30->volume(), 0);
    g.frames(2);
    EXPECT_EQ(part(g, "soundMC")->currentFrame(), 2);
}

} // namespace
