// The editing on the grid through the real editor: placing in tap mode and in
// slide mode, editing, moving and erasing placed objects, the one key and the
// start and goal that stay, the saves each change makes.
#include <gtest/gtest.h>

#include "game/clips/SharedClips.h"
#include "tests/screens/editor_support.h"

using namespace editortest;

namespace {

std::string toastText(SakuseiScene* e)
{
    // A part that is not a text field gives an empty string, so the caller's comparison fails
    // instead of a null pointer being read.
    auto* msg = dynamic_cast<rt::TextField*>(partAt(e->child<PopMsg>("pop_msg"), "_in/msg"));
    return msg ? msg->text : "";
}

} // namespace

TEST(EditorGrid, APickOpensTheNewObjectPopupInTapModeAndHidesTheButtons)
{
    GameFixture g(recorded());
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    // Slide mode is stored on purpose before the pick, so the 0 checked further down has to come
    // from the opening of the popup and not from a fresh store.
    g.main().storeInt("haichi_mode", 1);
    EXPECT_EQ(g.soundsOf([&] { pick(g, 13); }), kClick);
    EXPECT_EQ(e->selectFlg, 1);
    EXPECT_EQ(e->selectMonoNo, 13);
    // For a new object both numbers are the same. They part in the popup for placed objects, where
    // selectMonoNo stays what the object is and afterMonoNo becomes what it will turn into.
    EXPECT_EQ(e->afterMonoNo, 13);
    EXPECT_TRUE(e->sentaku_pop_new->shown());
    // The open popup stands at x 480. Closed popups and the waiting cursor are parked at x 3000,
    // off the field, so the position tells the states apart as well as visibility does.
    EXPECT_EQ(e->sentaku_pop_new->x, 480);
    EXPECT_EQ(e->sentaku_pop_new->y, 616);
    EXPECT_EQ(g.main().storedInt("haichi_mode"), 0) << "every opening starts in tap mode";
    EXPECT_FALSE(shown(e->sentaku_pop_new, "damedame"));
    EXPECT_TRUE(shown(e, "misentaku"));
    EXPECT_TRUE(shown(e, "haichiMask"));
    EXPECT_EQ(e->ami->alpha, 1);
    EXPECT_FALSE(shown(e, "toGame_btn"));
    EXPECT_FALSE(shown(e, "server_btn"));
    EXPECT_TRUE(shown(e, "servar_dame")) << "the covers stay";
    ASSERT_TRUE(e->cursorPicture());
    EXPECT_EQ(e->cursorPicture()->shurui, 13);
    EXPECT_EQ(e->haitimove->x, 3000) << "the cursor waits for a cell";
}

