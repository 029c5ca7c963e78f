// The clock, lives, death and respawn of the player.
#include <gtest/gtest.h>

#include <string>

#include "game/MyGpu/GpuHaikei.h"
#include "tests/play/play_support.h"

using namespace playtest;

namespace {

const std::string kFloor(31, '#');

} // namespace

TEST(PlayerLife, ClockStartsAtOneAndCountsSecondsOf36Frames)
{
    Play play(stageFromText({".S", kFloor}));
    EXPECT_EQ(play.screen.time_txt, "00:01");
    struct Tick {
        int frame, time;
        const char* text;
    };
    for (const Tick t : {Tick{1, 1, "00:01"}, Tick{35, 1, "00:01"}, Tick{36, 2, "00:02"}, Tick{71, 2, "00:02"},
                         Tick{72, 3, "00:03"}, Tick{36 * 59 - 1, 59, "00:59"}, Tick{36 * 59, 60, "01:00"},
                         Tick{36 * 61, 62, "01:02"}}) {
        play.runTo(t.frame);
        EXPECT_EQ(play.sh->time, t.time) << "frame " << t.frame;
        EXPECT_EQ(play.screen.time_txt, t.text) << "frame " << t.frame;
    }
    // 99:59 is the last second the clock shows.
    play.sh->time = 5998;
    play.sh->timeCnt = 35;
    play.runTo(play.frameNo + 1);
    EXPECT_EQ(play.sh->time, 5999);
    EXPECT_EQ(play.screen.time_txt, "99:59");
    play.runTo(play.frameNo + 100);
    EXPECT_EQ(play.sh->time, 5999);
    EXPECT_EQ(play.screen.time_txt, "99:59");
}

TEST(PlayerLife, LivesCountDownInPlayAndNeverInTestPlay)
{
    // A spike pointing up under the start: each life dies on its first frame.
    // Deaths fall on frames 1, 51, 101, 151 and 201 (48 frames of pause, the
    // 49th resets, the 50th is the new life's first); after the last one the
    // pause is 72 frames and the game-over call comes on frame 274.
    TestStage s = stageFromText({".S", kFloor});
    s.put(1, 9, 13);
    {
        SCOPED_TRACE("play");
        Play play(s, 5);
        play.runTo(1);
        EXPECT_EQ(play.screen.overJizen, 1);
        EXPECT_EQ(play.screen.zan_num, 4);
        play.runTo(50);
        EXPECT_EQ(play.screen.overJizen, 1);
        EXPECT_EQ(play.sh->delFlg, 0);
        EXPECT_EQ(play.sh->loopCnt, 0);
        play.runTo(51);
        EXPECT_EQ(play.screen.overJizen, 2);
        play.runTo(201);
        EXPECT_EQ(play.screen.overJizen, 5);
        EXPECT_EQ(play.screen.zan_num, 0);
        EXPECT_EQ(play.sh->delCntMax, 72);
        play.runTo(273);
        EXPECT_EQ(play.screen.over, 0);
        play.runTo(274);
        EXPECT_EQ(play.screen.over, 1);
        EXPECT_EQ(play.sh->clearFlg, 2);
        play.runTo(500);
        EXPECT_EQ(play.screen.over, 1);
        EXPECT_EQ(play.screen.overJizen, 5);
        EXPECT_EQ(play.played("delSound"), 5);
    }
    {
        SCOPED_TRACE("test play");
        Play play(s, 9999);
        play.runTo(400);
        EXPECT_EQ(play.screen.overJizen, 8); // frames 1, 51, ..., 351
        EXPECT_EQ(play.screen.zan_num, 9999);
        EXPECT_EQ(play.screen.over, 0);
        EXPECT_EQ(play.sh->delCntMax, 48);
    }
}

