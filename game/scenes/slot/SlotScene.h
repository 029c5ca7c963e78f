#pragma once
#include <array>

#include "game/Scene.h"
#include "game/clips/ClipParts.h"

namespace rt {
class LocalStore;
class SymbolLibrary;
} // namespace rt
class SlotMenu;

// The save-slot browser: the 200 slots as two folders of 25 pages of four
// cards. Every change of folder or page and every erase builds the screen
// again through the screen manager; only the open folder and each folder's
// page, kept by Main, carry over.
class SlotScene final : public Scene {
public:
    static constexpr Screen kScreen = Screen::Slot;
    static constexpr int kCards = 4;
    static constexpr int kSlotsPerFolder = 100;
    static constexpr int kSlots = 2 * kSlotsPerFolder;

    SlotScene(int sceneNo, Main& main);
    ~SlotScene() override;

    // The slot of card i (1 to 4) on page p of folder f.
    static int slotOfCard(int folder, int page, int card);

    void lang_set();
    void _start() override;
    void _remove() override;

    // A card asks for its slot in the editor; any slot opens, empty or not.
    void _tukuru(int slot);
    // A card's erase button: the dialog asks its first question about the slot.
    void del_pop_open(int slot);

    // Button handlers.
    void _toHomeBtn();
    void _mae();
    void _tugi();
    void _foruda(int folder);
    void _del_pop_close();
    void _del_pop_ok();

    rt::LocalStore& so;
    int del_slot_no = 0;
    std::array<SlotMenu*, kCards> cards{};
    rt::Clip* del_pop = nullptr;

private:
    void turnPage(int by);

    clipparts::PartHandlers handlers_;
};

// Binds the clip classes of the save-slot browser.
void bindSlotClips(rt::SymbolLibrary& library);