TEST(EditorGrid, TapModePlacesOnAChosenFreeCellAndSavesEachPlacement)
{
    GameFixture g(recorded());
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    pick(g, 1);
    // A confirm before any cell is chosen is refused.
    EXPECT_EQ(g.soundsOf([&] { pressNew(g, "yes_btn"); }), kRefusal);
    // An occupied cell is refused and the cursor stays where it was.
    EXPECT_EQ(g.soundsOf([&] { tapCell(g, 0, 9); }), kRefusal);
    EXPECT_EQ(e->haitimove->x, 3000);
    EXPECT_EQ(g.soundsOf([&] { tapCell(g, 5, 6); }), kClick);
    // cellPoint gives a point on the stage, while the cursor is placed in the scene's own
    // coordinates, so the point has to be converted before the two are compared.
    const rt::Point centre = e->globalToLocal(cellPoint(*e, 5, 6));
    EXPECT_EQ(e->haitimove->x, centre.x);
    EXPECT_EQ(e->haitimove->y, centre.y);
    EXPECT_FALSE(shown(e, "misentaku"));
    EXPECT_EQ(g.soundsOf([&] { pressNew(g, "yes_btn"); }), kClick);
    EXPECT_EQ(e->grid->no(5, 6), 1);
    ASSERT_TRUE(pictureAt(*e, 5, 6));
    EXPECT_EQ(pictureAt(*e, 5, 6)->shurui, 1);
    EXPECT_EQ(toastText(e), "OK");
    // The toast of a placement stands 20 above the centre of the cell.
    EXPECT_EQ(e->child<PopMsg>("pop_msg")->y, centre.y - 20);
    EXPECT_EQ(slotOf(g).save_ver(), 1);
    EXPECT_TRUE(MyFile(SaveSlot::thumbnailName(1)).exists());
    // The confirm parks the cursor again, and with it the chosen cell is used up. That is why the
    // next confirm is refused until another cell is tapped.
    EXPECT_EQ(e->haitimove->x, 3000);
    EXPECT_TRUE(e->sentaku_pop_new->shown()) << "open for the next placement";
    // A second confirm without a new tap places nothing and writes nothing.
    EXPECT_EQ(g.soundsOf([&] { pressNew(g, "yes_btn"); }), kRefusal);
    EXPECT_EQ(slotOf(g).save_ver(), 1);
    tapCell(g, 6, 6);
    pressNew(g, "yes_btn");
    EXPECT_EQ(slotOf(g).save_ver(), 2);
    // Closing the popup: idle again, and the slot's state shows.
    EXPECT_EQ(g.soundsOf([&] { pressNew(g, "close_btn"); }), kClick);
    EXPECT_EQ(e->selectFlg, 0);
    EXPECT_FALSE(e->sentaku_pop_new->shown());
    EXPECT_EQ(e->sentaku_pop_new->x, 3000);
    EXPECT_FALSE(shown(e, "haichiMask"));
    EXPECT_EQ(e->ami->alpha, 0);
    EXPECT_TRUE(shown(e, "toGame_btn"));
    // The first save lifts the cover from test play but not the one from the upload, which stays
    // until the stage has been cleared.
    EXPECT_FALSE(shown(e, "play_dame")) << "test play is open once the slot is saved";
    EXPECT_TRUE(shown(e, "servar_dame"));
    EXPECT_TRUE(shown(e, "mi_clear"));
    EXPECT_TRUE(shown(e, "mi_clear2"));
}

