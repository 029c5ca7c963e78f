// Parameters outside what the editor offers, as a fetched stage may carry
// them, and fields written out of range: every frame still runs, and each
// object does the one safe thing named here.
#include <gtest/gtest.h>

#include <functional>

#include "tests/play/mono_support.h"

using monotest::Play;

namespace {

// One bad value and its expected outcome. Each case gets a stage holding a single object, plus
// whatever parts that object spawns.
struct Case {
    const char* what;
    // Column, row, kind and two parameters. Cells are 30 points apart: column 10, row 5 has its
    // home at x 330, y 305, and row 9 lies at y 425.
    TestCell cell;
    // Serves values that the cell's parameters don't carry, such as a missile's speed. It may be
    // left empty.
    std::function<void(Play&)> before;  // fields written after the build
    // The check sees only the state after this many frames, so where an exact position is expected
    // the two must be changed together.
    int frames;
    std::function<void(Play&)> check;
};

} // namespace

TEST(BadInput, ObjectsWithParametersOutOfRangeStillRunEveryFrame)
{
    const Case cases[] = {
        {"mover with an unknown first way stays home", TestCell{10, 5, 4, 2, 5}, {}, 400,
         [](Play& p) { EXPECT_EQ(p.at(10, 5)->getY(), 305); }},
        {"mover with a negative range turns at once and keeps near home", TestCell{10, 5, 5, -2, 0}, {}, 400,
         [](Play& p) {
             // The negative range makes it turn after a single step of 2 points, so it swings
             // between 330 and 328. The bounds accept either end of that swing.
             EXPECT_GE(p.at(10, 5)->getX(), 328);
             EXPECT_LE(p.at(10, 5)->getX(), 330);
         }},
        {"mover with a huge range keeps going", TestCell{10, 5, 3, 100000, 0}, {}, 400,
         [](Play& p) { EXPECT_EQ(p.at(10, 5)->getY(), 305 - 2 * 396); }},
        {"spike with a huge travel keeps going out", TestCell{10, 5, 13, 3, 1000000000}, {}, 400,
         [](Play& p) { EXPECT_EQ(p.at(10, 5)->getX(), 330 + 2 * 391); }},
        {"spike with a negative travel never moves", TestCell{10, 5, 13, 2, -3}, {}, 400,
         [](Play& p) { EXPECT_EQ(p.at(10, 5)->getX(), 330); }},
        {"launcher with an unknown way fires right", TestCell{10, 5, 10, 7, 0}, {}, 40,
         [](Play& p) { EXPECT_EQ(p.only(24).getX(), 330 + 5 * 4); }},
        {"launcher with a negative timing fires on the first frame", TestCell{10, 9, 11, 0, -2}, {}, 3,
         [](Play& p) {
             // The shot must be out by frame 3, already 10 points above the launcher's home at
             // 425.
             EXPECT_TRUE(p.only(26).visible);
             EXPECT_EQ(p.only(26).getY(), 425 - 10);
         }},
        {"sideways pipe with an unknown way opens left", TestCell{10, 5, 29, 9, 0}, {}, 43,
         [](Play& p) { EXPECT_EQ(p.only(37).getX(), 330 - 24); }},
        {"pipe creature with an unknown way comes out downwards", TestCell{10, 5, 7, 0, 0},
         [](Play& p) { p.only(9).dokanDotti = 5; }, 43, [](Play& p) { EXPECT_EQ(p.only(9).getY(), 305 + 24); }},
        {"fire spitter with an unknown timing: all balls at once, then every 217", TestCell{10, 5, 49, 9, 0}, {}, 219,
         [](Play& p) {
             // The first flight starts on frame 1 and the next on frame 1 + 217 = 218, so frame
             // 219 is its second. Each ball is checked, since they all fire together.
             for (auto* b : p.ofKind(50)) {
                 EXPECT_TRUE(b->visible);
                 EXPECT_EQ(b->getX(), 330 - 4) << "second frame of its second flight";
             }
         }},
        {"spike trap with a negative timing warns at once", TestCell{10, 5, 68, -5, 0}, {}, 1,
         [](Play& p) { EXPECT_EQ(p.only(68).teki4FLg, 2); }},
        {"spike trap with a huge timing rests", TestCell{10, 5, 68, 1000000000, 0}, {}, 400,
         [](Play& p) { EXPECT_EQ(p.only(68).teki4FLg, 1); }},
        {"mover with a huge speed still turns at its limits", TestCell{10, 5, 4, 1, 0},
         [](Play& p) { p.at(10, 5)->moveSpeed = 1000000; }, 11,
         [](Play& p) {
             // Rest 4, one step far past the top (turn), rest 4, a step back
             // to 305 (short of the bottom limit 335), one far past it (turn).
             EXPECT_EQ(p.at(10, 5)->getY(), 305 + 1000000);
             // The moves fall on frames 5, 10 and 11: y goes from 305 to -999695, back to 305,
             // then to 1000305. The run ends on the frame of that last turn.
             EXPECT_EQ(p.at(10, 5)->moveStat, 0);
         }},
        {"missile with a huge speed hides on its first move", TestCell{10, 5, 10, 0, 0},
         [](Play& p) { p.only(12).misairuSpeend = 1000000; }, 37,
         [](Play& p) {
             // Hiding alone is not enough: the missile must also be back at x 330, not left a
             // million points away.
             EXPECT_FALSE(p.only(12).visible);
             EXPECT_EQ(p.only(12).getX(), 330);
         }},
        {"coin with a spin frame out of range starts its spin again", TestCell{10, 5, 47, 0, 0},
         [](Play& p) { p.at(10, 5)->coin_disp = 40; }, 5, [](Play& p) { EXPECT_EQ(p.at(10, 5)->coin_disp, 1); }},
        {"floating enemy with a step out of range starts its path again", TestCell{10, 5, 48, 0, 0},
         [](Play& p) { p.only(54).fuwaMoveCnt = -7; }, 1, [](Play& p) { EXPECT_EQ(p.only(54).fuwaMoveCnt, 2); }},
        {"part without motion tables stays home", TestCell{10, 5, 20, 0, 2},
         [](Play& p) { p.field.root->gpuHaikei->mastaINI = nullptr; }, 46,
         [](Play& p) { EXPECT_EQ(p.ofKind(25)[0]->getX(), 330); }},
        {"warp of no group and a closed tunnel keep still", TestCell{10, 5, 40, 7, 0}, {}, 50,
         [](Play& p) { EXPECT_EQ(p.at(10, 5)->getX(), 330); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each case keeps a field written by one from reaching the next.
        Play play({c.cell});
        // Runs between the build and frame 1, so the first frame already meets the bad value. The
        // test for empty is needed because calling an empty std::function throws.
        if (c.before) c.before(play);
        play.runTo(c.frames);
        c.check(play);
    }
}
