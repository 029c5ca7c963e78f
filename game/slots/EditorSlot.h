#pragma once
#include <array>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/SaveSlot.h"

namespace rt {
class Container;
}
namespace monono {
class Mono;
class SkinMasta;
} // namespace monono
class Main;

// The save slot the editor screen shows, as the editor keeps it: the three
// layers of the stored slot grid (31 columns of 21 cells: object numbers,
// first and second parameters), one picture per occupied cell on the
// editor's picture layer `haikei`, the skin picture, and the operations that
// store them: the grid save, the skin save and the thumbnail.
//
// Contract with the editor screen (SakuseiScene), which owns one:
//  - Made at load (construction step 7) with the screen's `skin` holder and
//    picture layer; it loads slot N at once: the stored layers, or the
//    default layout of a new slot (nothing stored until the first save);
//    the skin; old object numbers turned into today's; and the pictures on
//    load (each at its cell's centre with the editor's look, range part at
//    `dummy_alpha`, the goal's lock hidden and the goal in `goalObj`,
//    `kagi_ari` set by a key, magma and water stacked; rows 0 to 9 only, as
//    nothing below the stage is ever played). The screen then runs its
//    kagi_check.
//  - The layers are worked on in place: once the slot has been saved they
//    are the main store's own objects, so a cell set here is in the store at
//    once and reaches the disk with the store's next flush, whoever flushes.
//    Read and write cells only through no/pram1/pram2 and their setters.
//  - `haitiArray` holds the picture of every occupied cell and null for
//    every empty one; placePicture and removePicture keep it so.
//  - The screen's _save(), _save_skin() and createImg() call the ones here;
//    after _save_skin() the screen calls its own stat_check().
//  - The pictures stay on the layer until the screen's _remove calls
//    Main::del_preview(haikei).
// A slot that was stored damaged (layers of the wrong shape, cells that are
// no whole numbers) is shown repaired, and the stored values are left as
// they are until the first save stores the repaired grid.
class EditorSlot final {
public:
    static constexpr int kCols = 31;
    static constexpr int kRows = 21; // rows 0 to 9 are the stage; the rest stay empty

    EditorSlot(Main& main, int slotNo, monono::SkinMasta& skin, rt::Container& haikei);
    EditorSlot(const EditorSlot&) = delete;
    EditorSlot& operator=(const EditorSlot&) = delete;

    Main& main;
    const int slotNo;
    monono::SkinMasta& skin;
    rt::Container& haikei;

    // The three layers, each 31 columns of 21 whole numbers: handles to the
    // store's own objects once the slot has been saved.
    std::shared_ptr<nlohmann::json> haitiNo, haitiPram1, haitiPram2;
    // The picture of each cell, null where the cell is empty.
    std::array<std::array<monono::Mono*, kRows>, kCols> haitiArray{};
    // The goal's picture: the last goal met at load (null when the slot holds none).
    monono::Mono* goalObj = nullptr;
    // 1 while a key is on the grid.
    int kagi_ari = 0;
    // Opacity of every range part in the editor.
    double dummy_alpha = 0.4;

    // --- cells (col 0 to 30, row 0 to 20; other cells read -1, 0, 0 and
    // take no writes) ---
    int no(int col, int row) const;
    int pram1(int col, int row) const;
    int pram2(int col, int row) const;
    void setNo(int col, int row, int v);
    void setPram1(int col, int row, int v);
    void setPram2(int col, int row, int v);
    // Resolved values: the stored parameter, or the catalogue default of the
    // cell's object when it stores 0.
    int value1(int col, int row) const;
    int value2(int col, int row) const;

    // --- pictures ---
    // A new picture of the cell's number at the cell's centre on top of the
    // layer, its range part at `dummy_alpha`, replacing the cell's picture
    // (removed from the layer); null, and no picture, for an empty cell or a
    // number without a picture. The look rule is not applied: see updateLook.
    monono::Mono* placePicture(int col, int row);
    // Takes the cell's picture off the layer; the cell's values stay.
    void removePicture(int col, int row);
    // Moves a cell's picture to another cell's centre and entry (a picture
    // standing there is taken off first); the cells' values are not touched.
    void movePicture(int fromCol, int fromRow, int toCol, int toRow);
    // The editor's look of the cell's picture with the cell's values.
    void updateLook(int col, int row);
    // Every magma and water picture on its body frame under the same liquid,
    // on frame 1 otherwise, by the cells' numbers (maguma_mizu_check).
    void maguma_mizu_check();
    // The goal's lock shown while kagi_ari is 1.
    void kagi_check();

    // --- storing ---
    // Stores the three layers (the first save of a new slot makes them the
    // store's own objects), raises save_ver by 1, flushes the main store and
    // writes the thumbnail.
    void _save();
    // Stores the skin holder's number as the slot's skin; when the slot has
    // been saved, raises clear_ver and save_ver by 1 each; flushes and writes
    // the thumbnail.
    void _save_skin();
    // Draws the thumbnail and writes the slot's file. A write that fails
    // (full disk, encoder error) is reported on stderr and loses only the
    // thumbnail: the old file stays.
    void createImg();

    // The slot's keys in the main store.
    SaveSlot stored() const;

private:
    void loadLayers();
    void convertOldNumbers();
    void loadPictures();
    SaveSlot::LayerHandles layers() const { return {haitiNo, haitiPram1, haitiPram2}; }
};
