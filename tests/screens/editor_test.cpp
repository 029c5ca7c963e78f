// The editor screen as a whole: what it shows for the slot, its covers and
// marks, the header, the skin chooser, test play, the upload and the way back.
#include <gtest/gtest.h>

#include "tests/screens/editor_support.h"

using namespace editortest;
using nlohmann::json;

namespace {

// badgesShown() reports names in this order, so every expected list in the tests below has to
// follow it too.
const char* const kBadges[] = {"servar_dame", "play_dame", "mi_clear", "mi_clear2", "saishin_ok", "send_ok"};

// Collects the names of the badges on view. shown() gives false for a part that is absent as well
// as for one that is hidden, so the two look the same here.
std::vector<std::string> badgesShown(SakuseiScene* e)
{
    std::vector<std::string> out;
    for (const char* b : kBadges)
        if (shown(e, b)) out.push_back(b);
    return out;
}

// Writes the save, clear and server counters, in that order, straight to the slot. An open
// editor's marks are not redrawn by this; a test calls stat_check() or does something in the
// editor that refreshes them.
void setCounters(Main& m, int slot, int s, int c, int v)
{
    SaveSlot k = m.slot(slot);
    k.set_save_ver(s);
    k.set_clear_ver(c);
    k.set_server_ver(v);
}

// An upload that answers when the test says so.
struct UploadLater final : SlotUploadHook {
    // Notes the call and keeps the callback instead of running it, so the editor stays in its busy
    // state until the test calls answer().
    void _regist_data(const std::string& domain, const json& no, const json&, const json&, const std::string& stageId,
                      int slotNo, int skin_no, std::function<void(UploadOutcome)> done) override
    {
        // The parts are joined by single spaces, so an empty stage id leaves two spaces in a row,
        // which TheUploadSendsTheSkinTheEditorShows relies on.
        calls.push_back(domain + " " + stageId + " " + std::to_string(slotNo) + " " + std::to_string(skin_no));
        // Counts the outer entries only. The upload test expects 31, in line with columns 0 to 30
        // of the grid.
        cells = no.size();
        // A later call replaces this callback, so only the newest upload can be answered.
        answer = std::move(done);
    }
    std::vector<std::string> calls;
    std::size_t cells = 0;
    // Empty until the first call arrives, and calling an empty std::function throws. The tests
    // check calls.size() before they use it.
    std::function<void(UploadOutcome)> answer;
};

// Every clip inside a picture and the frame it shows.
std::vector<std::pair<const rt::Clip*, int>> framesWithin(const rt::Container* c)
{
    // Holds pointers along with frames, so comparing two lists also notices a clip that was
    // swapped for another. The container passed in is not listed itself, only what lies inside it.
    std::vector<std::pair<const rt::Clip*, int>> out;
    for (const auto& kid : c->children()) {
        if (const auto* clip = dynamic_cast<const rt::Clip*>(kid.get())) out.emplace_back(clip, clip->currentFrame());
        if (const rt::Container* inner = kid->asContainer()) {
            // Goes depth first, a clip before its own children, which gives an unchanged picture
            // the same list on every call.
            const auto deeper = framesWithin(inner);
            out.insert(out.end(), deeper.begin(), deeper.end());
        }
    }
    return out;
}

} // namespace

