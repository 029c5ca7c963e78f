// Back-and-forth movers and moving spikes: rests, legs and turns on chosen
// frames, worked out from their speeds (2 points a frame), their ranges
// (30 points a cell) and their rests (4 frames for movers, 9 for spikes).
#include <gtest/gtest.h>

#include "tests/play/mono_support.h"

using monotest::Play;

namespace {

// Where the object's centre stands after a frame, on its moving axis.
struct At {
    int frame;
    int pos;
};

struct TravelCase {
    const char* what;
    int no, p1, p2;  // stored number and parameters
    bool vertical;
    std::vector<At> path;
};

void expectPath(const TravelCase& c)
{
    SCOPED_TRACE(c.what);
    Play play({TestCell{10, 5, c.no, c.p1, c.p2}});
    auto& m = *play.at(10, 5);
    std::size_t next = 0;
    play.runTo(c.path.back().frame, [&](int frame) {
        // The other axis never moves.
        EXPECT_EQ(c.vertical ? m.getX() : m.getY(), c.vertical ? 330 : 305) << "frame " << frame;
        if (next < c.path.size() && c.path[next].frame == frame) {
            EXPECT_EQ(c.vertical ? m.getY() : m.getX(), c.path[next].pos) << "frame " << frame;
            ++next;
        }
    });
    EXPECT_EQ(next, c.path.size());
}

} // namespace

TEST(Movers, RestFourFramesThenTravelTheirCellsEitherWay)
{
    // Home (330, 305). A leg of n cells is 15 n frames to the first limit,
    // 30 n frames from limit to limit, each after a 4-frame rest.
    const TravelCase cases[] = {
        {"4, two cells, rising first", 4, 2, 0, true,
         {{4, 305}, {5, 303}, {34, 245}, {38, 245}, {39, 247}, {98, 365}, {102, 365}, {103, 363}, {162, 245}}},
        {"4, two cells, sinking first", 4, 2, 1, true, {{4, 305}, {5, 307}, {34, 365}, {38, 365}, {39, 363}, {98, 245}}},
        {"3 deadly, one cell", 3, 1, 0, true, {{5, 303}, {19, 275}, {23, 275}, {24, 277}, {53, 335}, {57, 335}}},
        {"5, three cells, right first", 5, 3, 1, false, {{4, 330}, {5, 332}, {49, 420}, {53, 420}, {54, 418}, {143, 240}}},
        {"6 deadly, four cells, left first", 6, 4, 0, false, {{5, 328}, {64, 210}, {68, 210}, {69, 212}, {188, 450}}},
        {"stored 0 takes the catalogue's two cells", 5, 0, 0, false, {{5, 328}, {34, 270}, {98, 390}}},
    };
    for (const auto& c : cases) expectPath(c);
}

TEST(Movers, ReportTheirStepForThePlayerToRide)
{
    Play play({TestCell{10, 5, 4, 1, 0}, TestCell{12, 5, 5, 1, 1}});
    auto& lift = *play.at(10, 5);
    auto& belt = *play.at(12, 5);
    play.runTo(4);
    EXPECT_EQ(lift.lastMoveY, 0) << "resting";
    play.step();
    EXPECT_EQ(lift.lastMoveY, -2);
    EXPECT_EQ(lift.lastMoveX, 0);
    EXPECT_EQ(belt.lastMoveX, 2);
    play.runTo(19);  // the last rising step reaches the top limit
    EXPECT_EQ(lift.lastMoveY, -2);
    EXPECT_EQ(lift.moveStat, 1);
    play.step();
    EXPECT_EQ(lift.lastMoveY, 0) << "the turn starts with a rest";
}

TEST(Movers, TurnAtALimitTheyWerePushedPast)
{
    // Put out of step (as a push can), a mover still turns at its limit.
    Play play({TestCell{10, 5, 4, 1, 0}});
    auto& m = *play.at(10, 5);
    play.runTo(5);
    m.y = 250;  // beyond the top limit 275
    play.step();
    EXPECT_EQ(m.getY(), 248);
    EXPECT_EQ(m.moveStat, 1);
    play.runTo(10);
    EXPECT_EQ(m.getY(), 248) << "4 frames of rest";
    play.step();
    EXPECT_EQ(m.getY(), 250) << "then back down";
}

TEST(Spikes, PushOutTheirCellsAndBackWithNineFrameRests)
{
    // Stored 13 with param1 0..3 points up, down, left, right (13 to 16).
    // 15 n moves of 2 points carry a spike n cells out, after 9 frames of rest.
    const TravelCase cases[] = {
        {"left, one cell", 13, 2, 1, false,
         {{9, 330}, {10, 328}, {24, 300}, {33, 300}, {34, 302}, {48, 330}, {57, 330}, {58, 328}}},
        {"up, two cells", 13, 0, 2, true, {{9, 305}, {10, 303}, {39, 245}, {48, 245}, {49, 247}, {78, 305}}},
        {"down, three cells", 13, 1, 3, true, {{10, 307}, {54, 395}, {63, 395}, {64, 393}, {108, 305}}},
        {"right, one cell", 13, 3, 1, false, {{10, 332}, {24, 360}, {34, 358}, {48, 330}}},
        {"no travel: never moves", 13, 2, 0, false, {{10, 330}, {100, 330}, {400, 330}}},
    };
    for (const auto& c : cases) expectPath(c);
}

TEST(Spikes, KindsAfterTheirWayKeepTheirFaces)
{
    Play play({TestCell{1, 1, 13, 0, 1}, TestCell{3, 1, 13, 1, 1}, TestCell{5, 1, 13, 2, 1}, TestCell{7, 1, 13, 3, 1}});
    const int expected[4][5] = {{13, 1, 0, 0, 0}, {14, 0, 1, 0, 0}, {15, 0, 0, 1, 0}, {16, 0, 0, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        const auto& m = *play.at(1 + 2 * i, 1);
        EXPECT_EQ(m.shurui, expected[i][0]);
        EXPECT_EQ(m.ueDiv, expected[i][1]);
        EXPECT_EQ(m.shitaDiv, expected[i][2]);
        EXPECT_EQ(m.hidariDiv, expected[i][3]);
        EXPECT_EQ(m.migiDiv, expected[i][4]);
    }
}

TEST(Movers, ANewLifeStartsTheRestAndTheFirstWayAgain)
{
    Play play({TestCell{10, 5, 4, 2, 1}, TestCell{12, 5, 13, 2, 1}});
    auto& lift = *play.at(10, 5);
    auto& spike = *play.at(12, 5);
    play.runTo(50);
    ASSERT_NE(lift.getY(), 305);
    play.newLife();
    EXPECT_EQ(lift.getY(), 305);
    EXPECT_EQ(spike.getX(), 390);
    play.runTo(5);
    EXPECT_EQ(lift.getY(), 307) << "sinks first again after the rest";
    play.runTo(10);
    EXPECT_EQ(spike.getX(), 388);
}
