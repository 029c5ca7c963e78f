/*
 * Walks a test through the real screens, from home to slots to editor, by finding named parts and
 * tapping their centres. Each step waits for its screen to start, as parts are looked up on the
 * live screen.
 */
#include "tests/support/MenuScreens.h"

#include <gtest/gtest.h>

#include "game/scenes/HomeScene.h"
#include "game/scenes/sakusei/HaichiBtn.h"

bool screenStarted(const Scene* s) { return s && !s->getChildByName("loading"); }

bool homeStarted(GameFixture& g) { return screenStarted(g.main().homeScene.get()); }

bool openSlots(GameFixture& g)
{
    if (!waitStarted<HomeScene>(g)) return false;
    tapOn(g, g.main().homeScene->getChildByName("toSlotBtn"));
    return waitStarted<SlotScene>(g);
}

void tapOn(GameFixture& g, const rt::DisplayObject* part)
{
    // A missing part fails the test but does not crash it; the caller goes on.
    if (!part) {
        ADD_FAILURE() << "no such part to press";
        return;
    }
    const rt::Point c = GameFixture::centreOf(*part);
    g.tap(c.x, c.y);
}

rt::DisplayObject* partAt(const rt::Container* root, const std::string& path)
{
    rt::DisplayObject* at = nullptr;
    std::size_t from = 0;
    // "del_pop/ok_btn" finds del_pop, then ok_btn inside it. A part that is no container ends the
    // walk with null.
    while (root) {
        const std::size_t slash = path.find('/', from);
        at = root->getChildByName(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (!at || slash == std::string::npos) return at;
        root = at->asContainer();
        from = slash + 1;
    }
    return nullptr;
}

bool openEditor(GameFixture& g, int card)
{
    if (!openSlots(g)) return false;
    // Cards count from 1, the array from 0.
    tapOn(g, partAt(slotScreen(g)->cards[static_cast<std::size_t>(card - 1)], "sam"));
    return waitStarted<SakuseiScene>(g);
}

rt::Point cellPoint(const SakuseiScene& editor, int col, int row)
{
    // Cells are 30 units wide: (2, 1) gives (75, 45).
    return editor.haikei->localToGlobal(rt::Point{30.0 * col + 15, 30.0 * row + 15});
}

rt::DisplayObject* paletteButtonOf(const SakuseiScene& editor, int monoNo)
{
    for (HaichiBtn* b : editor.palette) {
        // An empty palette place becomes -1 and is skipped.
        const int frame = b ? b->iconFrame() : -1;
        if (frame >= 0 && frame < static_cast<int>(editor.haichiBtnToMonoNo.size()) &&
            editor.haichiBtnToMonoNo[static_cast<std::size_t>(frame)] == monoNo)
            return b;
    }
    return nullptr;
}