TEST(EditorGrid, AStrokeInSlideModePlacesOnEveryFreeCellOnceAndSavesOnceWhenTheFingerLifts)
{
    GameFixture g(recorded());
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    pick(g, 47); // coins
    EXPECT_EQ(g.soundsOf([&] { pressNew(g, "haichi_mode_btn1"); }), kClick);
    EXPECT_EQ(g.main().storedInt("haichi_mode"), 1);
    EXPECT_TRUE(shown(e->sentaku_pop_new, "damedame"));
    // The mode buttons show frame 1 when active and frame 2 when not, the reverse of the keys and
    // blocks, where frame 2 marks the chosen one.
    EXPECT_EQ(clipOf(e->sentaku_pop_new, "haichi_mode_btn1/_in")->currentFrame(), 1);
    EXPECT_EQ(clipOf(e->sentaku_pop_new, "haichi_mode_btn0/_in")->currentFrame(), 2);
    EXPECT_TRUE(g.soundsOf([&] { pressNew(g, "haichi_mode_btn1"); }).empty()) << "the active mode: nothing";
    // The slide mode's mark lets presses through to the buttons.
    auto* slideButton = dynamic_cast<rt::Container*>(partAt(e->sentaku_pop_new, "haichi_mode_btn1"));
    const rt::Point onIt = GameFixture::centreOf(*slideButton);
    // The mark is visible over the popup at this point. The topmost target at the button's centre
    // must still be part of the button, or there would be no way back to tap mode.
    EXPECT_TRUE(slideButton->contains(g.app().stage().hitTarget(onIt.x, onIt.y)));
    pressNew(g, "haichi_mode_btn0");
    EXPECT_EQ(g.main().storedInt("haichi_mode"), 0);
    EXPECT_FALSE(shown(e->sentaku_pop_new, "damedame"));
    pressNew(g, "haichi_mode_btn1");
    // Occupied cells for the stroke to cross.
    e->grid->setNo(3, 4, 0);
    e->grid->placePicture(3, 4);
    e->grid->setNo(5, 4, 0);
    e->grid->placePicture(5, 4);

    rt::Stage& stage = g.app().stage();
    const auto at = [&](int c) { return cellPoint(*e, c, 4); };
    const auto sounds = g.soundsOf([&] {
        stage.pointerDown(0, at(1).x, at(1).y); // the first touch already places
        // The moves land 3 to the right of the centre, still inside the same cell. The first one
        // repeats the cell of the press, and 2, 6 and 7 come twice, to show that a cell is not
        // placed again.
        for (int c : {1, 2, 2, 3, 4, 5, 6, 7, 6, 7}) stage.pointerMove(0, at(c).x + 3, at(c).y);
    });
    // Cells 1, 2, 4, 6 and 7 are placed; 3 and 5 were taken; 6 and 7 again are the same cells.
    EXPECT_EQ(sounds, std::vector<std::string>(5, "clickSound"));
    for (int c : {1, 2, 4, 6, 7}) EXPECT_EQ(e->grid->no(c, 4), 47) << c;
    EXPECT_EQ(e->grid->no(3, 4), 0);
    // ChageCnt counts the cells placed in the open stroke that still wait for a save: five here,
    // from one press and ten moves.
    EXPECT_EQ(e->ChageCnt, 5);
    EXPECT_EQ(slotOf(g).save_ver(), 0) << "nothing saved during the stroke";
    stage.pointerUp(0, at(7).x, at(7).y);
    EXPECT_EQ(slotOf(g).save_ver(), 1) << "one save for the stroke";
    EXPECT_EQ(e->ami_tap_flg, 0);
    // A stroke over taken cells only places nothing and saves nothing.
    stage.pointerDown(0, at(3).x, at(3).y);
    stage.pointerMove(0, at(4).x, at(4).y);
    stage.pointerUp(0, at(4).x, at(4).y);
    EXPECT_EQ(slotOf(g).save_ver(), 1);
    // Leaving the layer ends the stroke as a lift does.
    stage.pointerDown(0, at(10).x, at(10).y);
    // The press placed column 10, and moving off the layer saves it at once, so the counter is 2
    // before the finger lifts. The lift at the end must not save a second time.
    stage.pointerMove(0, 480, 500); // over the popup
    EXPECT_EQ(slotOf(g).save_ver(), 2);
    stage.pointerMove(0, at(11).x, at(11).y);
    EXPECT_EQ(e->grid->no(11, 4), -1) << "back on the layer the stroke is over";
    stage.pointerUp(0, at(11).x, at(11).y);
    EXPECT_EQ(slotOf(g).save_ver(), 2);
}

