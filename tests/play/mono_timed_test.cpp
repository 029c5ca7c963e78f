// Objects run by counters: the bomb's fuse and blast, the spike trap, the
// cactus, the shutter closing behind the player and the spinning coin.
// Shown frames are compared through the clip's own index, which counts
// from 0 (frame 1 is index 0).
#include <gtest/gtest.h>

#include "tests/play/mono_support.h"

using monotest::Play;

TEST(Bomb, BurnsFortyEightFramesBlinkingThenBlastsForTwentyFour)
{
    Play play({TestCell{10, 5, 52}});
    auto& bomb = play.only(52);
    play.runTo(10);
    EXPECT_EQ(bomb.currentFrame(), 0) << "idle, nothing happens";
    EXPECT_EQ(bomb.bakudanCnt, 0);
    // What the player writes when it comes near, on the first fuse frame t.
    bomb.bakudanFlg = 1;
    bomb.stopAtFrame(2);
    play.frame = 0;
    struct Look {
        int frame;  // t = 1
        int index;
        int flg;
        bool visible;
    };
    const Look looks[] = {
        {1, 1, 1, true},  {4, 1, 1, true},  {5, 2, 1, true},  {9, 2, 1, true},  {10, 1, 1, true},
        {15, 2, 1, true}, {40, 1, 1, true}, {45, 2, 1, true}, {47, 2, 1, true}, {48, 3, 2, true}, {71, 3, 2, true}, {72, 3, 3, false},
    };
    std::size_t next = 0;
    play.runTo(100, [&](int frame) {
        if (next < std::size(looks) && looks[next].frame == frame) {
            EXPECT_EQ(bomb.currentFrame(), looks[next].index) << "frame " << frame;
            EXPECT_EQ(bomb.bakudanFlg, looks[next].flg) << "frame " << frame;
            EXPECT_EQ(bomb.visible, looks[next].visible) << "frame " << frame;
            ++next;
        }
    });
    EXPECT_EQ(next, std::size(looks));
    EXPECT_EQ(bomb.drawnWidth(), 90) << "the blast is drawn 90 x 90";
    EXPECT_EQ(bomb.myWidth, 30) << "the hit box stays";
    play.newLife();
    EXPECT_TRUE(bomb.visible);
    EXPECT_EQ(bomb.bakudanFlg, 0);
    EXPECT_EQ(bomb.currentFrame(), 0);
    EXPECT_EQ(bomb.drawnWidth(), 30);
}

TEST(SpikeTrap, RestsWarnsAndStrikesOnItsTiming)
{
    // First rest 24 x (param1 + 1) updates (one fewer after a new life,
    // whose counter starts at 1), then 24 warning, 24 out, 72 at rest.
    for (int p1 = 0; p1 <= 3; ++p1) {
        SCOPED_TRACE(p1);
        for (int life = 0; life < 2; ++life) {
            Play play({TestCell{10, 5, 68, p1, 0}});
            auto& trap = play.only(68);
            if (life == 1) {
                play.runTo(300);
                play.newLife();
            }
            const int warn = 24 * (p1 + 1) - life;
            std::vector<std::pair<int, int>> phases;  // frame, state
            int last = trap.teki4FLg;
            play.runTo(warn + 24 + 24 + 72 + 1, [&](int frame) {
                if (trap.teki4FLg != last) phases.emplace_back(frame, trap.teki4FLg);
                last = trap.teki4FLg;
                if (frame == warn + 24) {
                    EXPECT_EQ(trap.drawnWidth(), 40);
                }
                if (frame == warn + 48) {
                    EXPECT_EQ(trap.drawnWidth(), 30);
                }
            });
            const std::vector<std::pair<int, int>> expected = {
                {warn, 2}, {warn + 24, 3}, {warn + 48, 1}, {warn + 120, 2}};
            EXPECT_EQ(phases, expected) << "life " << life;
            EXPECT_EQ(trap.currentFrame(), 1);
        }
    }
}

