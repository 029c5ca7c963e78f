// The player against the kinds that change its motion: springs, conveyors,
// cushions, breakable and hidden blocks, tunnels and shutters, the coin
// switch, the shoe item, stomps, bombs, spikes and cacti.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/play_support.h"

using namespace playtest;

namespace {

const std::string kFloor(31, '#');

} // namespace

TEST(PlayerObjects, LandingOnASpringRises210WhateverUpDoes)
{
    TestStage s = stageFromText({".S", "", "", "", kFloor});
    s.put(1, 9, 22);
    Play play(s);
    // From y 310 the fall of 90 points ends on frame 16 on the spring's top.
    play.runTo(16);
    EXPECT_EQ(play.sh->getY(), 400);
    EXPECT_EQ(play.sh->superJampFlg, 1);
    EXPECT_EQ(play.played("baneSound"), 1);
    // Rises 20, 19, ... 1 on frames 17 to 36.
    play.runTo(17);
    EXPECT_EQ(play.sh->getY(), 380);
    play.runTo(18);
    EXPECT_EQ(play.sh->getY(), 361);
    play.runTo(36);
    EXPECT_EQ(play.sh->getY(), 190);
    EXPECT_EQ(play.sh->superJampFlg, 0);
    EXPECT_EQ(play.sh->jampFlg, 0);
}

TEST(PlayerObjects, ConveyorsPushAndWalkingAlwaysGainsAPoint)
{
    struct Case {
        int no, p1;
        int button; // 0 none
        bool poisoned;
        int dx; // on the first frame
    };
    const Case cases[] = {
        {18, 0, 0, false, -3}, {18, 0, kRight, false, 1}, {18, 0, kRight, true, 1}, {18, 1, kRight, false, 7},
        {18, 0, kLeft, false, -7}, {19, 0, kLeft, true, -1}, {19, 0, 0, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.no << "/" << c.p1 << " button " << c.button << " poisoned "
                                        << c.poisoned);
        TestStage s = stageFromText({".S", kFloor});
        s.put(1, 9, c.no, c.p1);
        Play play(s);
        if (c.poisoned) play.sh->dokuGet = 1;
        if (c.button) play.hold(c.button, true);
        play.runTo(1);
        EXPECT_EQ(play.sh->getX(), cellX(1) + c.dx);
    }
}

TEST(PlayerObjects, ACushionThrowsBackFromItsActiveSideOnly)
{
    struct Case {
        int p1;
        int x18, x29, x30;
    };
    // Walking right from x 210, the cushion at column 9 (left edge 285) stops
    // the player at 275 on frame 17; from its active side it then throws it
    // back 10 a frame on frames 18 to 29, and walking resumes on frame 30.
    for (const Case c : {Case{0, 265, 155, 159}, Case{1, 275, 275, 275}}) {
        SCOPED_TRACE(c.p1);
        TestStage s = stageFromText({"", kFloor});
        s.put(6, 8, 99);
        s.put(9, 8, 70, c.p1);
        Play play(s);
        play.hold(kRight, true);
        play.runTo(17);
        EXPECT_EQ(play.sh->getX(), 275);
        play.runTo(18);
        EXPECT_EQ(play.sh->getX(), c.x18);
        play.runTo(29);
        EXPECT_EQ(play.sh->getX(), c.x29);
        play.runTo(30);
        EXPECT_EQ(play.sh->getX(), c.x30);
        EXPECT_EQ(play.played("kushonSound") > 0, c.p1 == 0);
    }
}

TEST(PlayerObjects, BlocksOverheadBreakOrShowThemselves)
{
    struct Case {
        int no;
        bool visibleAfter;
        int tomeiAfter;
        const char* sound;
    };
    // A block at row 6 has its bottom at 350: the rise meets it on frame 4.
    for (const Case c : {Case{44, false, 0, "kowasuSound"}, Case{45, true, 1, "itemGetSound"},
                         Case{0, true, 0, ""}}) {
        SCOPED_TRACE(c.no);
        TestStage s = stageFromText({".S", kFloor});
        s.put(1, 6, c.no);
        Play play(s);
        play.hold(kUp, true);
        play.runTo(3);
        EXPECT_EQ(play.sh->getY(), 361);
        play.runTo(4);
        EXPECT_EQ(play.sh->getY(), 360);
        EXPECT_EQ(play.sh->jampFlg, 0);
        monoGpu::Mono* block = play.at(1, 6);
        EXPECT_EQ(block->visible, c.visibleAfter);
        EXPECT_EQ(block->tomeiFlg, c.tomeiAfter);
        if (*c.sound) {
            EXPECT_EQ(play.played(c.sound), 1);
        }
    }
}

