// Registration of a built field: spawned parts, ranges and timings, hit
// boxes, hidden projectiles, the goal's lock, warp groups and drawing order.
#include <gtest/gtest.h>

#include "game/MyGpu/GpuHaikei.h"
#include "tests/gpu/field_support.h"

using fieldtest::Field;
using monoGpu::Mono;

// A pipe is kind 7. Its param1 picks the way out: 0 and 1 give a creature of kind 9, 2 and 3 one
// of kind 37. Its param2 sets the first count as 36 + 18 * param2, so 3 gives 90 and 1 gives 54.
TEST(Registry, PipesSpawnCreaturesWithTheirWayAndDelay)
{
    Field f;
    f.build(stageOf({{2, 5, 7, 1, 3}, {4, 5, 7, 0, 0}, {6, 5, 7, 2, 1}, {8, 5, 7, 3, 0}}));
    // The registry follows the scan, column by column, so index 0 belongs to the pipe in column 2
    // and index 1 to the one in column 4.
    auto creatures = f.ofKind(9);
    ASSERT_EQ(creatures.size(), 2u);
    EXPECT_EQ(creatures[0]->dokanDotti, 1) << "a pipe facing down sends its creature down";
    EXPECT_EQ(creatures[0]->dokanFirstCnt, 90);
    EXPECT_EQ(creatures[0]->scaleY, -1);
    EXPECT_EQ(f.at(2, 5)->scaleY, -1);
    EXPECT_EQ(creatures[0]->dokanOya, f.at(2, 5));
    // Row 5 stands at y = 30 * 5 + 155 = 305, and the range reaches 24, the creature's own height,
    // to either side.
    EXPECT_EQ(creatures[0]->maxUe, 305 - 24);
    EXPECT_EQ(creatures[0]->maxShita, 305 + 24);
    EXPECT_EQ(creatures[1]->dokanDotti, 0);
    EXPECT_EQ(creatures[1]->dokanFirstCnt, 36);
    EXPECT_EQ(creatures[1]->scaleY, 1);

    auto sideways = f.ofKind(37);
    ASSERT_EQ(sideways.size(), 2u);
    EXPECT_EQ(sideways[0]->dokanDotti, 0);
    EXPECT_EQ(sideways[0]->dokanFirstCnt, 54);
    EXPECT_EQ(sideways[1]->dokanDotti, 1);
    EXPECT_EQ(sideways[1]->scaleX, -1);
    // Column 8 stands at x = 30 * 8 + 30 = 270. The sideways creature's box is 24 by 18 instead of
    // 18 by 24, so its range of 24 matches its width.
    EXPECT_EQ(sideways[1]->maxHidari, 270 - 24);
    EXPECT_EQ(sideways[1]->myWidth, 24);
    EXPECT_EQ(sideways[1]->myHeight, 18);
    EXPECT_EQ(creatures[0]->myWidth, 18);
    EXPECT_EQ(creatures[0]->myHeight, 24);
}

// The launcher's kind and param1 together pick the missile: 10 gives 12 or 24, and 11 gives 26 or
// 28. A param1 of 1 also mirrors the launcher, in x for kind 10 and in y for kind 11.
TEST(Registry, LaunchersSpawnHiddenMissilesWithTheirDelay)
{
    struct Case {
        TestCell launcher;
        int missile, dotti, firstCnt;
        double scaleX, scaleY;
    };
    const Case cases[] = {
        {{5, 5, 10, 0, 0}, 12, 0, 36, 1, 1},
        {{5, 5, 10, 1, 3}, 24, 1, 90, -1, 1},
        {{5, 5, 11, 0, 2}, 26, 0, 72, 1, 1},
        {{5, 5, 11, 1, 1}, 28, 1, 54, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missile);
        Field f;
        f.build(stageOf({c.launcher}));
        auto* launcher = f.at(5, 5);
        EXPECT_EQ(launcher->misairuDotti, c.dotti);
        EXPECT_EQ(launcher->scaleX, c.scaleX);
        EXPECT_EQ(launcher->scaleY, c.scaleY);
        auto missiles = f.ofKind(c.missile);
        ASSERT_EQ(missiles.size(), 1u);
        EXPECT_EQ(missiles[0]->misairuDotti, c.dotti);
        // The count follows the same rule as the pipes, 36 + 18 * param2: a param2 of 2 gives 72.
        EXPECT_EQ(missiles[0]->misairuFirstCnt, c.firstCnt);
        EXPECT_FALSE(missiles[0]->visible);
        EXPECT_EQ(missiles[0]->myWidth, 18);
        EXPECT_EQ(missiles[0]->myHeight, 18);
        // The launcher's own parameters must not carry over: the second case has 1 and 3, yet its
        // missile holds 0 and 0.
        EXPECT_EQ(missiles[0]->param1, 0);
        EXPECT_EQ(missiles[0]->param2, 0);
    }
}

