// The editor's road through the game: a stage built, kept, test-played to a
// clear and found again after a restart, and what the editor does with
// presses it must not act on, strokes that never lift and damaged slots.
#include <gtest/gtest.h>

#include "game/clips/SharedClips.h"
#include "runtime/image/Png.h"
#include "tests/screens/editor_support.h"
#include "tests/support/KeyboardPlatform.h"
#include "tests/support/PlayStart.h"

using namespace editortest;
using nlohmann::json;

namespace {

// The three layers go into one value, so a single comparison covers the object numbers and both
// parameter layers. Compare it with a snapshot taken before the editor is left.
json layersOf(const SakuseiScene& e) { return json::array({*e.grid->haitiNo, *e.grid->haitiPram1, *e.grid->haitiPram2}); }

// A slide over cells of a row, from the first to the last, lifted at the end.
void slide(GameFixture& g, int row, std::initializer_list<int> cols, bool lift = true)
{
    // The first cell gets the press and each later one a move, all as pointer 0. With lift false
    // that pointer is still down on return, so the caller has to decide how the stroke ends.
    rt::Stage& stage = g.app().stage();
    bool first = true;
    // Declared outside the loop because the lift needs the last cell's point. The list must hold
    // at least one cell, or a lift would be sent with no press before it.
    rt::Point p;
    for (int c : cols) {
        p = cellPoint(*editorScreen(g), c, row);
        if (first) stage.pointerDown(0, p.x, p.y);
        else stage.pointerMove(0, p.x, p.y);
        first = false;
    }
    if (lift) stage.pointerUp(0, p.x, p.y);
}

// The editor on slot 1 in slide mode with object 47 picked; false when it did not open.
bool openSlideMode(GameFixture& g)
{
    // The pick has to come before the mode button: it opens the popup that holds the button, and
    // each opening resets the mode to tap.
    if (!openEditor(g)) return false;
    pick(g, 47);
    pressNew(g, "haichi_mode_btn1");
    return true;
}

// A short stage in slot 1: the goal two cells right of the start, on a floor.
void buildShortStage(GameFixture& g)
{
    // place leaves the popup open, so the next tap and confirm put a second block at column 2.
    // With the new layout's block at column 0 that gives a floor over columns 0 to 2 of row 9. The
    // popup must then be closed before a placed object can be opened.
    place(g, 0, 1, 9);
    tapCell(g, 2, 9);
    pressNew(g, "yes_btn");
    pressNew(g, "close_btn");
    // The goal of the new layout stands at column 30, row 8. Tapping it opens the edit, tapping
    // the free cell at column 2 chooses where it goes, and the confirm moves it.
    tapCell(g, 30, 8);
    tapCell(g, 2, 8);
    pressPlaced(g, "yes_btn");
}

bool bandHasColour(const rt::BitmapData& b)
{
    // Samples every seventh pixel: 13 rows from 110 to 194 and 43 columns from 5 to 299. The mask
    // drops the alpha byte, so opaque black counts as empty and one coloured sample is enough.
    for (int y = 110; y < 200; y += 7)
        for (int x = 5; x < 305; x += 7)
            if ((b.at(x, y) & 0x00FFFFFF) != 0) return true;
    return false;
}

} // namespace

