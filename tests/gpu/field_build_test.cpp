// Building a field from a stage grid: scan order, placement, the start cell,
// the built numbers and parameters, liquid stacks, tunnels and teardown.
#include <gtest/gtest.h>

#include <array>

#include "game/MainCatalogue.h"
#include "game/MyGpu/FieldRoot.h"
#include "tests/gpu/field_support.h"

using fieldtest::Field;

namespace {

// Reduces a list to its kind numbers in list order, so one comparison checks both content and
// order and a failure prints the whole sequence.
std::vector<int> kinds(const MonoList& list)
{
    std::vector<int> out;
    for (const auto& m : list) out.push_back(m->shurui);
    return out;
}

} // namespace

TEST(FieldBuild, GridObjectsColumnByColumnThenSpawnedPartsInOwnersOrder)
{
    Field f;
    // Placed out of scan order on purpose: the registry follows the grid.
    f.build(stageOf({{3, 3, 20, 0, 2}, // fire bar with two flames
                     {2, 9, 7},        // pipe
                     {1, 0, 10},       // launcher firing left
                     {0, 5, 0},
                     {0, 2, 17},
                     {4, 1, 99}}));
    // Grid pass: column 0 gives 17 (row 2) and 0 (row 5), then 10, 7 and 20 from columns 1 to 3;
    // the 99 in column 4 adds nothing. The spawned parts follow in the order of their owners:
    // missile 12 of the launcher, creature 9 of the pipe, two flames 25 of the fire bar.
    EXPECT_EQ(kinds(f.monos()), (std::vector<int>{17, 0, 10, 7, 20, 12, 9, 25, 25}));

    struct Where {
        int index, x, y;
    };
    // A cell's centre is x = 30 + 30 * column, y = 155 + 30 * row, so column 3, row 3 gives 120,
    // 245. The flames stand above the hub in steps of 20.
    const Where where[] = {
        {0, 30, 215},       // goal, column 0 row 2
        {1, 30, 305},       // block, column 0 row 5
        {2, 60, 155},       // launcher, column 1 row 0
        {3, 90, 425},       // pipe, column 2 row 9
        {4, 120, 245},      // hub, column 3 row 3
        {5, 60, 155},       // its missile starts at the launcher
        {6, 90, 425},       // the creature inside its pipe
        {7, 120, 245 - 20}, // flame ring 1
        {8, 120, 245 - 40}, // flame ring 2
    };
    for (const auto& w : where) {
        SCOPED_TRACE(w.index);
        const auto& m = f.monos()[static_cast<std::size_t>(w.index)];
        EXPECT_EQ(m->getX(), w.x);
        EXPECT_EQ(m->getY(), w.y);
        // The home position equals the start position for spawned parts too, so a reset has a
        // place to put them back to.
        EXPECT_EQ(m->defX, w.x);
        EXPECT_EQ(m->defY, w.y);
        EXPECT_EQ(m->haikei, f.root->gpuHaikei.get());
    }
    // This compares the pointers, not the contents: an object added or removed through one side
    // must show on the other.
    EXPECT_EQ(f.root->gpuHaikei->monoArray, f.root->monoArray) << "root and registry share one list";
}