TEST(PlayerLife, ANewLifeStartsFromTheStageStartState)
{
    // Walking right: the coin at column 2 is taken on frame 3, the key at
    // column 3 on frame 11; frame 82 takes it to x 388, over the spike alone,
    // and it dies standing there on frame 83, the clock at 3 (ticks on
    // frames 36 and 72).
    TestStage s = stageFromText({".SoK................G", kFloor});
    s.put(12, 9, 13);
    Play play(s);
    play.hold(kRight, true);
    play.runTo(82);
    EXPECT_EQ(play.sh->coin_get_now, 1);
    EXPECT_EQ(play.root->gpuHaikei->kagi_get_flg, 1);
    EXPECT_EQ(play.screen.overJizen, 0);
    EXPECT_EQ(play.mainSound->mainSoundFlg, 3);
    play.runTo(83);
    EXPECT_EQ(play.screen.overJizen, 1);
    EXPECT_EQ(play.mainSound->mainSoundFlg, 0);
    EXPECT_EQ(play.sh->getX(), 388);
    EXPECT_EQ(play.sh->time, 3);
    // The clock stops from the frame after the death; nothing moves.
    play.runTo(131);
    EXPECT_EQ(play.sh->time, 3);
    EXPECT_EQ(play.sh->getX(), 388);
    EXPECT_FALSE(play.at(2, 8)->visible);
    play.runTo(132);
    EXPECT_EQ(play.sh->getX(), cellX(1));
    EXPECT_EQ(play.sh->getY(), homeY(8));
    EXPECT_EQ(play.sh->time, 1);
    EXPECT_EQ(play.screen.time_txt, "00:01");
    EXPECT_EQ(play.sh->coin_get_now, 0);
    EXPECT_EQ(play.screen.coin_now, 0);
    EXPECT_EQ(play.sh->mycurrent, 1);
    EXPECT_TRUE(play.at(2, 8)->visible);
    EXPECT_TRUE(play.at(3, 8)->visible);
    EXPECT_EQ(play.root->gpuHaikei->kagi_get_flg, 0);
    // The new life plays again from its first frame, with the stage music.
    play.runTo(133);
    EXPECT_EQ(play.mainSound->mainSoundFlg, 3);
    play.runTo(135);
    EXPECT_EQ(play.sh->coin_get_now, 1);
}

TEST(PlayerLife, TheClearTimeCountsTheWarpPause)
{
    // Walking right: into the warp at column 3 on frame 12, out at column 10
    // (x 330) on frame 22, and the goal at column 18 (left edge 560) is met
    // on frame 77 (x 330 + 4 x 55 + 10 >= 560). 77 frames give 3 seconds;
    // without the 9 frames of the pause it would be 2.
    Play play(stageFromText({".S.W......W.......G", kFloor}));
    play.hold(kRight, true);
    play.runTo(76);
    EXPECT_EQ(play.screen.clearJizen, 0);
    play.runTo(77);
    EXPECT_EQ(play.screen.clearJizen, 1);
    EXPECT_EQ(play.screen.clearTimeSeen, 3);
    EXPECT_EQ(play.screen.time_txt, "00:03");
}

TEST(PlayerLife, ASwitchLandedOnInTheFrameOfADeathTurnsTheCoinsOnTheNewLifesFirstFrame)
{
    // From y 310 the fall of 90 points lands on the switch under the start on
    // frame 16; on that frame the player, set 2 points right (right edge 72),
    // walks into the deadly left face of the spike at column 2 (left edge 75).
    // The turn waiting for the next frame is kept over the new life, whose
    // first frame (66) turns the coins, back at their start, into blocks.
    TestStage s = stageFromText({".S", "", "", "", kFloor});
    s.put(1, 9, 73);
    s.put(2, 8, 15);
    s.put(6, 4, 47);
    Play play(s);
    play.sh->x = 62;
    play.runTo(15);
    play.hold(kRight, true);
    play.runTo(16);
    ASSERT_EQ(play.sh->getY(), 400);
    ASSERT_EQ(play.screen.overJizen, 1);
    EXPECT_EQ(play.sh->coinChflg, 1);
    play.hold(kRight, false);
    play.runTo(65);
    monoGpu::Mono* coin = play.at(6, 4);
    EXPECT_EQ(coin->shurui, 47) << "nothing turns during the death pause";
    EXPECT_EQ(play.sh->coinChflg, 1) << "the new life's reset keeps the pending turn";
    play.runTo(66);
    EXPECT_EQ(play.sh->delFlg, 0);
    EXPECT_EQ(play.sh->loopCnt, 1);
    EXPECT_EQ(coin->shurui, 74);
    EXPECT_EQ(coin->myWidth, 30);
    EXPECT_EQ(play.sh->coinHantenFlg, 1);
    EXPECT_EQ(play.sh->coinChflg, 0);
    EXPECT_EQ(play.at(1, 9)->currentFrame(), 1) << "the switch shows it is down";
    EXPECT_EQ(play.played("hantenSound"), 1);
    // The new life lands on the switch on its own 16th frame (81), and the
    // blocks turn back into coins on the frame after.
    play.runTo(81);
    EXPECT_EQ(coin->shurui, 74);
    play.runTo(82);
    EXPECT_EQ(coin->shurui, 47);
    EXPECT_EQ(play.sh->coinHantenFlg, 0);
    EXPECT_EQ(play.at(1, 9)->currentFrame(), 0);
    EXPECT_EQ(play.played("hantenSound"), 2);
}
