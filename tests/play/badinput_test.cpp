// Stage data that no editor writes, and a player put where no rule puts it:
// every frame runs, and the player always gets back to play or to the end
// of the play.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/MyGpu/GpuHaikei.h"
#include "tests/play/play_support.h"

using namespace playtest;

namespace {

const std::string kFloor(31, '#');

bool playing(const Sh& sh) { return sh.clearFlg == 0 && sh.delFlg == 0 && sh.warpFlg == 0; }

} // namespace

TEST(PlayerBadInput, AStageWithoutAStartStillPlays)
{
    {
        SCOPED_TRACE("floor under the default place");
        // The player starts at (50, -10), over columns 0 and 1, and drops
        // onto the floor.
        Play play(stageFromText({kFloor}));
        play.runTo(200);
        EXPECT_TRUE(playing(*play.sh));
        EXPECT_EQ(play.sh->getX(), 50);
        EXPECT_EQ(play.sh->getY(), 400);
        EXPECT_EQ(play.screen.overJizen, 0);
    }
    {
        SCOPED_TRACE("nothing at all");
        // It falls out of the field, and in play the lives run out.
        Play play(TestStage{}, 5);
        play.runTo(1000);
        EXPECT_EQ(play.screen.overJizen, 5);
        EXPECT_EQ(play.screen.over, 1);
        EXPECT_EQ(play.sh->clearFlg, 2);
    }
}

TEST(PlayerBadInput, ObjectsOverTheStart)
{
    struct Case {
        const char* what;
        std::function<void(Play&)> place; // after the build
        TestStage stage;
        int dies;   // frame of the first death, 0 = none in 100 frames
        int x, y;   // where a survivor walking right is on frame 3
    };
    const auto onHome = [](int c, int r) {
        return [c, r](Play& p) {
            monoGpu::Mono* m = p.at(c, r);
            m->x = m->defX = cellX(1);
            m->y = m->defY = homeY(8);
        };
    };
    TestStage blockAside = stageFromText({".S.#", kFloor});
    TestStage coinAside = stageFromText({".S.o", kFloor});
    TestStage waterAside = stageFromText({".S.~", kFloor});
    // A fire-bar hub under the start puts its first flame into the player.
    TestStage hub = stageFromText({".S", kFloor});
    hub.put(1, 9, 20);
    const Case cases[] = {
        // A block inside the player makes a ceiling below the floor: crushed.
        {"block on the start", onHome(3, 8), blockAside, 1, 0, 0},
        {"flame on the start", {}, hub, 1, 0, 0},
        // A coin or water on the start are simply met.
        {"coin on the start", onHome(3, 8), coinAside, 0, 72, 400},
        {"water on the start", onHome(3, 8), waterAside, 0, 66, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play play(c.stage);
        if (c.place) c.place(play);
        play.hold(kRight, true);
        int died = 0;
        for (int f = 1; f <= 100 && died == 0; ++f) {
            play.runTo(f);
            if (f == 3 && c.dies == 0) {
                EXPECT_EQ(play.sh->getX(), c.x);
                EXPECT_EQ(play.sh->getY(), c.y);
            }
            if (play.screen.overJizen > 0) died = f;
        }
        EXPECT_EQ(died, c.dies);
        if (died == 0) continue;
        // Each death is followed by a new life at home, over and over in test play.
        play.runTo(died + 49);
        EXPECT_EQ(play.sh->delFlg, 0);
        EXPECT_EQ(play.sh->getX(), cellX(1));
        play.runTo(died + 50);
        EXPECT_EQ(play.screen.overJizen, 2);
    }
}

TEST(PlayerBadInput, APlayerPutOutsideTheFieldComesBack)
{
    struct Case {
        const char* what;
        int x, y;
        bool walk;
    };
    const Case cases[] = {
        {"far right", 2000, 400, false},     // falls with nothing under it, dies, starts again
        {"far left, walking", -500, 400, true}, // the left wall puts it back at once
        {"far below", 60, 10000, false},     // below the fall-out line: dies at once
        {"far above", 60, -10000, false},    // the ceiling puts it back, it drops to the floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play play(stageFromText({".S", kFloor}));
        play.sh->x = c.x;
        play.sh->y = c.y;
        if (c.walk) play.hold(kRight, true);
        play.runTo(1);
        EXPECT_GE(play.sh->getX(), c.walk ? 25 : -1000000);
        play.hold(kRight, false);
        play.runTo(300);
        EXPECT_TRUE(playing(*play.sh));
        EXPECT_GE(play.sh->getHidari(), 15);
        EXPECT_LE(play.sh->getMigi(), 945);
        EXPECT_EQ(play.sh->getY(), 400);
    }
}

TEST(PlayerBadInput, OddObjectsNeverStopTheFrame)
{
    // A warp of no group leads back to itself; the player is shown again and
    // can walk off it. An object of a kind no table knows is a plain wall.
    TestStage s = stageFromText({".S.W....#", kFloor});
    s.put(3, 8, 40, 7);
    Play play(s);
    play.at(8, 8)->shurui = 150;
    play.hold(kRight, true);
    play.runTo(12);
    EXPECT_EQ(play.sh->warpFlg, 1);
    play.runTo(22);
    EXPECT_TRUE(play.sh->visible);
    EXPECT_EQ(play.sh->getX(), cellX(3));
    play.runTo(60);
    EXPECT_EQ(play.sh->warpFlg, 0);
    // Stopped by the unknown object's left edge at 255.
    EXPECT_EQ(play.sh->getMigi(), 255);
    EXPECT_TRUE(playing(*play.sh));
}

TEST(PlayerBadInput, ALinkMissingLeavesThePlayInARunningState)
{
    // Without a registry, sounds or play screen the frame still runs: the
    // player falls out and starts a new life again and again.
    Play play(stageFromText({".S", kFloor}));
    play.sh->haikei = nullptr;
    play.sh->mainSound = nullptr;
    play.sh->playScreen = nullptr;
    play.sh->mono_len = 0;
    for (int f = 0; f < 300; ++f) play.sh->play_loop();
    EXPECT_GT(play.sh->getY(), 0);
    EXPECT_EQ(play.sh->clearFlg, 0);
    // A warp pause with no warp to go to ends with the player shown.
    play.sh->_ini();
    play.sh->visible = false;
    play.sh->warpFlg = 1;
    play.sh->lastWarpMono = nullptr;
    for (int f = 0; f < 10; ++f) play.sh->play_loop();
    EXPECT_TRUE(play.sh->visible);
    EXPECT_EQ(play.sh->warpFlg, 0);
}
