#pragma once
#include <memory>

#include "game/Main.h"
#include "game/monono/SkinMasta.h"
#include "game/slots/EditorSlot.h"
#include "runtime/symbols/SymbolLibrary.h"
#include "tests/support/GameFixture.h"

// The whole game on a manual clock, with the editor's two layers (skin
// holder and picture layer) for opening save slots the way the editor does.
class SlotFixture {
public:
    SlotFixture()
        : skin(std::dynamic_pointer_cast<monono::SkinMasta>(game.main().library.create("SkinMasta"))),
          haikei(std::make_shared<rt::Clip>())
    {
    }

    // Opens a slot as the editor's load does; an earlier slot's pictures go.
    std::unique_ptr<EditorSlot> open(int slotNo)
    {
        main().del_preview(*haikei);
        return std::make_unique<EditorSlot>(main(), slotNo, *skin, *haikei);
    }
    Main& main() { return game.main(); }

    // A grid of 31 columns of 21 cells, every cell `fill`.
    static nlohmann::json grid(const nlohmann::json& fill)
    {
        return nlohmann::json::array_t(EditorSlot::kCols, nlohmann::json::array_t(EditorSlot::kRows, fill));
    }

    GameFixture game;
    std::shared_ptr<monono::SkinMasta> skin;
    std::shared_ptr<rt::Clip> haikei;
};