TEST(EditorFlow, AStageBuiltInBothModesIsFoundAgainAsItWasSaved)
{
    // The folder is declared outside the inner block so that it outlives the first fixture. The
    // second fixture gets the same options and so reads what the first one left there.
    TempDir storage;
    GameOptions o;
    o.storage = storage.path();
    json saved;
    int S = 0;
    {
        GameFixture g(o);
        ASSERT_TRUE(openEditor(g));
        place(g, 13, 4, 7); // tap mode, with values
        // The popup is still open on object 13 after place, so the key changes the values of the
        // next placement at column 5, not of the one already at column 4.
        pressNew(g, "key4");
        tapCell(g, 5, 7);
        pressNew(g, "yes_btn");
        pressNew(g, "close_btn");
        pick(g, 47); // slide mode
        pressNew(g, "haichi_mode_btn1");
        slide(g, 3, {6, 7, 8, 9, 10});
        pressNew(g, "close_btn");
        place(g, 65, 20, 4); // a chain ball, then its chain made longer
        pressNew(g, "close_btn");
        // The popup for new objects had to close first. Now the tap opens the placed ball, and the
        // key and confirm go to the popup for placed objects.
        tapCell(g, 20, 4);
        pressPlaced(g, "key8");
        pressPlaced(g, "yes_btn");
        tapOn(g, partAt(editorScreen(g), "skin_btn"));
        tapOn(g, partAt(editorScreen(g), "skin_pop/skin7_btn"));
        SakuseiScene* e = editorScreen(g);
        saved = layersOf(*e);
        // The counter goes up once per save: the two confirms of object 13 make 1 and 2, the
        // stroke over five cells 3, the chain ball 4, its longer chain 5 and the skin 6.
        S = slotOf(g).save_ver();
        EXPECT_EQ(S, 6) << "four placements, one stroke and one change, then the skin raised it once more";
        EXPECT_EQ(slotOf(g).clear_ver(), 1) << "the skin raised it too";
        tapOn(g, partAt(e, "toSlot_btn"));
        ASSERT_TRUE(waitStarted<SlotScene>(g));
        g.frames(2);
        // Cards count from 0 and slots from 1, so card 0 shows slot 1.
        SlotMenu* card = slotScreen(g)->cards[0];
        // Frame 4 shows here with save_ver at 6 and clear_ver at 1, so this state does not need
        // the two counters to be equal.
        EXPECT_EQ(clipOf(card, "stat_msg")->currentFrame(), 4) << "the skin change raised both counters";
        ASSERT_TRUE(card->cap);
        EXPECT_TRUE(bandHasColour(*card->cap->graphics.cmds.at(0).bitmap));
        tapOn(g, partAt(card, "sam"));
        ASSERT_TRUE(waitStarted<SakuseiScene>(g));
        // The editor was left and started again, so the pointer is fetched anew. The one from
        // before the slot screen must not be used here.
        e = editorScreen(g);
        EXPECT_EQ(layersOf(*e), saved);
        EXPECT_EQ(e->skin->skin_no, 7);
        EXPECT_EQ(pictureAt(*e, 5, 7)->rotation, 90) << "the look comes back with the values";
        // The fifth link is there because key8 was confirmed on the ball, so this checks that the
        // second parameter is also drawn again and not just stored.
        EXPECT_TRUE(pictureAt(*e, 20, 4)->fire(5)->visible);
    }
    // After a restart: the same slot, counters and picture.
    GameFixture g(o);
    // This fixture starts with nothing in memory, so the layers, the counter and the skin compared
    // below must come from the storage folder. S and saved live outside the block for this
    // comparison.
    ASSERT_TRUE(openEditor(g));
    EXPECT_EQ(layersOf(*editorScreen(g)), saved);
    EXPECT_EQ(slotOf(g).save_ver(), S);
    EXPECT_EQ(slotOf(g).skin_no(), 7);
    const auto bytes = MyFile(SaveSlot::thumbnailName(1)).read();
    ASSERT_TRUE(bytes);
    const rt::PngResult png = rt::decodePng(*bytes);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.bitmap->width, 310);
    EXPECT_EQ(png.bitmap->height, 310);
    // Row 20 lies above the rows from 110 that the colour check samples. The value includes full
    // alpha, so a transparent pixel would fail here.
    EXPECT_EQ(png.bitmap->at(150, 20), 0xFF000000u) << "black above the field's band";
}

