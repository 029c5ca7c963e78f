// Kinds without a frame routine keep still under the player's updates:
// blocks, springs, ladders, the key, items, switches, hubs, launchers and
// pipes; the looping pictures of conveyors, magma, water and warps run on
// the animation clock only, never by frames of play.
#include <gtest/gtest.h>

#include "tests/play/mono_support.h"

using monotest::Play;

TEST(StillKinds, KeepTheirPlaceAndPictureThroughPlay)
{
    struct Case {
        const char* what;
        int no, p1;
    };
    const Case cases[] = {
        {"block", 0, 0},         {"deadly block", 2, 0},  {"pipe piece", 8, 1},     {"goal", 17, 0},
        {"conveyor", 18, 0},     {"conveyor right", 18, 1}, {"hub", 20, 0},        {"magma", 21, 0},
        {"spring", 22, 0},       {"warp", 40, 2},         {"key", 41, 0},           {"water", 42, 0},
        {"flying item", 43, 0},  {"breakable", 44, 0},    {"hidden block", 45, 0},  {"shoe", 51, 0},
        {"poison", 63, 0},       {"cure", 64, 0},         {"tunnel", 69, 4},        {"cushion", 70, 1},
        {"ladder", 71, 0},       {"coin switch", 73, 0},  {"pipe", 7, 0},           {"launcher", 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play play({TestCell{10, 5, c.no, c.p1, 0}});
        auto& m = *play.at(10, 5);
        const int frame = m.currentFrame();
        play.runTo(200, [&](int f) {
            EXPECT_EQ(m.lastMoveX, 0) << f;
            EXPECT_EQ(m.lastMoveY, 0) << f;
        });
        EXPECT_EQ(m.getX(), 330);
        EXPECT_EQ(m.getY(), 305);
        EXPECT_EQ(m.currentFrame(), frame);
        EXPECT_TRUE(m.visible);
    }
}

TEST(LoopingPictures, RunOnTheAnimationClockNotOnFramesOfPlay)
{
    // Row 4 holds the surface of the magma and water columns, row 5 a cell
    // under each, which shows the still inner picture.
    Play play({TestCell{2, 5, 18, 0, 0}, TestCell{4, 5, 18, 1, 0}, TestCell{6, 5, 40, 0, 0}, TestCell{8, 4, 21},
               TestCell{8, 5, 21}, TestCell{10, 4, 42}, TestCell{10, 5, 42}, TestCell{12, 5, 0}});
    play.field.root->game_start();
    monoGpu::Mono* looping[] = {play.at(2, 5), play.at(4, 5), play.at(6, 5), play.at(8, 4), play.at(10, 4)};
    monoGpu::Mono* still[] = {play.at(8, 5), play.at(10, 5), play.at(12, 5)};
    const int stillFrames[] = {still[0]->currentFrame(), still[1]->currentFrame(), 0};
    play.runTo(50);
    for (auto* m : looping) {
        EXPECT_TRUE(m->isPlaying()) << m->shurui;
        EXPECT_EQ(m->currentFrame(), 0) << "frames of play leave kind " << m->shurui << " alone";
    }
    // One tick of the clip's own clock (36 a second) shows the next picture.
    for (auto* m : looping) {
        m->advanceTime(1.0 / 36);
        EXPECT_EQ(m->currentFrame(), 1) << m->shurui;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(still[i]->isPlaying());
        EXPECT_EQ(still[i]->currentFrame(), stillFrames[i]);
    }
}
