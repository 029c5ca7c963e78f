#include "game/slots/EditorSlot.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "game/GridCell.h"
#include "game/Main.h"
#include "game/kinds/MonoKind.h"
#include "game/monono/LookRules.h"
#include "game/monono/MonoClasses.h"
#include "game/monono/SkinMasta.h"
#include "game/slots/OldNumbers.h"
#include "game/slots/SlotThumbnail.h"

namespace {

using nlohmann::json;

constexpr int kEmpty = monoNo(MonoKind::Empty);

bool inGrid(int col, int row) { return col >= 0 && col < EditorSlot::kCols && row >= 0 && row < EditorSlot::kRows; }

bool isWholeNumber(const json& v)
{
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!v.is_number_integer()) return false;
    const std::int64_t n = v.get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}

// A layer the editor can work on as it is: 31 columns of 21 whole numbers.
bool wellFormed(const std::shared_ptr<json>& layer)
{
    if (!layer || !layer->is_array() || layer->size() != EditorSlot::kCols) return false;
    for (const json& column : *layer) {
        if (!column.is_array() || column.size() != EditorSlot::kRows) return false;
        for (const json& v : column) {
            if (!isWholeNumber(v)) return false;
        }
    }
    return true;
}

// A layer of 31 columns of 21 cells, each the whole number the stored cell
// reads as (`fallback` where it reads as none or is missing).
std::shared_ptr<json> repaired(const json& stored, int fallback)
{
    auto layer = std::make_shared<json>(json::array());
    for (int c = 0; c < EditorSlot::kCols; ++c) {
        json column = json::array();
        for (int r = 0; r < EditorSlot::kRows; ++r) column.push_back(layerInt(stored, c, r, fallback));
        layer->push_back(std::move(column));
    }
    return layer;
}

std::shared_ptr<json> filled(int v) { return repaired(json(), v); }

// A version counter one step on. A damaged store may hold one that no save
// makes: below 0 it counts from 0, so the saved stage is not shown as empty;
// at the top of int it stays there instead of wrapping round to below 0.
int raised(int version)
{
    if (version < 0) return 1;
    return version == INT_MAX ? version : version + 1;
}

} // namespace

EditorSlot::EditorSlot(Main& m, int slot, monono::SkinMasta& skinHolder, rt::Container& layer)
    : main(m), slotNo(slot), skin(skinHolder), haikei(layer)
{
    loadLayers();
    // A skin number no skin has counts as never chosen, and shows skin 1.
    const int stored = this->stored().skin_no();
    const int skinNo = stored >= 0 && stored <= kSkinCount ? stored : 0;
    skin.setSkin(skinNo, main.skinBitmap(skinNo));
    convertOldNumbers();
    loadPictures();
}

SaveSlot EditorSlot::stored() const { return main.slot(slotNo); }

void EditorSlot::loadLayers()
{
    SaveSlot slot = stored();
    // A slot holds a stage when its object layer is a list; anything else
    // stored there (and any failure to look) shows a new slot's layout.
    bool saved = false;
    try {
        saved = slot.no().is_array();
    } catch (const std::exception&) {
        saved = false;
    }
    if (saved) {
        const SaveSlot::LayerHandles s = slot.shareLayers();
        if (wellFormed(s.no) && wellFormed(s.pram1) && wellFormed(s.pram2)) {
            haitiNo = s.no;
            haitiPram1 = s.pram1;
            haitiPram2 = s.pram2;
        } else {
            std::fprintf(stderr, "zelvo: slot %d holds a damaged grid; it is shown repaired and stored so at the next save\n",
                         slotNo);
            haitiNo = repaired(slot.no(), kEmpty);
            haitiPram1 = repaired(slot.pram1(), 0);
            haitiPram2 = repaired(slot.pram2(), 0);
        }
        return;
    }
    // A new slot: plain blocks in the bottom corners, the start above the
    // left one and the goal above the right one.
    haitiNo = filled(kEmpty);
    haitiPram1 = filled(0);
    haitiPram2 = filled(0);
    const int bottom = kStageRows - 1;
    const int last = kCols - 1;
    setNo(0, bottom, monoNo(MonoKind::Block));
    setNo(last, bottom, monoNo(MonoKind::Block));
    setNo(0, bottom - 1, monoNo(MonoKind::PlayerStart));
    setNo(last, bottom - 1, monoNo(MonoKind::Goal));
}

void EditorSlot::convertOldNumbers()
{
    for (int c = 0; c < kCols; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (const auto now = currentFormOf(no(c, r), pram1(c, r))) {
                setNo(c, r, now->no);
                setPram1(c, r, now->pram1);
            }
        }
    }
}

