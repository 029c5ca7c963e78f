// The save-slot browser through the real screens from the home screen: its
// folders and pages, the cards' states and thumbnails, the copy and share
// buttons and the erase dialog.
#include <gtest/gtest.h>

#include "game/Main.h"
#include "game/SaveSlot.h"
#include "game/clips/SharedClips.h"
#include "game/common/MyFile.h"
#include "runtime/image/Png.h"
#include "runtime/render/TextLayout.h"
#include "tests/support/ForgedPng.h"
#include "tests/support/MenuScreens.h"

namespace {

using nlohmann::json;

// Cards are counted from 1 to 4 as on the screen, and i is not checked. The card is looked up
// afresh on each call because every page or folder change builds a new screen, and pointers to the
// old cards die with it.
SlotMenu* card(GameFixture& g, int i) { return slotScreen(g)->cards[i - 1]; }
std::string titleOf(SlotMenu* c) { return c->child<rt::TextField>("title")->text; }
// Gives null when the part is of another kind than a clip, so a caller that is not sure of the
// part must check before using it.
rt::Clip* clipOf(const rt::Container* c, const std::string& path) { return dynamic_cast<rt::Clip*>(partAt(c, path)); }
// A missing part counts as not shown. Only the part's own flag is read: a part inside a hidden
// parent can still count as shown.
bool shown(const rt::Container* c, const std::string& path)
{
    const rt::DisplayObject* o = partAt(c, path);
    return o && o->visible;
}
std::string idOf(int n)
{
    std::string h = "id" + std::to_string(n);
    // Pads the id to 32 characters, so idOf(2) is "id2" and 29 times the letter a. An int has at
    // most 11 characters with its sign, so the subtraction cannot go below zero.
    return h + std::string(32 - h.size(), 'a');
}

// A thumbnail as the editor writes it: a 310 by 310 PNG in its file.
void writeThumbnail(int slotNo, std::uint32_t colour = 0xFF3366CC)
{
    // Black all over except for rows 105 to 204, which take the colour. Those 100 rows are the
    // band that a card's window shows.
    rt::BitmapData picture(310, 310, 0xFF000000);
    for (int y = 105; y < 205; ++y)
        for (int x = 0; x < 310; ++x) picture.pixels[static_cast<std::size_t>(y) * 310 + x] = colour;
    MyFile(SaveSlot::thumbnailName(slotNo)).write_new(rt::encodePng(picture));
}

void fillSlot(Main& m, int slotNo, int s, int c, int v, const std::string& hash = "")
{
    SaveSlot slot = m.slot(slotNo);
    // The counters are set after the layers, so the values passed in are the ones that stand. An
    // empty hash is not written at all, which leaves the slot without a stage id.
    slot.setLayers(json::array({json::array({0})}), json::array(), json::array());
    slot.set_save_ver(s);
    slot.set_clear_ver(c);
    slot.set_server_ver(v);
    if (!hash.empty()) slot.set_hash(hash);
}

// Presses the part and waits for the browser built again to start.
void pressAndReopen(GameFixture& g, const std::string& part)
{
    // The assertion below ends only this helper when it fails; the calling test runs on with
    // whatever screen is there.
    tapOn(g, partAt(slotScreen(g), part));
    ASSERT_TRUE(waitStarted<SlotScene>(g)) << part;
}

} // namespace

TEST(SlotBrowser, CardStateIsTheFirstMatchingRowOfTheCounters)
{
    struct Case {
        int s, c, v, frame;
    };
    // The rows are tried from the top. 0,3,3 has equal clear and server counters and is still
    // empty, because a save counter of 0 is asked first. 5,0,4 stops at the second row for its
    // clear counter of 0. 4,4,9 shows that the server may be ahead, while 4,3,3 and 3,3,1 each
    // have one counter behind and fall through to frame 4.
    const Case cases[] = {
        {0, 0, 0, 1}, {0, 3, 3, 1}, // empty, whatever else is stored
        {1, 0, 0, 2}, {5, 0, 4, 2}, // never cleared
        {3, 3, 3, 3}, {4, 4, 9, 3}, // on the server
        {3, 3, 1, 4},               // cleared, newer than the server
        {4, 3, 3, 4},               // edited after its clear
        {3, 1, 0, 4},               // a skin change on a never-cleared slot raised both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s) + "," + std::to_string(c.c) + "," + std::to_string(c.v));
        EXPECT_EQ(SlotMenu::statFrame(c.s, c.c, c.v), c.frame);
    }
}

