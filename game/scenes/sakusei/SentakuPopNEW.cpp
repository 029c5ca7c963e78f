/*
 * Handles what is special to placing a new object: the placement mode and the target cell. The
 * mode is kept in the main store under the editor's kModeKey, and showMode only mirrors it on the
 * buttons.
 */
#include "game/scenes/sakusei/SentakuPopNEW.h"

#include "game/Main.h"
#include "game/scenes/sakusei/SakuseiScene.h"
#include "game/slots/EditorSlot.h"

using namespace clipparts;

SentakuPopNEW::SentakuPopNEW(std::shared_ptr<const rt::Timeline> timeline) : SentakuPopBase(std::move(timeline))
{
    handlers_.on(getChildByName("haichi_mode_btn0"), rt::EventType::MouseDown, [this] { _haichi_mode_btn(0); });
    handlers_.on(getChildByName("haichi_mode_btn1"), rt::EventType::MouseDown, [this] { _haichi_mode_btn(1); });
    // The slide mode's mark lies over its button and lets its presses through.
    if (auto* mark = clipIn(this, "damedame")) mark->takeNoPresses();
}

void SentakuPopNEW::openFirst()
{
    if (main) main->storeInt(SakuseiScene::kModeKey, 0);
    showMode(0);
}

void SentakuPopNEW::showMode(int mode)
{
    setShown(getChildByName("damedame"), mode == 1);
    // Frame 1 marks the active mode's button and frame 2 the other one.
    showFrame(clipIn(clipIn(this, "haichi_mode_btn0"), "_in"), mode == 0 ? 1 : 2);
    showFrame(clipIn(clipIn(this, "haichi_mode_btn1"), "_in"), mode == 1 ? 1 : 2);
}

void SentakuPopNEW::_haichi_mode_btn(int mode)
{
    // Pressing the mode already in force does nothing, not even a click.
    if (!main || mode == main->storedInt(SakuseiScene::kModeKey)) return;
    const int now = mode == 1 ? 1 : 0;
    // Written into the store now, stored with its next flush.
    main->storeInt(SakuseiScene::kModeKey, now);
    showMode(now);
    main->playClick();
}

void SentakuPopNEW::variantChosen(int no)
{
    // There is no placed object to compare with, so both numbers follow the choice, unlike in the
    // base class.
    sakuseiScene->selectMonoNo = no;
    sakuseiScene->afterMonoNo = no;
}

void SentakuPopNEW::_yes_btn()
{
    if (!sakuseiScene || !sakuseiScene->grid) return;
    const int c = sakuseiScene->selectMasuXno, r = sakuseiScene->selectMasuYno;
    // A -1 means no target cell is chosen; nothing is written then, but the editor's _yes_btn is
    // still called.
    if (c != -1 && r != -1) {
        sakuseiScene->grid->setPram1(c, r, select1_value);
        sakuseiScene->grid->setPram2(c, r, select2_value);
    }
    sakuseiScene->_yes_btn();
}
