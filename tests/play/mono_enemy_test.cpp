// Enemies and projectiles: pipe creatures, missiles, the fire spitter and its
// fireballs, floating enemies, the ghost, and what falls away once stomped.
// Expected figures follow from the speeds (creatures 3, missiles 5,
// fireballs 4 sideways, falls 5 points a frame) and the counters' limits.
#include <gtest/gtest.h>

#include "tests/play/mono_support.h"

using monotest::cellX;
using monotest::cellY;
using monotest::Play;

namespace {

struct Seen {
    int frame;
    int x, y;
    bool visible;
};

void expectSeen(Play& play, const monoGpu::Mono& m, const std::vector<Seen>& seen)
{
    std::size_t next = 0;
    play.runTo(seen.back().frame, [&](int frame) {
        if (next < seen.size() && seen[next].frame == frame) {
            EXPECT_EQ(m.getX(), seen[next].x) << "frame " << frame;
            EXPECT_EQ(m.getY(), seen[next].y) << "frame " << frame;
            EXPECT_EQ(m.visible, seen[next].visible) << "frame " << frame;
            ++next;
        }
    });
}

} // namespace

TEST(PipeCreatures, ComeOutWaitAndGoBackOnTheirCycle)
{
    // First exit after 36 + 18 x param2 frames; 8 moves of 3 points out,
    // 35 frames out, 8 moves back, 107 frames in: the next exit is 158
    // frames after the first.
    struct Case {
        const char* what;
        int p1, p2;
        int kind;
        int dx, dy;  // outwards
        int first;   // frame of the first move
    };
    const Case cases[] = {
        {"up, no delay", 0, 0, 9, 0, -1, 36},
        {"down, longest delay", 1, 3, 9, 0, 1, 90},
        {"sideways left", 2, 1, 37, -1, 0, 54},
        {"sideways right", 3, 2, 37, 1, 0, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play play({TestCell{10, 5, 7, c.p1, c.p2}});
        auto& m = play.only(c.kind);
        const int hx = 330, hy = 305;
        const int f = c.first;
        expectSeen(play, m,
                   {{f - 1, hx, hy, true},
                    {f, hx + 3 * c.dx, hy + 3 * c.dy, true},
                    {f + 7, hx + 24 * c.dx, hy + 24 * c.dy, true},
                    {f + 42, hx + 24 * c.dx, hy + 24 * c.dy, true},
                    {f + 43, hx + 21 * c.dx, hy + 21 * c.dy, true},
                    {f + 50, hx, hy, true},
                    {f + 157, hx, hy, true},
                    {f + 158, hx + 3 * c.dx, hy + 3 * c.dy, true}});
    }
}

TEST(PipeCreatures, CarryOnFromWhereTheKillLeftThem)
{
    // The player may move a creature that killed it to 10 points out; going
    // back home in steps of 3 it passes home by two points and stops there.
    Play play({TestCell{10, 5, 7, 0, 0}});
    auto& m = play.only(9);
    play.runTo(43);
    ASSERT_EQ(m.dokanStat, 1);
    play.runTo(78);
    m.y = 305 - 10;
    play.runTo(82);
    EXPECT_EQ(m.getY(), 305 - 10 + 12);
    EXPECT_EQ(m.dokanStat, 0) << "home passed: back in the pipe";
}

TEST(Missiles, FlyToTheirBoundHideAndRelaunch)
{
    struct Case {
        const char* what;
        int c, r, no, p1, p2;
        int kind;
        std::vector<Seen> seen;
    };
    // Launched on the frame the counter reaches 36 + 18 x param2, first move
    // on the next frame; at the bound, hidden and back home; relaunched once
    // the counter (reset at launch) exceeds 180.
    const Case cases[] = {
        {"left from column 30: 945 points in 189 frames, relaunched at once", 30, 5, 10, 0, 0, 12,
         {{35, 930, 305, false},
          {36, 930, 305, true},
          {37, 925, 305, true},
          {224, -10, 305, true},
          {225, 930, 305, false},
          {226, 930, 305, true},
          {227, 925, 305, true}}},
        {"left from column 5: launches 181 frames apart", 5, 5, 10, 0, 0, 12,
         {{36, 180, 305, true}, {74, -10, 305, true}, {75, 180, 305, false}, {216, 180, 305, false},
          {217, 180, 305, true}, {218, 175, 305, true}}},
        {"right from column 0, after 54 frames: 915 points in 183 frames", 0, 5, 10, 1, 1, 24,
         {{53, 30, 305, false}, {54, 30, 305, true}, {55, 35, 305, true}, {236, 940, 305, true},
          {237, 30, 305, false}, {238, 30, 305, true}}},
        {"down from row 0, after 72 frames", 10, 0, 11, 1, 2, 28,
         {{72, 330, 155, true}, {73, 330, 160, true}, {134, 330, 465, true}, {135, 330, 155, false},
          {252, 330, 155, false}, {253, 330, 155, true}}},
        {"up from row 9", 10, 9, 11, 0, 0, 26,
         {{36, 330, 425, true}, {37, 330, 420, true}, {98, 330, 115, true}, {99, 330, 425, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play play({TestCell{c.c, c.r, c.no, c.p1, c.p2}});
        auto& m = play.only(c.kind);
        auto seen = c.seen;
        std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.frame < b.frame; });
        expectSeen(play, m, seen);
    }
}

TEST(Missiles, ReportTheirStep)
{
    Play play({TestCell{20, 5, 10, 0, 0}});
    auto& m = play.only(12);
    play.runTo(36);
    EXPECT_EQ(m.lastMoveX, 0) << "no move on the launch frame";
    play.step();
    EXPECT_EQ(m.lastMoveX, -5);
    EXPECT_EQ(m.lastMoveY, 0);
}

TEST(FireSpitter, BallsFireOnTheirDelaysAndThenEveryGapPlusOne)
{
    struct Case {
        int p1;
        int first[3];
        int gap;
    };
    const Case cases[] = {
        {0, {36, 72, 108}, 180}, {1, {36, 60, 84}, 144}, {2, {36, 48, 60}, 108}, {3, {36, 42, 48}, 72}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p1);
        Play play({TestCell{10, 5, 49, c.p1, 0}});
        play.playerAt(100, 305);
        const auto balls = play.ofKind(50);
        ASSERT_EQ(balls.size(), 3u);
        std::vector<std::vector<int>> shots(3);
        std::vector<bool> was(3, false);
        play.runTo(c.first[2] + 2 * (c.gap + 1), [&](int frame) {
            for (int i = 0; i < 3; ++i) {
                if (balls[i]->visible && !was[i]) shots[i].push_back(frame);
                was[i] = balls[i]->visible;
            }
        });
        for (int i = 0; i < 3; ++i) {
            const int f = c.first[i];
            std::vector<int> expected = {f, f + c.gap + 1};
            if (f + 2 * (c.gap + 1) <= play.frame) expected.push_back(f + 2 * (c.gap + 1));
            EXPECT_EQ(shots[i], expected) << "ball " << i + 1;
        }
    }
}

TEST(FireSpitter, ABallArcsAwayFromTheSpitterTowardsThePlayer)
{
    // 8 frames up 4, 8 up 1, 8 down 1, 8 down 4 while 4 sideways: 40 points
    // high after 16 moves, back at its height after 32 (128 away), hidden
    // after the 33rd.
    for (int playerX : {100, 330, 600}) {
        SCOPED_TRACE(playerX);
        Play play({TestCell{10, 5, 49, 0, 0}});
        play.playerAt(playerX, 305);
        auto& ball = *play.ofKind(50)[0];
        const int way = playerX < 330 ? -1 : 1;  // level with it counts as on the right
        expectSeen(play, ball,
                   {{36, 330, 305, true},
                    {37, 330 + 4 * way, 301, true},
                    {44, 330 + 32 * way, 273, true},
                    {52, 330 + 64 * way, 265, true},
                    {60, 330 + 96 * way, 273, true},
                    {68, 330 + 128 * way, 305, true},
                    {69, 330 + 132 * way, 309, false}});
        EXPECT_EQ(play.only(49).kaendanHontaiMuki, way < 0 ? 1 : 2);
        EXPECT_EQ(play.only(49).scaleX, way < 0 ? 1 : -1);
    }
}

TEST(FireSpitter, TheBallReadsItsOwnersFacingOfTheSameFrame)
{
    // The spitter comes before its balls in registry order, so a player who
    // steps level with it on the shot's frame is already faced.
    Play play({TestCell{10, 5, 49, 0, 0}});
    play.playerAt(100, 305);
    auto& ball = *play.ofKind(50)[0];
    play.runTo(35);
    play.playerAt(330, 305);
    play.runTo(37);
    EXPECT_EQ(ball.getX(), 334);
}

TEST(FireSpitter, StompedItFallsAndItsBallsStopForGood)
{
    Play play({TestCell{10, 5, 49, 0, 0}});
    play.playerAt(100, 305);
    auto& spitter = play.only(49);
    const auto balls = play.ofKind(50);
    play.runTo(40);
    // What the player's stomp writes.
    spitter.ochiruBlockFlg = 1;
    spitter.scaleY = -1;
    for (auto* b : balls) b->kaendanFlg = 2;
    // 7 frames still, then 5 points a frame until at or below 767: 93 moves.
    expectSeen(play, spitter, {{47, 330, 305, true}, {48, 330, 310, true}, {139, 330, 765, true}, {140, 330, 770, false}});
    EXPECT_EQ(spitter.ochiruBlockFlg, 2);
    EXPECT_EQ(spitter.lastMoveY, 5);
    play.runTo(500, [&](int frame) {
        if (frame <= 68) {
            EXPECT_TRUE(balls[0]->visible) << "the flying ball finishes its arc, frame " << frame;
        } else {
            EXPECT_FALSE(balls[0]->visible) << frame;
        }
        EXPECT_FALSE(balls[1]->visible) << frame;
        EXPECT_FALSE(balls[2]->visible) << frame;
    });
    play.newLife();
    EXPECT_TRUE(spitter.visible);
    EXPECT_EQ(spitter.getY(), 305);
    play.runTo(36);
    EXPECT_TRUE(balls[0]->visible) << "a new life fires again";
}

TEST(FallingBlock, StaysSevenFramesThenFallsAway)
{
    Play play({TestCell{10, 5, 46}});
    auto& m = play.only(46);
    play.runTo(20);
    EXPECT_EQ(m.getY(), 305) << "untouched it rests";
    m.ochiruBlockFlg = 1;  // stood on
    play.frame = 0;
    expectSeen(play, m, {{7, 330, 305, true}, {8, 330, 310, true}, {99, 330, 765, true}, {100, 330, 770, false}});
    EXPECT_EQ(m.ochiruBlockFlg, 2);
    play.runTo(120);
    EXPECT_EQ(m.getY(), 770) << "gone, it moves no more";
}

TEST(FloatingEnemies, FollowTheirPathLapAfterLap)
{
    // Vertical path: 90 up at step 50, home at 100 and 200; the horizontal
    // path is it turned a quarter: 90 right at step 50.
    struct Case {
        int p1;
        int kind;
        int dx50, dy50;
    };
    for (const Case c : {Case{0, 54, 0, -90}, Case{1, 55, 90, 0}}) {
        SCOPED_TRACE(c.kind);
        Play play({TestCell{10, 5, 48, c.p1, 0}});
        auto& m = play.only(c.kind);
        int x1 = 0, y1 = 0;
        play.runTo(201, [&](int frame) {
            if (frame == 1) {
                x1 = m.getX();
                y1 = m.getY();
                EXPECT_EQ(m.fuwaMoveCnt, 2);
            }
            if (frame == 49) {
                EXPECT_EQ(m.getX(), 330 + c.dx50);
                EXPECT_EQ(m.getY(), 305 + c.dy50);
            }
            if (frame == 99 || frame == 199 || frame == 200) {
                EXPECT_EQ(m.getX(), 330) << frame;
                EXPECT_EQ(m.getY(), 305) << frame;
            }
            if (frame == 200) {
                EXPECT_EQ(m.fuwaMoveCnt, 1);
            }
        });
        EXPECT_EQ(m.getX(), x1) << "the next lap starts with step 2";
        EXPECT_EQ(m.getY(), y1);
    }
}

TEST(FloatingEnemies, StompedTheyFallAway)
{
    Play play({TestCell{10, 5, 48, 0, 0}});
    auto& m = play.only(54);
    play.runTo(99);  // at home, step 100
    m.taositaFlg = 1;
    play.frame = 0;
    expectSeen(play, m, {{7, 330, 305, true}, {8, 330, 310, true}, {100, 330, 770, false}});
    EXPECT_EQ(m.taositaFlg, 2);
    play.newLife();
    EXPECT_TRUE(m.visible);
    EXPECT_EQ(m.fuwaMoveCnt, 1);
}

TEST(Ghost, FollowsOnlyWhileThePlayerLooksAway)
{
    Play play({TestCell{10, 5, 23}});
    auto& g = play.only(23);
    // Player to its left, facing right: it is looked at and keeps still.
    play.playerAt(200, 305, 1);
    play.runTo(10);
    EXPECT_EQ(g.getX(), 330);
    EXPECT_EQ(g.getY(), 305);
    EXPECT_EQ(g.currentFrame(), 0);
    EXPECT_EQ(g.obakeMuki, 1);
    // The player turns left: 1 point a frame towards it, level counts as
    // below, so it bobs down and up.
    play.playerAt(200, 305, 2);
    play.step();
    EXPECT_EQ(g.getX(), 329);
    EXPECT_EQ(g.getY(), 306);
    EXPECT_EQ(g.currentFrame(), 1) << "the chasing picture";
    EXPECT_EQ(g.lastMoveX, -1);
    EXPECT_EQ(g.lastMoveY, 1);
    play.runTo(20);
    EXPECT_EQ(g.getX(), 320);
    EXPECT_EQ(g.getY(), 305);
    // Faced again: it stops and shows its still picture.
    play.playerAt(200, 305, 1);
    play.step();
    EXPECT_EQ(g.getX(), 320);
    EXPECT_EQ(g.currentFrame(), 0);
    // Player to its right and above, facing right, away from it.
    play.playerAt(500, 200, 1);
    play.step();
    EXPECT_EQ(g.obakeMuki, 2);
    EXPECT_EQ(g.scaleX, -1);
    EXPECT_EQ(g.getX(), 321);
    EXPECT_EQ(g.getY(), 304);
}