TEST(EditorScreen, AnEmptySlotShowsTheNewLayoutBothCoversAndStoresNothing)
{
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        GameFixture g(recorded(lang));
        ASSERT_TRUE(openEditor(g, 3));
        SakuseiScene* e = editorScreen(g);
        // Clips with a picture per language keep Japanese on frame 1 and English on frame 2.
        const int frame = std::string(lang) == "ja" ? 1 : 2;
        EXPECT_EQ(g.main().fps, 24);
        EXPECT_EQ(g.main().mainSoundFlg, 1);
        EXPECT_EQ(e->slotNo, 3);
        EXPECT_EQ(e->child<rt::TextField>("title")->text, "1-3");
        // Each entry is a column, a row and the number expected there. Cells numbered 0 must have
        // a picture as well, so 0 does not mean a cell without one.
        const std::pair<std::pair<int, int>, int> layout[] = {{{0, 9}, 0}, {{30, 9}, 0}, {{0, 8}, 99}, {{30, 8}, 17}};
        for (const auto& [cell, no] : layout) {
            EXPECT_EQ(e->grid->no(cell.first, cell.second), no);
            ASSERT_TRUE(pictureAt(*e, cell.first, cell.second));
        }
        EXPECT_EQ(badgesShown(e), (std::vector<std::string>{"servar_dame", "play_dame"}));
        EXPECT_TRUE(shown(e, "toGame_btn"));
        EXPECT_FALSE(shown(e, "misentaku"));
        EXPECT_FALSE(shown(e, "haichiMask"));
        EXPECT_FALSE(shown(e, "skin_pop"));
        EXPECT_EQ(e->ami->alpha, 0);
        for (const char* part : {"toSlot_btn", "toGame_btn", "server_btn", "misentaku", "skin_btn", "mi_clear", "saishin_ok",
                                 "send_ok", "skin_pop/close_btn", "skin_pop/title", "sentaku_pop/del_btn",
                                 "sentaku_pop/yes_btn", "sentaku_pop_new/haichi_mode_btn1", "sentaku_pop_new/close_btn"})
            EXPECT_EQ(clipOf(e, part)->currentFrame(), frame) << part;
        // The upload popup is a separate clip per language rather than two frames of one clip, so
        // the pointer itself is compared.
        EXPECT_EQ(e->send_pop, clipOf(e, frame == 1 ? "send_pop_jp" : "send_pop_en"));
        EXPECT_EQ(g.main().title1Array, frame == 1 ? &g.main().title1Array_jp : &g.main().title1Array_en);
        // The covers keep test play and the upload from being pressed.
        EXPECT_TRUE(g.soundsOf([&] { tapOn(g, partAt(e, "toGame_btn")); }).empty());
        EXPECT_TRUE(g.soundsOf([&] { tapOn(g, partAt(e, "server_btn")); }).empty());
        // The same scene object is still in place, so neither press led away from the editor.
        EXPECT_EQ(editorScreen(g), e);
        tapOn(g, partAt(e, "toSlot_btn"));
        ASSERT_TRUE(waitStarted<SlotScene>(g));
        // The layout seen above lives only in the editor's grid. Opening and leaving without an
        // edit must keep the slot empty, with its save counter at 0 and no thumbnail.
        EXPECT_TRUE(g.main().slot(3).no().is_null()) << "nothing stored";
        EXPECT_EQ(g.main().slot(3).save_ver(), 0);
        EXPECT_FALSE(MyFile(SaveSlot::thumbnailName(3)).exists());
    }
}

TEST(EditorScreen, CoversAndMarksFollowTheSlotsState)
{
    struct Case {
        int s, c, v;
        std::vector<std::string> shown;
    };
    // The counters are save, clear, server. A save of 0 covers both buttons. A clear behind the
    // save, as in 4,3,3, gives the not-cleared marks even though the server equals the clear. With
    // save and clear equal, a server behind them (3,3,1) allows the upload, and one level or ahead
    // (5,5,9) counts as up to date.
    const Case cases[] = {
        {0, 0, 0, {"servar_dame", "play_dame"}},
        {1, 0, 0, {"servar_dame", "mi_clear", "mi_clear2"}},
        {4, 3, 3, {"servar_dame", "mi_clear", "mi_clear2"}},
        {3, 3, 1, {"send_ok"}},
        {3, 3, 3, {"servar_dame", "saishin_ok"}},
        {5, 5, 9, {"servar_dame", "saishin_ok"}},
    };
    // One editor serves all the rows, so each row also shows that stat_check() hides what the row
    // before it had put up.
    GameFixture g;
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s) + "," + std::to_string(c.c) + "," + std::to_string(c.v));
        setCounters(g.main(), 1, c.s, c.c, c.v);
        e->stat_check();
        EXPECT_EQ(badgesShown(e), c.shown);
    }
}

