// Walking, jumping, falling, swimming and climbing, frame by frame on small
// stages. Expected positions are worked out from the motion rules: a player
// 20 x 20 standing on a cell's bottom edge, walking 4 points a frame, rising
// 14 13 12 11 11 10 ... 1 0 in a jump, and falling 2 3 4 4 5 6 7 8 8 9 10 from
// the third unsupported frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/play/play_support.h"

using namespace playtest;

namespace {

const std::string kFloor(31, '#');

struct At {
    int frame;
    int x, y;
};

void expectPath(Play& play, const std::vector<At>& path)
{
    for (const At& at : path) {
        play.runTo(at.frame);
        EXPECT_EQ(play.sh->getX(), at.x) << "x on frame " << at.frame;
        EXPECT_EQ(play.sh->getY(), at.y) << "y on frame " << at.frame;
    }
}

} // namespace

TEST(PlayerMotion, WalksFourPointsAFrameUntilAWallStopsIt)
{
    Play play(stageFromText({".S...#", kFloor}));
    ASSERT_EQ(play.sh->getX(), cellX(1));
    ASSERT_EQ(play.sh->getY(), homeY(8));
    play.hold(kRight, true);
    // The block at column 5 has its left edge at 165: the right edge 70 + 4n
    // reaches it on frame 24 and is put there.
    expectPath(play, {{1, 64, 400}, {10, 100, 400}, {23, 152, 400}, {24, 155, 400}, {30, 155, 400}});
    EXPECT_EQ(play.sh->mycurrent, 4);
    EXPECT_EQ(play.sh->yokoDotti, 1);
    play.hold(kRight, false);
    play.hold(kLeft, true);
    play.runTo(31);
    EXPECT_EQ(play.sh->getX(), 151);
    EXPECT_EQ(play.sh->yokoDotti, 2);
    play.hold(kLeft, false);
    play.runTo(32);
    EXPECT_EQ(play.sh->mycurrent, 1);
}

TEST(PlayerMotion, FullJumpRises126AndHoldingUpGivesNoSecondJump)
{
    Play play(stageFromText({".S", kFloor}));
    play.hold(kUp, true);
    expectPath(play, {{1, 60, 386},
                      {2, 60, 373},
                      {3, 60, 361},
                      {4, 60, 350},
                      {5, 60, 339},
                      {17, 60, 274},
                      {18, 60, 274},
                      // Two frames of hanging before the fall starts.
                      {19, 60, 274},
                      {20, 60, 276},
                      {21, 60, 279},
                      {35, 60, 390},
                      {36, 60, 400},
                      {40, 60, 400}});
    // The top of the jump cleared the latched press.
    EXPECT_EQ(play.screen.pad.latched[kUp], 0);
    EXPECT_EQ(play.sh->btnUeStat, 0);
    EXPECT_EQ(play.played("jumpSound"), 1);
    // A new press jumps again.
    play.hold(kUp, false);
    play.runTo(41);
    play.hold(kUp, true);
    play.runTo(42);
    EXPECT_EQ(play.sh->getY(), 386);
    EXPECT_EQ(play.played("jumpSound"), 2);
}

TEST(PlayerMotion, ShortJumpEndsOnReleaseAndFallsFastFromTheLastSpeed)
{
    Play play(stageFromText({".S", kFloor}));
    play.hold(kUp, true);
    play.runTo(3);
    play.hold(kUp, false);
    // Frame 4 still rises 11 and ends the rise; the fall keeps that speed in
    // mind, so its first move is already the 10 points of the cap.
    expectPath(play, {{3, 60, 361}, {4, 60, 350}, {5, 60, 350}, {6, 60, 360}, {9, 60, 390}, {10, 60, 400}});
    EXPECT_EQ(play.sh->ochiruCnt, 0);
    EXPECT_EQ(play.sh->beforeJampSpeed, 0);
}

TEST(PlayerMotion, FallLandsOnABlockOnlyWhenItOverlapsTheEdge)
{
    struct Case {
        int x;
        bool lands;
    };
    // Block at column 2, row 8: x 75..105, top 380. Boxes that only touch
    // (player edge at 75 or 105) do not overlap.
    for (const Case c : {Case{65, false}, Case{66, true}, Case{114, true}, Case{115, false}}) {
        SCOPED_TRACE(c.x);
        TestStage s = stageFromText({"", "", "", "", "", "", ""});
        s.put(1, 2, 99);
        s.put(2, 8, 0);
        Play play(s);
        play.sh->x = c.x;
        // 150 points down to the block's top: 146 after frame 21, and the
        // 10-point move of frame 22 is cut at the top.
        play.runTo(21);
        EXPECT_EQ(play.sh->getY(), 366);
        play.runTo(23);
        EXPECT_EQ(play.sh->getY(), c.lands ? 370 : 386);
        EXPECT_EQ(play.sh->getX(), c.x);
        EXPECT_EQ(play.sh->ochiruCnt == 0, c.lands);
    }
}