TEST(EditorGrid, KeysAndBlocksRestyleTheCursorAndThePlacementTakesTheChosenValues)
{
    GameFixture g;
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    SentakuPopNEW* pop = e->sentaku_pop_new;
    pick(g, 13); // spike: direction, and how far it moves
    EXPECT_EQ(dynamic_cast<rt::TextField*>(partAt(pop, "title1"))->text, "1.Direction");
    EXPECT_EQ(dynamic_cast<rt::TextField*>(partAt(pop, "key2/_in"))->text, "↓");
    EXPECT_EQ(clipOf(pop, "key1")->currentFrame(), 2) << "the default chosen";
    pressNew(g, "key2");
    // The first row of keys counts from 0: key1, the default, stands for 0 and key2 for 1, which
    // turns the spike by 180 degrees.
    EXPECT_EQ(pop->select1_value, 1);
    EXPECT_EQ(clipOf(pop, "key2")->currentFrame(), 2);
    EXPECT_EQ(clipOf(pop, "key1")->currentFrame(), 1);
    EXPECT_EQ(e->cursorPicture()->rotation, 180);
    pressNew(g, "key8");
    // What a key of the second row stands for depends on the object. key8 gives 3 for this spike,
    // but 5 flames for the fire bar.
    EXPECT_EQ(pop->select2_value, 3);
    EXPECT_NEAR(e->cursorPicture()->dummy()->height(), 120, 0.5);
    tapCell(g, 8, 3);
    pressNew(g, "yes_btn");
    EXPECT_EQ(e->grid->pram1(8, 3), 1);
    EXPECT_EQ(e->grid->pram2(8, 3), 3);
    EXPECT_EQ(pictureAt(*e, 8, 3)->rotation, 180);
    // The faded dummy on the placed picture shows how far the spike will move. The tests of its
    // height and its alpha allow for rounding.
    EXPECT_NEAR(pictureAt(*e, 8, 3)->dummy()->alpha, 0.4, 1e-9);
    pressNew(g, "close_btn");

    // A colour variant, and the block family's explanation.
    pick(g, 0);
    EXPECT_TRUE(shown(pop, "color_box"));
    EXPECT_EQ(clipOf(pop, "color_box/block1")->currentFrame(), 2);
    pressNew(g, "color_box/block5");
    // Choosing a variant for a new object changes the picked number itself from 0 to 36, so the
    // cursor and the placement both follow.
    EXPECT_EQ(e->selectMonoNo, 36);
    EXPECT_EQ(e->afterMonoNo, 36);
    EXPECT_EQ(e->cursorPicture()->shurui, 36);
    tapCell(g, 9, 3);
    pressNew(g, "yes_btn");
    EXPECT_EQ(e->grid->no(9, 3), 36);
    pressNew(g, "close_btn");

    // A pipe piece from the variant box.
    pick(g, 8);
    EXPECT_FALSE(shown(pop, "title1")) << "pieces are chosen in the box alone";
    EXPECT_FALSE(shown(pop, "color_box/block12"));
    pressNew(g, "color_box/block10"); // T-piece, param1 2
    EXPECT_EQ(e->selectMonoNo, 62);
    // The turn of this piece is not simply its value times 90: value 2 gives 270 degrees, and
    // value 3, tested further down, gives 90.
    EXPECT_EQ(e->cursorPicture()->rotation, 270);
    tapCell(g, 10, 3);
    pressNew(g, "yes_btn");
    EXPECT_EQ(e->grid->no(10, 3), 62);
    EXPECT_EQ(e->grid->pram1(10, 3), 2);
    EXPECT_EQ(pictureAt(*e, 10, 3)->rotation, 270);
    pressNew(g, "close_btn");

    // A tunnel shape.
    pick(g, 69);
    pressNew(g, "color_box/block4");
    EXPECT_EQ(pop->select1_value, 3);
    // Tunnel shapes differ by frame and not by rotation. Values count from 0 and frames from 1, so
    // block4 stores 3 and shows frame 4.
    EXPECT_EQ(e->cursorPicture()->currentFrame(), 4);
    tapCell(g, 11, 3);
    pressNew(g, "yes_btn");
    EXPECT_EQ(e->grid->pram1(11, 3), 3);
    EXPECT_EQ(pictureAt(*e, 11, 3)->currentFrame(), 4);
}

