// The clip library: timelines and their frame scripts, a clip's own shapes,
// authored children, the errors a clip file can make and its pictures.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "runtime/display/Stage.h"
#include "runtime/symbols/SymbolLibrary.h"
#include "tests/support/TempDir.h"

using namespace rt;

// Gives each test a freshly loaded library whose Anim has ten frames, a ball tweened between keys,
// a child present only on frames 4 to 6, and a stop on frame 10. Frame 3 calls a hook that these
// tests leave unregistered, and the clip must still play on past it.
class ClipTimeline : public ::testing::Test {
protected:
    SymbolLibrary lib;
    void SetUp() override {
        lib.loadText(R"({"symbols": {
          "Ball": {"shapes": [{"type": "ellipse", "cx": 0, "cy": 0, "r": 5, "fill": "#FF0000"}]},
          "Anim": {"frames": 10, "labels": {"mid": 5},
                   "actions": {"10": ["stop"], "3": [{"hook": "three"}]},
                   "children": [
                     {"name": "ball", "symbol": "Ball", "x": 0, "y": 0, "keys": [{"frame": 5, "x": 40}, {"frame": 9, "y": 80}]},
                     {"name": "late", "symbol": "Ball", "frames": [4, 6]}
                   ]}
        }})", "test.json");
        lib.validate();
    }
};

TEST_F(ClipTimeline, TweensKeysAndKeepsChildrenOnTheirSpans) {
    auto stage = std::make_shared<Stage>(960, 640);
    auto clip = std::make_shared<Clip>(lib.timeline("Anim"));
    stage->addChild(clip);
    auto* ball = clip->getChildByName("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(clip->getChildByName("late"), nullptr);
    stage->tick(); // a new clip shows its first frame for one frame
    EXPECT_EQ(clip->currentFrame(), 1);
    // After the first, each tick moves the clip one frame, so two more give frame 3. That is
    // halfway from frame 1 to the key on frame 5: x = 40 * (3 - 1) / (5 - 1) = 20.
    for (int i = 0; i < 2; ++i) stage->tick(); // frame 3
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_DOUBLE_EQ(ball->x, 20);
    stage->tick(); // frame 4
    EXPECT_NE(clip->getChildByName("late"), nullptr);
    stage->tick();
    stage->tick(); // frame 6
    // The key on frame 5 is passed and the next one names only y, so x rests at 40 while y runs
    // from 0 on frame 5 to 80 on frame 9: 80 * (6 - 5) / (9 - 5) = 20.
    EXPECT_DOUBLE_EQ(ball->x, 40);
    EXPECT_DOUBLE_EQ(ball->y, 20);
    stage->tick(); // frame 7
    EXPECT_EQ(clip->getChildByName("late"), nullptr);
    EXPECT_EQ(clip->getChildByName("ball"), ball) << "a child keeps its identity across frames";
    // Three of these ticks go from frame 7 to 10; the other two would move the clip on if the stop
    // did not hold it.
    for (int i = 0; i < 5; ++i) stage->tick();
    EXPECT_EQ(clip->currentFrame(), 10) << "the stop action holds the last frame";
    clip->gotoAndStop("mid");
    EXPECT_EQ(clip->currentFrame(), 5);
}

TEST_F(ClipTimeline, FrameScriptsRunOnLandingAndLoopingWraps) {
    auto stage = std::make_shared<Stage>(960, 640);
    auto clip = std::make_shared<Clip>(lib.timeline("Anim"));
    stage->addChild(clip);
    std::vector<int> ran;
    clip->addFrameScript(1, [&] { ran.push_back(1); });
    clip->addFrameScript(2, [&] { ran.push_back(2); });
    stage->tick(); // a new clip runs its first frame's script before it moves
    EXPECT_EQ(ran, (std::vector<int>{1}));
    stage->tick();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    clip->gotoAndPlay(1); // a goto from code runs the script at once
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 1}));
}