void EditorSlot::loadPictures()
{
    // Rows below the stage are never played or shown; a damaged slot that
    // holds objects there gets no pictures over the palette for them.
    for (int c = 0; c < kCols; ++c) {
        for (int r = 0; r < kStageRows; ++r) {
            monono::Mono* p = placePicture(c, r);
            if (!p) continue;
            updateLook(c, r);
            switch (static_cast<MonoKind>(p->shurui)) {
            case MonoKind::Goal:
                monono::showLock(*p, false);
                goalObj = p;
                break;
            case MonoKind::Key: kagi_ari = 1; break;
            case MonoKind::Magma:
            case MonoKind::Water: {
                const monono::Mono* above = r > 0 ? haitiArray[c][r - 1] : nullptr;
                monono::stackLiquid(*p, above && above->shurui == p->shurui);
                break;
            }
            default: break;
            }
        }
    }
}

int EditorSlot::no(int col, int row) const { return layerInt(*haitiNo, col, row, kEmpty); }
int EditorSlot::pram1(int col, int row) const { return layerInt(*haitiPram1, col, row, 0); }
int EditorSlot::pram2(int col, int row) const { return layerInt(*haitiPram2, col, row, 0); }

namespace {

void setLayerCell(json& layer, int col, int row, int v)
{
    if (!inGrid(col, row)) return;
    layer[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = v;
}

} // namespace

void EditorSlot::setNo(int col, int row, int v) { setLayerCell(*haitiNo, col, row, v); }
void EditorSlot::setPram1(int col, int row, int v) { setLayerCell(*haitiPram1, col, row, v); }
void EditorSlot::setPram2(int col, int row, int v) { setLayerCell(*haitiPram2, col, row, v); }

int EditorSlot::value1(int col, int row) const { return main.resolved1(no(col, row), pram1(col, row)); }
int EditorSlot::value2(int col, int row) const { return main.resolved2(no(col, row), pram2(col, row)); }

monono::Mono* EditorSlot::placePicture(int col, int row)
{
    if (!inGrid(col, row)) return nullptr;
    removePicture(col, row);
    const int n = no(col, row);
    const monono::MonoClass* cls = main.pictureClasses.find(n);
    if (!cls) return nullptr;
    std::shared_ptr<monono::Mono> p = cls->create();
    p->x = cellCentreOf(col);
    p->y = cellCentreOf(row);
    monono::setDummyAlpha(*p, dummy_alpha);
    haikei.addChild(p);
    return haitiArray[col][row] = p.get();
}

void EditorSlot::removePicture(int col, int row)
{
    if (!inGrid(col, row)) return;
    monono::Mono*& p = haitiArray[col][row];
    if (p) haikei.removeChild(p);
    if (p == goalObj) goalObj = nullptr;
    p = nullptr;
}

void EditorSlot::movePicture(int fromCol, int fromRow, int toCol, int toRow)
{
    if (!inGrid(fromCol, fromRow) || !inGrid(toCol, toRow) || (fromCol == toCol && fromRow == toRow)) return;
    monono::Mono* p = haitiArray[fromCol][fromRow];
    if (!p) return;
    removePicture(toCol, toRow);
    haitiArray[fromCol][fromRow] = nullptr;
    haitiArray[toCol][toRow] = p;
    p->x = cellCentreOf(toCol);
    p->y = cellCentreOf(toRow);
}

void EditorSlot::updateLook(int col, int row)
{
    if (!inGrid(col, row)) return;
    if (monono::Mono* p = haitiArray[col][row]) monono::applyEditorLook(*p, value1(col, row), value2(col, row));
}

void EditorSlot::maguma_mizu_check()
{
    for (int c = 0; c < kCols; ++c) {
        for (int r = 0; r < kRows; ++r) {
            monono::Mono* p = haitiArray[c][r];
            if (p) monono::stackLiquid(*p, r > 0 && no(c, r - 1) == no(c, r));
        }
    }
}

void EditorSlot::kagi_check()
{
    if (goalObj) monono::showLock(*goalObj, kagi_ari == 1);
}

void EditorSlot::_save()
{
    SaveSlot slot = stored();
    if (!slot.holdsLayers(layers())) slot.adoptLayers(layers());
    slot.set_save_ver(raised(slot.save_ver()));
    main.so.flush();
    createImg();
}

void EditorSlot::_save_skin()
{
    SaveSlot slot = stored();
    slot.set_skin_no(skin.skin_no);
    if (slot.save_ver() > 0) {
        slot.set_clear_ver(raised(slot.clear_ver()));
        slot.set_save_ver(raised(slot.save_ver()));
    }
    main.so.flush();
    createImg();
}

void EditorSlot::createImg()
{
    rt::BitmapPtr picture;
    {
        monono::ThumbnailLook look;
        for (const auto& column : haitiArray) {
            for (monono::Mono* p : column) {
                if (p) look.prepare(*p);
            }
        }
        picture = SlotThumbnail::draw(skin.bitmap(), haikei);
    }
    try {
        SlotThumbnail::write(slotNo, *picture);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvo: the thumbnail of slot %d was not written (%s); the stage itself is saved\n", slotNo,
                     e.what());
    }
}
