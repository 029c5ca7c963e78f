// Fire bars and chain balls: their parts circle the hub's centre, 2 degrees
// a frame (a full turn in 180 frames), starting straight above it; expected
// places are the hub's centre plus the radius at the four quarter points.
#include <gtest/gtest.h>

#include "tests/play/mono_support.h"

using monotest::Play;

namespace {

// The part's offset from the hub's centre at a quarter point: 0 above,
// 1 right, 2 below, 3 left.
struct Offset {
    int dx, dy;
};
Offset quarter(int q, int radius)
{
    const Offset o[] = {{0, -radius}, {radius, 0}, {0, radius}, {-radius, 0}};
    return o[q];
}

constexpr int kHubX = 330, kHubY = 305;

void expectAt(const monoGpu::Mono& m, int q, int radius, const char* what)
{
    const Offset o = quarter(q, radius);
    EXPECT_EQ(m.getX(), kHubX + o.dx) << what << ", radius " << radius;
    EXPECT_EQ(m.getY(), kHubY + o.dy) << what << ", radius " << radius;
}

// A flame of ring k where the flame tables put it for the angle read.
void expectAtAngle(const Play& play, const monoGpu::Mono& m, int k, int angle)
{
    const MasutaINI::Ring ring = play.tables.fireRing(k);
    ASSERT_TRUE(ring.x && ring.y);
    const auto a = static_cast<std::size_t>(angle);
    EXPECT_EQ(m.getX(), static_cast<int>(kHubX + (*ring.x)[a])) << "ring " << k << ", angle " << angle;
    EXPECT_EQ(m.getY(), static_cast<int>(kHubY + (*ring.y)[a])) << "ring " << k << ", angle " << angle;
}

// The angle a part reads on its next update: its own, or mirrored.
int nextRead(const monoGpu::Mono& m) { return m.fireMawariDotti == 1 ? (360 - m.fireKakudo) % 360 : m.fireKakudo; }

} // namespace

TEST(FireBars, FlamesCircleTheHubAQuarterTurnIn45Frames)
{
    // Update 1 reads angle 270 (above). With turn 0 update 46 reads 0 (to the
    // right), 91 reads 90 (below), 136 reads 180 (left), 181 is above again,
    // lap after lap. Turn 1 goes the other way round: 46 reads 180, 91 reads
    // 90, 136 reads 0; see the next test for its laps after that.
    struct Case {
        int turn;
        int q46, q91, q136;
        int laps;
    };
    for (const Case c : {Case{0, 1, 2, 3, 4}, Case{1, 3, 2, 1, 0}}) {
        SCOPED_TRACE(c.turn);
        Play play({TestCell{10, 5, 20, c.turn, 3}});
        const auto flames = play.ofKind(25);
        ASSERT_EQ(flames.size(), 3u);
        play.runTo(1 + 180 * c.laps + 135, [&](int frame) {
            const int lap = (frame - 1) % 180;
            const int q = lap == 0 ? 0 : lap == 45 ? c.q46 : lap == 90 ? c.q91 : lap == 135 ? c.q136 : -1;
            if (q < 0) return;
            SCOPED_TRACE(frame);
            for (int k = 1; k <= 3; ++k) expectAt(*flames[k - 1], q, 20 * k, "flame");
        });
    }
}

TEST(FireBars, ARunningBackPartWrapsTo359AndReadsTheOddAnglesFromThen)
{
    // Turn 1 reads 270, 268, ... 2, 0 on updates 1 to 136; below 0 it wraps
    // to 359, so update 137 reads 359, 181 reads 271, and every lap after
    // runs 359, 357, ... 1 in 180 updates, each place the motion table's.
    Play play({TestCell{10, 5, 20, 1, 3}});
    const auto flames = play.ofKind(25);
    ASSERT_EQ(flames.size(), 3u);
    play.runTo(136);
    EXPECT_EQ(flames[0]->fireKakudo, 359) << "the angle update 137 reads";
    play.runTo(137 + 180 * 4, [&](int frame) {
        if (frame < 137) return;
        const int angle = 359 - 2 * ((frame - 137) % 180);
        SCOPED_TRACE(frame);
        for (int k = 1; k <= 3; ++k) expectAtAngle(play, *flames[k - 1], k, angle);
    });
}