// A shape without frames shows on every frame, a pair gives its first and last frame, and a single
// number means that frame alone: the rect with frames 1 is gone on frame 2.
TEST(ClipShapes, EachFrameShowsExactlyTheShapesOnItsSpanInTheirOrder) {
    SymbolLibrary lib;
    lib.loadText(R"({"symbols": {"Lit": {"frames": 4, "shapes": [
      {"type": "polygon", "points": [0, 0, 9, 0, 9, 9], "frames": [2, 3], "fill": "#FF00FF00"},
      {"type": "text", "text": "a caption longer than a short text", "fill": "#FF000000"},
      {"type": "rect", "w": 5, "h": 5, "frames": 1, "fill": "#FFFF0000"},
      {"type": "text", "text": "late", "frames": [3, 4], "fill": "#FF000000"}]}}})",
                 "lit.json");
    lib.validate();
    Clip clip(lib.timeline("Lit"));
    // The kinds and texts of the clip's own shapes, in drawing order.
    auto shown = [&] {
        // Reads the clip's current commands at each call. A polygon is listed with its point
        // count, so the six numbers in the file must come out as three points.
        std::vector<std::string> out;
        for (const DrawCmd& c : clip.graphics.cmds) {
            out.push_back(c.kind == DrawCmd::Kind::Text      ? c.text
                          : c.kind == DrawCmd::Kind::Polygon ? "polygon/" + std::to_string(c.points.size())
                                                             : "rect");
        }
        return out;
    };
    const std::string caption = "a caption longer than a short text";
    const std::vector<std::vector<std::string>> frames = {
        {caption, "rect"},
        {"polygon/3", caption},
        {"polygon/3", caption, "late"},
        {caption, "late"},
    };
    // Forwards, backwards and jumping, so a shape lands where another stood before.
    for (int f : {1, 2, 3, 4, 3, 1, 4, 2, 1}) {
        SCOPED_TRACE(f);
        clip.gotoAndStop(f);
        EXPECT_EQ(shown(), frames[static_cast<std::size_t>(f - 1)]);
    }
}

TEST(ClipScripts, StayingOnTheFrameWhoseScriptRunsIsNoNewLanding) {
    SymbolLibrary lib;
    lib.loadText(R"({"symbols": {
      "Hold": {"frames": 3, "actions": {"2": [{"gotoAndStop": 2}]}},
      "Plain": {"frames": 3}
    }})", "hold.json");
    lib.validate();
    auto stage = std::make_shared<Stage>(960, 640);
    auto hold = std::make_shared<Clip>(lib.timeline("Hold"));
    auto plain = std::make_shared<Clip>(lib.timeline("Plain"));
    stage->addChild(hold);
    stage->addChild(plain);
    int holdRuns = 0, plainRuns = 0;
    hold->addFrameScript(2, [&] { ++holdRuns; });
    // Holds the clip by raw pointer, because the clip keeps the script: a shared pointer in it
    // would make the clip own itself and never be freed.
    plain->addFrameScript(2, [&, c = plain.get()] {
        ++plainRuns;
        // If this goto counted as a landing, the script would run again inside itself without end.
        c->gotoAndStop(2); // code that stops the clip where it stands
    });
    // Tick 1 shows frame 1, tick 2 lands on frame 2 and runs both scripts, and ticks 3 and 4 must
    // leave both counts at 1.
    for (int i = 0; i < 4; ++i) stage->tick(); // frames 1, 2, then held
    EXPECT_EQ(hold->currentFrame(), 2);
    EXPECT_FALSE(hold->isPlaying());
    EXPECT_EQ(holdRuns, 1);
    EXPECT_EQ(plain->currentFrame(), 2);
    EXPECT_FALSE(plain->isPlaying());
    EXPECT_EQ(plainRuns, 1);
    plain->gotoAndPlay(1);
    stage->tick(); // lands on 2 again: a new landing
    EXPECT_EQ(plainRuns, 2);
}