TEST(EditorScreen, TheHeaderFitsTheRoomAboveTheStage)
{
    struct Case {
        const char* screen;
        bool shown;
        double scale;
    };
    // Margins of 0, 20, 45 and 90 or more above the 640-point stage.
    const Case cases[] = {{"1024x640", false, 1}, {"960x680", false, 1}, {"960x730", true, 0.5},
                          {"960x820", true, 1}, {"960x900", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        GameOptions o;
        o.settings["device.screen"] = c.screen;
        GameFixture g(o);
        ASSERT_TRUE(openEditor(g));
        const rt::DisplayObject* header = partAt(editorScreen(g), "headerTitle");
        EXPECT_EQ(header->visible, c.shown);
        EXPECT_NEAR(header->scaleX, c.scale, 1e-9);
        EXPECT_NEAR(header->scaleY, c.scale, 1e-9);
    }
}

TEST(EditorScreen, ASlotNumberOutsideTheSlotsOpensTheNearestOne)
{
    // Pairs of the number asked for and the slot opened. Slots run from 1 to 200; 150 lies inside
    // and must pass through unchanged.
    for (const auto& [asked, opened] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{201, 200}, std::pair{150, 150}}) {
        GameFixture g;
        ASSERT_TRUE(openSlots(g));
        // Setting the field and calling toSakusei() directly brings a number outside the range to
        // the editor.
        g.main().selectSlotNo = asked;
        g.main().toSakusei();
        ASSERT_TRUE(waitStarted<SakuseiScene>(g));
        EXPECT_EQ(editorScreen(g)->slotNo, opened);
        EXPECT_EQ(editorScreen(g)->child<rt::TextField>("title")->text, slotTitle(opened));
    }
}

TEST(EditorScreen, TheSkinChooserStoresANewSkinWithTheCountersItRaises)
{
    GameFixture g(recorded());
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    rt::Clip* chooser = clipOf(e, "skin_pop");
    EXPECT_EQ(e->skin->skin_no, 0) << "never chosen: skin 1 shows";
    // Every skin button shows its picture.
    for (int n = 1; n <= 21; ++n)
        EXPECT_TRUE(partAt(chooser, "skin" + std::to_string(n) + "_btn/_in/skinPicture")) << n;

    EXPECT_EQ(g.soundsOf([&] { tapOn(g, partAt(e, "skin_btn")); }), kClick);
    EXPECT_TRUE(chooser->visible);
    EXPECT_EQ(chooser->x, 480);
    EXPECT_EQ(chooser->y, 320);
    // On an empty slot a skin is only the skin (and a thumbnail).
    tapOn(g, partAt(chooser, "skin1_btn"));
    // The stored value was 0, so pressing skin 1 is a real change although the editor already
    // looked like skin 1.
    EXPECT_FALSE(chooser->visible) << "skin 1 is a change from never chosen";
    EXPECT_EQ(chooser->x, -3000);
    EXPECT_EQ(slotOf(g).skin_no(), 1);
    // Raising the save counter here would make an empty slot look saved and take the cover off
    // test play.
    EXPECT_EQ(slotOf(g).save_ver(), 0);
    EXPECT_TRUE(MyFile(SaveSlot::thumbnailName(1)).exists());
    // The skin in use: a click, and the chooser stays.
    tapOn(g, partAt(e, "skin_btn"));
    EXPECT_EQ(g.soundsOf([&] { tapOn(g, partAt(chooser, "skin1_btn")); }), kClick);
    EXPECT_TRUE(chooser->visible);
    // On a cleared and uploaded slot a new skin may be uploaded again.
    setCounters(g.main(), 1, 3, 3, 3);
    // The chooser is still open from the press on the skin in use, so no skin_btn press is needed
    // first.
    tapOn(g, partAt(chooser, "skin5_btn"));
    EXPECT_EQ(e->skin->skin_no, 5);
    EXPECT_EQ(slotOf(g).skin_no(), 5);
    // Save and clear rise together, 3,3 to 4,4, so the stage stays cleared. The server stays at 3
    // and is now behind, which brings up send_ok.
    EXPECT_EQ(slotOf(g).save_ver(), 4);
    EXPECT_EQ(slotOf(g).clear_ver(), 4);
    EXPECT_EQ(slotOf(g).server_ver(), 3);
    EXPECT_EQ(badgesShown(e), (std::vector<std::string>{"send_ok"}));
    // A never-cleared slot stays not cleared.
    setCounters(g.main(), 1, 2, 0, 0);
    tapOn(g, partAt(e, "skin_btn"));
    tapOn(g, partAt(chooser, "skin9_btn"));
    // Both counters rise by one again, from 2,0 to 3,1. The clear is still behind the save, so the
    // slot does not turn into a cleared one.
    EXPECT_EQ(slotOf(g).save_ver(), 3);
    EXPECT_EQ(slotOf(g).clear_ver(), 1);
    tapOn(g, partAt(e, "skin_btn"));
    tapOn(g, partAt(chooser, "close_btn"));
    EXPECT_FALSE(chooser->visible);
}

