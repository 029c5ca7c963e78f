// The game pad as the stage's touch points reach it while a stage is played.
#include <gtest/gtest.h>

#include <array>

#include "tests/support/PlayStart.h"

namespace {

const TestStage kFlat = stageFromText({"S", "###############################"});

struct PadGame {
    GameFixture g;
    BtnKernel3* pad = nullptr;
    // A constructor cannot use ASSERT, so a failed start just leaves pad null. Each test therefore
    // checks p.pad before calling down(), move() or up(), which all dereference it.
    explicit PadGame(GameOptions o = {}) : g(std::move(o))
    {
        if (!startPlay(g, kFlat)) return;
        pad = padOf(g);
    }
    rt::Stage& stage() { return g.app().stage(); }
    // The id stands for one finger; dx and dy are offsets from the button's centre in stage units.
    void down(int id, int button, double dx = 0, double dy = 0)
    {
        const rt::Point p = padCentre(*pad, button);
        stage().pointerDown(id, p.x + dx, p.y + dy);
    }
    void move(int id, int button, double dx = 0, double dy = 0)
    {
        const rt::Point p = padCentre(*pad, button);
        stage().pointerMove(id, p.x + dx, p.y + dy);
    }
    void up(int id, int button)
    {
        const rt::Point p = padCentre(*pad, button);
        stage().pointerUp(id, p.x, p.y);
    }
    // The buttons under the fingers, as left, right, jump. Index 0 of the pad's arrays is skipped
    // because buttons count from 1.
    std::array<int, 3> raw() const { return {pad->myStatsArray[1], pad->myStatsArray[2], pad->myStatsArray[3]}; }
    // What the pad reports as pressed. It follows raw() until something clears an entry, after
    // which the two may differ while the finger still rests there.
    std::array<int, 3> latched() const { return {pad->statsArray[1], pad->statsArray[2], pad->statsArray[3]}; }
};

using States = std::array<int, 3>;

TEST(GamePad, IsOnTopOfTheScreenAndShownForPlay)
{
    PadGame p;
    ASSERT_TRUE(p.pad);
    EXPECT_TRUE(p.pad->visible);
    EXPECT_TRUE(p.pad->listening());
    EXPECT_EQ(p.g.main().getChildIndex(p.pad), p.g.main().numChildren() - 2) << "only the parked loading clip above";
    EXPECT_DOUBLE_EQ(p.pad->BTN_WIDTH, 58);
    EXPECT_DOUBLE_EQ(p.pad->BTN_HEIGHT, 58);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(p.pad->downOf(i)->visible) << i;
}

TEST(GamePad, OneFingerPressesWhatItLiesOn)
{
    struct Case {
        const char* what;
        int button;
        double dx, dy;
        States expected;
    };
    // The size 58 reaches from the centre to the edge, not across the button: 57 away is still on
    // it, exactly 58 is already off.
    const Case cases[] = {
        {"left centre", 1, 0, 0, {1, 0, 0}},
        {"right near its edge", 2, 57, -57, {0, 1, 0}},
        {"jump", 3, 0, 0, {0, 0, 1}},
        {"on the left border of right", 2, -58, 0, {0, 0, 0}},
        {"on the top border of jump", 3, 0, -58, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        PadGame p;
        ASSERT_TRUE(p.pad);
        p.down(5, c.button, c.dx, c.dy);
        EXPECT_EQ(p.raw(), c.expected) << c.what;
        EXPECT_EQ(p.latched(), c.expected) << c.what;
        // A finger on no button holds no slot.
        if (c.expected == States{0, 0, 0}) {
            EXPECT_EQ(p.pad->touchID_1, -1) << c.what;
        }
        p.up(5, c.button);
        EXPECT_EQ(p.raw(), (States{0, 0, 0})) << c.what;
        EXPECT_EQ(p.latched(), (States{0, 0, 0})) << c.what;
    }
}

TEST(GamePad, SlidingMovesThePressWithTheFinger)
{
    PadGame p;
    ASSERT_TRUE(p.pad);
    p.down(7, 1);
    p.move(7, 2);
    // Finger 7 keeps its slot throughout the slide; only the button it presses changes.
    EXPECT_EQ(p.latched(), (States{0, 1, 0})) << "left released, right pressed in one update";
    // Off every button: the pad hears the finger leave and lets it go.
    p.stage().pointerMove(7, 480, 560);
    EXPECT_EQ(p.latched(), (States{0, 0, 0}));
    EXPECT_EQ(p.pad->touchID_1, -1);
    // Back onto a button: taken up again.
    p.move(7, 1);
    EXPECT_EQ(p.latched(), (States{1, 0, 0}));
    EXPECT_EQ(p.pad->touchID_1, 7);
}

TEST(GamePad, AClearedLatchStaysClearedUntilTheFingerComesBack)
{
    PadGame p;
    ASSERT_TRUE(p.pad);
    p.down(3, 3);
    ASSERT_EQ(p.pad->statsArray[3], 1);
    p.pad->statsArray[3] = 0; // the top of a full jump
    // Both moves stay on the jump button. Only a new arrival sets the latch again, so a held
    // finger cannot start a second jump by trembling.
    p.move(3, 3, 10, 5);
    p.move(3, 3, -20, 0);
    EXPECT_EQ(p.pad->statsArray[3], 0);
    EXPECT_EQ(p.pad->myStatsArray[3], 1);
    p.up(3, 3);
    p.down(3, 3);
    EXPECT_EQ(p.pad->statsArray[3], 1);
}

TEST(GamePad, TwoFingersActTogetherAndAThirdWaits)
{
    PadGame p;
    ASSERT_TRUE(p.pad);
    p.down(1, 1);
    p.down(2, 3);
    EXPECT_EQ(p.latched(), (States{1, 0, 1}));
    // The pad follows two fingers at a time, and both slots are taken by left and jump.
    p.down(3, 2);
    EXPECT_EQ(p.latched(), (States{1, 0, 1})) << "a third finger is ignored";
    p.up(2, 3);
    EXPECT_EQ(p.latched(), (States{1, 0, 0})) << "lifting jump leaves left held";
    // Finger 3 has been down all along. Freeing a slot does not press its button; that happens
    // when its next movement is heard.
    p.move(3, 2, 4, 0);
    EXPECT_EQ(p.latched(), (States{1, 1, 0})) << "the waiting finger's next move takes the free slot";
}

TEST(GamePad, AButtonUnderTwoFingersStaysPressedUntilBothLeave)
{
    PadGame p;
    ASSERT_TRUE(p.pad);
    // Offsets of 10 to either side put both fingers well within the same button.
    p.down(1, 2, -10, 0);
    p.down(2, 2, 10, 0);
    p.up(1, 2);
    EXPECT_EQ(p.latched(), (States{0, 1, 0}));
    p.up(2, 2);
    EXPECT_EQ(p.latched(), (States{0, 0, 0}));
}

TEST(GamePad, SpreadsOutOnWideDisplays)
{
    struct Case {
        int w, h;
        int shift; // how far the side buttons move outward
    };
    // 3:2 keeps the layout; 16:9 is 1137 units wide, (1137 - 960) / 2 - 20 = 68;
    // 4:3 is taller, not wider.
    const Case cases[] = {{960, 640, 0}, {1600, 900, 68}, {800, 600, 0}};
    // A pad with the default options gives the reference positions the shifts are measured from.
    PadGame base;
    ASSERT_TRUE(base.pad);
    for (const Case& c : cases) {
        GameOptions o;
        o.screenWidth = c.w;
        o.screenHeight = c.h;
        PadGame p(o);
        ASSERT_TRUE(p.pad) << c.w;
        // Outward means a smaller x for left and right but a larger x for jump, hence the changed
        // sign for button 3.
        EXPECT_DOUBLE_EQ(p.pad->BTN_POS[1].x, base.pad->BTN_POS[1].x - c.shift) << c.w;
        EXPECT_DOUBLE_EQ(p.pad->BTN_POS[2].x, base.pad->BTN_POS[2].x - c.shift) << c.w;
        EXPECT_DOUBLE_EQ(p.pad->BTN_POS[3].x, base.pad->BTN_POS[3].x + c.shift) << c.w;
        // The boxes follow the buttons.
        p.down(1, 1);
        EXPECT_EQ(p.latched(), (States{1, 0, 0})) << c.w;
    }
}

TEST(GamePad, KeysPressTheirButtonsAsTouchPoints)
{
    PadGame p;
    ASSERT_TRUE(p.pad);
    const auto keys = padKeyBindings(*p.pad);
    struct Want {
        const char* key;
        int button;
    };
    const Want wants[] = {{"Left", 1}, {"A", 1}, {"Right", 2}, {"D", 2}, {"Space", 3}, {"Up", 3}, {"W", 3}};
    ASSERT_EQ(keys.size(), std::size(wants));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].keyName, wants[i].key);
        // Two keys with one id would count as one finger, and holding left while pressing jump
        // would not work.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(keys[i].touchId, keys[j].touchId) << "each key is its own finger";
        // The binding carries its own stage position, so this also checks that each key's point
        // lies on the button it is meant for.
        p.stage().pointerDown(keys[i].touchId, keys[i].stageX, keys[i].stageY);
        EXPECT_EQ(p.pad->myStatsArray[wants[i].button], 1) << keys[i].keyName;
        p.stage().pointerUp(keys[i].touchId, keys[i].stageX, keys[i].stageY);
        EXPECT_EQ(p.pad->myStatsArray[wants[i].button], 0) << keys[i].keyName;
    }
}

} // namespace
