// Moving objects and the player: platforms carry it, deadly faces reach it.
// Movers rest 4 frames, then move 2 points a frame over param1 cells.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/play_support.h"

using namespace playtest;

TEST(PlayerCarry, AnUpDownPlatformCarriesThePlayerBothWays)
{
    // Up first: from y 425 to 365 on frames 5 to 34, rest, then down.
    TestStage s = stageFromText({".S", ""});
    s.put(1, 9, 4, 2, 0);
    Play play(s);
    for (const auto& [frame, y] : {std::pair{4, 400}, {5, 398}, {20, 368}, {34, 340}, {38, 340}, {39, 342}, {45, 354}}) {
        play.runTo(frame);
        EXPECT_EQ(play.sh->getY(), y) << "frame " << frame;
    }
    EXPECT_EQ(play.sh->ochiruCnt, 0);
    EXPECT_EQ(play.screen.overJizen, 0);
}

TEST(PlayerCarry, ALeftRightPlatformCarriesThePlayerAlong)
{
    TestStage s = stageFromText({".S", ""});
    s.put(1, 9, 5, 2, 1);
    Play play(s);
    for (const auto& [frame, x] : {std::pair{4, 60}, {5, 62}, {34, 120}, {38, 120}, {39, 118}}) {
        play.runTo(frame);
        EXPECT_EQ(play.sh->getX(), x) << "frame " << frame;
        EXPECT_EQ(play.sh->getY(), 400) << "frame " << frame;
    }
}

TEST(PlayerCarry, OfTwoLevelPlatformsTheLeftRightOneCarries)
{
    TestStage s = stageFromText({".S", ""});
    s.put(1, 9, 4, 2, 0);
    s.put(2, 9, 5, 2, 1);
    Play play(s);
    play.sh->x = 75; // over both
    play.runTo(4);
    EXPECT_EQ(play.sh->shitaMono, play.at(2, 9));
    play.runTo(5);
    EXPECT_EQ(play.sh->getX(), 77);
}

TEST(PlayerCarry, ADeadlyMoverKillsAPlayerStandingStill)
{
    // Mover 6 at column 4 (25 x 25 box) moving left over 3 cells: at x 80 on
    // frame 39 it is 20 from the player, within 10 + 12, found on frame 40.
    TestStage s = stageFromText({".S", std::string(31, '#')});
    s.put(4, 8, 6, 3, 0);
    Play play(s);
    play.runTo(39);
    EXPECT_EQ(play.screen.overJizen, 0);
    EXPECT_EQ(play.at(4, 8)->getX(), 80);
    play.runTo(40);
    EXPECT_EQ(play.screen.overJizen, 1);
    // The death pause freezes the field.
    const int x = play.at(4, 8)->getX();
    play.runTo(60);
    EXPECT_EQ(play.at(4, 8)->getX(), x);
}

TEST(PlayerCarry, APipeCreatureThatKillsShowsItselfTenPointsOut)
{
    // Pipe under the start; its creature (18 x 24, top 413 at home y 425)
    // rises 3 a frame from frame 36 and meets the player's bottom (410) on
    // frame 37 at y 419, only 6 out: it is put 10 out (y 415) and the player
    // on its top (403).
    TestStage s = stageFromText({".S", std::string(31, '#')});
    s.put(1, 9, 7);
    Play play(s);
    monoGpu::Mono* creature = nullptr;
    for (const auto& m : *play.root->monoArray)
        if (m->shurui == 9) creature = m.get();
    ASSERT_TRUE(creature);
    play.runTo(36);
    EXPECT_EQ(play.screen.overJizen, 0);
    EXPECT_EQ(creature->getY(), 422);
    play.runTo(37);
    EXPECT_EQ(play.screen.overJizen, 1);
    EXPECT_EQ(creature->getY(), 415);
    EXPECT_EQ(play.sh->getShita(), 403);
}