TEST(FireBars, TheArmsOfADoubleBarStayASteadyDegreeShortOfStraightOnceOneHasWrapped)
{
    // One arm runs its angle up (358 to 0, a whole turn), the other down and
    // reads it mirrored. Until the down-running arm first wraps (below 0 to
    // 359, on update 136) the arms point exactly away from each other; from
    // then on its mirrored angle stays 179 degrees past the other arm's, on
    // every update of ten laps: a steady degree, with no drift.
    for (int turn : {0, 1}) {
        SCOPED_TRACE(turn);
        Play play({TestCell{10, 5, 27, turn, 3}});
        const auto flames = play.ofKind(25);
        ASSERT_EQ(flames.size(), 6u);
        int read[3];
        for (int k = 1; k <= 3; ++k) read[k - 1] = nextRead(*flames[k + 2]);
        play.runTo(1 + 180 * 10, [&](int frame) {
            SCOPED_TRACE(frame);
            const int apart = frame < 136 ? 180 : 179;
            for (int k = 1; k <= 3; ++k) {
                const monoGpu::Mono& first = *flames[k - 1];
                const monoGpu::Mono& second = *flames[k + 2];
                // The mirrored arm stands where the tables put the angle it read.
                expectAtAngle(play, second, k, read[k - 1]);
                read[k - 1] = nextRead(second);
                EXPECT_EQ((read[k - 1] - nextRead(first) + 360) % 360, apart) << "ring " << k;
            }
            if (frame == 1 + 180 * 10) {
                // Ten laps on, the up-running arm is back where it started:
                // the first arm above the hub, the mirrored one below.
                if (turn == 0) {
                    expectAt(*flames[0], 0, 20, "the first arm, running up");
                } else {
                    expectAt(*flames[3], 2, 20, "the mirrored arm, running up");
                }
            }
        });
    }
}

TEST(ChainBalls, LinksAndTheBallCircleAtTheirRadii)
{
    // Two links: radii 16 k + 5 = 21 and 37; the ball on ring 3: 16 x 3 + 13 = 61.
    Play play({TestCell{10, 5, 65, 0, 2}});
    const auto links = play.ofKind(66);
    auto& ball = play.only(67);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(ball.getY(), kHubY - 61) << "built on its home above the hub";
    play.runTo(91, [&](int frame) {
        const int q = frame == 1 ? 0 : frame == 46 ? 1 : frame == 91 ? 2 : -1;
        if (q < 0) return;
        expectAt(*links[0], q, 21, "link 1");
        expectAt(*links[1], q, 37, "link 2");
        expectAt(ball, q, 61, "ball");
    });
    play.step();
    EXPECT_EQ(ball.lastMoveX, -2) << "the ball's step below the hub, going left";
}

TEST(RotatingParts, ANewLifeStartsAboveTheHubAgain)
{
    Play play({TestCell{10, 5, 20, 0, 2}});
    auto& outer = *play.ofKind(25)[1];
    play.runTo(60);
    play.newLife();
    EXPECT_EQ(outer.fireKakudo, 270);
    play.step();
    expectAt(outer, 0, 40, "after the reset");
}

TEST(RotatingParts, RingCountsOutsideTheEditorsRange)
{
    // The editor offers 2 to 5 parts. Fewer or more never stop a frame: the
    // registry makes 0 to 5 parts, and a ring without a circle stays home.
    struct Case {
        const char* what;
        int no, p2;
        int flames, links;
        bool ballTurns;
    };
    const Case cases[] = {
        {"one flame", 20, 1, 1, 0, false},
        {"nine flames: five", 20, 9, 5, 0, false},
        {"minus two: none", 27, -2, 0, 0, false},
        {"one link: the ball's ring 2 has no circle", 65, 1, 0, 1, false},
        {"six links: five and the ball on ring 6", 65, 6, 0, 5, true},
        {"no links: the ball on ring 1 has no circle", 65, -1, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play play({TestCell{10, 5, c.no, 0, c.p2}});
        const auto flames = play.ofKind(25);
        const auto links = play.ofKind(66);
        EXPECT_EQ(flames.size(), static_cast<std::size_t>(c.no == 27 ? 2 * c.flames : c.flames));
        EXPECT_EQ(links.size(), static_cast<std::size_t>(c.links));
        play.runTo(46);
        for (std::size_t k = 1; k <= flames.size(); ++k)
            expectAt(*flames[k - 1], 1, 20 * static_cast<int>(k), "flame");
        if (c.no == 65) {
            auto& ball = play.only(67);
            const int n = static_cast<int>(links.size());
            if (c.ballTurns) {
                expectAt(ball, 1, 16 * (n + 1) + 13, "ball");
            } else {
                EXPECT_EQ(ball.getX(), kHubX);
                EXPECT_EQ(ball.getY(), kHubY - 16 * n - 29) << "stays on its home";
            }
        }
    }
}

TEST(RotatingParts, AnAngleOrTurnFromOutsideStaysOnTheCircle)
{
    Play play({TestCell{10, 5, 20, 7, 2}});  // an unknown turn runs forward
    auto& inner = *play.ofKind(25)[0];
    play.runTo(46);
    expectAt(inner, 1, 20, "turn 7 after a quarter");
    inner.fireKakudo = 90 + 360 * 3;  // written from outside
    play.step();
    expectAt(inner, 2, 20, "brought back to 90");
    inner.fireKakudo = -270;
    play.step();
    expectAt(inner, 2 + 0, 20, "minus 270 is 90");
}