TEST(SlotBrowser, TitlesFolderAndPlace)
{
    // A folder holds 100 slots and both numbers count from 1. Slot 100 is therefore the last of
    // folder 1, and slot 101 starts folder 2 as 2-1.
    const std::pair<int, const char*> titles[] = {{1, "1-1"}, {100, "1-100"}, {101, "2-1"}, {110, "2-10"}, {200, "2-100"}};
    for (const auto& [slot, title] : titles) EXPECT_EQ(slotTitle(slot), title);
    // The arguments are folder, page and card, with four cards to a page. Folder 2, page 3, card 2
    // is 100 + 2 * 4 + 2 = 110, and the last card of folder 1 is 24 * 4 + 4 = 100.
    EXPECT_EQ(SlotScene::slotOfCard(2, 3, 2), 110);
    EXPECT_EQ(SlotScene::slotOfCard(1, 25, 4), 100);
}

TEST(SlotBrowser, TheFirstVisitShowsFolderOnePageOneInTheStoredLanguage)
{
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        GameOptions o;
        o.settings["device.language"] = lang;
        GameFixture g(o);
        ASSERT_TRUE(openSlots(g));
        // Clips with text hold Japanese on frame 1 and English on frame 2.
        const int frame = std::string(lang) == "ja" ? 1 : 2;
        SlotScene* s = slotScreen(g);
        EXPECT_EQ(g.main().fps, 24);
        EXPECT_EQ(g.main().mainSoundFlg, 1) << "menu music";
        EXPECT_EQ(clipOf(s, "foruda1_btn")->currentFrame(), 2) << "the open folder";
        EXPECT_EQ(clipOf(s, "foruda2_btn")->currentFrame(), 1);
        EXPECT_FALSE(shown(s, "mae")) << "no page before the first";
        EXPECT_TRUE(shown(s, "tugi"));
        EXPECT_EQ(s->child<rt::TextField>("page_txt")->text, "1/25");
        EXPECT_FALSE(shown(s, "del_pop"));
        // The dialog's parts are checked although it is hidden: their language is set when the
        // screen is built, not when the dialog opens.
        for (const char* part : {"headerTitle", "title", "toHomeBtn", "del_pop", "del_pop/close_btn", "del_pop/ok_btn"})
            EXPECT_EQ(clipOf(s, part)->currentFrame(), frame) << part;
        for (int i = 1; i <= 4; ++i) {
            SlotMenu* c = card(g, i);
            EXPECT_EQ(c->slotNo, i);
            EXPECT_EQ(titleOf(c), "1-" + std::to_string(i));
            EXPECT_EQ(clipOf(c, "stat_msg")->currentFrame(), 1) << "empty";
            EXPECT_TRUE(shown(c, "setumei_msg"));
            EXPECT_TRUE(shown(c, "id_nashi"));
            EXPECT_DOUBLE_EQ(partAt(c, "del_all_btn")->alpha, 0.3) << "nothing to erase";
            // On the badge the outer clip's frame is the state, so the language is the frame of
            // the clip inside it.
            for (const char* part : {"stat_msg/_in", "id_nashi", "setumei_msg", "copy_btn", "url_open_btn", "frend_setumei"})
                EXPECT_EQ(clipOf(c, part)->currentFrame(), frame) << part;
        }
    }
}