// The param2 of the hub is the number of flames in one arm, so 5 gives 10 flames for the two arms.
TEST(Registry, DoubleFireBarSpawnsTwoArmsTurningTheSameWay)
{
    Field f;
    f.build(stageOf({{5, 5, 27, 1, 5}}));
    auto flames = f.ofKind(25);
    ASSERT_EQ(flames.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The arms are registered one after the other: flame 7 is ring 3 of the second arm and
        // stands 60 above the hub, at y = 245.
        const int ring = i % 5 + 1;
        const bool second = i >= 5;
        EXPECT_EQ(flames[i]->fire, ring);
        // At registration both arms lie over each other above the hub; the two direction flags
        // below tell them apart.
        EXPECT_EQ(flames[i]->getX(), 180);
        EXPECT_EQ(flames[i]->getY(), 305 - 20 * ring);
        EXPECT_EQ(flames[i]->fireDotti, second ? 0 : 1);
        EXPECT_EQ(flames[i]->fireMawariDotti, second ? 1 : 0);
        EXPECT_EQ(flames[i]->myWidth, 12);
    }
    EXPECT_EQ(f.at(5, 5)->fireDotti, 1);
}

// The hub's param2 counts the links. They sit 22 and 38 above the hub, 16 apart, and the ball at
// 61. The fire number rises outwards, so the ball takes the one after the last link.
TEST(Registry, ChainBallHubSpawnsLinksAndTheBall)
{
    Field f;
    f.build(stageOf({{5, 5, 65, 0, 2}}));
    auto links = f.ofKind(66);
    auto balls = f.ofKind(67);
    ASSERT_EQ(links.size(), 2u);
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(links[0]->getY(), 305 - 22);
    EXPECT_EQ(links[1]->getY(), 305 - 38);
    EXPECT_EQ(links[0]->fire, 1);
    EXPECT_EQ(links[1]->fire, 2);
    EXPECT_EQ(balls[0]->getY(), 305 - 61);
    EXPECT_EQ(balls[0]->fire, 3);
    EXPECT_EQ(balls[0]->myWidth, 24);
    // Links come before the ball in the registry.
    const auto& list = f.monos();
    EXPECT_EQ(list[1].get(), links[0]);
    EXPECT_EQ(list[3].get(), balls[0]);
}

// For param1 0 to 3 the first ball waits 36 and the others follow in steps of 36, 24, 12 or 6,
// with a gap of 180 - 36 * param1. A param1 of 2 gives 36, 48, 60 and a gap of 108. The value 7
// has no such step and ends with no first wait and a gap of 216.
TEST(Registry, FireSpitterTimesItsThreeFireballs)
{
    struct Case {
        int param1;
        int first[3];
        int gap;
    };
    const Case cases[] = {
        {0, {36, 72, 108}, 180}, {1, {36, 60, 84}, 144}, {2, {36, 48, 60}, 108},
        {3, {36, 42, 48}, 72},   {7, {0, 0, 0}, 216},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param1);
        Field f;
        f.build(stageOf({{5, 5, 49, c.param1}}));
        auto* spitter = f.at(5, 5);
        auto balls = f.ofKind(50);
        ASSERT_EQ(balls.size(), 3u);
        // The links run both ways: the spitter holds its balls in registry order, and each ball
        // points back to the spitter.
        Mono* owned[] = {spitter->kaendan1, spitter->kaendan2, spitter->kaendan3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(owned[i], balls[i]);
            EXPECT_EQ(balls[i]->kaendanHontai, spitter);
            EXPECT_EQ(balls[i]->kaendanFirstCntMax, c.first[i]);
            EXPECT_EQ(balls[i]->kaendanCntMax, c.gap);
            EXPECT_FALSE(balls[i]->visible);
            EXPECT_EQ(balls[i]->myWidth, 8);
        }
    }
}

