// The player in the running game: the pad pressed with touches, the play
// screen mapping it each frame, and the play ending in its popups.
#include <gtest/gtest.h>

#include "game/MyGpu/GpuMain.h"
#include "game/Sh.h"
#include "tests/support/PlayStart.h"

namespace {

void touch(GameFixture& g, int button, bool down)
{
    const rt::Point p = padCentre(*padOf(g), button);
    if (down) {
        g.app().stage().pointerDown(button, p.x, p.y);
    } else {
        g.app().stage().pointerUp(button, p.x, p.y);
    }
}

} // namespace

TEST(GamePlay, APlayIsHandedOverBeforeItsFirstFrame)
{
    GameFixture g;
    ASSERT_TRUE(startPlay(g, stageFromText({"S..G", "#####"})));
    Sh* sh = playerOf(g);
    ASSERT_TRUE(sh);
    EXPECT_TRUE(playScreen(g)->gpuMain->ticking()) << "the play screen has started";
    EXPECT_EQ(sh->loopCnt, 0) << "no frame played yet";
    const int x0 = sh->getX();
    touch(g, 2, true);
    g.frames(1);
    EXPECT_EQ(sh->loopCnt, 1);
    EXPECT_EQ(sh->getX(), x0 + 4) << "play frame 1 already walks";
}

TEST(GamePlay, WalkingIntoTheGoalOpensTheClearPopup73FramesLater)
{
    GameFixture g;
    ASSERT_TRUE(startPlay(g, stageFromText({"S..G", "#####"})));
    Sh* sh = playerOf(g);
    ASSERT_TRUE(sh);
    touch(g, 2, true);
    // From x 30 the right edge 40 + 4n meets the goal's left edge 110 after
    // 18 frames.
    EXPECT_EQ(g.framesUntil([&] { return sh->clearFlg != 0; }), 18);
    EXPECT_EQ(sh->getX(), 102);
    touch(g, 2, false);
    GameScene* s = playScreen(g);
    EXPECT_EQ(g.framesUntil([&] { return s->clear_user_pop->visible; }), 73);
    EXPECT_EQ(s->time_txt->text, "00:01");
}

TEST(GamePlay, AHeldJumpClearsThePadsLatchedUp)
{
    GameFixture g;
    ASSERT_TRUE(startPlay(g, stageFromText({".S", "#####"})));
    Sh* sh = playerOf(g);
    ASSERT_TRUE(sh);
    touch(g, 3, true);
    g.frames(1);
    EXPECT_EQ(sh->getY(), 386);
    g.frames(17);
    EXPECT_EQ(sh->getY(), 274);
    EXPECT_EQ(padOf(g)->statsArray[3], 0);
    EXPECT_EQ(padOf(g)->myStatsArray[3], 1);
    // Held through the landing (frame 36) it gives no second jump.
    g.frames(30);
    EXPECT_EQ(sh->getY(), 400);
    EXPECT_EQ(sh->jampPlayNum, 1);
    touch(g, 3, false);
    g.frames(1);
    touch(g, 3, true);
    g.frames(1);
    EXPECT_EQ(sh->getY(), 386);
    EXPECT_EQ(sh->jampPlayNum, 2);
}

TEST(GamePlay, FiveDeathsEndThePlayInTheGameOverPopup)
{
    TestStage st = stageFromText({".S", "#####"});
    st.no[1][9] = 13; // a spike pointing up under the start
    GameFixture g;
    ASSERT_TRUE(startPlay(g, st));
    GameScene* s = playScreen(g);
    ASSERT_TRUE(playerOf(g));
    ASSERT_GE(g.framesUntil([&] { return s->zan_num == 0; }, 400), 0);
    EXPECT_EQ(s->zan_num_txt->text, "×0");
    // 72 frames of pause after the last death, the popup on the 73rd.
    EXPECT_EQ(g.framesUntil([&] { return s->clear_user_pop->visible; }), 73);
    EXPECT_EQ(playerOf(g)->clearFlg, 2);
}
