// The editing on the grid: picking from the palette, placing in tap mode
// (tap a cell, confirm) and slide mode (every free cell the finger crosses),
// editing, moving and erasing placed objects, the cursor and the toasts.
#include <algorithm>
#include <cmath>

#include "game/GridCell.h"
#include "game/Main.h"
#include "game/clips/SharedClips.h"
#include "game/kinds/MonoKind.h"
#include "game/monono/LookRules.h"
#include "game/monono/MonoClasses.h"
#include "game/scenes/sakusei/HaichiBtn.h"
#include "game/scenes/sakusei/SakuseiScene.h"
#include "game/scenes/sakusei/SentakuPop.h"
#include "game/scenes/sakusei/SentakuPopNEW.h"
#include "game/slots/EditorSlot.h"

using namespace clipparts;

namespace {

constexpr double kCursorParked = 3000;
// A toast of a placement or a change stands this far above the cell's centre.
constexpr double kToastRise = 20;
// The toast grows this much past its size as it pops in.
constexpr double kToastSwell = 1.12;

constexpr int kTapMode = 0, kSlideMode = 1;

bool isKind(int no, MonoKind kind) { return no == monoNo(kind); }
bool isLiquid(int no) { return isKind(no, MonoKind::Magma) || isKind(no, MonoKind::Water); }

} // namespace

// --- where a touch lands ---

// Truncation toward zero: a touch up to a cell's width left of the layer
// still counts as column 0, as the layer's own art allows.
SakuseiScene::Cell SakuseiScene::cellOf(const rt::Event& e) const
{
    if (!haikei) return {};
    const rt::Point local = globalToLocal(rt::Point{e.stageX, e.stageY});
    const double dx = (local.x - haikei->x) / kCellSide, dy = (local.y - haikei->y) / kCellSide;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return {};
    const int col = static_cast<int>(std::trunc(dx)), row = static_cast<int>(std::trunc(dy));
    if (col < 0 || col >= kStageCols || row < 0 || row >= kStageRows) return {};
    return {col, row};
}

rt::Point SakuseiScene::cellCentre(int col, int row) const
{
    const double x0 = haikei ? haikei->x : 0, y0 = haikei ? haikei->y : 0;
    return {x0 + cellCentreOf(col), y0 + cellCentreOf(row)};
}

