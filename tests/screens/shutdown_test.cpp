// Closing the game on any screen: the screens and their cards go while Main
// is still whole, and nothing of the game stays behind in the application
// (the sanitizer build also sees every use of a part already gone).
#include <gtest/gtest.h>

#include <functional>

#include "game/Main.h"
#include "game/SaveSlot.h"
#include "game/common/MyFile.h"
#include "game/scenes/HomeScene.h"
#include "runtime/image/Png.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/PlayStart.h"

namespace {

// A screen that notes, as it goes, whether Main still held its ad objects,
// which Main lets go of in its own teardown.
class WitnessScene final : public Scene {
public:
    WitnessScene(int no, Main& owner, int& sawWhole) : Scene(nullptr, no, owner), sawWhole_(sawWhole) {}
    ~WitnessScene() override { sawWhole_ = main.ad_fotter && main.ad_600_500 && main.adCheck ? 1 : 0; }
    void _start() override {}
    void _remove() override {}

private:
    int& sawWhole_;
};

void writeThumbnail(int slotNo)
{
    MyFile(SaveSlot::thumbnailName(slotNo)).write_new(rt::encodePng(rt::BitmapData(310, 310, 0xFF3366CC)));
}

} // namespace

TEST(Shutdown, TheScreensGoWhileMainIsStillWhole)
{
    int sawWhole = -1; // -1: the screen never went
    {
        GameOptions o;
        o.beforeFirstFrame = [&sawWhole](Main& m) {
            m.setSceneBuilder(Screen::Slot, [&sawWhole](int no, Main& owner) -> ScenePtr {
                return std::make_shared<WitnessScene>(no, owner, sawWhole);
            });
        };
        GameFixture g(o);
        g.frames(10);
        g.main().toSlot();
        g.frames(10);
        g.closeGame();
    }
    EXPECT_EQ(sawWhole, 1);
}

TEST(Shutdown, ClosingTheGameOnAnyScreenLeavesNothingOfItInTheApplication)
{
    const TestStage stage = stageFromText({"S...G", "#####"});
    const struct {
        const char* screen;
        std::function<bool(GameFixture&)> open;
    } cases[] = {
        {"home", [](GameFixture& g) { return waitStarted<HomeScene>(g); }},
        {"save slots with their pictures still decoding",
         [](GameFixture& g) {
             for (int slot = 1; slot <= 4; ++slot) writeThumbnail(slot);
             g.frames(10);
             g.main().toSlot();
             g.frames(1);
             return slotScreen(g) != nullptr;
         }},
        {"save slots", [](GameFixture& g) { return openSlots(g); }},
        {"editor", [](GameFixture& g) { return openEditor(g); }},
        {"play", [&stage](GameFixture& g) { return startPlay(g, stage); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        GameFixture g;
        ASSERT_TRUE(c.open(g));
        rt::Application& app = g.app();
        g.closeGame();
        EXPECT_EQ(app.timers().size(), 0u) << "a timer of the game is left";
        EXPECT_TRUE(app.activate.empty());
        EXPECT_TRUE(app.deactivate.empty());
        EXPECT_TRUE(app.exiting.empty());
        EXPECT_TRUE(app.invoke.empty());
        EXPECT_EQ(app.stage().numChildren(), 0);
    }
}
