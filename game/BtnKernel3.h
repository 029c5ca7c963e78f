#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"

namespace rt {
class Platform;
class SymbolLibrary;
} // namespace rt

// The on-screen pad: left, right and jump. It follows up to two fingers and
// turns them into one state per button: the raw state (a tracked finger lies
// on it now) and the latched state, which changes only when the raw state
// changes, so a press that the player clears stays cleared until the finger
// is lifted and put down again. States are indexed 1 left, 2 right, 3 up.
class BtnKernel3 final : public rt::Clip {
public:
    explicit BtnKernel3(std::shared_ptr<const rt::Timeline> timeline);
    ~BtnKernel3() override;
    BtnKernel3(const BtnKernel3&) = delete;
    BtnKernel3& operator=(const BtnKernel3&) = delete;

    static constexpr int kButtons = 3;

    std::array<int, kButtons + 1> statsArray{};   // latched, [1..3]
    std::array<int, kButtons + 1> myStatsArray{}; // raw, [1..3]
    std::array<int, kButtons + 1> historyStatsArray{};
    int touchID_1 = -1, touchID_2 = -1;
    double touchX_1 = 0, touchY_1 = 0, touchX_2 = 0, touchY_2 = 0;
    double BTN_WIDTH = 0, BTN_HEIGHT = 0;
    std::array<rt::Point, kButtons + 1> BTN_POS{};
    double LOCALIZE_X = 0, LOCALIZE_Y = 0;

    rt::Clip* btn1 = nullptr; // left
    rt::Clip* btn2 = nullptr; // right
    rt::Clip* btn3 = nullptr; // up
    // Button i (1 to 3), or null.
    rt::Clip* button(int i) const;
    // The pressed look `down` of button i, or null.
    rt::DisplayObject* downOf(int i) const;

    // Boxes and positions, once the buttons are placed.
    void _ini();
    // Every state cleared, both fingers free, the touch handlers (and the
    // cancel of a held finger) put on once.
    void _ini2();
    void _touchBEGIN(const rt::Event& e);
    void _touch(const rt::Event& e);
    void _releaseEND(const rt::Event& e);
    void _release(const rt::Event& e);
    // A finger held when the game went to the background lets go as on a lift.
    void _cancel(const rt::Event& e);
    void check_status();
    // Takes the touch handlers off.
    void _remove();
    // Every button up and both fingers let go, the handlers left as they are.
    void releaseAll();
    // The jump button's label in the language (1 Japanese, otherwise English).
    void lang_set(int lang);
    bool listening() const { return !handlers_.empty(); }

    // The number of the button whose open box holds the pad point, or 0.
    int buttonAt(double px, double py) const;

private:
    void follow(const rt::Event& e);
    void lift(const rt::Event& e);

    std::vector<rt::ListenerId> handlers_;
};

// The button clip of the pad: stops on its first frame, where its children
// take no presses; frame 2 is the look a held button shows in mouse play.
class PadButton final : public rt::Clip {
public:
    explicit PadButton(std::shared_ptr<const rt::Timeline> timeline);
};

// The pad moved outward on a display wider than the stage: the shift of the
// side buttons, (displayWidth - the stage width) / 2 truncated, minus 20.
int padSpread(int displayWidth);
// Spreads the pad for the display width: when the shift is positive, left
// and right move left by it and jump moves right by it.
void spreadPad(BtnKernel3& pad, int displayWidth);

// A key of the keyboard that holds a finger on a pad button: the key's name,
// the touch id it presses with and the stage point it presses.
struct PadKey {
    std::string keyName;
    int touchId;
    double stageX, stageY;
};
// The desktop keys for the pad as it lies on the stage now: Left and A on the
// left button's centre, Right and D on the right one's, Space, Up and W on
// jump. Each key has a touch id of its own.
std::vector<PadKey> padKeyBindings(const BtnKernel3& pad);
// Those keys on the platform, bound exactly while the pad shows: on the
// screens without it (menus, the editor, a play's popups) a key would press
// whatever lies at the button's point. A platform without keys ignores them.
class PadKeys final {
public:
    PadKeys(rt::Platform& platform, const BtnKernel3& pad) : platform_(platform), pad_(pad) {}
    PadKeys(const PadKeys&) = delete;
    PadKeys& operator=(const PadKeys&) = delete;
    // Binds the keys when the pad has come into view since the last call and
    // clears them when it has gone (a key held then still lifts its finger).
    void follow();

private:
    rt::Platform& platform_;
    const BtnKernel3& pad_;
    bool bound_ = false;
};

void bindPadClips(rt::SymbolLibrary& library);
