// A frame of play makes no allocation of its own: walking, jumping, landing,
// the object loop and the clock text all run on what the field already holds.
// (Sounds are left out here: the sound layer makes a channel per sound.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "tests/play/play_support.h"

#include "tests/support/CountingNew.h"

namespace {
auto& gAllocations = counting_new::allocations;
}

using namespace playtest;

TEST(PlayerFrame, MakesNoAllocation)
{
    const std::string floor(31, '#');
    Play play(stageFromText({"......#", ".S.H~~.#", floor}));
    play.sh->mainSound = nullptr;
    play.runTo(1);
    // The clock text of the stand-in screen has its room before counting.
    play.screen.time_txt.reserve(16);
    ASSERT_TRUE(counting_new::active()) << "the allocation counter must see allocations";
    const long long before = gAllocations.load();
    play.hold(kRight, true);
    play.runTo(30);
    play.hold(kUp, true);
    play.runTo(60);
    play.hold(kRight, false);
    play.hold(kLeft, true);
    play.hold(kUp, false);
    play.runTo(120);
    EXPECT_EQ(gAllocations.load() - before, 0);
    // The frames did walk, jump and tick the clock.
    EXPECT_EQ(play.sh->time, 4);
    EXPECT_GT(play.sh->jampPlayNum, 0);
}