TEST(EditorFlow, ATestPlayToTheGoalMarksTheSlotClearedForGood)
{
    TempDir storage;
    GameOptions o;
    o.storage = storage.path();
    {
        GameFixture g(o);
        ASSERT_TRUE(openEditor(g));
        buildShortStage(g);
        // Taken before the test play, so the later comparison shows that the clear is recorded for
        // the very version that was played.
        const int S = slotOf(g).save_ver();
        tapOn(g, partAt(editorScreen(g), "toGame_btn"));
        ASSERT_TRUE(waitStarted<GameScene>(g));
        GameScene* play = g.main().screen<GameScene>();
        const rt::Point right = padCentre(*padOf(g), 2);
        // The finger is held on the pad's right button until the clear popup shows, and lifted
        // after that. The goal is two columns from the start, and 400 frames is the limit for
        // getting there.
        g.app().stage().pointerDown(1000, right.x, right.y);
        ASSERT_GT(g.framesUntil([&] { return play->clear_test_pop->visible; }, 400), 0);
        g.app().stage().pointerUp(1000, right.x, right.y);
        // clear_ver takes the value of save_ver instead of counting up by one, which is how the
        // slot knows that its present version has been cleared.
        EXPECT_EQ(g.main().slot(1).clear_ver(), S);
        tapOn(g, play->clear_test_pop->getChildByName("backSakusei"));
        ASSERT_TRUE(waitStarted<SakuseiScene>(g));
        EXPECT_TRUE(shown(editorScreen(g), "send_ok"));
        EXPECT_FALSE(shown(editorScreen(g), "servar_dame")) << "the upload is open";
        // The game is closed at once, with nothing else flushing the store.
    }
    GameFixture g(o);
    ASSERT_TRUE(openSlots(g));
    EXPECT_EQ(clipOf(slotScreen(g)->cards[0], "stat_msg")->currentFrame(), 4) << "cleared, not on the server";
    // S went out of scope with the first fixture, so the two stored counters are compared with
    // each other. Equal values mean the clear reached the storage before the game closed.
    EXPECT_EQ(g.main().slot(1).clear_ver(), g.main().slot(1).save_ver());
}

TEST(EditorFlow, AnErasedSlotOpensOnTheNewLayoutWithItsSkin)
{
    GameFixture g;
    ASSERT_TRUE(openEditor(g));
    place(g, 44, 9, 9);
    pressNew(g, "close_btn");
    // The skin is changed before the erase so that it differs from a fresh slot's and can be told
    // apart afterwards.
    tapOn(g, partAt(editorScreen(g), "skin_btn"));
    tapOn(g, partAt(editorScreen(g), "skin_pop/skin12_btn"));
    tapOn(g, partAt(editorScreen(g), "toSlot_btn"));
    ASSERT_TRUE(waitStarted<SlotScene>(g));
    SlotScene* s = slotScreen(g);
    tapOn(g, partAt(s->cards[0], "del_all_btn"));
    // The erase takes two presses of the same button, and the slot screen starts again after the
    // second. The screen must then be fetched anew, since s belongs to the one before the erase.
    tapOn(g, partAt(s->del_pop, "ok_btn"));
    tapOn(g, partAt(s->del_pop, "ok_btn"));
    ASSERT_TRUE(waitStarted<SlotScene>(g));
    EXPECT_EQ(clipOf(slotScreen(g)->cards[0], "stat_msg")->currentFrame(), 1);
    tapOn(g, partAt(slotScreen(g)->cards[0], "sam"));
    ASSERT_TRUE(waitStarted<SakuseiScene>(g));
    SakuseiScene* e = editorScreen(g);
    // -1 marks a free cell, so object 44 is gone, while the goal, object 17, is back at its
    // starting place at column 30, row 8.
    EXPECT_EQ(e->grid->no(9, 9), -1);
    EXPECT_EQ(e->grid->no(30, 8), 17);
    EXPECT_EQ(e->skin->skin_no, 12);
    // The cover over test play is back, as in a slot with nothing saved: it goes away with the
    // first save.
    EXPECT_TRUE(shown(e, "play_dame"));
}

