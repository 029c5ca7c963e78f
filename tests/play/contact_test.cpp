// Contacts of the player with the stage objects: deadly and safe faces, the
// key and the goal, warps, items and coins.
#include <gtest/gtest.h>

#include <string>

#include "game/MyGpu/GpuHaikei.h"
#include "tests/play/play_support.h"

using namespace playtest;

namespace {

const std::string kFloor(31, '#');

enum class Act { Stand, Jump, WalkRight };

// The frame of the first death within 60 frames, or 0.
int deathFrame(Play& play)
{
    for (int f = 1; f <= 60; ++f) {
        play.runTo(f);
        if (play.screen.overJizen > 0) return f;
    }
    return 0;
}

} // namespace

TEST(PlayerContacts, KillingFacesKillAndSafeFacesHold)
{
    struct Case {
        const char* what;
        int no, c, r;
        Act act;
        int dies; // frame of the death, 0 = lives
        int y;    // where a survivor is on frame 60
        int x;
    };
    // Start at (1, 8): x 60, y 400, box 50..70 and 390..410.
    const Case cases[] = {
        // Under the player: the spike up kills from its top on the first
        // frame; the spike down and a block carry it.
        {"spike up underfoot", 13, 1, 9, Act::Stand, 1, 0, 0},
        {"spike down underfoot", 14, 1, 9, Act::Stand, 0, 400, 60},
        {"block underfoot", 0, 1, 9, Act::Stand, 0, 400, 60},
        // A deadly block is no floor: its 25 x 25 box (top 413) is reached on
        // frame 5 (2, then 3 more points after two frames of hanging).
        {"deadly block underfoot", 2, 1, 9, Act::Stand, 5, 0, 0},
        // Above: the bottom at 350 is met on frame 4 of a jump.
        {"spike down overhead", 14, 1, 6, Act::Jump, 4, 0, 0},
        {"spike up overhead", 13, 1, 6, Act::Jump, 0, 400, 60},
        // Ahead: the left face at 105 is met on frame 9 of a walk.
        {"spike left ahead", 15, 3, 8, Act::WalkRight, 9, 0, 0},
        {"spike right ahead", 16, 3, 8, Act::WalkRight, 0, 400, 95},
        // A deadly block or magma never stops the player: their 25 x 25 boxes
        // (x 108..132) are overlapped after frame 10 (x 100) and found on 11.
        {"deadly block ahead", 2, 3, 8, Act::WalkRight, 11, 0, 0},
        {"magma ahead", 21, 3, 8, Act::WalkRight, 11, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestStage s = stageFromText({".S", kFloor});
        s.put(c.c, c.r, c.no);
        Play play(s);
        if (c.act == Act::Jump) play.hold(kUp, true);
        if (c.act == Act::WalkRight) play.hold(kRight, true);
        EXPECT_EQ(deathFrame(play), c.dies);
        if (c.dies != 0) {
            EXPECT_EQ(play.sh->mycurrent, 3);
            EXPECT_EQ(play.played("delSound"), 1);
        } else {
            EXPECT_EQ(play.sh->getY(), c.y);
            EXPECT_EQ(play.sh->getX(), c.x);
        }
    }
}

TEST(PlayerContacts, TheGoalOpensWithTheKey)
{
    struct Case {
        const char* what;
        int keyC, keyR; // -1: no key in the stage
        int clearFrame; // 0: no clear within 120 frames
    };
    // Goal at column 6 (box 200..220): walking right, the right edge 70 + 4n
    // meets it on frame 33. The key at column 3 (box 110..130) is passed on
    // frame 11.
    const Case cases[] = {
        {"no key", -1, -1, 33},
        {"key on the way", 3, 8, 33},
        {"key out of reach", 12, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestStage s = stageFromText({".S....G", kFloor});
        if (c.keyC >= 0) s.put(c.keyC, c.keyR, 41);
        Play play(s);
        EXPECT_EQ(play.root->gpuHaikei->kagi_get_flg, c.keyC < 0 ? 1 : 0);
        play.hold(kRight, true);
        int cleared = 0;
        for (int f = 1; f <= 120 && cleared == 0; ++f) {
            play.runTo(f);
            if (play.screen.clearJizen > 0) cleared = f;
            if (f == 11 && c.keyR == 8) {
                EXPECT_EQ(play.root->gpuHaikei->kagi_get_flg, 1);
                EXPECT_FALSE(play.at(c.keyC, c.keyR)->visible);
                EXPECT_EQ(play.played("kagiSound"), 1);
            }
        }
        EXPECT_EQ(cleared, c.clearFrame);
        if (c.clearFrame == 0) {
            // The locked goal is a wall.
            EXPECT_EQ(play.sh->getX(), 190);
            continue;
        }
        EXPECT_EQ(play.played("clearSound"), 1);
        EXPECT_EQ(play.screen.clearTimeSeen, 1);
        // The clear popup comes 73 frames after the goal; nothing moves and
        // the clock stands still meanwhile.
        const int x = play.sh->getX();
        play.runTo(cleared + 72);
        EXPECT_EQ(play.screen.clears, 0);
        EXPECT_EQ(play.sh->getX(), x);
        EXPECT_EQ(play.sh->time, 1);
        play.runTo(cleared + 73);
        EXPECT_EQ(play.screen.clears, 1);
        EXPECT_EQ(play.sh->clearFlg, 2);
        play.runTo(cleared + 200);
        EXPECT_EQ(play.screen.clears, 1);
        EXPECT_EQ(play.screen.clearJizen, 1);
    }
}

TEST(PlayerContacts, AWarpHidesThePlayerTenFramesAndLetsItOutAtTheNext)
{
    TestStage s = stageFromText({".S.W......W", kFloor});
    Play play(s);
    play.hold(kRight, true);
    // Warp box 10 x 10 at x 120: the player overlaps it once x > 105, on
    // frame 12 (x 108).
    play.runTo(11);
    EXPECT_TRUE(play.sh->visible);
    play.runTo(12);
    EXPECT_FALSE(play.sh->visible);
    EXPECT_EQ(play.sh->warpFlg, 1);
    EXPECT_EQ(play.played("warpSound"), 1);
    // Frames 13 to 21 pause; frame 22 puts it on the other warp's centre,
    // 5 above standing height.
    play.runTo(21);
    EXPECT_FALSE(play.sh->visible);
    EXPECT_EQ(play.sh->getX(), 108);
    play.runTo(22);
    EXPECT_TRUE(play.sh->visible);
    EXPECT_EQ(play.sh->getX(), cellX(10));
    EXPECT_EQ(play.sh->getY(), cellY(8));
    EXPECT_EQ(play.sh->lastWarpMono, play.at(10, 8));
    EXPECT_EQ(play.sh->warpFlg, 2);
    // It drops the 5 points (2 then 3) and is armed again once it has left
    // the arrival warp (x 346 on frame 26).
    play.runTo(25);
    EXPECT_EQ(play.sh->getY(), 397);
    EXPECT_EQ(play.sh->warpFlg, 2);
    play.runTo(26);
    EXPECT_EQ(play.sh->getY(), 400);
    EXPECT_EQ(play.sh->getX(), 346);
    EXPECT_EQ(play.sh->warpFlg, 0);
    EXPECT_EQ(play.played("warpSound"), 1);
}

TEST(PlayerContacts, ItemsChangeTheFormAndCoinsCount)
{
    // Coin at column 2 (20 x 20 box: taken once x > 70), flying item at 4
    // (25 x 25: x > 128), poison at 6 (30 x 30: x > 185), cure at 8
    // (x > 245), coins at 10 and 11 (x > 310, x > 340). Poisoned, the player
    // walks 2 points a frame.
    Play play(stageFromText({".So.F.P.M.oo", kFloor}));
    play.hold(kRight, true);
    struct Step {
        int frame, x, form, coins;
    };
    const Step steps[] = {
        {2, 68, 1, 0},   {3, 72, 1, 1},   {17, 128, 1, 1}, {18, 132, 2, 1}, {31, 184, 2, 1}, {32, 188, 4, 1},
        {33, 190, 4, 1}, {60, 244, 4, 1}, {61, 246, 1, 1}, {62, 250, 1, 1}, {77, 310, 1, 1}, {78, 314, 1, 2},
        {85, 342, 1, 3},
    };
    for (const Step& st : steps) {
        play.runTo(st.frame);
        SCOPED_TRACE(st.frame);
        EXPECT_EQ(play.sh->getX(), st.x);
        EXPECT_EQ(play.sh->_inNo, st.form);
        EXPECT_EQ(play.sh->coin_get_now, st.coins);
    }
    EXPECT_EQ(play.screen.coin_now, 3);
    EXPECT_EQ(play.sh->soratobuGet + play.sh->kutuGet + play.sh->dokuGet, 0);
    EXPECT_EQ(play.played("coinSound"), 3);
    EXPECT_EQ(play.played("itemGetSound"), 2);
    EXPECT_EQ(play.played("dokuSound"), 1);
    // The picture keeps the walking pose in the new form: frame (form-1)*5 + pose.
    EXPECT_EQ(play.sh->mycurrent, 4);
    EXPECT_TRUE(play.sh->currentFrame() == 3 || play.sh->currentFrame() == 0);
}

TEST(PlayerContacts, OfTwoFloorsLevelTheSafeOneHoldsWhicheverComesFirst)
{
    for (const bool spikeFirst : {true, false}) {
        SCOPED_TRACE(spikeFirst);
        TestStage s = stageFromText({".S", ""});
        s.put(1, 9, spikeFirst ? 13 : 0);
        s.put(2, 9, spikeFirst ? 0 : 13);
        Play play(s);
        play.sh->x = 75; // over both cells
        play.runTo(60);
        EXPECT_EQ(play.screen.overJizen, 0);
        EXPECT_EQ(play.sh->getY(), 400);
        EXPECT_EQ(play.sh->shitaMono, play.at(spikeFirst ? 2 : 1, 9));
    }
}