TEST(SymbolLibraryChildren, AnEmptyShapeGroupIsAnEmptyNamedChild) {
    SymbolLibrary lib;
    lib.loadText(R"({"symbols": {"A": {"children": [{"name": "spot", "shapes": [], "x": 7}]}}})", "a.json");
    lib.validate();
    auto a = std::dynamic_pointer_cast<Clip>(lib.create("A"));
    ASSERT_NE(a, nullptr);
    DisplayObject* spot = a->getChildByName("spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_DOUBLE_EQ(spot->x, 7);
    EXPECT_TRUE(spot->graphics.empty());
}

// Children that come and go keep the authored order among themselves, also
// around a child the code has moved and one it has added.
TEST(SymbolLibraryChildren, ChildrenThatAppearLaterTakeTheirAuthoredPlace) {
    SymbolLibrary lib;
    lib.loadText(R"({"symbols": {"A": {"frames": 4, "children": [
      {"name": "a", "shapes": []},
      {"name": "b", "shapes": [], "frames": [2, 4]},
      {"name": "c", "shapes": []},
      {"name": "d", "shapes": [], "frames": [3, 4]},
      {"name": "e", "shapes": [], "frames": [1, 2]},
      {"name": "f", "shapes": [], "frames": 4}
    ]}}})", "a.json");
    lib.validate();
    auto a = std::dynamic_pointer_cast<Clip>(lib.create("A"));
    ASSERT_NE(a, nullptr);
    // Spells the children from the bottom up, one letter each, with ? for a child without a name.
    auto names = [&] {
        std::string n;
        for (const auto& c : a->children()) n += c->name.empty() ? "?" : c->name;
        return n;
    };
    EXPECT_EQ(names(), "ace");
    a->gotoAndStop(2);
    EXPECT_EQ(names(), "abce");
    // Index 3 is the last of four, so abce becomes bcea, and the unnamed child added next goes on
    // top of that.
    a->setChildIndex(a->getChildByName("a"), 3); // the code raises one to the top
    a->addChild(std::make_shared<DisplayObject>()); // and adds one of its own
    // e leaves and d enters: d takes the place e had, just above c, although a, authored before d,
    // now stands higher.
    a->gotoAndStop(3);
    EXPECT_EQ(names(), "bcda?") << "above the highest lower child, below no higher one";
    // f has no later sibling, so it goes above the raised a, yet stays below the child the code
    // added.
    a->gotoAndStop(4);
    EXPECT_EQ(names(), "bcdaf?");
    // b, d and f leave and e returns above a; going back to frame 1 does not put a under c again.
    a->gotoAndStop(1);
    EXPECT_EQ(names(), "cae?");
}

// Something other than a file under a clip file's name is named as what it
// is, at once: reading a pipe would wait for a writer that never comes.
TEST(SymbolErrors, AFolderOrAPipeInPlaceOfAClipFileIsNamed) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* needle;
    };
    const Case cases[] = {
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "is a folder"},
        {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own folder, since both make b.json. The valid a.json beside it shows
        // that the error names the entry at fault and not just the folder.
        TempDir dir;
        dir.write("a.json", R"({"symbols": {"A": {}}})");
        c.make(dir / "b.json");
        SymbolLibrary lib;
        try {
            lib.loadDirectory(dir.path().string());
            ADD_FAILURE() << "accepted";
        } catch (const SymbolError& e) {
            EXPECT_EQ(e.file(), dir.file("b.json"));
            EXPECT_NE(std::string(e.what()).find(c.needle), std::string::npos) << e.what();
        }
    }
}

// The last two of the four clip numbers are the width and height, and a symbol without a clip
// leaves clipRect unset rather than empty.
TEST(SymbolLibraryChildren, ASymbolsWindowIsEveryInstancesClipRectangle) {
    SymbolLibrary lib;
    lib.loadText(R"({"symbols": {"Win": {"clip": [0, 0, 310, 100]}, "Plain": {}}})", "win.json");
    auto win = lib.create("Win");
    ASSERT_TRUE(win->clipRect.has_value());
    EXPECT_EQ(win->clipRect->w, 310);
    EXPECT_EQ(win->clipRect->h, 100);
    EXPECT_FALSE(lib.create("Plain")->clipRect.has_value());
    // Three numbers, a width of 0 and a text must each be refused by loadText itself, without a
    // call to validate.
    for (const char* bad : {R"({"symbols": {"W": {"clip": [0, 0, 10]}}})", R"({"symbols": {"W": {"clip": [0, 0, 0, 5]}}})",
                            R"({"symbols": {"W": {"clip": "all"}}})"}) {
        SymbolLibrary other;
        EXPECT_THROW(other.loadText(bad, "bad.json"), SymbolError) << bad;
    }
}