// A start cell in row 1 has its centre at 185 and its bottom edge at 200; the player's centre
// stands 10 above that edge, at 190. With several start cells the last one in scan order counts,
// so column 12, row 0 beats column 7, row 9.
TEST(FieldBuild, PlayerStandsOnTheBottomOfTheLaterStartCell)
{
    struct Case {
        const char* what;
        TestStage stage;
        int x, y;
    };
    const Case cases[] = {
        {"one start", stageOf({{4, 1, 99}}), 150, 190},
        {"higher column wins", stageOf({{7, 9, 99}, {12, 0, 99}}), 390, 160},
        {"same column, lower row wins", stageOf({{5, 8, 99}, {5, 2, 99}}), 180, 400},
        {"start as a text cell", stageOf({{30, 9, "99"}}), 930, 430},
        {"no start cell keeps the player's own home", stageOf({{3, 3, 0}}), 50, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        f.build(c.stage);
        EXPECT_EQ(f.player().getX(), c.x);
        EXPECT_EQ(f.player().getY(), c.y);
        EXPECT_EQ(f.player().defX, c.x);
        EXPECT_EQ(f.player().defY, c.y);
        // Two start cells or none make no difference here: the player is initialised once per
        // build, after its place is settled.
        EXPECT_EQ(f.player().iniCalls, 1);
    }
}

TEST(FieldBuild, OnlyStartAndGoalGiveOneObjectAndThePlayerOnTop)
{
    Field f;
    f.build(stageOf({{2, 9, 99}, {20, 4, 17}}));
    ASSERT_EQ(f.monos().size(), 1u);
    EXPECT_EQ(f.monos()[0]->shurui, 17);
    // Six backgrounds, the skin, the goal, the player.
    ASSERT_EQ(f.root->numChildren(), 9);
    // Children are listed from the back to the front. The order matters because later children are
    // drawn over earlier ones, so the player has to come last.
    const rt::gpu::Node* expected[] = {f.root->haikei.get(), f.root->haikei2.get(), f.root->haikei3.get(),
                                       f.root->black1.get(), f.root->black2.get(),  f.root->black3.get(),
                                       f.root->skin.get(),   f.monos()[0].get(),    f.root->sh.get()};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(f.root->getChildAt(i), expected[i]) << i;
    // The skin is placed by its top left corner, which is that of the first cell: centre 30, 155
    // less half a cell of 15.
    EXPECT_EQ(f.root->skin->x, 15);
    EXPECT_EQ(f.root->skin->y, 140);
    EXPECT_EQ(f.player().getX(), 90);
    EXPECT_EQ(f.player().getY(), 430);
}

TEST(FieldBuild, StoredNumbersAndParametersBecomeTheBuiltKinds)
{
    struct Case {
        const char* what;
        TestCell cell;
        int kind, param1, param2;
        double scaleX;
    };
    // For several kinds param1 picks the built number: spike 13 with param1 2 becomes 15, conveyor
    // 18 with 1 becomes 19, and sideways pipes become 29, mirrored by scaleX -1 when they open
    // right. A stored 0 takes a default only where the kind has one: a mover's travel becomes 2,
    // while a pipe's 0 stays and means opening up.
    const Case cases[] = {
        {"pipe opening up", {5, 5, 7, 0}, 7, 0, 0, 1},
        {"pipe opening down", {5, 5, 7, 1}, 7, 1, 0, 1},
        {"pipe opening left", {5, 5, 7, 2}, 29, 2, 0, 1},
        {"pipe opening right", {5, 5, 7, 3}, 29, 3, 0, -1},
        {"spike up", {5, 5, 13, 0, 2}, 13, 0, 2, 1},
        {"spike down", {5, 5, 13, 1}, 14, 1, 0, 1},
        {"spike left", {5, 5, 13, 2}, 15, 2, 0, 1},
        {"spike right", {5, 5, 13, 3}, 16, 3, 0, 1},
        {"older spike number", {5, 5, 15, 0}, 15, 0, 0, 1},
        {"conveyor left", {5, 5, 18, 0}, 18, 0, 0, 1},
        {"conveyor right", {5, 5, 18, 1}, 19, 1, 0, 1},
        {"floating enemy, vertical", {5, 5, 48, 0}, 54, 0, 0, 1},
        {"floating enemy, horizontal", {5, 5, 48, 1}, 55, 1, 0, 1},
        {"shutter takes param1 20", {5, 5, 72, 3, 1}, 69, 20, 1, 1},
        {"mover takes the default travel", {5, 5, 3, 0, 1}, 3, 2, 1, 1},
        {"mover keeps a stored travel", {5, 5, 3, 4, 0}, 3, 4, 0, 1},
        {"hub takes the default count", {5, 5, 20, 1, 0}, 20, 1, 3, 1},
        {"numeric texts read as numbers", {5, 5, "4", "3", "1"}, 4, 3, 1, 1},
        {"a text that is no number takes the default", {5, 5, 5, "x", "1"}, 5, 2, 1, 1},
        {"older sideways pipe facing right", {5, 5, 29, 1}, 29, 1, 0, -1},
        {"older pipe pieces", {5, 5, 30}, 30, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        f.build(stageOf({c.cell}));
        auto* m = f.at(5, 5);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->shurui, c.kind);
        EXPECT_EQ(m->param1, c.param1);
        EXPECT_EQ(m->param2, c.param2);
        EXPECT_EQ(m->scaleX, c.scaleX);
    }
}

TEST(FieldBuild, MoverRangesComeFromTheDefaultedTravel)
{
    Field f;
    f.build(stageOf({{5, 5, 3, 0, 1}, {10, 2, 5, 1, 0}}));
    auto* up = f.at(5, 5);
    // The default travel of 2 cells gives 2 * 30 = 60 either way from the centre at 305. The range
    // must be worked out after the default is filled in; from the stored 0 it would be empty.
    EXPECT_EQ(up->maxUe, 305 - 60);
    EXPECT_EQ(up->maxShita, 305 + 60);
    EXPECT_EQ(up->moveStat, 1);
    auto* side = f.at(10, 2);
    EXPECT_EQ(side->maxHidari, 330 - 30);
    EXPECT_EQ(side->maxMigi, 330 + 30);
    // The first direction comes from param2, which is 1 for the mover above and 0 for this one.
    EXPECT_EQ(side->moveStat, 0);
}

TEST(FieldBuild, CoinCellsAreCountedForThePlayer)
{
    Field f;
    f.build(stageOf({{1, 1, 47}, {9, 9, 47}, {30, 0, "47"}, {2, 2, 74}}));
    EXPECT_EQ(f.player().coin_all, 3) << "a stored coin block is not a coin";
}

TEST(FieldBuild, LiquidStacksAnimateOnlyTheirSurface)
{
    Field f;
    // Column 4: three magma cells; column 6: water over magma.
    f.build(stageOf({{4, 5, 21}, {4, 6, 21}, {4, 7, 21}, {6, 3, 42}, {6, 4, 42}, {6, 5, 21}}));
    // The last frame of each liquid is its still picture: frame 13, index 12, for magma and frame
    // 21, index 20, for water.
    const int magmaFrames = 13, waterFrames = 21;
    auto* top = f.at(4, 5);
    EXPECT_EQ(top->numFrames(), magmaFrames - 1) << "the surface drops the still picture";
    // Cells with the same liquid above them keep the full list and rest on the last frame, so they
    // stay still under the moving surface.
    for (int r : {6, 7}) {
        EXPECT_EQ(f.at(4, r)->numFrames(), magmaFrames);
        EXPECT_EQ(f.at(4, r)->currentFrame(), 12) << "frame 13 shows in row " << r;
    }
    EXPECT_EQ(f.at(6, 3)->numFrames(), waterFrames - 1);
    EXPECT_EQ(f.at(6, 4)->currentFrame(), 20);
    // What counts is the kind directly above, not whether the cell is covered: water over magma
    // does not make the magma an inner cell.
    EXPECT_EQ(f.at(6, 5)->numFrames(), magmaFrames - 1) << "magma under water is a surface";

    // Nothing is told to play by the build alone as far as this test asks; after the start,
    // surfaces run and covered cells stay paused.
    f.root->game_start();
    EXPECT_TRUE(top->isPlaying());
    EXPECT_FALSE(f.at(4, 6)->isPlaying());
    EXPECT_FALSE(f.at(6, 4)->isPlaying());
    EXPECT_TRUE(f.at(6, 3)->isPlaying());
}

TEST(FieldBuild, TunnelsCloseSidesThatLeadIntoAClosedNeighbour)
{
    struct Case {
        const char* what;
        std::vector<TestCell> cells;
        int c, r;
        int ue, shita, hidari, migi;
    };
    // Shape 0 is open left and right, shape 1 up and down, shape 2 on four sides. In the first
    // case the neighbour at column 4 is closed on its left, so the tunnel at column 3 loses its
    // right opening. A side with no tunnel beside it, such as the field's edge, keeps its opening.
    const Case cases[] = {
        {"open right into a vertical tunnel", {{3, 3, 69, 0}, {4, 3, 69, 1}}, 3, 3, 0, 0, 1, 0},
        {"the vertical one is unchanged", {{3, 3, 69, 0}, {4, 3, 69, 1}}, 4, 3, 1, 1, 0, 0},
        {"two horizontals stay joined", {{3, 3, 69, 0}, {4, 3, 69, 0}}, 3, 3, 0, 0, 1, 1},
        {"cross under a horizontal loses its top", {{3, 2, 69, 0}, {3, 3, 69, 2}}, 3, 3, 0, 1, 1, 1},
        {"edge of the field on the right", {{30, 4, 69, 0}}, 30, 4, 0, 0, 1, 1},
        {"edge of the field at the bottom", {{8, 9, 69, 1}}, 8, 9, 1, 1, 0, 0},
        {"a shutter takes no part", {{3, 3, 69, 0}, {4, 3, 72}}, 3, 3, 0, 0, 1, 1},
        {"a block beside takes no part", {{3, 3, 69, 0}, {4, 3, 0}}, 3, 3, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        TestStage s;
        // Cells are written straight into the default stage, so param2 and the rest keep their
        // default values.
        for (const TestCell& cell : c.cells) {
            s.no[cell.c][cell.r] = cell.no;
            s.p1[cell.c][cell.r] = cell.p1;
        }
        f.build(s);
        auto* t = f.at(c.c, c.r);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tonUeOK, c.ue);
        EXPECT_EQ(t->tonShitaOK, c.shita);
        EXPECT_EQ(t->tonHidariOK, c.hidari);
        EXPECT_EQ(t->tonMigiOK, c.migi);
    }
}

TEST(FieldBuild, TeardownKeepsTheBackgroundsAndRebuildsCleanly)
{
    Field f;
    f.build(stageOf({{1, 1, 20}, {2, 2, 99}}));
    const rt::gpu::Node* firstBackground = f.root->haikei.get();

    // Holding a second reference keeps the old list alive through the teardown. It shows that the
    // list is emptied in place, which a holder of the same pointer depends on, and not merely
    // replaced.
    auto oldList = f.root->monoArray;
    f.root->_remove();
    EXPECT_TRUE(oldList->empty()) << "the registry's list empties with the root's";
    EXPECT_TRUE(f.root->monoArray->empty());
    // The skin, the player and the objects go, while the six backgrounds stay children of the root
    // for the next build.
    EXPECT_EQ(f.root->numChildren(), 6);
    EXPECT_EQ(f.root->sh, nullptr);
    EXPECT_EQ(f.root->skin, nullptr);
    f.root->_remove();
    EXPECT_EQ(f.root->numChildren(), 6) << "a second teardown changes nothing";

    f.build(stageOf({{3, 3, 0}, {4, 4, 99}}, 5));
    EXPECT_EQ(f.root->haikei.get(), firstBackground) << "backgrounds are made once per run";
    EXPECT_EQ(f.monos().size(), 1u);
    // Back to nine: six backgrounds, the skin, one block and the player. A higher count would mean
    // leftovers from the first field.
    EXPECT_EQ(f.root->numChildren(), 9);
}

TEST(FieldBuild, AStageDrawnInTextBuildsColumnByColumn)
{
    Field f;
    // Column 0 holds only the start in row 2, column 1 a block above the 44, column 2 a block
    // above the goal, hence 0, 44, 0, 17. Rows shorter than the field leave the remaining cells
    // empty.
    f.build(stageFromText({".##", "..G", "SB", "", "", "", "", "", "", ""}));
    EXPECT_EQ(kinds(f.monos()), (std::vector<int>{0, 44, 0, 17}));
    EXPECT_EQ(f.player().getX(), 30);
    EXPECT_EQ(f.player().getY(), 220);
}

TEST(StageFromText, ShortPicturesStandOnTheFloorAndEveryCellIsRead)
{
    const TestStage s = stageFromText({"[75]o.[-1]", "S[3]#G"}, 4);
    EXPECT_EQ(s.skin, 4);
    // Pairs of column and row with the expected number. Two rows of text land in rows 8 and 9. A
    // bracket fills one cell however many characters it has, so the o after [75] is column 1;
    // column 4 lies past the end of the text and reads -1.
    const std::pair<std::array<int, 2>, int> cells[] = {
        {{0, 8}, 75}, {{1, 8}, 47}, {{2, 8}, -1}, {{3, 8}, -1}, {{4, 8}, -1},
        {{0, 9}, 99}, {{1, 9}, 3},  {{2, 9}, 0},  {{3, 9}, 17}, {{0, 7}, -1},
    };
    for (const auto& [at, no] : cells) EXPECT_EQ(s.no[at[0]][at[1]], no) << at[0] << "," << at[1];
    // A bracket sets the cell's number and leaves param1 at 0.
    EXPECT_EQ(s.p1[1][9], 0);
    // Ten rows fill the field from the top.
    EXPECT_EQ(stageFromText({"S", "", "", "", "", "", "", "", "", "#"}).no[0][0], 99);
}

TEST(StageFromText, AMistakeInThePictureIsRefusedWithItsPlace)
{
    const std::vector<std::string> tooMany(11, "");
    // Places count from 1 within the given text, not within the field: the second of two rows is
    // row 2, though it would land in row 9.
    const struct {
        std::vector<std::string> rows;
        const char* said;
    } cases[] = {
        {{"..Z"}, "row 1, column 3: 'Z' is not in the legend"},
        {{".", "S[4"}, "row 2, column 2: '[' without its ']'"},
        {{"[x]"}, "'[x]' is not a number"},
        {{"[]"}, "'[]' is not a number"},
        {{"[99999999999]"}, "is not a number"},
        {{std::string(32, '.')}, "column 32: a row holds 31 cells"},
        {tooMany, "11 rows, a stage has 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        try {
            stageFromText(c.rows);
            // Reached only if nothing was thrown; without it a picture accepted by mistake would
            // pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
    }
}

TEST(FieldBuild, StoredZerosTakeTheCataloguesDefaults)
{
    MainCatalogue catalogue;
    Field f;
    GpuServices services = fieldtest::testServices(f.package);
    // The defaults have to be set before the services are moved into the root below, since the
    // local object must not be relied on after that.
    useCatalogueDefaults(services, catalogue);
    auto root = std::make_shared<GpuMain>(std::move(services));
    root->addedToStage.emit();
    f.package.deliverAll();
    const auto s = stageOf({{1, 1, 3}, {2, 2, 6, 0, 1}, {3, 3, 20}, {4, 4, 65}, {5, 5, 27, 1}, {6, 6, 7}});
    root->_ini2();
    root->gameSakusei(nullptr, s.no, s.p1, s.p2, 1);
    const auto& list = *root->monoArray;
    struct Want {
        int index, kind, param1, param2;
    };
    // Movers travel 2 cells by default, hubs carry 3; the pipe has no default.
    const Want want[] = {{0, 3, 2, 0}, {1, 6, 2, 1}, {2, 20, 0, 3}, {3, 65, 0, 3}, {4, 27, 1, 3}, {5, 7, 0, 0}};
    for (const auto& w : want) {
        SCOPED_TRACE(w.index);
        EXPECT_EQ(list[static_cast<std::size_t>(w.index)]->shurui, w.kind);
        EXPECT_EQ(list[static_cast<std::size_t>(w.index)]->param1, w.param1);
        EXPECT_EQ(list[static_cast<std::size_t>(w.index)]->param2, w.param2);
    }
    root->_remove();
}