TEST(EditorFlow, ControlsUnderAnOpenPopupTakeNoPress)
{
    GameFixture g(recorded());
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    // Gives the second pass something to edit. The popup is closed again so that both passes begin
    // with the editor idle.
    place(g, 1, 10, 5);
    pressNew(g, "close_btn");
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing a placed object" : "placing a new one");
        if (editing) tapCell(g, 10, 5);
        else pick(g, 1);
        // A press that got through would change one of these two, so both are compared after each
        // palette tap, in addition to the check for silence.
        const int state = e->selectFlg, object = e->selectMonoNo;
        // The skin button and the palette lie under the mask or the popup.
        EXPECT_TRUE(g.soundsOf([&] { tapOn(g, partAt(e, "skin_btn")); }).empty());
        EXPECT_FALSE(shown(e, "skin_pop"));
        for (const char* button : {"btn40", "btn1"}) {
            EXPECT_TRUE(g.soundsOf([&] { tapOn(g, partAt(e, button)); }).empty()) << button;
            EXPECT_EQ(e->selectFlg, state);
            EXPECT_EQ(e->selectMonoNo, object) << button;
        }
        // Test play and the upload are hidden.
        g.tap(489, 35);
        // These are plain stage coordinates, because the hidden buttons cannot be aimed at as
        // visible parts. Had test play started, the editor would no longer be the current screen.
        g.tap(679, 35);
        EXPECT_EQ(editorScreen(g), e);
        // A popup can be visible and still parked off the screen, so it counts as open only when
        // it also stands at x 480.
        EXPECT_FALSE(e->send_pop->visible && e->send_pop->x == 480);
        // A pick from code while a placed object is edited is ignored: its
        // picture is hidden for the whole edit.
        if (editing) {
            // Called directly because a tap cannot reach the palette here. The handler itself has
            // to refuse while selectFlg is 2, the state of editing a placed object, or that
            // object's picture would stay hidden.
            e->_sentaku(*e->palette[0]);
            EXPECT_EQ(e->selectFlg, 2);
            EXPECT_TRUE(e->sentaku_pop->shown());
            e->_skin_btn();
            EXPECT_FALSE(shown(e, "skin_pop"));
            pressPlaced(g, "close_btn");
            EXPECT_TRUE(pictureAt(*e, 10, 5)->visible);
        } else {
            pressNew(g, "close_btn");
        }
    }
}

TEST(EditorFlow, TheKeysHoldThePadInPlayAndPressNothingOnTheMenus)
{
    GameOptions o = recorded();
    o.keyboard = true;
    GameFixture g(o);
    KeyboardPlatform& keys = *g.keyboard();
    const char* const names[] = {"Left", "A", "Right", "D", "Space", "Up", "W"};
    // One full press and release of each key, then a frame so that whatever they set off can show
    // up in the sounds and the state checked by the caller.
    const auto everyKey = [&] {
        for (const char* k : names) {
            keys.pressKey(g.app(), k);
            keys.releaseKey(g.app(), k);
        }
        g.frames(1);
    };
    ASSERT_TRUE(openSlots(g));
    SlotScene* slots = slotScreen(g);
    EXPECT_EQ(keys.boundKeys(), 0u);
    EXPECT_TRUE(g.soundsOf(everyKey).empty());
    EXPECT_EQ(slotScreen(g), slots);
    EXPECT_FALSE(slots->del_pop->visible);
    tapOn(g, partAt(slots->cards[0], "sam"));
    ASSERT_TRUE(waitStarted<SakuseiScene>(g));
    SakuseiScene* e = editorScreen(g);
    EXPECT_EQ(keys.boundKeys(), 0u);
    EXPECT_TRUE(g.soundsOf(everyKey).empty()) << "no palette button, no cell";
    EXPECT_EQ(e->selectFlg, 0);
    // Test play is covered until the slot has been saved once, and this placement makes that save.
    // Closing the popup brings the button back.
    place(g, 1, 4, 9);
    pressNew(g, "close_btn");

    // In play the keys are fingers on the pad's buttons.
    tapOn(g, partAt(e, "toGame_btn"));
    ASSERT_TRUE(waitStarted<GameScene>(g));
    g.frames(1);
    // Seven names and seven bound keys: the list above is the whole set, so a key added to the pad
    // has to be added there too.
    EXPECT_EQ(keys.boundKeys(), std::size(names));
    keys.pressKey(g.app(), "Right");
    // Index 2 is the pad's right button. It reads 1 while the key is down and returns to 0 on
    // release, as with a finger.
    EXPECT_EQ(padOf(g)->myStatsArray[2], 1);
    keys.releaseKey(g.app(), "Right");
    EXPECT_EQ(padOf(g)->myStatsArray[2], 0);

    // Back in the editor they press nothing again.
    tapOn(g, g.main().screen<GameScene>()->back_btn);
    ASSERT_TRUE(waitStarted<SakuseiScene>(g));
    EXPECT_EQ(keys.boundKeys(), 0u);
    EXPECT_TRUE(g.soundsOf(everyKey).empty());
    EXPECT_EQ(editorScreen(g)->selectFlg, 0);
}

