// Object updates allocate nothing: a stage with every kind that moves, its
// spawned parts, and the timed objects set off, played for 400 frames.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/play/mono_support.h"

#include "tests/support/CountingNew.h"

namespace {
// A reference to the shared counter, so each load sees the current total. The test only compares
// two readings and has no need to reset it.
auto& gAllocations = counting_new::allocations;
}


// The stage is built and its timed objects set off first, and only the 400 frames after that lie
// between the two counter readings.
TEST(ObjectFrames, MakeNoAllocation)
{
    monotest::Play play({TestCell{0, 0, 3, 1, 0},   TestCell{1, 0, 4, 1, 1},  TestCell{2, 0, 5, 1, 0},  TestCell{3, 0, 6, 1, 1},
                         TestCell{4, 0, 7, 0, 0},   TestCell{5, 0, 7, 3, 0},  TestCell{6, 0, 10, 0, 0}, TestCell{7, 0, 11, 1, 0},
                         TestCell{8, 0, 13, 2, 2},  TestCell{9, 0, 20, 0, 5}, TestCell{10, 0, 27, 1, 5}, TestCell{11, 0, 65, 0, 5},
                         TestCell{12, 0, 23},       TestCell{13, 0, 46},      TestCell{14, 0, 47},      TestCell{15, 0, 48, 0, 0},
                         TestCell{16, 0, 48, 1, 0}, TestCell{17, 0, 49, 3, 0}, TestCell{18, 0, 52},     TestCell{19, 0, 68},
                         TestCell{20, 0, 72},       TestCell{21, 0, 75},      TestCell{22, 0, 18},      TestCell{23, 0, 40}});
    // Writing the flags by hand starts the timed objects at a known point, with no need for the
    // player to reach them.
    play.only(52).bakudanFlg = 1;
    play.only(75).sabotenFlg = 1;
    play.only(46).ochiruBlockFlg = 1;
    play.at(20, 0)->shurui = 72;
    play.playerAt(400, 300, 2);
    // With a counter that sees nothing, the difference below would be 0 whatever the frames did,
    // so the test stops here.
    ASSERT_TRUE(counting_new::active()) << "the allocation counter must see allocations";
    // Read after the build and the setup, whose own allocations are allowed.
    const long long before = gAllocations.load();
    play.runTo(400);
    EXPECT_EQ(gAllocations.load() - before, 0);
    // The frames did move things.
    EXPECT_EQ(play.only(52).bakudanFlg, 3);
    EXPECT_EQ(play.only(46).visible, false);
}