TEST(EditorGrid, APlacedObjectOpensOnItsValuesAndAConfirmSavesOnlyAChange)
{
    GameFixture g(recorded());
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    SentakuPop* pop = e->sentaku_pop;
    place(g, 20, 12, 4); // a fire bar with the default three flames
    pressNew(g, "close_btn");
    // The counter is compared with this starting value, so the placement above does not matter for
    // the counts below.
    const int saved = slotOf(g).save_ver();

    EXPECT_EQ(g.soundsOf([&] { tapCell(g, 12, 4); }), kClick);
    EXPECT_EQ(e->selectFlg, 2);
    EXPECT_TRUE(pop->shown());
    EXPECT_FALSE(pictureAt(*e, 12, 4)->visible) << "the cursor stands in for it";
    EXPECT_EQ(e->cursorPicture()->shurui, 20);
    EXPECT_EQ(clipOf(pop, "key6")->currentFrame(), 2) << "three flames";
    // The popup keeps the value it opened with, here 3, beside the one being chosen. A confirm
    // with the same values is no change and must not raise the counter.
    EXPECT_EQ(pop->maeParam2Value, 3);
    // No change: a toast, no save, no change flagged.
    pressPlaced(g, "yes_btn");
    EXPECT_EQ(e->paramUpdFlg, 0);
    EXPECT_EQ(toastText(e), "Change");
    EXPECT_EQ(slotOf(g).save_ver(), saved);
    EXPECT_FALSE(pop->shown());
    EXPECT_TRUE(pictureAt(*e, 12, 4)->visible);
    EXPECT_EQ(e->selectFlg, 0);

    // A confirm closes this popup even when nothing changed, unlike the one for new objects, so
    // the object has to be tapped again for each edit.
    tapCell(g, 12, 4);
    pressPlaced(g, "key8"); // five flames
    pressPlaced(g, "yes_btn");
    EXPECT_EQ(e->paramUpdFlg, 1);
    EXPECT_EQ(e->grid->pram2(12, 4), 5);
    EXPECT_TRUE(pictureAt(*e, 12, 4)->fire(5)->visible);
    EXPECT_EQ(slotOf(g).save_ver(), saved + 1);

    // Another object's cell is refused while editing; a free one moves it.
    tapCell(g, 12, 4);
    EXPECT_EQ(g.soundsOf([&] { tapCell(g, 0, 9); }), kRefusal);
    // The first tap on a free cell only chooses the target. The confirm then moves the object, and
    // the move counts as one save although two cells change.
    tapCell(g, 14, 2);
    pressPlaced(g, "yes_btn");
    EXPECT_EQ(e->grid->no(14, 2), 20);
    EXPECT_EQ(e->grid->pram2(14, 2), 5) << "its values move with it";
    EXPECT_EQ(e->grid->no(12, 4), -1);
    // The cell left by a move is cleared with its parameters. An erase differs: it frees the cell
    // but leaves its parameters as they were.
    EXPECT_EQ(e->grid->pram1(12, 4), 0);
    EXPECT_EQ(e->grid->pram2(12, 4), 0);
    EXPECT_FALSE(pictureAt(*e, 12, 4));
    ASSERT_TRUE(pictureAt(*e, 14, 2));
    EXPECT_TRUE(pictureAt(*e, 14, 2)->visible);
    EXPECT_EQ(slotOf(g).save_ver(), saved + 2);

    // A placed piece changed into another piece in the popup.
    place(g, 8, 16, 2);
    pressNew(g, "close_btn");
    tapCell(g, 16, 2);
    EXPECT_EQ(clipOf(pop, "color_box/block1")->currentFrame(), 2);
    pressPlaced(g, "color_box/block11"); // T-piece, param1 3
    // Until the confirm the grid still holds object 8, so closing the popup instead would leave
    // the piece as it was.
    EXPECT_EQ(e->selectMonoNo, 8) << "the placed popup only sets what it becomes";
    EXPECT_EQ(e->afterMonoNo, 62);
    pressPlaced(g, "yes_btn");
    EXPECT_EQ(e->grid->no(16, 2), 62);
    EXPECT_EQ(e->grid->pram1(16, 2), 3);
    EXPECT_EQ(pictureAt(*e, 16, 2)->shurui, 62);
    EXPECT_EQ(pictureAt(*e, 16, 2)->rotation, 90);
}

TEST(EditorGrid, EraseRemovesAnythingButTheStartAndTheGoalWhichStillMove)
{
    // The language is set to Japanese here, so the toasts are expected in that language and not as
    // the \"OK\" and \"Change\" of the other tests.
    GameFixture g(recorded("ja"));
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    place(g, 13, 4, 4);
    // The key is pressed after the first placement, so only the spike at column 5 gets the value 2
    // that is checked after the erase.
    pressNew(g, "key3");
    tapCell(g, 5, 4);
    pressNew(g, "yes_btn");
    pressNew(g, "close_btn");
    const int saved = slotOf(g).save_ver();
    tapCell(g, 5, 4);
    EXPECT_EQ(g.soundsOf([&] { pressPlaced(g, "del_btn"); }), kClick);
    EXPECT_EQ(toastText(e), "削除");
    EXPECT_EQ(e->grid->no(5, 4), -1);
    EXPECT_EQ(e->grid->pram1(5, 4), 2) << "an erased cell keeps its values";
    EXPECT_FALSE(pictureAt(*e, 5, 4));
    EXPECT_FALSE(e->sentaku_pop->shown());
    EXPECT_EQ(slotOf(g).save_ver(), saved + 1);

    // Column 30 holds the goal and column 0 the start. The refusal leaves the popup open, so it is
    // closed by hand before the next object is tapped.
    for (const auto& [c, r] : {std::pair{30, 8}, std::pair{0, 8}}) {
        SCOPED_TRACE(c);
        tapCell(g, c, r);
        EXPECT_EQ(g.soundsOf([&] { pressPlaced(g, "del_btn"); }), kRefusal);
        EXPECT_TRUE(e->sentaku_pop->shown()) << "the popup stays";
        EXPECT_TRUE(e->grid->no(c, r) >= 0);
        pressPlaced(g, "close_btn");
        EXPECT_TRUE(pictureAt(*e, c, r)->visible);
    }
    // The goal moves, and its picture (with its lock) goes along.
    monono::Mono* goal = pictureAt(*e, 30, 8);
    tapCell(g, 30, 8);
    tapCell(g, 25, 8);
    pressPlaced(g, "yes_btn");
    EXPECT_EQ(e->grid->no(25, 8), 17);
    EXPECT_EQ(pictureAt(*e, 25, 8), goal);
    EXPECT_EQ(e->grid->goalObj, goal);
    EXPECT_EQ(toastText(e), "変更");
}

