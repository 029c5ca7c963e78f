/*
 * Turns touches on the pad into button states. Each touch event goes through follow or lift, which
 * update two finger slots, and then through check_status, which tests the held points against the
 * button boxes and passes changes on to the latched states. The boxes and centres are a snapshot
 * taken by _ini, so the buttons must be spread and placed before it, and it must run before
 * touches or key bindings are used. Keyboard keys are bound as touches at those same centres and
 * need no button logic of their own.
 */
#include "game/BtnKernel3.h"

#include "runtime/app/Platform.h"
#include "runtime/core/StageSize.h"
#include "runtime/symbols/SymbolLibrary.h"

namespace {

// Where a lifted finger's point is left, far from every button.
constexpr double kFarAway = 100000;

} // namespace

BtnKernel3::BtnKernel3(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    // The pad itself takes the touches of its buttons.
    mouseChildren = false;
    btn1 = child<rt::Clip>("btn1");
    btn2 = child<rt::Clip>("btn2");
    btn3 = child<rt::Clip>("btn3");
}

BtnKernel3::~BtnKernel3() { _remove(); }

rt::Clip* BtnKernel3::button(int i) const
{
    switch (i) {
    case 1: return btn1;
    case 2: return btn2;
    case 3: return btn3;
    default: return nullptr;
    }
}

rt::DisplayObject* BtnKernel3::downOf(int i) const
{
    rt::Clip* b = button(i);
    return b ? b->getChildByName("down") : nullptr;
}

// The sizes are half extents, taken from the left button and used for all three: a content width
// of 100 at scale 1.2 gives 60. The pad's own position is stored as the offset from stage to pad
// points, so moving the pad or a button later calls for another _ini.
void BtnKernel3::_ini()
{
    if (btn1) {
        const rt::Rect r = btn1->contentBounds();
        BTN_WIDTH = r.w * btn1->scaleX / 2;
        BTN_HEIGHT = r.h * btn1->scaleY / 2;
    }
    LOCALIZE_X = x;
    LOCALIZE_Y = y;
    for (int i = 1; i <= kButtons; ++i) {
        statsArray[i] = 0;
        myStatsArray[i] = 0;
        if (rt::Clip* b = button(i)) {
            b->mouseEnabled = false;
            b->mouseChildren = false;
            BTN_POS[i] = rt::Point{b->x, b->y};
        }
    }
}

void BtnKernel3::_ini2()
{
    // Old handlers come off before new ones go on, so a repeated call does not make one touch
    // count twice.
    releaseAll();
    _remove();
    handlers_.push_back(addEventListener(rt::EventType::TouchBegin, [this](rt::Event& e) { _touchBEGIN(e); }));
    handlers_.push_back(addEventListener(rt::EventType::TouchMove, [this](rt::Event& e) { _touch(e); }));
    handlers_.push_back(addEventListener(rt::EventType::TouchEnd, [this](rt::Event& e) { _releaseEND(e); }));
    handlers_.push_back(addEventListener(rt::EventType::TouchOut, [this](rt::Event& e) { _release(e); }));
    handlers_.push_back(addEventListener(rt::EventType::PressCancel, [this](rt::Event& e) { _cancel(e); }));
}

void BtnKernel3::lang_set(int lang)
{
    if (auto* label = btn3 ? btn3->child<rt::Clip>("label") : nullptr) label->gotoAndStop(lang == 1 ? 1 : 2);
}

// The touch points may keep old values, as they are read only while their slot has an id. A finger
// still on a button takes a slot again with its next move and counts as a new press.
void BtnKernel3::releaseAll()
{
    statsArray.fill(0);
    myStatsArray.fill(0);
    historyStatsArray.fill(0);
    touchID_1 = touchID_2 = -1;
}

void BtnKernel3::_remove()
{
    for (rt::ListenerId id : handlers_) removeEventListener(id);
    handlers_.clear();
}

void BtnKernel3::_touchBEGIN(const rt::Event& e) { follow(e); }
void BtnKernel3::_touch(const rt::Event& e) { follow(e); }
void BtnKernel3::_releaseEND(const rt::Event& e) { lift(e); }
void BtnKernel3::_release(const rt::Event& e) { lift(e); }
void BtnKernel3::_cancel(const rt::Event& e) { lift(e); }

// Both slots are checked for the finger's id before a free one is given out; otherwise a finger in
// slot 2 would also take slot 1 once that is free. Moves can claim a slot too, so a finger may
// slide onto a button. A third finger changes nothing while both slots are taken.
void BtnKernel3::follow(const rt::Event& e)
{
    const double px = e.stageX - LOCALIZE_X;
    const double py = e.stageY - LOCALIZE_Y;
    const int id = e.touchPointID;
    if (id == touchID_1) {
        touchX_1 = px;
        touchY_1 = py;
    } else if (id == touchID_2) {
        touchX_2 = px;
        touchY_2 = py;
    } else if (touchID_1 == -1) {
        touchID_1 = id;
        touchX_1 = px;
        touchY_1 = py;
    } else if (touchID_2 == -1) {
        touchID_2 = id;
        touchX_2 = px;
        touchY_2 = py;
    }
    check_status();
}