TEST(EditorFlow, ASecondFingerDuringASlideIsNoStroke)
{
    GameFixture g;
    ASSERT_TRUE(openSlideMode(g));
    SakuseiScene* e = editorScreen(g);
    rt::Stage& stage = g.app().stage();
    const auto at = [&](int c, int r) { return cellPoint(*e, c, r); };
    // Pointer 0 owns the stroke from here on. Pointer 1001 presses, moves and lifts in between,
    // and its cells at columns 8 and 9 have to stay free.
    stage.pointerDown(0, at(2, 2).x, at(2, 2).y);
    stage.pointerDown(1001, at(8, 6).x, at(8, 6).y);
    stage.pointerMove(1001, at(9, 6).x, at(9, 6).y);
    stage.pointerMove(0, at(3, 2).x, at(3, 2).y);
    stage.pointerUp(1001, at(9, 6).x, at(9, 6).y);
    EXPECT_EQ(slotOf(g).save_ver(), 0) << "the second finger's lift ends nothing";
    // The first finger goes on to a new cell after the other has lifted, which shows that the
    // stroke is still open and not merely unsaved.
    stage.pointerMove(0, at(4, 2).x, at(4, 2).y);
    stage.pointerUp(0, at(4, 2).x, at(4, 2).y);
    for (int c : {2, 3, 4}) EXPECT_EQ(e->grid->no(c, 2), 47) << c;
    EXPECT_EQ(e->grid->no(8, 6), -1);
    EXPECT_EQ(e->grid->no(9, 6), -1);
    EXPECT_EQ(slotOf(g).save_ver(), 1);
}