TEST(PlayerObjects, AnUnrevealedHiddenBlockIsNoFloorAndNoWall)
{
    {
        SCOPED_TRACE("falling");
        TestStage s = stageFromText({".S", "", "", "", kFloor});
        s.put(1, 7, 45);
        Play play(s);
        play.runTo(60);
        EXPECT_EQ(play.sh->getY(), 400);
        EXPECT_EQ(play.at(1, 7)->tomeiFlg, 0);
    }
    {
        SCOPED_TRACE("walking");
        Play play(stageFromText({".S.?", kFloor}));
        play.hold(kRight, true);
        play.runTo(20);
        EXPECT_EQ(play.sh->getX(), 140);
    }
}

TEST(PlayerObjects, TunnelsLetThePlayerInThroughOpenSidesOnly)
{
    struct Case {
        int shape;
        int x;
    };
    // Tunnel at column 3 (x 105..135): the player walks through an open left
    // side; a closed one stops its right edge at 105.
    for (const Case c : {Case{0, 140}, Case{2, 140}, Case{1, 95}, Case{5, 95}}) {
        SCOPED_TRACE(c.shape);
        TestStage s = stageFromText({".S", kFloor});
        s.put(3, 8, 69, c.shape);
        Play play(s);
        play.hold(kRight, true);
        play.runTo(20);
        EXPECT_EQ(play.sh->getX(), c.x);
        EXPECT_EQ(play.sh->getY(), 400);
    }
}

TEST(PlayerObjects, AShutterClosesBehindThePlayer)
{
    TestStage s = stageFromText({".S", kFloor});
    s.put(3, 8, 72);
    Play play(s);
    monoGpu::Mono* shutter = play.at(3, 8);
    ASSERT_EQ(shutter->shurui, 69);
    play.hold(kRight, true);
    // Overlapping while x < 145; frame 22 takes it to 148, out on the right.
    play.runTo(21);
    EXPECT_EQ(shutter->shurui, 69);
    play.runTo(22);
    EXPECT_EQ(shutter->shurui, 72);
    EXPECT_EQ(play.played("shatarSound"), 1);
    play.hold(kRight, false);
    play.hold(kLeft, true);
    play.runTo(30);
    EXPECT_EQ(play.sh->getX(), 145);
}

TEST(PlayerObjects, AShutterLeftTheWayItWasEnteredStaysOpen)
{
    TestStage s = stageFromText({".S", kFloor});
    s.put(3, 8, 72);
    Play play(s);
    monoGpu::Mono* shutter = play.at(3, 8);
    // In from frame 10 (x 100 overlaps, from x 96), turned round on frame 11,
    // out again on frame 12 (x 92).
    play.hold(kRight, true);
    play.runTo(10);
    EXPECT_EQ(shutter->shater_in_muki, 1);
    play.hold(kRight, false);
    play.hold(kLeft, true);
    play.runTo(11);
    EXPECT_EQ(shutter->shater_in_muki, 1);
    play.runTo(12);
    EXPECT_EQ(play.sh->getX(), 92);
    EXPECT_EQ(shutter->shater_in_muki, 0);
    play.runTo(20);
    EXPECT_EQ(shutter->shurui, 69);
    EXPECT_EQ(play.played("shatarSound"), 0);
    // Through it from here it closes as usual.
    play.hold(kLeft, false);
    play.hold(kRight, true);
    play.runTo(60);
    EXPECT_EQ(shutter->shurui, 72);
}