TEST(SlotBrowser, FoldersKeepTheirOwnPagesThroughEveryRebuild)
{
    GameFixture g;
    ASSERT_TRUE(openSlots(g));
    // Six presses from page 1 reach page 7, whose first card is slot 6 * 4 + 1 = 25.
    for (int i = 0; i < 6; ++i) pressAndReopen(g, "tugi");
    EXPECT_EQ(titleOf(card(g, 1)), "1-25") << "page 7";
    EXPECT_TRUE(shown(slotScreen(g), "mae"));
    pressAndReopen(g, "foruda2_btn");
    EXPECT_EQ(g.main().SlotForuda, 2);
    EXPECT_EQ(clipOf(slotScreen(g), "foruda2_btn")->currentFrame(), 2);
    EXPECT_EQ(titleOf(card(g, 1)), "2-1") << "folder 2 opens on its own page 1";
    pressAndReopen(g, "tugi");
    pressAndReopen(g, "tugi");
    // Two presses lead to page 3 of folder 2, so card 2 is slot 100 + 8 + 2.
    EXPECT_EQ(card(g, 2)->slotNo, 110);
    EXPECT_EQ(titleOf(card(g, 2)), "2-10");
    pressAndReopen(g, "mae");
    EXPECT_EQ(slotScreen(g)->child<rt::TextField>("page_txt")->text, "2/25");
    // The open folder's tab does nothing: the screen stays as it is.
    SlotScene* before = slotScreen(g);
    tapOn(g, partAt(before, "foruda2_btn"));
    // The same pointer means that no rebuild took place. A rebuilt screen could look just the
    // same, so comparing what it shows would not tell.
    EXPECT_EQ(slotScreen(g), before);
    pressAndReopen(g, "foruda1_btn");
    EXPECT_EQ(titleOf(card(g, 1)), "1-25") << "folder 1 is back on page 7";
    // Eighteen presses, each with its own rebuild, take folder 1 from page 7 to page 25.
    for (int p = 7; p < 25; ++p) pressAndReopen(g, "tugi");
    EXPECT_EQ(slotScreen(g)->child<rt::TextField>("page_txt")->text, "25/25");
    EXPECT_FALSE(shown(slotScreen(g), "tugi")) << "no page after the last";
    EXPECT_EQ(card(g, 4)->slotNo, 100);
    // Home and back: the page carries over.
    tapOn(g, partAt(slotScreen(g), "toHomeBtn"));
    ASSERT_TRUE(openSlots(g));
    EXPECT_EQ(titleOf(card(g, 4)), "1-100");
}

TEST(SlotBrowser, APageOutsideTheFolderIsShownInRangeAndLeftAsItWas)
{
    for (const int stored : {0, -4, 26, 999}) {
        SCOPED_TRACE(stored);
        GameFixture g;
        // Set before the browser is opened, since the page is brought into range while the screen
        // is built.
        g.main().SlotkaiPageNow1 = stored;
        ASSERT_TRUE(openSlots(g));
        // Values below 1 show page 1 and values above 25 show page 25, so the first card is slot 1
        // or slot 97.
        const int page = stored < 1 ? 1 : 25;
        EXPECT_EQ(g.main().SlotkaiPageNow, page);
        // Only the page in use is brought into range. The folder's own remembered page keeps the
        // odd value.
        EXPECT_EQ(g.main().SlotkaiPageNow1, stored);
        EXPECT_EQ(card(g, 1)->slotNo, 4 * page - 3);
    }
}

TEST(SlotBrowser, CardsShowTheStateTheStoredCountersGive)
{
    GameFixture g;
    Main& m = g.main();
    fillSlot(m, 1, 2, 0, 0);
    fillSlot(m, 2, 3, 3, 3, idOf(2));
    fillSlot(m, 3, 4, 3, 3, idOf(3));
    m.slot(4).set_skin_no(7); // a skin chosen, nothing built
    ASSERT_TRUE(openSlots(g));
    // From the counters above: 2,0,0 was never cleared, 3,3,3 is on the server, 4,3,3 was edited
    // after its clear, and slot 4 has a save counter of 0, which its skin does not raise.
    const int frames[] = {2, 3, 4, 1};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        SlotMenu* c = card(g, i);
        EXPECT_EQ(clipOf(c, "stat_msg")->currentFrame(), frames[i - 1]);
        EXPECT_EQ(shown(c, "setumei_msg"), i == 4);
        // This notice follows the stage id, not the state. Slot 3 has been edited but keeps its
        // id, so the notice stays hidden there.
        EXPECT_EQ(shown(c, "id_nashi"), i == 1 || i == 4);
        EXPECT_DOUBLE_EQ(partAt(c, "del_all_btn")->alpha, i == 4 ? 0.3 : 1.0);
        EXPECT_EQ(clipOf(c, "stat_msg/_in")->currentFrame(), 2) << "the state's own text in English";
    }
}