bool SakuseiScene::occupied(int col, int row) const
{
    return grid && col >= 0 && row >= 0 && grid->haitiArray[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

void SakuseiScene::toast(const char* jp, const char* en, rt::Point at)
{
    auto* pop = child<PopMsg>("pop_msg");
    if (!pop) return;
    // By the field's left and right edges the toast moves in just far enough
    // to stay whole on the screen, at its widest as it pops in; its height
    // stays the cell's.
    if (const rt::DisplayObject* in = pop->getChildByName("_in")) {
        const rt::Rect box = in->contentBounds();
        const double left = -box.x * kToastSwell, right = (box.x + box.w) * kToastSwell;
        at.x = std::max(left, std::min(at.x, main.stageWidth - right));
    }
    pop->popup(main.storedInt("lang") == 1 ? jp : en, at.x, at.y);
}

void SakuseiScene::refuse() { main.playShoutotu(main.soundTransform70); }

// --- the cursor ---

monono::Mono* SakuseiScene::cursorPicture() const { return haitimove ? haitimove->child<monono::Mono>("_in") : nullptr; }

monono::Mono* SakuseiScene::newCursorPicture(int no)
{
    if (!haitimove || !grid) return nullptr;
    if (auto* old = haitimove->getChildByName("_in")) haitimove->removeChild(old);
    const monono::MonoClass* cls = no >= 0 && no < monono::MonoClasses::kSize ? main.classArray[no] : nullptr;
    if (!cls) return nullptr;
    std::shared_ptr<monono::Mono> picture = cls->create();
    picture->name = "_in";
    monono::setDummyAlpha(*picture, grid->dummy_alpha);
    haitimove->addChild(picture);
    return picture.get();
}

// --- what the screen shows while a popup is open ---

void SakuseiScene::showEditing(bool editing)
{
    setShown(getChildByName("haichiMask"), editing);
    if (ami) ami->alpha = editing ? 1 : 0;
    setShown(getChildByName("toGame_btn"), !editing);
    setShown(getChildByName("server_btn"), !editing);
    if (editing) {
        for (const char* mark : {"mi_clear", "mi_clear2", "saishin_ok", "send_ok"}) setShown(getChildByName(mark), false);
    }
}

// --- the palette ---

void SakuseiScene::_sentaku(HaichiBtn& button)
{
    // While a placed object is edited its picture is hidden; a pick now
    // would leave it so (the mask keeps the palette from being pressed).
    if (selectFlg == kEditing) return;
    const int frame = button.iconFrame();
    const int no = frame >= 0 && frame < static_cast<int>(haichiBtnToMonoNo.size())
                       ? haichiBtnToMonoNo[static_cast<std::size_t>(frame)]
                       : -1;
    selectMonoNo = no;
    afterMonoNo = no;
    if (no == -1) return;
    main.playClick();
    if (sentaku_pop_new) sentaku_pop_new->_open(1, no);
    selectMasuXno = selectMasuYno = -1;
    selectFlg = kPlacing;
    setShown(getChildByName("misentaku"), true);
    showEditing(true);
    if (monono::Mono* cursor = newCursorPicture(no)) monono::applyPickLook(*cursor, grid->dummy_alpha);
}

// --- the finger on the grid ---

void SakuseiScene::saveStroke()
{
    if (ami_tap_flg == 1 && ChageCnt > 0) {
        _save();
        ChageCnt = 0;
    }
}

void SakuseiScene::_ami_tap(const rt::Event& e)
{
    const Cell cell = cellOf(e);
    if (!cell.ok() || !grid) return;
    // A stroke whose lift never came is saved before the next one starts.
    saveStroke();
    ami_tap_flg = 1;
    ChageCnt = 0;
    sraidoMasuX = sraidoMasuY = -1;
    const int c = cell.col, r = cell.row;
    if (selectFlg == kIdle) {
        if (!occupied(c, r)) return;
        selectFlg = kEditing;
        selectMonoNo = afterMonoNo = grid->no(c, r);
        main.playClick();
        monono::Mono* picture = grid->haitiArray[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
        picture->visible = false;
        const rt::Point at = cellCentre(c, r);
        if (haitimove) {
            haitimove->x = at.x;
            haitimove->y = at.y;
        }
        selectMasuXno = updMasuX = c;
        selectMasuYno = updMasuY = r;
        showEditing(true);
        if (monono::Mono* cursor = newCursorPicture(selectMonoNo))
            monono::copyLook(*picture, *cursor, grid->value2(c, r), grid->dummy_alpha);
        if (sentaku_pop) sentaku_pop->_open(2, selectMonoNo);
        return;
    }
    if (haichi_mode() == kSlideMode && sentaku_pop_new && sentaku_pop_new->shown()) {
        _ami_over(e);
        return;
    }
    if (selectFlg == kPlacing && occupied(c, r)) {
        refuse();
        return;
    }
    if (selectFlg == kEditing && occupied(c, r) && !(c == updMasuX && r == updMasuY)) {
        refuse();
        return;
    }
    main.playClick();
    const rt::Point at = cellCentre(c, r);
    if (haitimove) {
        haitimove->x = at.x;
        haitimove->y = at.y;
    }
    selectMasuXno = c;
    selectMasuYno = r;
    setShown(getChildByName("misentaku"), false);
}

void SakuseiScene::_ami_over(const rt::Event& e)
{
    if (ami_tap_flg != 1 || haichi_mode() != kSlideMode || !sentaku_pop_new || !sentaku_pop_new->shown() ||
        selectMonoNo == -1 || !grid)
        return;
    const Cell cell = cellOf(e);
    if (!cell.ok()) return;
    if (cell.col == sraidoMasuX && cell.row == sraidoMasuY) return;
    sraidoMasuX = cell.col;
    sraidoMasuY = cell.row;
    if (selectFlg == kPlacing && occupied(cell.col, cell.row)) return;
    selectMasuXno = cell.col;
    selectMasuYno = cell.row;
    setShown(getChildByName("misentaku"), false);
    grid->setPram1(cell.col, cell.row, sentaku_pop_new->select1_value);
    grid->setPram2(cell.col, cell.row, sentaku_pop_new->select2_value);
    _yes_btn();
}

void SakuseiScene::_ami_up()
{
    if (ami_tap_flg == 1 && haichi_mode() == kSlideMode && ChageCnt > 0) _save();
    ami_tap_flg = 0;
}

// --- confirm, erase, close ---

void SakuseiScene::_yes_btn()
{
    if (!grid) return;
    const bool slide = haichi_mode() == kSlideMode;
    if (selectMasuXno == -1 || selectMasuYno == -1) {
        if (!slide) refuse();
        return;
    }
    main.playClick();
    const int c = selectMasuXno, r = selectMasuYno;
    if (selectFlg == kPlacing) {
        if (isKind(selectMonoNo, MonoKind::Key) && grid->kagi_ari == 1) {
            if (!slide) refuse();
            return;
        }
        grid->setNo(c, r, selectMonoNo);
        grid->placePicture(c, r);
        const rt::Point at = cellCentre(c, r);
        toast("配置", "OK", {at.x, at.y - kToastRise});
        if (haitimove) haitimove->x = kCursorParked;
        param_chage_upd_display();
        if (isLiquid(selectMonoNo)) maguma_mizu_check();
        if (isKind(selectMonoNo, MonoKind::Key)) {
            grid->kagi_ari = 1;
            kagi_check();
        }
        // In slide mode a stroke saves once when the finger lifts; a confirm
        // with no stroke under way (a cell chosen in tap mode, then the mode
        // switched) saves at once, or the placement would wait for nothing.
        if (slide && ami_tap_flg == 1) {
            ChageCnt += 1;
        } else {
            _save();
        }
        selectMasuXno = selectMasuYno = -1;
        return;
    }
    if (selectFlg != kEditing) return;
    const int from = updMasuX, fromRow = updMasuY;
    const int movedNo = grid->no(from, fromRow);
    if (c != from || r != fromRow) {
        grid->setNo(c, r, movedNo);
        grid->setPram1(c, r, grid->pram1(from, fromRow));
        grid->setPram2(c, r, grid->pram2(from, fromRow));
        grid->setNo(from, fromRow, -1);
        grid->setPram1(from, fromRow, 0);
        grid->setPram2(from, fromRow, 0);
        grid->movePicture(from, fromRow, c, r);
        if (monono::Mono* p = grid->haitiArray[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]) p->visible = true;
        if (isLiquid(movedNo)) maguma_mizu_check();
        if (paramUpdFlg == 1) param_chage_upd_display();
        _save();
    } else {
        if (monono::Mono* p = grid->haitiArray[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]) p->visible = true;
        if (paramUpdFlg == 1) {
            param_chage_upd_display();
            _save();
        }
    }
    const rt::Point at = cellCentre(c, r);
    toast("変更", "Change", {at.x, at.y - kToastRise});
    selectFlg = kIdle;
    if (sentaku_pop) sentaku_pop->_close();
    stat_check();
}

void SakuseiScene::_del_btn()
{
    if (selectFlg != kEditing || !grid) {
        refuse();
        return;
    }
    const int c = updMasuX, r = updMasuY;
    const int no = grid->no(c, r);
    if (isKind(no, MonoKind::Key)) {
        grid->kagi_ari = 0;
        kagi_check();
    }
    if (isKind(no, MonoKind::Goal) || isKind(no, MonoKind::PlayerStart)) {
        refuse();
        return;
    }
    main.playClick();
    grid->removePicture(c, r);
    grid->setNo(c, r, -1);
    toast("削除", "remove", haitimove ? rt::Point{haitimove->x, haitimove->y} : cellCentre(c, r));
    selectFlg = kIdle;
    if (isLiquid(no)) maguma_mizu_check();
    _save();
    if (sentaku_pop) sentaku_pop->_close();
}

void SakuseiScene::sentaku_pop_close()
{
    if (selectFlg == kEditing && grid && updMasuX >= 0 && updMasuY >= 0) {
        if (monono::Mono* p = grid->haitiArray[static_cast<std::size_t>(updMasuX)][static_cast<std::size_t>(updMasuY)])
            p->visible = true;
    }
    selectFlg = kIdle;
    selectMasuXno = selectMasuYno = -1;
    if (haitimove) haitimove->x = kCursorParked;
    setShown(getChildByName("misentaku"), false);
    showEditing(false);
    stat_check();
}

// --- the looks ---

void SakuseiScene::param_chage_upd_display()
{
    if (!grid) return;
    const int c = selectMasuXno, r = selectMasuYno;
    if (afterMonoNo != selectMonoNo) {
        // A variant chosen in the popup: the cell gets a picture of its new number.
        selectMonoNo = afterMonoNo;
        grid->setNo(c, r, selectMonoNo);
        grid->placePicture(c, r);
    }
    grid->updateLook(c, r);
}

void SakuseiScene::maguma_mizu_check()
{
    if (grid) grid->maguma_mizu_check();
}
