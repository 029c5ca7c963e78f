/*
 * Checks how a save slot's layers, skin number and three counters pass between the editor, the
 * main store in memory and the storage that a restart reads. The fixture opens slots as the editor
 * does, and a second MainStores on the same storage plays the restart, so it sees flushed values
 * and nothing newer. Most tests run a table of cases, and where a case needs a slot it gets a
 * number of its own, so cases cannot touch each other's keys. Order matters in them: counters or
 * damaged layers go into the store first, then the slot is opened, then the save or flush under
 * test runs.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/MainStores.h"
#include "game/kinds/MonoKind.h"
#include "game/monono/Mono.h"
#include "game/slots/OldNumbers.h"
#include "game/slots/SlotState.h"
#include "runtime/store/PrivateFiles.h"
#include "tests/slots/slot_support.h"

using nlohmann::json;

namespace {

constexpr int kBlock = monoNo(MonoKind::Block);
constexpr int kEmpty = monoNo(MonoKind::Empty);

// What the editor does to a slot: its save, or its save of a new skin (5).
enum class Event { Save, Skin };

// gtest builds a new fixture object for each TEST_F. Within one test, though, the skin holder and
// the picture layer are shared by every slot that is opened.
class SlotStore : public testing::Test, public SlotFixture {
protected:
    // What the next start would read.
    json storedAfterRestart(int slotNo, const char* name)
    {
        // This reads storage while the game's own stores are still alive, so a change that is only
        // in their memory does not show. A key that was never flushed comes back as json null.
        MainStores again(game.storage());
        return again.so.value(SaveSlot::key(slotNo, name));
    }
    // Stores the three counters; a slot whose save counter is not 0 (however
    // damaged) holds a grid, as a saved slot does.
    void setCounters(int slotNo, int S, int C, int V)
    {
        SaveSlot slot = main().slot(slotNo);
        // With S at 0 no layer is written, which lets a later case prove that saving a skin stores
        // no grid. A negative S such as -7 does get a grid, because it stands for a damaged
        // counter of a slot that was really saved.
        if (S != 0) slot.setLayers(grid(kEmpty), grid(0), grid(0));
        slot.set_save_ver(S);
        slot.set_clear_ver(C);
        slot.set_server_ver(V);
        main().so.flush();
    }
    void apply(EditorSlot& slot, Event event)
    {
        if (event == Event::Save) {
            slot._save();
        } else {
            // The skin has to be chosen on the holder before _save_skin, which stores the number
            // the holder shows. The tests expect the same 5 back.
            skin->setSkin(5, main().skinBitmap(5));
            slot._save_skin();
        }
    }
    bool thumbnailExists(int slotNo) { return rt::PrivateFiles::exists(SaveSlot::thumbnailName(slotNo)); }
};

} // namespace

TEST(SlotStateTable, EverySlotIsInExactlyOneState)
{
    struct Case {
        int S, C, V;
        SlotState state;
    };
    // The rows pin down an order of decisions. S at 0 or below is Empty whatever C and V are.
    // Otherwise C below S is NotCleared, even with V above both, as in 5, 4, 9. When C has reached
    // S, V decides: 4, 4, 3 is ClearedNewer because V lags behind, while 2, 2, 5 is OnServer.
    const Case cases[] = {
        {0, 0, 0, SlotState::Empty},        {0, 3, 3, SlotState::Empty},
        {-2, 0, 0, SlotState::Empty}, // a damaged store: no counter a save makes
        {1, 0, 0, SlotState::NotCleared},   {3, 1, 0, SlotState::NotCleared},
        {5, 4, 9, SlotState::NotCleared},   {3, 3, 0, SlotState::ClearedNewer},
        {4, 4, 3, SlotState::ClearedNewer}, {3, 3, 3, SlotState::OnServer},
        {2, 2, 5, SlotState::OnServer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "S " << c.S << " C " << c.C << " V " << c.V);
        EXPECT_EQ(slotState(c.S, c.C, c.V), c.state);
    }
}

TEST_F(SlotStore, ANewSlotShowsTheDefaultLayoutAndStoresNothing)
{
    auto slot = open(7);
    for (int c = 0; c < EditorSlot::kCols; ++c) {
        for (int r = 0; r < EditorSlot::kRows; ++r) {
            // Everything is empty but four cells: a block in row 9 at each end of the stage, with
            // the start and the goal in row 8 on top of them. Rows count downwards.
            int expected = kEmpty;
            if ((c == 0 || c == 30) && r == 9) expected = kBlock;
            if (c == 0 && r == 8) expected = monoNo(MonoKind::PlayerStart);
            if (c == 30 && r == 8) expected = monoNo(MonoKind::Goal);
            ASSERT_EQ(slot->no(c, r), expected) << c << "," << r;
            ASSERT_EQ(slot->pram1(c, r), 0);
            ASSERT_EQ(slot->pram2(c, r), 0);
            ASSERT_EQ(slot->haitiArray[c][r] != nullptr, expected != kEmpty) << c << "," << r;
        }
    }
    // Two blocks, the start and the goal; empty cells add no picture.
    EXPECT_EQ(haikei->numChildren(), 4);
    ASSERT_NE(slot->goalObj, nullptr);
    EXPECT_EQ(slot->goalObj, slot->haitiArray[30][8]);
    EXPECT_FALSE(slot->goalObj->kagi()->visible);
    // Pictures sit at the centre of cells 30 wide and high, so column 0 gives 30 * 0 + 15 = 15 and
    // row 8 gives 255.
    EXPECT_EQ(slot->haitiArray[0][9]->x, 15);
    EXPECT_EQ(slot->haitiArray[30][8]->y, 30 * 8 + 15);
    EXPECT_EQ(skin->skin_no, 0) << "never chosen";
    EXPECT_TRUE(skin->bitmap()->visible);

    main().so.flush(); // whoever flushes, nothing of the slot is there
    // Closing the slot is part of the check: if its destructor stored and flushed anything, the
    // reads below would find it.
    slot.reset();
    EXPECT_TRUE(storedAfterRestart(7, "no").is_null());
    EXPECT_TRUE(storedAfterRestart(7, "save_ver").is_null());
    EXPECT_FALSE(thumbnailExists(7));
}

TEST_F(SlotStore, TheFirstSaveMakesTheEditorsLayersTheStoresOwn)
{
    auto slot = open(3);
    slot->setNo(5, 5, kBlock);
    slot->placePicture(5, 5);
    slot->_save();
    SaveSlot stored = main().slot(3);
    EXPECT_EQ(stored.save_ver(), 1);
    EXPECT_EQ(stored.clear_ver(), 0);
    EXPECT_EQ(stored.server_ver(), 0);
    EXPECT_EQ(slotState(stored), SlotState::NotCleared);
    EXPECT_TRUE(thumbnailExists(3));
    // The layers are indexed by column first, then row. The goal at column 30, row 8 was never set
    // by this test, so finding it shows that the whole shown grid was stored and not just the
    // changed cell.
    EXPECT_EQ(storedAfterRestart(3, "no")[5][5], kBlock);
    EXPECT_EQ(storedAfterRestart(3, "no")[30][8], monoNo(MonoKind::Goal));
    EXPECT_EQ(storedAfterRestart(3, "pram1").size(), 31u);

    // From now on a cell set in the editor is in the store at once and is
    // written by the next flush of the main store, whoever makes it.
    slot->setNo(6, 6, kBlock);
    slot->setPram2(6, 6, 3);
    main().so.flush();
    EXPECT_EQ(storedAfterRestart(3, "no")[6][6], kBlock);
    EXPECT_EQ(storedAfterRestart(3, "pram2")[6][6], 3);

    // Opening it again works on the stored objects themselves.
    slot = open(3);
    // No _save follows this change. It reaches storage only if the reopened slot holds the store's
    // own json object and not a copy.
    slot->setNo(7, 7, kBlock);
    main().so.flush();
    EXPECT_EQ(storedAfterRestart(3, "no")[7][7], kBlock);
    EXPECT_EQ(main().slot(3).save_ver(), 1) << "only a save raises the version";
}

TEST_F(SlotStore, SavesAndSkinSavesMoveTheCountersInOrder)
{
    struct Case {
        const char* what;
        int S, C, V;
        Event event;
        int S2, C2, V2;
        SlotState state;
    };
    // A save adds one to S and leaves C and V alone, so 3, 3, 3 becomes 4, 3, 3 and needs a new
    // clear. A new skin adds one to both S and C, so a cleared stage stays cleared (5, 5 becomes
    // 6, 6) and an uncleared one stays uncleared (2, 0 becomes 3, 1). With S at 0 a skin moves no
    // counter, or a slot without a grid would count as saved.
    const Case cases[] = {
        {"first save", 0, 0, 0, Event::Save, 1, 0, 0, SlotState::NotCleared},
        {"save after a clear", 3, 3, 0, Event::Save, 4, 3, 0, SlotState::NotCleared},
        {"save of a stage on the server", 3, 3, 3, Event::Save, 4, 3, 3, SlotState::NotCleared},
        {"skin of a stage on the server", 3, 3, 3, Event::Skin, 4, 4, 3, SlotState::ClearedNewer},
        {"skin of a stage never cleared", 2, 0, 0, Event::Skin, 3, 1, 0, SlotState::NotCleared},
        {"skin of a cleared stage", 5, 5, 2, Event::Skin, 6, 6, 2, SlotState::ClearedNewer},
        {"skin of an empty slot", 0, 0, 0, Event::Skin, 0, 0, 0, SlotState::Empty},
    };
    int slotNo = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++slotNo;
        setCounters(slotNo, c.S, c.C, c.V);
        auto slot = open(slotNo);
        apply(*slot, c.event);
        MainStores again(game.storage()); // flushed: the next start reads it all
        const SaveSlot after = again.slot(slotNo);
        EXPECT_EQ(after.save_ver(), c.S2);
        EXPECT_EQ(after.clear_ver(), c.C2);
        EXPECT_EQ(after.server_ver(), c.V2);
        EXPECT_EQ(slotState(after), c.state);
        // Only the skin event chooses a skin, so only there is the stored number known to be 5.
        if (c.event == Event::Skin) {
            EXPECT_EQ(after.skin_no(), 5);
        }
        EXPECT_TRUE(thumbnailExists(slotNo)) << "every save writes the thumbnail";
        // S2 is 0 only in the last case, where setCounters wrote no layers either; a grid found
        // there could only have come from _save_skin.
        EXPECT_EQ(after.no().is_null(), c.S2 == 0) << "a skin alone stores no grid";
    }
}

TEST_F(SlotStore, DamagedCountersNeitherWrapNorLeaveASavedStageEmpty)
{
    struct Case {
        const char* what;
        int S, C, V;
        Event event;
        int S2, C2;
        SlotState state;
    };
    // Adding one to INT_MAX would overflow, so the counter stays there. A counter below zero
    // counts as 0 before the step: -7 becomes 1 and a clear of -2 becomes 1. Plain counting would
    // turn -7 into -6, which still reads as Empty although the slot holds a grid.
    const Case cases[] = {
        {"save at the top of int", INT_MAX, 4, 0, Event::Save, INT_MAX, 4, SlotState::NotCleared},
        {"skin at the top of int", INT_MAX, INT_MAX, 0, Event::Skin, INT_MAX, INT_MAX, SlotState::ClearedNewer},
        {"save below zero", -7, 0, 0, Event::Save, 1, 0, SlotState::NotCleared},
        {"skin with the clear below zero", 3, -2, 0, Event::Skin, 4, 1, SlotState::NotCleared},
    };
    int slotNo = 180;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++slotNo;
        setCounters(slotNo, c.S, c.C, c.V);
        auto slot = open(slotNo);
        apply(*slot, c.event);
        MainStores again(game.storage());
        EXPECT_EQ(again.slot(slotNo).save_ver(), c.S2);
        EXPECT_EQ(again.slot(slotNo).clear_ver(), c.C2);
        EXPECT_EQ(slotState(again.slot(slotNo)), c.state);
    }
}

TEST_F(SlotStore, AnErasedSlotKeepsItsSkinAndLoadsTheDefaultLayout)
{
    auto slot = open(9);
    // The skin is saved while the slot is still empty, so this leaves the save counter at 0 and
    // the _save below is the slot's first.
    skin->setSkin(12, main().skinBitmap(12));
    slot->_save_skin();
    slot->setNo(4, 4, kBlock);
    slot->_save();
    main().slot(9).set_hash(std::string(32, 'a'));
    slot.reset();
    main().slot(9).erase();
    EXPECT_FALSE(thumbnailExists(9));
    EXPECT_EQ(storedAfterRestart(9, "skin_no"), 12);
    EXPECT_TRUE(storedAfterRestart(9, "hash").is_null());
    EXPECT_EQ(slotState(main().slot(9)), SlotState::Empty);
    slot = open(9);
    EXPECT_EQ(slot->no(4, 4), kEmpty);
    EXPECT_EQ(slot->no(30, 8), monoNo(MonoKind::Goal));
    // Loading sets the shared holder from the stored skin number, which the erase has kept.
    EXPECT_EQ(skin->skin_no, 12);
}

TEST(OldNumbers, OlderStagesTurnIntoTodaysNumbers)
{
    struct Case {
        MonoKind stored;
        int pram1;
        MonoKind now;
        int nowPram1;
    };
    // The old kinds that differed only in direction or shape become one kind whose first parameter
    // tells them apart. For SidePipe the old parameter matters: 0 gives 2, while 1 and the
    // out-of-range 7 both give 3. PipeCrossing drops its stored 5 and takes 2.
    const Case cases[] = {
        {MonoKind::SidePipe, 0, MonoKind::Pipe, 2},       {MonoKind::SidePipe, 1, MonoKind::Pipe, 3},
        {MonoKind::SidePipe, 7, MonoKind::Pipe, 3},       {MonoKind::PipeHorizontal, 0, MonoKind::PipePiece, 1},
        {MonoKind::PipeCrossing, 5, MonoKind::PipePiece, 2}, {MonoKind::SpikeDown, 0, MonoKind::SpikeUp, 1},
        {MonoKind::SpikeLeft, 0, MonoKind::SpikeUp, 2},   {MonoKind::SpikeRight, 0, MonoKind::SpikeUp, 3},
        {MonoKind::ConveyorRight, 0, MonoKind::ConveyorLeft, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(monoNo(c.stored));
        const auto now = currentFormOf(monoNo(c.stored), c.pram1);
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(now->no, monoNo(c.now));
        EXPECT_EQ(now->pram1, c.nowPram1);
    }
    // Today's numbers give no value, so converting a second time changes nothing. Pipe with
    // parameter 2 is itself the result of SidePipe 0 and must not be turned again.
    for (MonoKind current : {MonoKind::SpikeUp, MonoKind::Pipe, MonoKind::ConveyorLeft, MonoKind::Empty,
                             MonoKind::PlayerStart}) {
        EXPECT_FALSE(currentFormOf(monoNo(current), 2).has_value()) << monoNo(current);
    }
}

TEST_F(SlotStore, OldNumbersAreConvertedInTheStoreItselfAtLoad)
{
    json no = grid(kEmpty), p1 = grid(0), p2 = grid(0);
    no[2][3] = monoNo(MonoKind::SidePipe);
    p2[2][3] = 2;
    no[4][4] = monoNo(MonoKind::ConveyorRight);
    no[5][12] = monoNo(MonoKind::SpikeLeft); // below the stage, converted all the same
    main().slot(11).setLayers(no, p1, p2);
    main().slot(11).set_save_ver(1);
    // Flushing here leaves nothing pending, so what the later flush writes is the work of the load
    // alone.
    main().so.flush();

    auto slot = open(11);
    EXPECT_EQ(slot->no(2, 3), monoNo(MonoKind::Pipe));
    EXPECT_EQ(slot->pram1(2, 3), 2);
    EXPECT_EQ(slot->pram2(2, 3), 2) << "the second parameter is never touched";
    EXPECT_EQ(slot->haitiArray[2][3]->rotation, 270) << "a pipe facing left";
    EXPECT_EQ(slot->haitiArray[4][4]->scaleX < 0, true) << "a conveyor to the right";
    EXPECT_EQ(slot->no(5, 12), monoNo(MonoKind::SpikeUp));
    // Nobody saved; the next flush stores the conversion.
    main().so.flush();
    EXPECT_EQ(storedAfterRestart(11, "no")[2][3], monoNo(MonoKind::Pipe));
    // The parameter layer was stored full of zeros, so this 1 comes from turning ConveyorRight
    // into ConveyorLeft.
    EXPECT_EQ(storedAfterRestart(11, "pram1")[4][4], 1);
}

TEST_F(SlotStore, DamagedSlotsLoadRepairedAndStayAsStoredUntilTheNextSave)
{
    // One column of five cells instead of 31 of 21. Expected from it are the block, 12 read from
    // the text, empty for null, 3 from cutting 3.7, and empty for text that is no number.
    json shortGrid = json::array({json::array({kBlock, "12", nullptr, 3.7, "abc"})});
    json tooBig = grid(kEmpty);
    // Far above INT_MAX, which is 2147483647. The check after the save wants a whole number in
    // this cell as in the others.
    tooBig[1][1] = 1e12;
    struct Case {
        const char* what;
        json no, pram1, pram2, skin;
        int cell00, cell01, cell02, cell03, cell04; // column 0, rows 0 to 4
        int skinNo;
        // The default layout is also empty in the five cells compared, so this flag asks for a
        // look at the goal to tell it from an empty grid.
        bool defaultLayout;
    };
    // An object layer that is no list at all brings the default layout, while one with unusable
    // cells keeps the cells it can. Skin 21 is kept and 22 falls back to 0, as do -1, null and
    // text.
    const Case cases[] = {
        {"layers of one short column", shortGrid, json(), json(), 3, kBlock, 12, kEmpty, 3, kEmpty, 3, false},
        {"object layer not a list", 42, grid(0), grid(0), 2, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, 2, true},
        {"object layer a text", "kai,kai", json(), json(), json(), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, 0, true},
        {"parameters missing", grid(kBlock), json(), "x", 21, kBlock, kBlock, kBlock, kBlock, kBlock, 21, false},
        {"a number no int holds", tooBig, grid(0), grid(0), 22, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, 0, false},
        {"skin below the table", grid(kEmpty), grid(0), grid(0), -1, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, 0, false},
        {"skin as a text", grid(kEmpty), grid(0), grid(0), "abc", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, 0, false},
    };
    int slotNo = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++slotNo;
        main().so.set(SaveSlot::key(slotNo, "no"), c.no);
        main().so.set(SaveSlot::key(slotNo, "pram1"), c.pram1);
        main().so.set(SaveSlot::key(slotNo, "pram2"), c.pram2);
        main().so.set(SaveSlot::key(slotNo, "skin_no"), c.skin);
        main().so.set(SaveSlot::key(slotNo, "save_ver"), 4);
        main().so.flush();

        auto slot = open(slotNo);
        const int expected[] = {c.cell00, c.cell01, c.cell02, c.cell03, c.cell04};
        for (int r = 0; r < 5; ++r) EXPECT_EQ(slot->no(0, r), expected[r]) << "row " << r;
        if (c.defaultLayout) {
            EXPECT_EQ(slot->no(30, 8), monoNo(MonoKind::Goal));
        }
        EXPECT_EQ(skin->skin_no, c.skinNo);
        EXPECT_NE(skin->bitmap()->graphics.cmds.at(0).bitmap, nullptr) << "some skin is shown";
        for (int col = 0; col < EditorSlot::kCols; ++col) {
            for (int r = 0; r < EditorSlot::kRows; ++r) {
                // Rows 10 to 20 hold numbers but never a picture, and a negative number is an
                // empty cell.
                ASSERT_EQ(slot->haitiArray[col][r] != nullptr, r < 10 && slot->no(col, r) >= 0) << col << "," << r;
            }
        }

        // Flushed by someone else: still exactly what was stored.
        main().so.flush();
        // The repair lives in the editor's own grids until a save, unlike the conversion of old
        // numbers, which the next flush writes. A layer set to null reads back as null, just as a
        // missing key does.
        EXPECT_EQ(storedAfterRestart(slotNo, "no"), c.no);
        EXPECT_EQ(storedAfterRestart(slotNo, "pram1"), c.pram1);
        EXPECT_EQ(storedAfterRestart(slotNo, "skin_no"), c.skin);

        // The next save stores the grid as shown, 31 columns of 21 whole numbers.
        slot->_save();
        const json saved = storedAfterRestart(slotNo, "no");
        ASSERT_EQ(saved.size(), 31u);
        for (const json& column : saved) {
            ASSERT_EQ(column.size(), 21u);
            for (const json& v : column) ASSERT_TRUE(v.is_number_integer());
        }
        EXPECT_EQ(saved[0][1], expected[1]);
        EXPECT_EQ(storedAfterRestart(slotNo, "pram2").size(), 31u);
        EXPECT_EQ(main().slot(slotNo).save_ver(), 5);
    }
}