TEST(SlotBrowser, EveryStateTextKeepsToOneLineOnItsBadge)
{
    GameFixture g;
    ASSERT_TRUE(openSlots(g));
    rt::Clip* stat = clipOf(card(g, 1), "stat_msg");
    rt::TextLayoutCache texts;
    for (int frame = 1; frame <= 4; ++frame) {
        for (int lang : {1, 2}) {
            SCOPED_TRACE("state " + std::to_string(frame) + ", language " + std::to_string(lang));
            stat->gotoAndStop(frame);
            // Looked up again after each jump, because the text clip belongs to the state's frame.
            // Its language can only be chosen once the state is set.
            rt::Clip* in = clipOf(stat, "_in");
            ASSERT_TRUE(in);
            in->gotoAndStop(lang);
            int shown = 0;
            for (const rt::DrawCmd& c : in->graphics.cmds) {
                if (c.kind != rt::DrawCmd::Kind::Text) continue;
                ++shown;
                const rt::TextStyle style{c.fontSize, c.bold, c.align, c.w};
                // The single letter I, laid out in the same style and width, gives the height of
                // one line. A text that wraps comes out taller than that.
                EXPECT_LE(texts.get(c.text, style).logicalH, texts.get("I", style).logicalH) << c.text;
            }
            // Without this count a state with no text at all would pass, as the loop would have
            // nothing to measure.
            EXPECT_EQ(shown, 1);
        }
    }
}

TEST(SlotBrowser, EveryThumbnailShowsWithinFourFramesAndAGoneCardCancelsItsDecode)
{
    GameFixture g;
    // Each slot gets its own shade of blue, from 0x10 for slot 1 to 0x80 for slot 8, so a picture
    // on the wrong card is noticed.
    for (int slot = 1; slot <= 8; ++slot) writeThumbnail(slot, 0xFF000000 | (0x10 * slot));
    ASSERT_TRUE(openSlots(g));
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        SlotMenu* c = card(g, i);
        ASSERT_TRUE(c->cap);
        EXPECT_EQ(c->cap->parent(), partAt(c, "sam"));
        EXPECT_EQ(c->cap->x, 0);
        // The picture is moved up by 105 rows, the height of the black part above the band, so
        // that row 105 lies at the window's top edge.
        EXPECT_EQ(c->cap->y, -105) << "the field's band at the top of the window";
        const rt::DrawCmd& picture = c->cap->graphics.cmds.at(0);
        ASSERT_TRUE(picture.bitmap);
        EXPECT_EQ(picture.bitmap->width, 310);
        EXPECT_EQ(picture.bitmap->height, 310);
        // Row 150 is inside the coloured band. For card 3 the pixel is 0xFF000030.
        EXPECT_EQ(picture.bitmap->at(5, 150), 0xFF000000u | (0x10u * i));
        ASSERT_TRUE(partAt(c, "sam")->clipRect) << "the window shows the band only";
    }
    // The next page is built and, before its decodes have run, left again
    // (a switch from code, as the background return makes): the cards that
    // went stop their decodes.
    const std::size_t timersBefore = g.app().timers().size();
    tapOn(g, partAt(slotScreen(g), "tugi"));
    std::array<std::weak_ptr<rt::DisplayObject>, 4> gone;
    // Weak pointers, because a shared one would keep the card alive and with it the decode that
    // should stop.
    for (int i = 1; i <= 4; ++i) gone[i - 1] = card(g, i)->weak_from_this();
    EXPECT_EQ(g.app().timers().size(), timersBefore + 4) << "four decodes under way";
    g.main().toSlot();
    // The total is the same as before the switch, so it cannot by itself tell old decodes from new
    // ones. The weak pointers below show that the old cards are gone.
    EXPECT_EQ(g.app().timers().size(), timersBefore + 4) << "the four stopped, the new page's four started";
    for (const auto& w : gone) EXPECT_TRUE(w.expired());
    g.main().toHome();
    EXPECT_EQ(g.app().timers().size(), timersBefore);
    ASSERT_TRUE(openSlots(g));

    // From the press on the page button to every picture shown.
    pressAndReopen(g, "foruda1_btn");
    // The browser reopened on page 2, so this leads to page 3, where slots 9 to 12 have no
    // pictures. The press on mae then returns to slots 5 to 8, which have them.
    pressAndReopen(g, "tugi");
    const int frames = [&] {
        GameFixture& f = g;
        tapOn(f, partAt(slotScreen(f), "mae"));
        return f.framesUntil([&] {
            for (int i = 1; i <= 4; ++i)
                if (!card(f, i)->cap) return false;
            return true;
        });
    }();
    // New cards start without a picture, so at least one frame must pass. The lower bound also
    // catches a wait that ran out, which framesUntil reports as a negative number.
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 4);
}

