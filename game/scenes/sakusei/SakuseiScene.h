#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/Scene.h"
#include "game/clips/ClipParts.h"

namespace rt {
class LocalStore;
class SymbolLibrary;
struct Event;
} // namespace rt
namespace monono {
class Mono;
class SkinMasta;
} // namespace monono
class EditorSlot;
class HaichiBtn;
class SentakuPop;
class SentakuPopNEW;

// The stage editor of one save slot: the slot's stage on the grid with the
// palette of 40 objects, the slot's title and state marks, the buttons back
// to the slots, to test play, to the upload and to the skin chooser, and the
// two object popups. Every change is saved at once (in slide mode once the
// finger lifts), with the slot's counters and thumbnail.
//
// The screen as a whole lives in SakuseiScene.cpp; the editing on the grid
// and the palette (picking, placing, moving, erasing, the cursor and the
// toasts) in SakuseiGrid.cpp.
class SakuseiScene final : public Scene {
public:
    static constexpr Screen kScreen = Screen::Sakusei;
    // The main store's key of the placement mode: 0 tap mode, 1 slide mode.
    static constexpr const char* kModeKey = "haichi_mode";
    static constexpr int kPalette = 40;
    // Interaction states (selectFlg): idle, placing a new object (its popup
    // open), editing a placed one (its popup open).
    static constexpr int kIdle = 0, kPlacing = 1, kEditing = 2;

    SakuseiScene(int sceneNo, Main& main);
    ~SakuseiScene() override;
    SakuseiScene(const SakuseiScene&) = delete;
    SakuseiScene& operator=(const SakuseiScene&) = delete;

    void lang_set();
    // The covers and marks of the slot's state.
    void stat_check();
    void kagi_check();
    void _start() override;
    void _remove() override;

    // --- screen buttons ---
    void _toSlot_btn();
    void _toGame_btn();
    void _server_btn();
    void _send_pop();
    void _skin_btn();
    void _skin_close();
    void _skin(int n);

    // --- the grid and the palette (SakuseiGrid.cpp) ---
    void _sentaku(HaichiBtn& button);
    void _ami_tap(const rt::Event& e);
    void _ami_over(const rt::Event& e);
    void _ami_up();
    void _yes_btn();
    void _del_btn();
    void sentaku_pop_close();
    void param_chage_upd_display();
    void maguma_mizu_check();

    // --- saving: the grid, the skin, the thumbnail ---
    void _save();
    void _save_skin();
    void createImg();

    // The cursor's picture (null before the first pick), and a new one of
    // an object in its place, its range part at the editor's opacity.
    monono::Mono* cursorPicture() const;
    monono::Mono* newCursorPicture(int monoNo);
    // The stored placement mode.
    int haichi_mode() const;

    rt::LocalStore& so;
    int slotNo = 1;
    // The slot's three layers, their pictures and the skin (null only while
    // the screen is being built).
    std::unique_ptr<EditorSlot> grid;
    rt::Clip* send_pop = nullptr;
    rt::Container* haikei = nullptr;
    rt::DisplayObject* ami = nullptr;
    rt::Clip* haitimove = nullptr;
    monono::SkinMasta* skin = nullptr;
    SentakuPop* sentaku_pop = nullptr;
    SentakuPopNEW* sentaku_pop_new = nullptr;
    std::array<HaichiBtn*, kPalette> palette{};

    int selectFlg = 0;
    int selectMonoNo = -1;
    int afterMonoNo = -1;
    int afterParam1 = -1;
    int selectMasuXno = -1, selectMasuYno = -1;
    int updMasuX = -1, updMasuY = -1;
    int paramUpdFlg = 0;
    int ami_tap_flg = 0;
    int sraidoMasuX = -1, sraidoMasuY = -1;
    int ChageCnt = 0;
    std::vector<int> haichiBtnToMonoNo;

private:
    // SakuseiScene.cpp
    void sizeHeader();
    void fillSkinChooser();
    void showUploadFrame(int frame);
    // SakuseiGrid.cpp
    struct Cell {
        int col = -1, row = -1;
        bool ok() const { return col >= 0; }
    };
    Cell cellOf(const rt::Event& e) const;
    rt::Point cellCentre(int col, int row) const;
    bool occupied(int col, int row) const;
    void toast(const char* jp, const char* en, rt::Point at);
    void refuse();
    void showEditing(bool editing);
    // A stroke that placed something and has not been saved yet is saved now.
    void saveStroke();

    clipparts::PartHandlers handlers_;
    std::uint32_t exiting_ = 0;
};

// Binds the clip classes of the editor: the screen's palette buttons and
// the two object popups.
void bindSakuseiClips(rt::SymbolLibrary& library);