TEST(EditorScreen, TheUploadShowsItsBusyFrameFirstAndItsOutcomeAfter)
{
    GameFixture g(recorded());
    // Save and clear agree and the server is one behind, the state in which no cover lies over the
    // upload button.
    setCounters(g.main(), 1, 2, 2, 1);
    g.main().slot(1).set_hash(std::string(32, 'c'));
    g.main().slot(1).set_skin_no(0);
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    ASSERT_EQ(badgesShown(e), (std::vector<std::string>{"send_ok"}));

    // Without a stage-server client the popup goes straight to the network error.
    EXPECT_EQ(g.soundsOf([&] { tapOn(g, partAt(e, "server_btn")); }), kClick);
    EXPECT_TRUE(e->send_pop->visible);
    EXPECT_EQ(e->send_pop->x, 480);
    EXPECT_EQ(e->send_pop->currentFrame(), 7);
    EXPECT_EQ(g.soundsOf([&] { tapOn(g, e->send_pop); }), kClick);
    EXPECT_EQ(e->send_pop->x, -3000);

    UploadLater upload;
    // The game holds a plain pointer to this local object, which is destroyed before the fixture.
    // It is therefore set back to null at the end of the test.
    g.main().slotUpload = &upload;
    tapOn(g, partAt(e, "server_btn"));
    ASSERT_EQ(upload.calls.size(), 1u);
    EXPECT_EQ(upload.calls[0], g.main().actionDomain + " " + std::string(32, 'c') + " 1 1") << "skin 0 is sent as 1";
    EXPECT_EQ(upload.cells, 31u);
    EXPECT_EQ(e->send_pop->currentFrame(), 1);
    // Busy: the popup takes the press and does nothing; nothing beneath is reached.
    EXPECT_TRUE(g.soundsOf([&] { tapOn(g, e->send_pop); }).empty());
    EXPECT_TRUE(g.soundsOf([&] { tapOn(g, partAt(e, "server_btn")); }).empty());
    EXPECT_EQ(upload.calls.size(), 1u) << "no second upload while one is under way";
    // The client stores the slot's new keys, then answers.
    g.main().slot(1).set_server_ver(2);
    upload.answer(UploadOutcome::Uploaded);
    EXPECT_EQ(e->send_pop->currentFrame(), 2);
    EXPECT_EQ(badgesShown(e), (std::vector<std::string>{"servar_dame", "saishin_ok"}));
    tapOn(g, e->send_pop);
    for (const auto& [outcome, frame] : {std::pair{UploadOutcome::Refused, 4}, std::pair{UploadOutcome::NetworkError, 7}}) {
        e->send_pop->x = -3000;
        // Called directly because the slot now counts as up to date and its cover would take a
        // press on the button.
        e->_server_btn();
        upload.answer(outcome);
        EXPECT_EQ(e->send_pop->currentFrame(), frame);
    }
    // An answer after the editor has gone (the busy popup stops the back
    // button; a return from the background leaves too) shows nothing.
    e->send_pop->x = -3000;
    e->_server_btn();
    tapOn(g, partAt(e, "toSlot_btn"));
    // The press landed on the busy popup, so the editor is still the current screen.
    EXPECT_EQ(editorScreen(g), e);
    g.main().toSlot();
    // The stored callback outlives the screen that made it. It has to cope with the editor being
    // gone, and the slot screen must still start.
    upload.answer(UploadOutcome::Uploaded);
    ASSERT_TRUE(waitStarted<SlotScene>(g));
    g.main().slotUpload = nullptr;
}