TEST(Registry, HitBoxesByKind)
{
    struct Case {
        int no, w, h;
    };
    const Case cases[] = {{0, 30, 30},  {2, 25, 25},  {3, 25, 25},  {6, 25, 25},  {21, 25, 25}, {23, 25, 25},
                          {43, 25, 25}, {49, 25, 25}, {51, 25, 25}, {17, 20, 20}, {41, 20, 20}, {47, 20, 20},
                          {40, 10, 10}, {69, 30, 30}, {52, 30, 30}, {4, 30, 30}};
    TestStage s;
    // Each kind gets its own column in row 4. The grid is indexed column first, so case i is found
    // again at column i.
    for (std::size_t i = 0; i < std::size(cases); ++i) s.no[i][4] = cases[i].no;
    Field f;
    f.build(s);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].no);
        auto* m = f.at(static_cast<int>(i), 4);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->myWidth, cases[i].w);
        EXPECT_EQ(m->myHeight, cases[i].h);
        // This is integer division: a box of 25 is expected to have a half of 12.
        EXPECT_EQ(m->myWidthHarf, cases[i].w / 2);
    }
    Field floating;
    floating.build(stageOf({{1, 1, 48, 0}, {2, 2, 48, 1}}));
    EXPECT_EQ(floating.at(1, 1)->myWidth, 20);
    EXPECT_EQ(floating.at(2, 2)->myWidth, 20);
}

// The frame index counts from 0 and equals param1 for most of these kinds, but kind 72 is expected
// at 0 even with a param1 of 5.
TEST(Registry, PiecesShowTheFrameOfTheirParameter)
{
    struct Case {
        int no, param1, index;
    };
    const Case cases[] = {{8, 0, 0},   {8, 2, 2},  {32, 3, 3}, {62, 1, 1}, {70, 0, 0},
                          {70, 1, 1},  {69, 0, 0}, {69, 10, 10}, {72, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.no << " with " << c.param1);
        Field f;
        f.build(stageOf({{5, 5, c.no, c.param1}}));
        EXPECT_EQ(f.at(5, 5)->currentFrame(), c.index);
    }
}

// Kind 17 is the goal and 41 the key. The flag is 1 while the goal is open, and the goal then
// shows frame 0; locked, it shows frame 1.
TEST(Registry, GoalIsLockedWhileTheStageHoldsAKey)
{
    Field open;
    open.build(stageOf({{9, 9, 17}}));
    EXPECT_EQ(open.root->gpuHaikei->kagi_get_flg, 1);
    EXPECT_EQ(open.at(9, 9)->currentFrame(), 0);
    // A reset must look at the stage again: without a key the goal has to stay open, or it could
    // not be reached.
    open.root->gpuHaikei->_ini2();
    EXPECT_EQ(open.root->gpuHaikei->kagi_get_flg, 1);

    Field locked;
    locked.build(stageOf({{9, 9, 17}, {3, 3, 41}, {20, 1, 17}}));
    auto* haikei = locked.root->gpuHaikei.get();
    auto* first = locked.at(9, 9);
    auto* later = locked.at(20, 1);
    // Column 20 is scanned after column 9, so its goal registers later although it stands in a
    // higher row.
    EXPECT_EQ(haikei->goalMC, later) << "the later goal in registry order";
    EXPECT_EQ(haikei->kagi_get_flg, 0);
    EXPECT_EQ(first->currentFrame(), 1);
    EXPECT_EQ(later->currentFrame(), 1);
    haikei->kagi_get();
    EXPECT_EQ(haikei->kagi_get_flg, 1);
    EXPECT_EQ(later->currentFrame(), 0);
    EXPECT_EQ(first->currentFrame(), 1) << "only goalMC changes its picture";
    // The reset takes the collected key back, in the flag and in the picture alike.
    haikei->_ini2();
    EXPECT_EQ(haikei->kagi_get_flg, 0);
    EXPECT_EQ(later->currentFrame(), 1);
}