TEST(EditorGrid, OneKeyOnlyAndTheGoalsLockFollowsIt)
{
    GameFixture g(recorded());
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    monono::Mono* goal = e->grid->goalObj;
    ASSERT_TRUE(goal);
    EXPECT_FALSE(goal->kagi()->visible);
    pick(g, 41);
    EXPECT_EQ(dynamic_cast<rt::TextField*>(partAt(e->sentaku_pop_new, "title1"))->text, "The key can put only one");
    tapCell(g, 3, 3);
    pressNew(g, "yes_btn");
    // kagi_ari is 1 while a key lies on the grid. It decides whether another may be placed and
    // goes together with the lock shown on the goal.
    EXPECT_EQ(e->grid->kagi_ari, 1);
    EXPECT_TRUE(goal->kagi()->visible);
    const int saved = slotOf(g).save_ver();
    tapCell(g, 4, 3);
    // The cell is free, so the confirm begins with its usual click, and the check for a second key
    // then adds the refusal. A confirm without a chosen cell gives the refusal alone.
    EXPECT_EQ(g.soundsOf([&] { pressNew(g, "yes_btn"); }), (std::vector<std::string>{"clickSound", "shoutotuSound"}));
    EXPECT_EQ(e->grid->no(4, 3), -1);
    EXPECT_EQ(slotOf(g).save_ver(), saved);
    // In slide mode the second key is refused without a sound of its own.
    pressNew(g, "haichi_mode_btn1");
    EXPECT_EQ(g.soundsOf([&] { tapCell(g, 6, 3); }), kClick);
    EXPECT_EQ(e->grid->no(6, 3), -1);
    pressNew(g, "close_btn");
    tapCell(g, 3, 3);
    pressPlaced(g, "del_btn");
    // Erasing the key must reset the mark and hide the lock again, or no new key could be placed
    // and the goal would stay locked.
    EXPECT_EQ(e->grid->kagi_ari, 0);
    EXPECT_FALSE(goal->kagi()->visible);
}

TEST(EditorGrid, StackedMagmaShowsItsBodyUntilTheCellAboveIsErased)
{
    GameFixture g;
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    place(g, 21, 7, 7);
    // Rows count downwards, so this second magma lies right under the first. Frame 1 is the
    // surface and frame 13 the body of a covered cell.
    tapCell(g, 7, 8);
    pressNew(g, "yes_btn");
    pressNew(g, "close_btn");
    EXPECT_EQ(pictureAt(*e, 7, 7)->currentFrame(), 1);
    EXPECT_EQ(pictureAt(*e, 7, 8)->currentFrame(), 13);
    tapCell(g, 7, 7);
    pressPlaced(g, "del_btn");
    // The lower cell was not touched itself. Erasing the one above has to refresh the picture
    // below it, or it would go on showing the body with nothing on top.
    EXPECT_EQ(pictureAt(*e, 7, 8)->currentFrame(), 1);
}