TEST(SymbolErrors, NameTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* needle;
    };
    // The ten-digit numbers lie just past 2^32: cut to 32 bits, 4294967298 would become 2,
    // 4294967299 would become 3 and 4294967297 would become 1, each valid in its case. They must
    // be refused before they are narrowed. The case with visible also puts A inside itself, yet
    // the bad value is what must be named.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"symbols": {"A": {"shapes": [{"type": "rect", "w": 1e400}]}}})", "not valid JSON"},
        {R"({"symbols": {"A": {"children": [{"symbol": "Missing"}]}}})", "unknown symbol 'Missing'"},
        {R"({"symbols": {"A": {"children": [{"symbol": "B"}]}, "B": {"children": [{"symbol": "A"}]}}})", "contains itself"},
        {R"({"symbols": {"A": {"shapes": [{"type": "blob"}]}}})", "unknown shape type"},
        {R"({"symbols": {"A": {"shapes": [{"type": "rect", "fill": "red"}]}}})", "colour"},
        {R"({"symbols": {"A": {"frames": 2, "actions": {"3": ["stop"]}}}})", "not a frame"},
        {R"({"symbols": {"A": {"frames": 0}}})", "at least 1"},
        {R"({"symbols": {"A": {"frames": 4294967298}}})", "whole number"},
        {R"({"symbols": {"A": {"frames": 3, "labels": {"end": 4294967299}}}})", "label 'end'"},
        {R"({"symbols": {"A": {"frames": 3, "children": [{"shapes": [], "frames": [1, 4294967297]}]}}})", "'frames'"},
        {R"({"symbols": {"A": {"frames": 2, "actions": {"1": [{"gotoAndPlay": 4294967298}]}}}})", "not a frame"},
        {R"({"symbols": {"A": {"shapes": [{"type": "text", "bold": "yes"}]}}})", "'bold'"},
        {R"({"symbols": {"A": {"shapes": [{"type": "text", "align": "centre"}]}}})", "'align' must be"},
        {R"({"symbols": {"A": {"shapes": [{"type": "text", "align": 2}]}}})", "'align' must be a text"},
        {R"({"symbols": {"A": {"children": [{"textField": {"align": "Right"}}]}}})", "not 'Right'"},
        {R"({"symbols": {"A": {"children": [{"symbol": "A", "visible": 0}]}}})", "'visible'"},
        {R"({"symbols": {"A": {"children": [{"textField": {"bold": 1}}]}}})", "'bold'"},
        {R"({"symbols": {"A": {"children": [{"shapes": [{"type": "rect"}], "tween": "no"}]}}})", "'tween'"},
        {R"({"symbols": {"A": {"frames": 2, "actions": {"1": [{"gotoAndStop": "nowhere"}]}}}})", "'nowhere'"},
        {R"({"symbols": {"A": {"frames": 2, "actions": {"1": [{"gotoAndPlay": 3}]}}}})", "frame 3"},
        {R"({"symbols": {"A": {"frames": 2, "actions": {"1": [{"gotoAndPlay": 0}]}}}})", "frame 0"},
    };
    for (const auto& c : cases) {
        SymbolLibrary lib;
        try {
            // Both calls stand in the try, so a case passes whichever of them throws. The failure
            // line is reached only when neither does, and the loop then goes on to the next case.
            lib.loadText(c.text, "bad.json");
            lib.validate();
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SymbolError& e) {
            EXPECT_EQ(e.file(), "bad.json");
            EXPECT_NE(std::string(e.what()).find(c.needle), std::string::npos) << e.what();
        }
    }
}

TEST(SymbolLibraryBitmaps, ANameNotRegisteredComesFromTheSourceOnce) {
    SymbolLibrary lib;
    lib.loadText(R"({"symbols": {"A": {"shapes": [{"type": "bitmap", "bitmap": "Pic", "w": 2, "h": 2},
                                                  {"type": "bitmap", "bitmap": "Own", "w": 2, "h": 2}]}}})",
                 "a.json");
    auto pic = std::make_shared<BitmapData>(2, 2, 0xFFFF0000u);
    auto own = std::make_shared<BitmapData>(2, 2, 0xFF00FF00u);
    lib.registerBitmap("Own", own);
    int asked = 0;
    // Set after the file is loaded, so the pictures must be looked up later than loading. The
    // count rises for each name asked, and Own must add nothing to it, as it is registered.
    lib.setBitmapSource([&](const std::string& name) -> BitmapPtr {
        ++asked;
        return name == "Pic" ? pic : nullptr;
    });
    auto a = lib.create("A");
    auto b = lib.create("A");
    ASSERT_EQ(a->graphics.cmds.size(), 2u);
    EXPECT_EQ(a->graphics.cmds[0].bitmap, pic);
    EXPECT_EQ(b->graphics.cmds[0].bitmap, pic);
    EXPECT_EQ(a->graphics.cmds[1].bitmap, own) << "a registered picture comes first";
    EXPECT_EQ(asked, 1) << "each shape asks once, whatever the number of instances";
    // A name neither registered nor known to the source gives null. This comes after the count is
    // checked, because the lookup could raise it.
    EXPECT_EQ(lib.bitmap("Nothing"), nullptr);
}
