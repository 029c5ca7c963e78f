#pragma once
// What the editor's tests share: the editor's parts, its grid, and counting
// the sounds of a press.
#include <string>

#include "game/GameScene.h"
#include "game/Main.h"
#include "game/SaveSlot.h"
#include "game/monono/Mono.h"
#include "game/monono/SkinMasta.h"
#include "game/scenes/sakusei/SentakuPop.h"
#include "game/scenes/sakusei/SentakuPopNEW.h"
#include "game/common/MyFile.h"
#include "game/slots/EditorSlot.h"
#include "tests/support/MenuScreens.h"

namespace editortest {

inline bool shown(const rt::Container* c, const std::string& path)
{
    const rt::DisplayObject* o = partAt(c, path);
    return o && o->visible;
}

inline rt::Clip* clipOf(const rt::Container* c, const std::string& path) { return dynamic_cast<rt::Clip*>(partAt(c, path)); }

inline monono::Mono* pictureAt(const SakuseiScene& e, int c, int r)
{
    return e.grid->haitiArray[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
}

// The game started with its sounds recorded, in English unless told.
inline GameOptions recorded(const char* lang = "en")
{
    GameOptions o;
    o.recordSounds = true;
    o.settings["device.language"] = lang;
    return o;
}

inline const std::vector<std::string> kClick = {"clickSound"};
inline const std::vector<std::string> kRefusal = {"shoutotuSound"};

// Presses on the grid, the palette and the popups.
inline void tapCell(GameFixture& g, int c, int r)
{
    const rt::Point p = cellPoint(*editorScreen(g), c, r);
    g.tap(p.x, p.y);
}
inline void pick(GameFixture& g, int monoNo) { tapOn(g, paletteButtonOf(*editorScreen(g), monoNo)); }
inline void pressNew(GameFixture& g, const std::string& part) { tapOn(g, partAt(editorScreen(g)->sentaku_pop_new, part)); }
inline void pressPlaced(GameFixture& g, const std::string& part) { tapOn(g, partAt(editorScreen(g)->sentaku_pop, part)); }

// A placement in tap mode: pick, tap the cell, confirm; the popup stays open.
inline void place(GameFixture& g, int monoNo, int c, int r)
{
    pick(g, monoNo);
    tapCell(g, c, r);
    pressNew(g, "yes_btn");
}

inline SaveSlot slotOf(GameFixture& g) { return g.main().slot(editorScreen(g)->slotNo); }

} // namespace editortest
