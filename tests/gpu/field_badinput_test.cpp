// Stages from elsewhere are not validated: every odd cell still gives a
// complete field, and what each one builds is fixed here.
#include <gtest/gtest.h>

#include <limits>

#include "tests/gpu/field_support.h"

using fieldtest::Field;

// The odd cell sits in column 5 and the valid block in column 6, so with the column-by-column scan
// the block is reached after it. That tells a skipped cell from a build that stopped there.
TEST(FieldBadInput, CellsThatNameNoObjectBuildNothing)
{
    // The values mix numbers of no kind, negatives, texts, null, a boolean and 1e300. The last
    // fits no int, and casting it to one unchecked would be undefined behaviour.
    const StageCell cells[] = {38, 39, 76, 98, 100, 12345, -5, -1, "-1", "abc", "", nullptr, true, 1e300};
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.dump());
        Field f;
        f.build(stageOf({{5, 5, cell}, {6, 6, 0}, {1, 1, 99}}));
        ASSERT_EQ(f.monos().size(), 1u) << "only the block beside it";
        EXPECT_EQ(f.monos()[0]->shurui, 0);
        EXPECT_EQ(f.player().getX(), 60);
    }
}

TEST(FieldBadInput, OddValuesStillBuildACompleteField)
{
    struct Case {
        const char* what;
        TestStage stage;
        std::function<void(const Field&)> check;
    };
    // Cells read column, row, number, param1, param2. The launcher row stores a delay of
    // 2000000000, which still fits an int; that the missile ends at the int maximum shows the
    // value is scaled up first and then clamped.
    const Case cases[] = {
        {"a real number is cut to its whole part", stageOf({{5, 5, 3.7}}),
         [](const Field& f) { EXPECT_EQ(f.at(5, 5)->shurui, 3); }},
        {"no start cell: the player keeps its own home above the field", stageOf({{5, 5, 0}}),
         [](const Field& f) {
             EXPECT_EQ(f.player().getX(), 50);
             EXPECT_EQ(f.player().getY(), -10);
         }},
        {"skin 0 still gets a picture", stageOf({{1, 1, 99}}, 0),
         [](const Field& f) { EXPECT_NE(f.root->skin, nullptr); }},
        {"skin 22 has no picture", stageOf({{1, 1, 99}}, 22),
         [](const Field& f) {
             EXPECT_EQ(f.root->skin, nullptr);
             // Six backgrounds and the player: the missing skin leaves no child behind, and the
             // start cell builds no object.
             EXPECT_EQ(f.root->numChildren(), 7);
         }},
        {"a negative skin has no picture", stageOf({{1, 1, 99}}, -4),
         [](const Field& f) { EXPECT_EQ(f.root->skin, nullptr); }},
        {"a mover with a huge range keeps its limits within the int range", stageOf({{5, 5, 3, 2000000000}}),
         [](const Field& f) {
             // Travel is counted in cells of 30, so 305 - 30 * 2000000000 lies far below the int
             // range and has to be clamped, not wrapped round.
             EXPECT_EQ(f.at(5, 5)->maxUe, std::numeric_limits<int>::min());
             EXPECT_EQ(f.at(5, 5)->maxShita, std::numeric_limits<int>::max());
         }},
        {"a launcher with a huge delay waits as long as an int allows", stageOf({{5, 5, 10, 0, 2000000000}}),
         [](const Field& f) { EXPECT_EQ(f.ofKind(12)[0]->misairuFirstCnt, std::numeric_limits<int>::max()); }},
        {"a fire bar asking for nine flames gets five", stageOf({{5, 5, 20, 0, 9}}),
         [](const Field& f) { EXPECT_EQ(f.ofKind(25).size(), 5u); }},
        {"a fire bar with a huge count gets five", stageOf({{5, 5, 20, 0, 1000000000}}),
         [](const Field& f) { EXPECT_EQ(f.ofKind(25).size(), 5u); }},
        {"a negative flame count gets none", stageOf({{5, 5, 27, 0, -2}}),
         [](const Field& f) { EXPECT_TRUE(f.ofKind(25).empty()); }},
        {"a chain hub asking for 100 links gets five and its ball", stageOf({{5, 5, 65, 0, 100}}),
         [](const Field& f) {
             EXPECT_EQ(f.ofKind(66).size(), 5u);
             ASSERT_EQ(f.ofKind(67).size(), 1u);
             // The ball takes the place after the last link: 5 links give 6 here, and no links
             // give 1 in the next row. Its height is 305 - 80 - 29 = 196.
             EXPECT_EQ(f.ofKind(67)[0]->fire, 6);
             EXPECT_EQ(f.ofKind(67)[0]->getY(), 305 - 16 * 5 - 29);
         }},
        {"a chain hub with no links keeps its ball", stageOf({{5, 5, 65, 0, -1}}),
         [](const Field& f) {
             EXPECT_TRUE(f.ofKind(66).empty());
             ASSERT_EQ(f.ofKind(67).size(), 1u);
             EXPECT_EQ(f.ofKind(67)[0]->fire, 1);
         }},
        {"a tunnel shape beyond 10 is closed and shows frame 1", stageOf({{5, 5, 69, 15}}),
         [](const Field& f) {
             const auto* t = f.at(5, 5);
             EXPECT_EQ(t->tonUeOK + t->tonShitaOK + t->tonHidariOK + t->tonMigiOK, 0);
             EXPECT_EQ(t->currentFrame(), 0);
         }},
        {"a negative tunnel shape is closed", stageOf({{5, 5, 69, -3}}),
         [](const Field& f) { EXPECT_EQ(f.at(5, 5)->tonHidariOK, 0); }},
        {"a pipe piece beyond its frames shows frame 1", stageOf({{5, 5, 8, 9}}),
         [](const Field& f) { EXPECT_EQ(f.at(5, 5)->currentFrame(), 0); }},
        {"a warp of group 7 joins no group and leads back to itself", stageOf({{5, 5, 40, 7}}),
         [](const Field& f) {
             auto* h = f.root->gpuHaikei.get();
             EXPECT_TRUE(h->warpMonoArray0.empty() && h->warpMonoArray1.empty() && h->warpMonoArray2.empty() &&
                         h->warpMonoArray3.empty());
             auto& sh = f.player();
             // The player is hidden first, so that being visible afterwards is the work of _warp.
             // With no group to search, the warp is its own target: column 5 gives x = 30 + 30 * 5
             // = 180.
             sh.visible = false;
             h->_warp(sh, *f.at(5, 5));
             EXPECT_TRUE(sh.visible);
             EXPECT_EQ(sh.getX(), 180);
         }},
        {"a stored pipe creature stands alone", stageOf({{5, 5, 9}}),
         [](const Field& f) {
             // Kind 9 otherwise comes along with a pipe, kind 7. Stored directly it has no owner,
             // so dokanOya stays null.
             EXPECT_EQ(f.at(5, 5)->shurui, 9);
             EXPECT_EQ(f.at(5, 5)->dokanOya, nullptr);
         }},
        {"a fire spitter with timing 9 keeps the fireball defaults", stageOf({{5, 5, 49, 9}}),
         [](const Field& f) { EXPECT_EQ(f.ofKind(50)[0]->kaendanCntMax, 216); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        f.build(c.stage);
        c.check(f);
    }
}

TEST(FieldBadInput, ShortOrMissingLayersReadAsEmptyAndDefaulted)
{
    Field f;
    StageGrid no = stageOf({{0, 0, 3}, {2, 0, 99}}).no;
    no.resize(2); // only columns 0 and 1 arrived
    no[1].resize(1);
    // The steps are called by hand so that the layers can be ragged: column 1 has one cell, the
    // param1 layer has no columns and the param2 layer a single empty one.
    f.root->_ini2();
    f.root->gameSakusei(nullptr, no, StageGrid{}, StageGrid{{}}, 1);
    ASSERT_EQ(f.monos().size(), 1u);
    EXPECT_EQ(f.monos()[0]->param1, 2) << "the missing parameter takes the default";
    EXPECT_EQ(f.player().getX(), 50) << "the start cell in column 2 never arrived";
}

TEST(FieldBadInput, BuildingBeforeTheRegistryIsMadeStillRegisters)
{
    Field f;
    const auto s = stageOf({{2, 2, 17}, {3, 3, 99}});
    // _ini2 is left out here, unlike in the test above, so gameSakusei has to see to the registry
    // itself before the goal can be entered in it.
    f.root->gameSakusei(nullptr, s.no, s.p1, s.p2, 1);
    ASSERT_NE(f.root->gpuHaikei, nullptr);
    EXPECT_EQ(f.root->gpuHaikei->goalMC, f.at(2, 2));
}
