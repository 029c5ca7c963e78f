// Objects driven by the real player: updated once in the last step of its
// frame, in registry order, reading its place and facing; still while the
// player's death pause holds the field.
#include <gtest/gtest.h>

#include "game/MasutaINI.h"
#include "game/MyGpu/GpuHaikei.h"
#include "tests/play/play_support.h"

using playtest::cellX;
using playtest::cellY;
using playtest::kLeft;
using playtest::kRight;
using playtest::Play;

TEST(WithThePlayer, TheGhostClosesInOnlyWhileThePlayerWalksAway)
{
    // The player stands left of the ghost on a floor, facing it.
    auto stage = stageFromText({"...S.......", "###########"});
    stage.put(10, 8, 23);
    Play play(stage);
    auto& ghost = *play.at(10, 8);
    play.runTo(20);
    EXPECT_EQ(ghost.getX(), cellX(10)) << "looked at, it keeps still";
    EXPECT_EQ(ghost.obakeMuki, 1);

    // Walking left turns the player's back on it from the first frame.
    play.hold(kLeft, true);
    play.runTo(30);
    EXPECT_EQ(play.sh->yokoDotti, 2);
    EXPECT_EQ(ghost.getX(), cellX(10) - 10);
    EXPECT_EQ(ghost.currentFrame(), 1);

    // Facing it again stops it.
    play.hold(kLeft, false);
    play.hold(kRight, true);
    play.runTo(31);
    play.hold(kRight, false);
    const int x = ghost.getX();
    play.runTo(40);
    EXPECT_EQ(ghost.getX(), x);
    EXPECT_EQ(ghost.currentFrame(), 0);
}

TEST(WithThePlayer, NothingMovesDuringTheDeathPause)
{
    // The player drops onto a deadly block; a mover keeps going until then.
    auto stage = stageFromText({"S", "X", ".", "#"});
    stage.put(10, 5, 5, 2, 0);
    Play play(stage, 3);
    auto& mover = *play.at(10, 5);
    int diedOn = 0;
    while (play.frameNo < 200 && play.sh->delFlg == 0) play.runTo(play.frameNo + 1);
    diedOn = play.frameNo;
    ASSERT_GT(diedOn, 0);
    ASSERT_EQ(play.sh->delFlg, 1);
    const int x = mover.getX();
    const int stat = mover.stopCnt;
    play.runTo(diedOn + 20);
    EXPECT_EQ(play.sh->delFlg, 1) << "still in the pause";
    EXPECT_EQ(mover.getX(), x);
    EXPECT_EQ(mover.stopCnt, stat);
}

TEST(WithThePlayer, TheFireSpittersBallsFlyTowardsWhereThePlayerStands)
{
    auto stage = stageFromText({"S..........", "###########"});
    stage.put(8, 8, 49, 0, 0);
    Play play(stage);
    MasutaINI tables;
    play.root->gpuHaikei->mastaINI = &tables;
    const auto balls = [&] {
        std::vector<monoGpu::Mono*> out;
        for (const auto& m : *play.root->monoArray)
            if (m->shurui == 50) out.push_back(m.get());
        return out;
    }();
    ASSERT_EQ(balls.size(), 3u);
    play.runTo(37);
    EXPECT_TRUE(balls[0]->visible);
    EXPECT_EQ(balls[0]->getX(), cellX(8) - 4) << "the player is to its left";
    EXPECT_EQ(balls[0]->getY(), cellY(8) - 4);
}
