#include "tests/support/MenuScreens.h"

#include <gtest/gtest.h>

#include "game/scenes/HomeScene.h"

bool screenStarted(const Scene* s) { return s && !s->getChildByName("loading"); }

bool openSlots(GameFixture& g)
{
    if (!waitStarted<HomeScene>(g)) return false;
    tapOn(g, g.main().homeScene->getChildByName("toSlotBtn"));
    return waitStarted<SlotScene>(g);
}

void tapOn(GameFixture& g, const rt::DisplayObject* part)
{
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
    while (root) {
        const std::size_t slash = path.find('/', from);
        at = root->getChildByName(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (!at || slash == std::string::npos) return at;
        root = at->asContainer();
        from = slash + 1;
    }
    return nullptr;
}
