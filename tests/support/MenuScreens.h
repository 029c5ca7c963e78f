#pragma once
// Reaching the save-slot browser and the editor through the real screens, and
// pressing their parts the way a finger does.
#include <string>

#include "game/Scene.h"
#include "game/scenes/slot/SlotMenu.h"
#include "game/scenes/slot/SlotScene.h"
#include "tests/support/GameFixture.h"

inline SlotScene* slotScreen(GameFixture& g) { return g.main().screen<SlotScene>(); }
// A screen whose _start() has run (its loading clip is gone).
bool screenStarted(const Scene* s);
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