TEST(PlayerMotion, SwimsOnePointAFrameAndStrokes14)
{
    const std::string water = "~~~~~~~~";
    Play play(stageFromText({".S", water, water, water, water, kFloor}));
    // Frames 1 and 2 hang, frame 3 moves 2 into the water; from then on it
    // sinks 1 point a frame until its bottom reaches 410.
    expectPath(play, {{3, 60, 282}, {4, 60, 283}, {50, 60, 329}, {121, 60, 400}});
    EXPECT_EQ(play.sh->mizuFlg, 1);
    play.hold(kRight, true);
    expectPath(play, {{122, 61, 400}, {126, 65, 400}});
    play.hold(kRight, false);
    play.runTo(129);
    play.hold(kUp, true);
    expectPath(play, {{130, 65, 386}, {131, 65, 386}, {132, 65, 387}, {145, 65, 400}});
    EXPECT_EQ(play.played("mizuJunpSound"), 1);
    // Holding the press gives no second stroke.
    play.runTo(160);
    EXPECT_EQ(play.played("mizuJunpSound"), 1);
}

TEST(PlayerMotion, ClimbsALadderFourAFrameAndJumpsOffItsTop)
{
    Play play(stageFromText({"..H", "..H", "..H", ".SH", kFloor}));
    play.hold(kRight, true);
    play.runTo(2);
    play.hold(kRight, false);
    ASSERT_EQ(play.sh->getX(), 68);
    play.hold(kUp, true);
    expectPath(play, {{3, 68, 396}, {4, 68, 392}, {31, 68, 284}, {32, 68, 280}});
    EXPECT_EQ(play.sh->mycurrent, 5);
    EXPECT_EQ(play.sh->hasigoFlg, 2);
    // Past the top the held press starts a jump.
    play.runTo(33);
    EXPECT_EQ(play.sh->getY(), 266);
    EXPECT_EQ(play.sh->mycurrent, 2);
    EXPECT_GE(play.played("hashigoSound"), 5);
}

TEST(PlayerMotion, ReleasingUpOnALadderDropsThePlayer)
{
    Play play(stageFromText({"..H", "..H", "..H", ".SH", kFloor}));
    play.hold(kRight, true);
    play.runTo(2);
    play.hold(kRight, false);
    play.hold(kUp, true);
    play.runTo(10);
    EXPECT_EQ(play.sh->getY(), 368);
    play.hold(kUp, false);
    expectPath(play, {{11, 68, 368}, {12, 68, 368}, {13, 68, 370}});
    EXPECT_EQ(play.sh->mycurrent, 1);
}

TEST(PlayerMotion, UpHeldThroughALandingJumpsOnTheNextFrame)
{
    // From y 280 the fall of 120 points: 116 after frame 18, and frame 19
    // lands.
    Play play(stageFromText({".S", "", "", "", "", kFloor}));
    ASSERT_EQ(play.sh->getY(), homeY(4));
    play.runTo(9);
    play.hold(kUp, true);
    play.runTo(18);
    EXPECT_EQ(play.sh->jampFlg, 0);
    EXPECT_EQ(play.sh->getY(), 396);
    play.runTo(19);
    EXPECT_EQ(play.sh->getY(), 400);
    EXPECT_EQ(play.sh->jampFlg, 0);
    play.runTo(20);
    EXPECT_EQ(play.sh->getY(), 386);
    EXPECT_EQ(play.sh->jampPlayNum, 1);
}

TEST(PlayerMotion, AJumpStillStartsOnTheTwoFramesAfterWalkingOffAnEdge)
{
    struct Case {
        int press;
        int y;
        bool jumps;
    };
    // The player starts at y 340 on a ledge that ends at x 105: after frame
    // 14 (x 116) it stands on nothing. Frames 15 and 16 still take a jump
    // (14 up); on frame 17 it sinks its first 2 points instead.
    for (const Case c : {Case{15, 326, true}, Case{16, 326, true}, Case{17, 342, false}}) {
        SCOPED_TRACE(c.press);
        Play play(stageFromText({".S", "###", "", kFloor}));
        play.hold(kRight, true);
        play.runTo(14);
        play.hold(kRight, false);
        ASSERT_EQ(play.sh->getX(), 116);
        play.runTo(c.press - 1);
        play.hold(kUp, true);
        play.runTo(c.press);
        EXPECT_EQ(play.sh->getY(), c.y);
        EXPECT_EQ(play.sh->jampFlg == 1, c.jumps);
    }
}

TEST(PlayerMotion, AStrokeOutOfTheWaterAddsTwoRisesOf14)
{
    // One row of water from column 2; the player wades in (x 68) and strokes
    // on frames 3, 5 and 7: 386, 372, then 358, out of the water (23 and 37
    // points from the water's centre at 395). Frames 8 and 9 rise 14 more
    // each; the fall then starts from that speed, so its first move is 10.
    Play play(stageFromText({".S~~~~", kFloor}));
    play.hold(kRight, true);
    play.runTo(2);
    play.hold(kRight, false);
    ASSERT_EQ(play.sh->getX(), 68);
    ASSERT_EQ(play.sh->mizuFlg, 1);
    const int ys[] = {386, 386, 372, 372, 358, 344, 330, 330, 340};
    for (int f = 3; f <= 11; ++f) {
        play.hold(kUp, f == 3 || f == 5 || f == 7);
        play.runTo(f);
        EXPECT_EQ(play.sh->getY(), ys[f - 3]) << "frame " << f;
    }
    EXPECT_EQ(play.played("mizuJunpSound"), 3);
    EXPECT_EQ(play.played("jumpSound"), 1);
}
