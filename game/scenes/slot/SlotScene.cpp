/*
 * Runs the save-slot browser. The constructor reads the open folder and its page from Main and
 * gives each card its slot; _start attaches the handlers and _remove detaches them. A change of
 * folder or page is written to Main and an erase goes to the slot itself; both then call toSlot,
 * so a new scene picks the change up in its constructor. The erase dialog carries its slot from
 * del_pop_open to _del_pop_ok in del_slot_no.
 */
#include "game/scenes/slot/SlotScene.h"

#include <algorithm>
#include <cstdio>

#include "game/Main.h"
#include "game/SaveSlot.h"
#include "game/scenes/slot/SlotMenu.h"
#include "runtime/store/PrivateFiles.h"
#include "runtime/symbols/SymbolLibrary.h"

using namespace clipparts;

namespace {
constexpr double kParked = -3000;
constexpr double kDialogX = 480, kDialogY = 320;
} // namespace

// Pages and cards count from 1, and folder 2 starts 100 slots on: folder 2, page 3, card 4 gives 4
// + 4 * 2 + 100 = 112. The arguments are not checked here, so the page has to be in range already.
int SlotScene::slotOfCard(int folder, int page, int card)
{
    return card + kCards * (page - 1) + (folder == 2 ? kSlotsPerFolder : 0);
}

SlotScene::SlotScene(int no, Main& owner) : Scene(owner.library.timeline("SlotScene"), no, owner), so(owner.so)
{
    del_pop = clipIn(this, "del_pop");
    setShown(del_pop, false);

    const bool second = main.SlotForuda == 2;
    main.SlotkaiPageNow = second ? main.SlotkaiPageNow2 : main.SlotkaiPageNow1;
    showFrame(clipIn(this, "foruda1_btn"), second ? 1 : 2);
    showFrame(clipIn(this, "foruda2_btn"), second ? 2 : 1);
    // Only the page shown is kept in range; the folder keeps its own page.
    main.SlotkaiPageNow = std::clamp(main.SlotkaiPageNow, 1, main.SlotkaiPageMax);

    for (int i = 1; i <= kCards; ++i) {
        SlotMenu* card = child<SlotMenu>("slot" + std::to_string(i));
        cards[i - 1] = card;
        // A card missing from the layout leaves null in cards, which is why lang_set and _remove
        // test each entry.
        if (!card) continue;
        card->main = &main;
        card->so = &so;
        card->slotScene = this;
        card->slotNo = slotOfCard(second ? 2 : 1, main.SlotkaiPageNow, i);
        // The links and the slot number are filled in first, because _set and stat_set work from
        // them.
        card->_set();
        card->stat_set();
    }

    setShown(getChildByName("mae"), main.SlotkaiPageNow != 1);
    setShown(getChildByName("tugi"), main.SlotkaiPageNow != main.SlotkaiPageMax);
    if (auto* page = child<rt::TextField>("page_txt"))
        page->text = std::to_string(main.SlotkaiPageNow) + "/" + std::to_string(main.SlotkaiPageMax);
    lang_set();
}

SlotScene::~SlotScene() = default;

void SlotScene::lang_set()
{
    const int lang = main.storedInt("lang");
    for (const char* part : {"headerTitle", "title", "toHomeBtn", "del_pop"}) showFrame(clipIn(this, part), lang);
    showFrame(clipIn(del_pop, "close_btn"), lang);
    showFrame(clipIn(del_pop, "ok_btn"), lang);
    for (SlotMenu* card : cards) {
        if (card) card->lang_set(lang);
    }
}

void SlotScene::_start()
{
    if (auto* loading = getChildByName("loading")) removeChild(loading);
    main.setMainSound(1);
    const auto press = [this](rt::DisplayObject* part, auto action) {
        handlers_.onPress(part, this, action);
    };
    press(getChildByName("toHomeBtn"), &SlotScene::_toHomeBtn);
    press(getChildByName("mae"), &SlotScene::_mae);
    press(getChildByName("tugi"), &SlotScene::_tugi);
    handlers_.on(getChildByName("foruda1_btn"), rt::EventType::MouseDown, [this] { _foruda(1); });
    handlers_.on(getChildByName("foruda2_btn"), rt::EventType::MouseDown, [this] { _foruda(2); });
    if (del_pop) {
        press(del_pop->getChildByName("close_btn"), &SlotScene::_del_pop_close);
        handlers_.on(del_pop->getChildByName("ok_btn"), rt::EventType::MouseUp, [this] { _del_pop_ok(); });
    }
    if (main.adRequests) main.adRequests->ad_banner_start();
}

void SlotScene::_remove()
{
    handlers_.clear();
    // A card may still be decoding its thumbnail, so each one is told to stop.
    for (SlotMenu* card : cards) {
        if (card) card->_remove();
    }
    if (main.adRequests) main.adRequests->ad_banner_stop();
}

void SlotScene::_tukuru(int slot)
{
    main.playClick();
    main.selectSlotNo = slot;
    main.toSakusei();
}

void SlotScene::del_pop_open(int slot)
{
    if (!del_pop) return;
    del_pop->x = kDialogX;
    del_pop->y = kDialogY;
    // A dialog closed at its second question still has msg on frame 2. Without this rewind the
    // next press of ok_btn would erase at once, as _del_pop_ok tells its two presses apart by that
    // frame.
    showFrame(clipIn(del_pop, "msg"), 1);
    del_pop->visible = true;
    if (auto* title = del_pop->child<rt::TextField>("title")) title->text = slotTitle(slot);
    del_slot_no = slot;
}

void SlotScene::_toHomeBtn()
{
    main.playClick();
    main.toHome();
}

// Hidden page buttons take no presses, so the page stays within 1 to 25.
void SlotScene::turnPage(int by)
{
    main.playClick();
    // The step goes to the folder's own page, not to SlotkaiPageNow, which the next scene's
    // constructor overwrites from it.
    int& page = main.SlotForuda == 2 ? main.SlotkaiPageNow2 : main.SlotkaiPageNow1;
    page += by;
    main.toSlot();
}

void SlotScene::_mae() { turnPage(-1); }
void SlotScene::_tugi() { turnPage(1); }

void SlotScene::_foruda(int folder)
{
    if (main.SlotForuda == folder) return;
    main.playClick();
    main.SlotForuda = folder;
    main.toSlot();
}

void SlotScene::_del_pop_close()
{
    main.playClick();
    setShown(del_pop, false, kParked);
}

void SlotScene::_del_pop_ok()
{
    main.playClick();
    // Erasing takes two presses: the first finds msg on frame 1, moves it to frame 2 and stops
    // here; the second goes on to erase.
    if (rt::Clip* msg = clipIn(del_pop, "msg"); msg && msg->currentFrame() == 1) {
        msg->gotoAndStop(2);
        return;
    }
    // del_slot_no is 0 until a card has opened the dialog, and this test keeps such a number from
    // reaching slot().
    if (del_slot_no >= 1 && del_slot_no <= kSlots) {
        try {
            main.slot(del_slot_no).erase();
        } catch (const rt::FileError& e) {
            // The slot is already empty in the store; only its old picture stays behind.
            std::fprintf(stderr, "zelvo: the thumbnail of slot %d could not be deleted: %s\n", del_slot_no, e.what());
        }
    }
    setShown(del_pop, false, kParked);
    main.toSlot();
}

void bindSlotClips(rt::SymbolLibrary& library) { library.bindClip<SlotMenu>("SlotMenu"); }