void BtnKernel3::lift(const rt::Event& e)
{
    const int id = e.touchPointID;
    if (id == touchID_1) {
        touchID_1 = -1;
        touchX_1 = touchY_1 = kFarAway;
    } else if (id == touchID_2) {
        touchID_2 = -1;
        touchX_2 = touchY_2 = kFarAway;
    }
    check_status();
}

// The edges are outside: with a centre at 100 and a half width of 60, 41 hits and 40 does not.
// Where boxes overlap, the lower number wins.
int BtnKernel3::buttonAt(double px, double py) const
{
    for (int i = 1; i <= kButtons; ++i) {
        const rt::Point c = BTN_POS[i];
        if (px > c.x - BTN_WIDTH && px < c.x + BTN_WIDTH && py > c.y - BTN_HEIGHT && py < c.y + BTN_HEIGHT) return i;
    }
    return 0;
}

// Say jump is held, with raw and latched both 1, and the game sets the latched state to 0. The
// next move finds raw 1 again, equal to the history, and leaves the 0 alone; a lift and a new
// press then bring back 1. Two fingers on one button still give 1, so lifting one of them is no
// change.
void BtnKernel3::check_status()
{
    historyStatsArray = myStatsArray;
    for (int i = 1; i <= kButtons; ++i) myStatsArray[i] = 0;
    // A finger on no button lets its slot go; it is taken up again when it
    // moves back onto one.
    if (touchID_1 != -1) {
        if (const int b = buttonAt(touchX_1, touchY_1)) {
            myStatsArray[b] = 1;
        } else {
            touchID_1 = -1;
        }
    }
    if (touchID_2 != -1) {
        if (const int b = buttonAt(touchX_2, touchY_2)) {
            myStatsArray[b] = 1;
        } else {
            touchID_2 = -1;
        }
    }
    for (int i = 1; i <= kButtons; ++i) {
        if (myStatsArray[i] != historyStatsArray[i]) statsArray[i] = myStatsArray[i];
    }
}

PadButton::PadButton(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    addFrameScript(1, [this] {
        stop();
        mouseChildren = false;
    });
    // The same settings as in the frame script, made at once so that they hold before the script
    // first runs.
    stop();
    mouseChildren = false;
}

// A display 100 points wider than the stage gives 30; up to 41 points of extra width give 0 or
// less, and the pad stays put.
int padSpread(int displayWidth) { return (displayWidth - rt::kStageWidth) / 2 - 20; }

// The shift is added to the current positions, so a second call would move the buttons out again.
void spreadPad(BtnKernel3& pad, int displayWidth)
{
    const int shift = padSpread(displayWidth);
    if (shift <= 0) return;
    if (pad.btn1) pad.btn1->x -= shift;
    if (pad.btn2) pad.btn2->x -= shift;
    if (pad.btn3) pad.btn3->x += shift;
}

std::vector<PadKey> padKeyBindings(const BtnKernel3& pad)
{
    struct Row {
        const char* key;
        int button;
    };
    static constexpr Row kRows[] = {
        {"Left", 1}, {"A", 1}, {"Right", 2}, {"D", 2}, {"Space", 3}, {"Up", 3}, {"W", 3},
    };
    std::vector<PadKey> keys;
    // Ids run from 1 to 7 in row order, so two keys for one button act as two fingers and letting
    // go of one leaves the other holding it.
    int id = 1;
    for (const Row& row : kRows) {
        const rt::Point c = pad.BTN_POS[row.button];
        const rt::Container* holder = pad.parent();
        const rt::Point local{c.x + pad.x, c.y + pad.y};
        const rt::Point stage = holder ? holder->localToGlobal(local) : local;
        keys.push_back(PadKey{row.key, id++, stage.x, stage.y});
    }
    return keys;
}

// Acts only when visibility changes. The points are worked out at the moment of binding, so a pad
// moved while it shows keeps its old key points until it has been hidden and shown again, with a
// call in each state.
void PadKeys::follow()
{
    const bool shown = pad_.visible && pad_.stage();
    if (shown == bound_) return;
    bound_ = shown;
    if (!shown) {
        platform_.clearKeyBindings();
        return;
    }
    for (const PadKey& k : padKeyBindings(pad_)) platform_.bindKey(k.keyName, k.touchId, k.stageX, k.stageY);
}

void bindPadClips(rt::SymbolLibrary& library)
{
    library.bindClip<BtnKernel3>("BtnKernel3");
    library.bindClip<PadButton>("コマンド_上_4");
}