TEST(EditorFlow, AStrokeThatNeverLiftsIsStillSaved)
{
    // Each case ends a stroke without a pointerUp, the event that normally makes the save.
    struct Case {
        const char* how;
        std::function<void(GameFixture&)> end;
    };
    const Case cases[] = {
        {"the editor is left", [](GameFixture& g) { g.main().toSlot(); }},
        {"the game goes to the background", [](GameFixture& g) { g.app().sendDeactivate(); }},
        {"the game closes", [](GameFixture& g) { g.app().sendExiting(); }},
        {"a new press comes without a lift",
         [](GameFixture& g) {
             SakuseiScene* e = editorScreen(g);
             const rt::Point p = cellPoint(*e, 20, 7);
             rt::Event press{rt::EventType::MouseDown, p.x, p.y};
             // The press goes straight to the handler while the first stroke is still open. The
             // cells drawn before it must be saved by then, since no lift will come for them.
             e->_ami_tap(press);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new folder for each case, so that the count starts at 0 and the cells found after the
        // restart cannot come from the case before.
        TempDir storage;
        GameOptions o;
        o.storage = storage.path();
        {
            GameFixture g(o);
            ASSERT_TRUE(openSlideMode(g));
            slide(g, 5, {3, 4, 5}, false);
            // Still 0 with three cells drawn, so the 1 checked below can only come from the way
            // the stroke ends.
            EXPECT_EQ(slotOf(g).save_ver(), 0);
            c.end(g);
            EXPECT_EQ(g.main().slot(1).save_ver(), 1);
        }
        GameFixture g(o);
        ASSERT_TRUE(openEditor(g));
        for (int col : {3, 4, 5}) EXPECT_EQ(editorScreen(g)->grid->no(col, 5), 47) << col;
    }
}

TEST(EditorFlow, AStrokeHeldWhenTheGameLeavesEndsThereAsOnALift)
{
    GameFixture g;
    ASSERT_TRUE(openSlideMode(g));
    SakuseiScene* e = editorScreen(g);
    slide(g, 5, {3, 4, 5}, false);
    EXPECT_EQ(slotOf(g).save_ver(), 0);
    // No pointerUp is sent here. The stroke has to be saved and closed by the leaving itself, and
    // ami_tap_flg at 0 shows that no stroke is open afterwards.
    g.awayAndBack();
    EXPECT_EQ(slotOf(g).save_ver(), 1) << "saved once, as at finger up";
    EXPECT_EQ(e->ami_tap_flg, 0);
    // The finger, still down on coming back, drew its stroke before the
    // game left: moving it places nothing, and its lift saves nothing more.
    rt::Stage& stage = g.app().stage();
    const rt::Point on = cellPoint(*e, 6, 5);
    stage.pointerMove(0, on.x, on.y);
    stage.pointerUp(0, on.x, on.y);
    EXPECT_EQ(e->grid->no(6, 5), -1);
    EXPECT_EQ(slotOf(g).save_ver(), 1);
    for (int col : {3, 4, 5}) EXPECT_EQ(e->grid->no(col, 5), 47) << col;
    // The next stroke draws as ever.
    slide(g, 6, {3, 4});
    EXPECT_EQ(e->grid->no(4, 6), 47);
    // The counter reaches 2 with this stroke, so the old finger's late lift left nothing behind
    // that would block or double the next save.
    EXPECT_EQ(slotOf(g).save_ver(), 2);
}

TEST(EditorFlow, ADamagedSlotOpensRepairedAndKeepsItsStoredValuesUntilAChange)
{
    struct Case {
        const char* what;
        json no, pram1, pram2;
        bool anythingShown; // the stored stage shows, repaired
    };
    json column = json::array();
    // Layers are stored column first. Each column has 21 rows, all free except for object 0 in row
    // 9.
    for (int r = 0; r < 21; ++r) column.push_back(r == 9 ? json(0) : json(-1));
    json shortGrid = json::array({column, column}); // two columns only
    json full = json::array();
    for (int c = 0; c < 31; ++c) full.push_back(column);
    const Case cases[] = {
        {"not a list", "garbage", nullptr, nullptr, false},
        {"two columns", shortGrid, shortGrid, shortGrid, true},
        {"no parameter layers", full, nullptr, nullptr, true},
        {"cells that are no numbers", json::array({json::array({"x", json::object(), 1e30})}), json::array(), json(7),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture g;
        SaveSlot slot = g.main().slot(1);
        // The layers go into the slot as they are, without passing the editor's own checks, which
        // is how the damaged values get there.
        slot.setLayers(c.no, c.pram1, c.pram2);
        // A count above 0 makes the slot one that has been saved, and the first change must take
        // it from 3 to 4.
        slot.set_save_ver(3);
        ASSERT_TRUE(openSlots(g));
        g.frames(2);
        tapOn(g, partAt(slotScreen(g)->cards[0], "sam"));
        ASSERT_TRUE(waitStarted<SakuseiScene>(g));
        SakuseiScene* e = editorScreen(g);
        if (c.anythingShown) {
            // Column 1 exists in the grid of two columns as well as in the full one, so the same
            // cell serves each case that has a stage to show.
            EXPECT_EQ(e->grid->no(1, 9), 0);
        }
        EXPECT_EQ(g.main().slot(1).no(), c.no) << "stored as it was";
        // The first change stores the repaired grid.
        place(g, 44, 15, 2);
        EXPECT_EQ(g.main().slot(1).save_ver(), 4);
        const json& stored = g.main().slot(1).no();
        ASSERT_TRUE(stored.is_array());
        EXPECT_EQ(stored.size(), 31u);
        EXPECT_EQ(stored[15][2], 44);
        // place leaves its popup open, and the test play button is hidden as long as it is. It has
        // to be closed before the next tap.
        tapOn(g, partAt(e->sentaku_pop_new, "close_btn"));
        tapOn(g, partAt(e, "toGame_btn"));
        ASSERT_TRUE(waitStarted<GameScene>(g)) << "the repaired stage plays";
    }
}