TEST(PlayerObjects, ACoinBlockMadeBesideThePlayerPushesItAside)
{
    // The coin at column 2 (x 90) never touches a player at x 68 (20 x 20
    // boxes 22 apart), but the 30 x 30 block it turns into does.
    TestStage s = stageFromText({".So", kFloor});
    s.put(1, 9, 73);
    Play play(s);
    play.hold(kRight, true);
    play.runTo(2);
    play.hold(kRight, false);
    play.hold(kUp, true);
    // The jump from frame 3 lands on the switch on frame 38.
    play.runTo(37);
    EXPECT_EQ(play.sh->coinChflg, 0);
    play.runTo(38);
    EXPECT_EQ(play.sh->getY(), 400);
    EXPECT_EQ(play.sh->coinChflg, 1);
    play.runTo(39);
    monoGpu::Mono* coin = play.at(2, 8);
    EXPECT_EQ(coin->shurui, 74);
    EXPECT_EQ(coin->myWidth, 30);
    EXPECT_EQ(play.sh->getX(), 65);
    EXPECT_EQ(play.sh->coin_get_now, 0);
    EXPECT_EQ(play.played("hantenSound"), 1);
    EXPECT_EQ(play.at(1, 9)->currentFrame(), 1);
}

TEST(PlayerObjects, TheShoeGivesOneSecondJumpOf65)
{
    Play play(stageFromText({".S", kFloor}));
    play.sh->kutuGet = 1;
    play.hold(kUp, true);
    play.runTo(18);
    EXPECT_EQ(play.sh->getY(), 274);
    EXPECT_EQ(play.sh->kutuJampFlg, 1);
    play.hold(kUp, false);
    play.runTo(19);
    play.hold(kUp, true);
    // Speeds 10 9 8 7 7 6 5 4 3 3 2 1 0 on frames 20 to 32.
    play.runTo(20);
    EXPECT_EQ(play.sh->getY(), 264);
    play.runTo(32);
    EXPECT_EQ(play.sh->getY(), 209);
    EXPECT_EQ(play.played("jump2Sound"), 1);
    // A third press gives nothing more.
    play.hold(kUp, false);
    play.runTo(35);
    play.hold(kUp, true);
    play.runTo(36);
    EXPECT_EQ(play.played("jump2Sound"), 1);
    EXPECT_EQ(play.sh->jampFlg, 0);
}

TEST(PlayerObjects, TheShoeGivesOneAirJumpAfterWalkingOffAnEdge)
{
    // The ledge ends at x 105: after frame 14 (x 116) nothing is under the
    // player; frames 15 and 16 would still jump from the ground, and frame 17
    // sinks 2 (y 342). A press on frame 18 is an air jump: 10 9 8 7 7 6 5 4 3
    // 3 2 1 0, 65 points by frame 29, its top on frame 30.
    Play play(stageFromText({".S", "###", "", kFloor}));
    play.sh->kutuGet = 1;
    play.hold(kRight, true);
    play.runTo(14);
    play.hold(kRight, false);
    play.runTo(17);
    ASSERT_EQ(play.sh->getY(), 342);
    play.hold(kUp, true);
    play.runTo(18);
    EXPECT_EQ(play.sh->getY(), 332);
    EXPECT_EQ(play.sh->kutuJampFlg, 2);
    EXPECT_EQ(play.played("jump2Sound"), 1);
    EXPECT_EQ(play.played("jumpSound"), 0);
    play.runTo(29);
    EXPECT_EQ(play.sh->getY(), 277);
    play.runTo(30);
    EXPECT_EQ(play.sh->getY(), 277);
    EXPECT_EQ(play.sh->jampFlg, 0);
    // No second one in the same fall.
    play.hold(kUp, false);
    play.runTo(33);
    play.hold(kUp, true);
    play.runTo(34);
    EXPECT_EQ(play.sh->jampFlg, 0);
    EXPECT_EQ(play.played("jump2Sound"), 1);
}