TEST(EditorGrid, AConfirmInSlideModeWithNoStrokeUnderWaySavesAtOnce)
{
    // A cell chosen in tap mode, then slide mode, then the confirm: the
    // placement is saved, not left for a lift that will never come.
    GameFixture g;
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    pick(g, 44);
    tapCell(g, 9, 5);
    // Changing the mode keeps the chosen cell, so the confirm still has a place to put the object.
    pressNew(g, "haichi_mode_btn1");
    pressNew(g, "yes_btn");
    EXPECT_EQ(e->grid->no(9, 5), 44);
    EXPECT_EQ(slotOf(g).save_ver(), 1);
    // Nothing is left waiting for a save. A count above 0 here would depend on a later lift, and
    // none is coming.
    EXPECT_EQ(e->ChageCnt, 0);
}

TEST(EditorGrid, AToastByTheFieldsEdgeStaysWholeOnTheScreen)
{
    GameFixture g(recorded());
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    auto* toast = e->child<PopMsg>("pop_msg");
    // The toast's box on the screen, through every frame it shows.
    const auto watch = [&](double expectedY) {
        EXPECT_EQ(toast->y, expectedY) << "the height stays the cell's";
        // Runs until the toast hides, with 40 frames as the limit, so a toast that never hides
        // cannot hold up the test.
        for (int f = 0; f < 40 && toast->visible; ++f) {
            // Read again in each frame because the box can change while the toast plays. It is in
            // the toast's own coordinates, so the toast's x is added before the edges are
            // compared.
            const rt::Rect box = toast->contentBounds();
            EXPECT_GE(toast->x + box.x, 0) << "frame " << f;
            EXPECT_LE(toast->x + box.x + box.w, g.main().stageWidth) << "frame " << f;
            g.frames(1);
        }
    };
    pick(g, 1);
    // Both outer columns and the ones next to them: the toast is wider than a cell, so it can
    // reach over the edge from the second column too.
    for (const auto& [c, r] : {std::pair{30, 0}, std::pair{0, 0}, std::pair{29, 5}, std::pair{1, 5}}) {
        SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
        tapCell(g, c, r);
        pressNew(g, "yes_btn");
        watch(e->globalToLocal(cellPoint(*e, c, r)).y - 20);
    }
    // The middle of the field keeps the toast right over the cell.
    tapCell(g, 15, 5);
    pressNew(g, "yes_btn");
    // Away from the edges no shift may be made, so x has to match the cell's centre exactly.
    EXPECT_EQ(toast->x, e->globalToLocal(cellPoint(*e, 15, 5)).x);
    pressNew(g, "close_btn");
    // The erase toast at the cursor by the edge.
    tapCell(g, 30, 0);
    pressPlaced(g, "del_btn");
    // The erase toast stands at the height of the cell's centre, without the 20 that a placement
    // takes off.
    watch(e->globalToLocal(cellPoint(*e, 30, 0)).y);
}

TEST(EditorGrid, TouchesOutsideTheGridAreIgnoredSilently)
{
    GameFixture g(recorded());
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    pick(g, 1);
    const rt::Point topLeft = cellPoint(*e, 0, 0);
    rt::Stage& stage = g.app().stage();
    // The layer's own edge: just inside counts as cell 0; the layer ends at row 9.
    EXPECT_EQ(g.soundsOf([&] { g.tap(topLeft.x - 14, topLeft.y - 14); }), kClick);
    EXPECT_EQ(e->selectMasuXno, 0);
    EXPECT_EQ(e->selectMasuYno, 0);
    // Reset to no cell, so that a touch wrongly accepted below would leave a column or row other
    // than -1.
    e->selectMasuXno = e->selectMasuYno = -1;
    // Columns run from 0 to 30. Going 31 times 30 to the right of column 0 gives column 31, the
    // first one past the grid.
    rt::Event beyond{rt::EventType::MouseDown, topLeft.x + 31 * 30, topLeft.y};
    // The event is handed to the handler directly, since a real tap out there would not land on
    // the layer and its own range check would go untested.
    EXPECT_TRUE(g.soundsOf([&] { e->_ami_tap(beyond); }).empty());
    // Ten rows down is row 10, the first below the layer. The grid itself has more rows, so the
    // limit that counts here is the layer's and not the grid's.
    rt::Event below{rt::EventType::MouseDown, topLeft.x, topLeft.y + 10 * 30};
    EXPECT_TRUE(g.soundsOf([&] { e->_ami_tap(below); }).empty());
    EXPECT_EQ(e->selectMasuXno, -1);
    (void)stage;
}