TEST(SlotBrowser, ABrokenOrMissingThumbnailLeavesTheCardWithoutOne)
{
    GameFixture g;
    const rt::ByteArray png = rt::encodePng(rt::BitmapData(310, 310, 0xFF102030));
    // The first two files are stored properly and hold bad picture data. The next two are written
    // as raw bytes past MyFile, so reading already fails before there is any PNG to decode.
    MyFile("slotImg1.png").write_new(rt::ByteArray(png.begin(), png.begin() + png.size() / 2)); // cut off
    MyFile("slotImg2.png").write_new(rt::ByteArray{'n', 'o', 't', ' ', 'p', 'n', 'g'});
    rt::PrivateFiles::write("slotImg3.png", rt::ByteArray{0x0C, 0x82, 0xB8}); // its length field cut off
    rt::PrivateFiles::write("slotImg4.png", rt::ByteArray{0x01, 0x02}); // not a byte array at all
    ASSERT_TRUE(openSlots(g));
    // A good picture shows within four frames, so after six a card without one has refused it and
    // is not just late.
    g.frames(6);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(card(g, i)->cap) << i;
        // The window must be empty as well: no half-made picture may stay in it.
        EXPECT_EQ(partAt(card(g, i), "sam")->asContainer()->numChildren(), 0) << i;
    }
    // Slot 5 is the first card of page 2. The failed decodes on page 1 must not keep later ones
    // from running.
    writeThumbnail(5);
    pressAndReopen(g, "tugi");
    g.frames(2);
    EXPECT_TRUE(card(g, 1)->cap) << "a good picture on the next page still shows";
}

TEST(SlotBrowser, AThumbnailOfAnyOtherSizeThanTheThumbnailsShowsNoPicture)
{
    GameFixture g;
    // Whole, sound pictures of the wrong size, and a forged header that asks
    // for a picture of a quarter of a gigabyte.
    MyFile("slotImg1.png").write_new(rt::encodePng(rt::BitmapData(311, 310, 0xFF102030)));
    // Both sides have to be exactly 310: one column too many is refused just like a picture that
    // is far too small.
    MyFile("slotImg2.png").write_new(rt::encodePng(rt::BitmapData(100, 100, 0xFF102030)));
    // At four bytes a pixel, 8192 by 8192 comes to 268435456 bytes. The size must be judged from
    // the header, before any memory is taken for the pixels.
    MyFile("slotImg3.png").write_new(forged::pngHeaderOnly(8192, 8192));
    writeThumbnail(4);
    ASSERT_TRUE(openSlots(g));
    g.frames(6);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(card(g, i)->cap);
        EXPECT_EQ(partAt(card(g, i), "sam")->asContainer()->numChildren(), 0);
    }
    EXPECT_TRUE(card(g, 4)->cap) << "the thumbnail's own size still shows";
}

TEST(SlotBrowser, CopyPutsTheStagesAddressOnTheClipboardOrRefusesLoudly)
{
    GameOptions o;
    // The test reads the played sounds through g.sounds(), so recording has to be switched on
    // before the game is made.
    o.recordSounds = true;
    o.settings["host.site"] = "https://www.zelvo.example";
    GameFixture g(o);
    Main& m = g.main();
    fillSlot(m, 1, 3, 3, 3, idOf(1));
    // Saved but without a stage id, so there is no address to copy.
    fillSlot(m, 2, 1, 0, 0);
    ASSERT_TRUE(openSlots(g));
    rt::Clipboard& clipboard = g.app().platform().clipboard();
    // A known text, so that the refused copy can be seen to leave the clipboard alone.
    clipboard.setText("before");

    g.sounds()->clear();
    tapOn(g, partAt(card(g, 2), "copy_btn"));
    ASSERT_EQ(g.sounds()->plays().size(), 1u);
    EXPECT_EQ(g.sounds()->plays()[0].sound, "shoutotuSound");
    EXPECT_EQ(g.sounds()->plays()[0].transform, m.soundTransform150);
    EXPECT_EQ(clipboard.text(), "before");
    EXPECT_FALSE(card(g, 2)->child<PopMsg>("pop_msg")->visible);

    g.sounds()->clear();
    tapOn(g, partAt(card(g, 1), "copy_btn"));
    ASSERT_EQ(g.sounds()->plays().size(), 1u);
    EXPECT_EQ(g.sounds()->plays()[0].sound, "clickSound");
    EXPECT_EQ(clipboard.text(), m.gameUrl + idOf(1));
    // The line before would hold even with a wrong gameUrl, so the address is spelled out here,
    // with the English folder in it.
    EXPECT_EQ(clipboard.text(), "https://www.zelvo.example/en/game.php?id=" + idOf(1));
    auto* toast = card(g, 1)->child<PopMsg>("pop_msg");
    g.frames(1);
    EXPECT_TRUE(toast->visible);
    // A missing text field gives an empty string, which fails the comparison and does not crash
    // the test.
    EXPECT_EQ(partAt(toast, "_in/msg") ? dynamic_cast<rt::TextField*>(partAt(toast, "_in/msg"))->text : "", "Copy");
    EXPECT_EQ(toast->x, partAt(card(g, 1), "copy_btn")->x);
}