TEST(EditorScreen, TheUploadSendsTheSkinTheEditorShows)
{
    GameFixture g(recorded());
    setCounters(g.main(), 1, 2, 2, 1);
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    UploadLater upload;
    g.main().slotUpload = &upload;
    // A stored skin no skin has (a damaged store) shows and is sent as skin 1.
    for (const auto& [stored, sent] : {std::pair{0, 1}, std::pair{99, 1}, std::pair{-4, 1}, std::pair{22, 1},
                                       std::pair{21, 21}, std::pair{7, 7}}) {
        SCOPED_TRACE(stored);
        // Skins run from 1 to 21. 0, -4, 22 and 99 fall outside and go out as 1, while 7 and 21 go
        // out as they are.
        g.main().slot(1).set_skin_no(stored);
        upload.calls.clear();
        e->send_pop->x = -3000;
        e->_server_btn();
        ASSERT_EQ(upload.calls.size(), 1u);
        EXPECT_EQ(upload.calls[0], g.main().actionDomain + "  1 " + std::to_string(sent));
        // Each round answers its own upload, so none is left under way when the next begins.
        upload.answer(UploadOutcome::Refused);
    }
    g.main().slotUpload = nullptr;
}

TEST(EditorScreen, PalettePicturesAndTheExplanationStandStill)
{
    // The pipe pieces, the tunnel and the cushion have a picture per shape;
    // their icons show the first one and do not run through the others.
    GameFixture g;
    ASSERT_TRUE(openEditor(g));
    SakuseiScene* e = editorScreen(g);
    pick(g, 69);
    std::vector<std::pair<std::string, const rt::Container*>> pictures;
    for (int i = 1; i <= 40; ++i) pictures.emplace_back("btn" + std::to_string(i), clipOf(e, "btn" + std::to_string(i) + "/_in"));
    pictures.emplace_back("explanation", clipOf(e->sentaku_pop_new, "setumei_img"));
    std::vector<std::vector<std::pair<const rt::Clip*, int>>> before;
    for (const auto& [name, picture] : pictures) {
        ASSERT_TRUE(picture) << name;
        before.push_back(framesWithin(picture));
    }
    g.frames(30);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i].first);
        EXPECT_EQ(framesWithin(pictures[i].second), before[i]);
        // The comparison above would accept a clip resting on some later frame, so each one must
        // also be on frame 1.
        for (const auto& [clip, frame] : before[i]) EXPECT_EQ(frame, 1);
    }
}

TEST(EditorScreen, TestPlayPlaysTheSlotAndItsBackButtonReturnsToIt)
{
    GameFixture g;
    ASSERT_TRUE(openEditor(g, 2));
    // An empty slot has test play covered; a confirmed placement saves it and lifts the cover.
    place(g, 1, 4, 9);
    // The popup stays open after a placement and is closed before the test play button is pressed.
    pressNew(g, "close_btn");
    tapOn(g, partAt(editorScreen(g), "toGame_btn"));
    EXPECT_EQ(g.main().gameMode, 1);
    EXPECT_EQ(g.main().testSlotNo, 2);
    // The editor is gone right after the press, while the game screen takes some frames to start,
    // hence the wait.
    EXPECT_FALSE(editorScreen(g));
    ASSERT_TRUE(waitStarted<GameScene>(g));
    EXPECT_EQ(g.main().fps, 36);
    tapOn(g, g.main().screen<GameScene>()->back_btn);
    ASSERT_TRUE(waitStarted<SakuseiScene>(g));
    EXPECT_EQ(editorScreen(g)->slotNo, 2);
    // This editor was opened afresh after the game, so the piece comes from the stored slot and
    // not from the earlier grid.
    EXPECT_EQ(editorScreen(g)->grid->no(4, 9), 1);
}
