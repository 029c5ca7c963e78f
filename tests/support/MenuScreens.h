#pragma once
// Reaching the save-slot browser and the editor through the real screens, and
// pressing their parts the way a finger does.
#include <string>

#include "game/Scene.h"
#include "game/scenes/sakusei/SakuseiScene.h"
#include "game/scenes/slot/SlotMenu.h"
#include "game/scenes/slot/SlotScene.h"
#include "tests/support/GameFixture.h"

inline SlotScene* slotScreen(GameFixture& g) { return g.main().screen<SlotScene>(); }
inline SakuseiScene* editorScreen(GameFixture& g) { return g.main().screen<SakuseiScene>(); }
// A screen whose _start() has run (its loading clip is gone).
bool screenStarted(const Scene* s);
// The home screen (the game's or a test's stand-in) is there and has started.
bool homeStarted(GameFixture& g);
// Waits for the home screen to start and presses its slot button; true once
// the browser has started.
bool openSlots(GameFixture& g);
// Waits until the live screen of kind T has started; false when it did not.
template <class T>
bool waitStarted(GameFixture& g)
{
    return g.framesUntil([&] { return screenStarted(g.main().screen<T>()); }) > 0;
}

// A press and release of the primary pointer on the centre of a part.
void tapOn(GameFixture& g, const rt::DisplayObject* part);
// The part of a container by a path of names ("del_pop/ok_btn").
rt::DisplayObject* partAt(const rt::Container* root, const std::string& path);

// From the home screen through the browser into the editor on the slot of
// card `card` (1 to 4) of the page the browser opens on; true once the
// editor has started.
bool openEditor(GameFixture& g, int card = 1);
// The stage point of the centre of grid cell (col, row) of the editor.
rt::Point cellPoint(const SakuseiScene& editor, int col, int row);
// The palette button that places the object; null when none does.
rt::DisplayObject* paletteButtonOf(const SakuseiScene& editor, int monoNo);