TEST(SlotBrowser, ShareButtonsHandTheStageIdToTheSharePagesOnlyWhenThereIsOne)
{
    GameOptions o;
    o.recordSounds = true;
    o.settings["host.site"] = "https://www.zelvo.example";
    GameFixture g(o);
    fillSlot(g.main(), 3, 2, 2, 2, idOf(3));
    ASSERT_TRUE(openSlots(g));
    g.sounds()->clear();
    // Card 3 has an id and card 1 has none. The eight presses give eight clicks but only four
    // addresses, in the order of the buttons.
    for (int i : {3, 1}) {
        for (const char* b : {"line_btn", "fb_btn", "tw_btn", "url_open_btn"}) tapOn(g, partAt(card(g, i), b));
    }
    const std::string site = "https://www.zelvo.example";
    EXPECT_EQ(g.browser().opened(), (std::vector<std::string>{
                                        site + "/line_en.php?app_id=69&line_ins=0&in_msg=" + idOf(3),
                                        site + "/fb_en.php?app_id=69&fb_ins=0&in_msg=" + idOf(3),
                                        site + "/tw_en.php?app_id=69&tw_ins=0&in_msg=" + idOf(3),
                                        site + "/en/game.php?id=" + idOf(3),
                                    }));
    EXPECT_EQ(g.sounds()->plays().size(), 8u) << "every press clicks";
    for (const auto& p : g.sounds()->plays()) EXPECT_EQ(p.sound, "clickSound");
}

TEST(SlotBrowser, EraseAsksTwiceThenEmptiesTheSlotAndItsCard)
{
    GameFixture g;
    Main& m = g.main();
    fillSlot(m, 2, 5, 5, 5, idOf(2));
    // The skin is set so that the end of the test can show that an erase leaves it in place.
    m.slot(2).set_skin_no(9);
    writeThumbnail(2);
    m.so.flush();
    ASSERT_TRUE(openSlots(g));
    g.frames(2);
    ASSERT_TRUE(card(g, 2)->cap);
    SlotScene* s = slotScreen(g);
    // The dialog belongs to this screen. Once the erase has rebuilt the browser, neither s nor pop
    // may be used, except to compare the address.
    rt::Clip* pop = s->del_pop;

    // The erase button of an empty slot is inert.
    tapOn(g, partAt(card(g, 1), "del_all_btn"));
    EXPECT_FALSE(pop->visible);

    tapOn(g, partAt(card(g, 2), "del_all_btn"));
    ASSERT_TRUE(pop->visible);
    EXPECT_EQ(pop->x, 480);
    EXPECT_EQ(pop->y, 320);
    EXPECT_EQ(pop->child<rt::TextField>("title")->text, "1-2");
    EXPECT_EQ(clipOf(pop, "msg")->currentFrame(), 1);
    EXPECT_EQ(s->del_slot_no, 2);
    // While the dialog is open the controls beneath take no press.
    tapOn(g, partAt(s, "tugi"));
    EXPECT_EQ(slotScreen(g), s);
    tapOn(g, partAt(card(g, 3), "sam"));
    // Still 0: the press on the card's picture, which lies under the dialog, has chosen no slot.
    EXPECT_EQ(g.main().selectSlotNo, 0);

    tapOn(g, partAt(pop, "ok_btn"));
    EXPECT_EQ(clipOf(pop, "msg")->currentFrame(), 2) << "the second question";
    EXPECT_EQ(m.slot(2).save_ver(), 5) << "nothing erased yet";
    tapOn(g, partAt(pop, "close_btn"));
    EXPECT_FALSE(pop->visible);
    // A closed dialog is also moved off the stage, and the next opening has to bring it back to
    // 480, 320.
    EXPECT_EQ(pop->x, -3000);
    tapOn(g, partAt(card(g, 2), "del_all_btn"));
    EXPECT_EQ(clipOf(pop, "msg")->currentFrame(), 1) << "every opening asks the first question";

    tapOn(g, partAt(pop, "ok_btn"));
    // The first press moves to the second question and this one erases. It also rebuilds the
    // browser at once, without a frame in between.
    tapOn(g, partAt(pop, "ok_btn"));
    EXPECT_NE(slotScreen(g), s) << "the browser is built again";
    ASSERT_TRUE(waitStarted<SlotScene>(g));
    EXPECT_EQ(m.SlotkaiPageNow, 1);
    // Gives a leftover picture the four frames it would need to appear, so that a card without one
    // means something.
    g.frames(4);
    SlotMenu* c = card(g, 2);
    EXPECT_EQ(clipOf(c, "stat_msg")->currentFrame(), 1);
    EXPECT_TRUE(shown(c, "id_nashi"));
    EXPECT_FALSE(c->cap);
    EXPECT_FALSE(MyFile("slotImg2.png").exists());
    // The erase takes the stage, its id and its picture, but the chosen skin stays with the slot.
    EXPECT_EQ(m.slot(2).skin_no(), 9);
}