TEST(PlayerObjects, LandingOnAFireSpitterStompsItAndLiftsThePlayer)
{
    TestStage s = stageFromText({".S", "", "", "", "", kFloor});
    s.put(1, 8, 49);
    Play play(s);
    monoGpu::Mono* enemy = play.at(1, 8);
    // Its 25 x 25 box has its top at 383: the fall from 290 lands on frame 16.
    play.runTo(16);
    EXPECT_EQ(play.sh->getY(), 373);
    play.runTo(17);
    EXPECT_EQ(play.sh->getY(), 363);
    EXPECT_EQ(enemy->scaleY, -1);
    EXPECT_EQ(enemy->ochiruBlockFlg, 1);
    EXPECT_EQ(enemy->shitaDiv + enemy->hidariDiv + enemy->migiDiv, 0);
    ASSERT_NE(enemy->kaendan1, nullptr);
    EXPECT_EQ(enemy->kaendan1->kaendanFlg, 2);
    EXPECT_EQ(enemy->kaendan3->kaendanFlg, 2);
    EXPECT_EQ(play.played("taoshitaSound"), 1);
    // The stomped enemy drops out of the field; the player comes down on the
    // floor beneath and is not stomping it again.
    play.runTo(120);
    EXPECT_EQ(play.sh->getY(), 400);
    EXPECT_EQ(play.played("taoshitaSound"), 1);
    EXPECT_EQ(play.screen.overJizen, 0);
}

TEST(PlayerObjects, BombsSpikesAndCactiReachBeyondTheirBoxes)
{
    struct Case {
        const char* what;
        int no;
        int bakudanFlg, teki4FLg; // set on the object before play
        int frame;                // of the event walking right from x 60
        bool dies;
    };
    // Object at column 4 (x 150, box 135..165). Walking right x = 60 + 4n.
    const Case cases[] = {
        {"bomb lights within 5", 52, 0, 1, 16, false},   // dx < 30: x 124
        {"blast kills within 50", 52, 2, 1, 11, true},   // dx < 50: x 104
        {"spike trap out within 8", 68, 0, 3, 15, true}, // dx < 33: x 120
        {"cactus out within 8", 75, 0, 3, 15, true},
        {"cactus at rest is set off by a touch", 75, 0, 1, 17, false}, // stopped at 125: dx 25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestStage s = stageFromText({".S", kFloor});
        s.put(4, 8, c.no);
        Play play(s);
        monoGpu::Mono* m = play.at(4, 8);
        m->bakudanFlg = c.bakudanFlg;
        m->teki4FLg = c.teki4FLg;
        play.hold(kRight, true);
        const auto happened = [&] {
            if (c.dies) return play.screen.overJizen > 0;
            return c.no == 52 ? m->bakudanFlg == 1 : m->sabotenFlg == 1;
        };
        play.runTo(c.frame - 1);
        EXPECT_FALSE(happened());
        play.runTo(c.frame);
        EXPECT_TRUE(happened());
    }
}

TEST(PlayerObjects, AStompLiftsTenOrUpToALowCeiling)
{
    struct Case {
        bool ceiling;
        int y;
    };
    // The player at home (y 400) stands on a floating enemy whose top is
    // at 410; a block whose bottom is 5 above the player's top leaves room
    // for a lift of 5 only.
    for (const Case c : {Case{false, 390}, Case{true, 395}}) {
        SCOPED_TRACE(c.ceiling);
        TestStage s = stageFromText({".S", ""});
        s.put(1, 9, 48, 0);
        if (c.ceiling) s.put(3, 3, 0);
        Play play(s);
        monoGpu::Mono* enemy = play.at(1, 9);
        ASSERT_TRUE(enemy);
        ASSERT_EQ(enemy->shurui, 54);
        enemy->y = 420;
        if (c.ceiling) {
            monoGpu::Mono* block = play.at(3, 3);
            block->x = 60;
            block->y = 370;
        }
        play.runTo(1);
        EXPECT_EQ(play.sh->getY(), c.y);
        EXPECT_EQ(enemy->taositaFlg, 1);
        EXPECT_EQ(enemy->scaleY, -1);
        EXPECT_EQ(play.played("taoshitaSound"), 1);
        EXPECT_EQ(play.screen.overJizen, 0);
    }
}