// The param1 of a warp is its group. Within a group the warps follow registry order and the last
// leads to the first: columns 3, 10, 20, then 3 again. A warp alone in its group leads to itself.
TEST(Registry, WarpsLeadToTheNextOfTheirGroup)
{
    Field f;
    f.build(stageOf({{20, 1, 40, 0}, {3, 7, 40, 0}, {10, 2, 40, 0}, {10, 1, 40, 1}, {10, 8, 40, 1}, {15, 5, 40, 2}}));
    auto* h = f.root->gpuHaikei.get();
    ASSERT_EQ(h->warpMonoArray0.size(), 3u);
    ASSERT_EQ(h->warpMonoArray1.size(), 2u);
    EXPECT_EQ(h->warpMonoArray1[0].get(), f.at(10, 1)) << "the upper warp of a column comes first";

    struct Hop {
        int fromC, fromR, toC, toR;
    };
    const Hop hops[] = {{3, 7, 10, 2}, {10, 2, 20, 1}, {20, 1, 3, 7}, {10, 1, 10, 8}, {10, 8, 10, 1}, {15, 5, 15, 5}};
    for (const auto& hop : hops) {
        SCOPED_TRACE(testing::Message() << hop.fromC << "," << hop.fromR);
        auto& sh = f.player();
        // The player is hidden before each hop, so the last check proves that _warp shows it
        // again.
        sh.visible = false;
        h->_warp(sh, *f.at(hop.fromC, hop.fromR));
        // The player lands on the target's cell: (10, 2) is x = 330 and y = 215.
        EXPECT_EQ(sh.getX(), 30 * hop.toC + 30);
        EXPECT_EQ(sh.getY(), 30 * hop.toR + 155);
        EXPECT_EQ(sh.lastWarpMono, f.at(hop.toC, hop.toR));
        EXPECT_TRUE(sh.visible);
    }
}

TEST(Registry, DrawingOrderRaisesGroupsOverTheUngroupedKinds)
{
    Field f;
    // In scan order: a spike trap, a coin switch, a missile launcher, a block,
    // a ghost, a light block colour and a tunnel.
    f.build(stageOf({{0, 0, 68}, {1, 0, 73}, {2, 0, 10}, {3, 0, 0}, {4, 0, 23}, {5, 0, 59}, {6, 0, 69}, {7, 0, 99}}));
    // The child list runs from bottom to top. The cast leaves out the backgrounds, the skin and
    // the player, so 99 gives no entry, while 12 is the missile that the launcher spawned.
    std::vector<int> drawn;
    for (int i = 0; i < f.root->numChildren(); ++i)
        if (auto* m = dynamic_cast<Mono*>(f.root->getChildAt(i))) drawn.push_back(m->shurui);
    // 73 and 59 stay below; then groups 1 (10, 0), 2 (69), 6 (68), 14 (23), 15 (12).
    EXPECT_EQ(drawn, (std::vector<int>{73, 59, 10, 0, 69, 68, 23, 12}));
    EXPECT_EQ(f.root->getChildAt(f.root->numChildren() - 1), f.root->sh.get()) << "the player over everything";
    EXPECT_EQ(f.root->getChildAt(6), f.root->skin.get()) << "backgrounds and skin stay at the bottom";
}