TEST(SlotBrowser, AnEraseHeldWhenTheGameLeavesErasesNothingOnItsLift)
{
    // The dialog's OK acts on release: held when the player switches away and
    // let go on the way back, it was never chosen.
    GameFixture g;
    Main& m = g.main();
    fillSlot(m, 2, 5, 5, 5, idOf(2));
    m.so.flush();
    ASSERT_TRUE(openSlots(g));
    g.frames(2);
    rt::Clip* pop = slotScreen(g)->del_pop;
    tapOn(g, partAt(card(g, 2), "del_all_btn"));
    tapOn(g, partAt(pop, "ok_btn"));
    ASSERT_EQ(clipOf(pop, "msg")->currentFrame(), 2) << "the second question";
    // The point is taken once, so press and release fall on the same spot and only the time away
    // can cancel the choice.
    const rt::Point ok = GameFixture::centreOf(*partAt(pop, "ok_btn"));
    g.press(ok.x, ok.y);
    g.awayAndBack();
    g.release(ok.x, ok.y);
    // Leaves time for an erase that would come late, before the counters are read.
    g.frames(5);
    EXPECT_EQ(m.slot(2).save_ver(), 5) << "nothing erased";
    EXPECT_TRUE(pop->visible);
    EXPECT_EQ(clipOf(pop, "msg")->currentFrame(), 2) << "still asking";
}

TEST(SlotBrowser, ARestartShowsTheSameCards)
{
    // Declared before both games, so the folder is still there when the last of them closes.
    TempDir storage;
    GameOptions o;
    o.storage = storage.path();
    {
        // The first game lives in a block of its own and is gone before the second opens the same
        // folder, so everything shown later was read from storage.
        GameFixture g(o);
        fillSlot(g.main(), 5, 2, 2, 1, idOf(5));
        fillSlot(g.main(), 7, 1, 0, 0);
        writeThumbnail(5);
        g.main().so.flush();
    }
    GameFixture g(o);
    ASSERT_TRUE(openSlots(g));
    // Page 2 holds slots 5 to 8, so card 1 is slot 5 and card 3 is slot 7.
    pressAndReopen(g, "tugi");
    g.frames(2);
    // Slot 5 has the counters 2,2,1: cleared, but the server is one behind, which is frame 4.
    EXPECT_EQ(clipOf(card(g, 1), "stat_msg")->currentFrame(), 4);
    EXPECT_FALSE(shown(card(g, 1), "id_nashi"));
    EXPECT_TRUE(card(g, 1)->cap);
    EXPECT_EQ(clipOf(card(g, 3), "stat_msg")->currentFrame(), 2);
    EXPECT_FALSE(card(g, 3)->cap);
}