TEST(Cactus, ATouchBringsTheWarningThenThirtySixFramesOfSpikes)
{
    Play play({TestCell{10, 5, 75}});
    auto& cactus = play.only(75);
    play.runTo(50);
    EXPECT_EQ(cactus.teki4FLg, 1) << "untouched it only rests";
    EXPECT_EQ(cactus.teki4Cnt, 0);
    cactus.sabotenFlg = 1;  // the player's touch
    play.frame = 0;
    std::vector<std::pair<int, int>> phases;
    int last = 1;
    play.runTo(200, [&](int frame) {
        if (cactus.teki4FLg != last) phases.emplace_back(frame, cactus.teki4FLg);
        last = cactus.teki4FLg;
        if (frame == 38) {
            EXPECT_EQ(cactus.drawnWidth(), 44);
            EXPECT_EQ(cactus.sabotenFlg, 0) << "the next cycle needs a new touch";
            EXPECT_EQ(cactus.currentFrame(), 2);
        }
    });
    // Counter 0 at build: the warning on the second update after the touch.
    const std::vector<std::pair<int, int>> expected = {{2, 2}, {38, 3}, {74, 1}};
    EXPECT_EQ(phases, expected);
    EXPECT_EQ(cactus.drawnWidth(), 30);

    // After a new life the counter stands at 1: the warning comes at once.
    play.newLife();
    cactus.sabotenFlg = 1;
    play.step();
    EXPECT_EQ(cactus.teki4FLg, 2);
    EXPECT_EQ(cactus.currentFrame(), 1);
}

TEST(Shutter, ClosesInTenFramesOnceThePlayerHasPassed)
{
    Play play({TestCell{10, 5, 72}});
    auto& shutter = *play.at(10, 5);
    EXPECT_EQ(shutter.shurui, 69) << "open, it plays as a tunnel";
    EXPECT_EQ(shutter.param1, 20);
    play.runTo(20);
    EXPECT_EQ(shutter.currentFrame(), 0);
    shutter.shurui = 72;  // the player has gone through
    play.frame = 0;
    play.runTo(12, [&](int frame) {
        const int expected = frame < 10 ? 1 : 2;
        EXPECT_EQ(shutter.currentFrame(), expected) << frame;
        EXPECT_EQ(shutter.teki4FLg, frame < 10 ? 1 : 2) << frame;
    });
    play.newLife();
    EXPECT_EQ(shutter.shurui, 69);
    EXPECT_EQ(shutter.currentFrame(), 0);
    EXPECT_EQ(shutter.teki4FLg, 1);
    EXPECT_EQ(shutter.tonHidariOK, 1);
    EXPECT_EQ(shutter.tonMigiOK, 1);
}

TEST(Coins, SpinSixFramesFiveUpdatesEachWhileShown)
{
    Play play({TestCell{10, 5, 47}, TestCell{12, 5, 73}});
    auto& coin = *play.at(10, 5);
    play.runTo(31, [&](int frame) {
        // Frame d of the spin from update 5 (d - 1) on; back to 1 on update 30.
        const int index = (frame / 5) % 6;
        EXPECT_EQ(coin.currentFrame(), index) << frame;
    });
    // The switch turns it into a block (as the player does): it stops.
    coin.shurui = 74;
    coin.setSize(30, 30);
    coin.stopAtFrame(7);
    play.runTo(80);
    EXPECT_EQ(coin.currentFrame(), 6);
    // Turned back: the spin starts again from frame 1.
    coin.shurui = 47;
    coin.stopAtFrame(1);
    coin.coin_cnt = 0;
    coin.coin_disp = 1;
    play.frame = 0;
    play.runTo(4);
    EXPECT_EQ(coin.currentFrame(), 0);
    play.step();
    EXPECT_EQ(coin.currentFrame(), 1);
    // Taken (hidden), it no longer counts.
    coin.visible = false;
    const int cnt = coin.coin_cnt;
    play.runTo(40);
    EXPECT_EQ(coin.coin_cnt, cnt);
    EXPECT_EQ(coin.currentFrame(), 1);
}

TEST(Coins, ANewLifeMakesEveryBlockASpinningCoinAgain)
{
    Play play({TestCell{10, 5, 47}});
    auto& coin = *play.at(10, 5);
    coin.shurui = 74;
    coin.setSize(30, 30);
    coin.setDrawnSize(30, 30);
    coin.stopAtFrame(7);
    play.newLife();
    EXPECT_EQ(coin.shurui, 47);
    EXPECT_EQ(coin.myWidth, 20);
    EXPECT_EQ(coin.drawnWidth(), 22);
    play.runTo(5);
    EXPECT_EQ(coin.currentFrame(), 1);
}
