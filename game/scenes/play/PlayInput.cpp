// The play screen's pad: in touch mode the pad's latched states become the
// player's button flags once per frame; in mouse mode the pad's buttons set
// the flags as they are pressed.
#include "game/BtnKernel3.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/clips/ClipParts.h"
#include "runtime/app/Application.h"

using namespace clipparts;

// The pressed look is the button's child named "down". A missing button or child gives null, which
// setShown and upLookShown accept.
rt::DisplayObject* GameScene::look(rt::Clip* button) const
{
    return button ? button->getChildByName("down") : nullptr;
}

void GameScene::hideLooks()
{
    for (rt::Clip* b : {hidari_btn, migi_btn, ue_btn}) setShown(look(b), false);
}

bool GameScene::upLookShown() const
{
    const rt::DisplayObject* down = look(ue_btn);
    return down && down->visible;
}

void GameScene::releaseLatchedUp()
{
    // Index 3 is the up button, 1 left and 2 right. With the latch at 0, the next play_loop in
    // touch mode drops the up flag, and a later latch counts as a new jump press.
    if (BtnKernel3* p = pad()) p->statsArray[3] = 0;
}

// Hands the input over from the pad to the single buttons. It belongs with a pcflg other than 0:
// at 0, play_loop would keep overwriting these flags with the pad's latched states.
void GameScene::useMouse()
{
    BtnKernel3* p = pad();
    if (!p) return;
    p->_remove();
    p->mouseEnabled = true;
    p->mouseChildren = true;
    for (rt::Clip* b : {hidari_btn, migi_btn, ue_btn}) {
        if (b) b->mouseEnabled = true;
    }
    // A roll-over counts only with the button held: a finger or a held mouse
    // sliding onto it, not a mouse passing over it.
    const auto held = [this] { return main.app.stage().isDown(0); };

    const auto upPress = [this] {
        setShown(look(ue_btn), true);
        if (!port) return;
        // Counts presses, not frames: holding the button adds 1 once.
        port->jampPlayNum() += 1;
        port->btnUeStat() = 1;
    };
    const auto upLift = [this] {
        setShown(look(ue_btn), false);
        if (port) port->btnUeStat() = 0;
    };
    handlers_.on(ue_btn, rt::EventType::MouseDown, upPress);
    handlers_.on(ue_btn, rt::EventType::MouseUp, upLift);
    handlers_.on(ue_btn, rt::EventType::RollOut, upLift);
    // A press held when the game goes to the background lets go.
    handlers_.on(ue_btn, rt::EventType::PressCancel, upLift);

    // Describes a side button together with its opposite. The member pointers return references to
    // the player's flags, so the same handlers can read and set either side.
    struct Side {
        rt::Clip* self;
        rt::Clip* other;
        int& (PlayerPort::*flag)();
        int& (PlayerPort::*otherFlag)();
    };
    const Side sides[] = {{hidari_btn, migi_btn, &PlayerPort::btnHidariStat, &PlayerPort::btnMigiStat},
                          {migi_btn, hidari_btn, &PlayerPort::btnMigiStat, &PlayerPort::btnHidariStat}};
    for (const Side& s : sides) {
        // The last press wins: with left at 1, pressing right sets right to 1, left to 0 and
        // left's button back to frame 1. The entry s is captured by copy because the array ends
        // with this method while the handlers live on.
        const auto press = [this, s] {
            showFrame(s.self, 2);
            if (!port) return;
            ((*port).*s.flag)() = 1;
            if (((*port).*s.otherFlag)() == 1) {
                showFrame(s.other, 1);
                ((*port).*s.otherFlag)() = 0;
            }
        };
        const auto lift = [this, s] {
            showFrame(s.self, 1);
            if (port) ((*port).*s.flag)() = 0;
        };
        handlers_.on(s.self, rt::EventType::MouseDown, press);
        // Sliding from left to right with the button held moves the press across. The order of the
        // roll-out and the roll-over does not matter, since both leave left at 0 and right at 1.
        handlers_.on(s.self, rt::EventType::RollOver, [press, held] {
            if (held()) press();
        });
        handlers_.on(s.self, rt::EventType::MouseUp, lift);
        handlers_.on(s.self, rt::EventType::RollOut, lift);
        handlers_.on(s.self, rt::EventType::PressCancel, lift);
    }
}

// The flags are brought up to date before the player's own play_loop runs, so that it acts on this
// frame's input.
void GameScene::play_loop()
{
    BtnKernel3* p = pad();
    if (pcflg == 0 && p && port) {
        const auto& latched = p->statsArray;
        struct Side {
            int index;
            int& (PlayerPort::*flag)();
            rt::Clip* button;
        };
        for (const Side& s : {Side{1, &PlayerPort::btnHidariStat, hidari_btn}, Side{2, &PlayerPort::btnMigiStat, migi_btn}}) {
            int& flag = ((*port).*s.flag)();
            // Flag and look change only when the latch and the flag disagree, so a steady hold or
            // a steady rest changes nothing here.
            if (latched[s.index] == 0 && flag == 1) {
                flag = 0;
                setShown(look(s.button), false);
            } else if (latched[s.index] != 0 && flag == 0) {
                flag = 1;
                setShown(look(s.button), true);
            }
        }
        // The look follows myStatsArray while the flag below follows statsArray. After
        // releaseLatchedUp the button can therefore still look pressed although its jump has
        // ended.
        setShown(look(ue_btn), p->myStatsArray[3] != 0);
        int& up = port->btnUeStat();
        if (latched[3] == 0 && up == 1) {
            up = 0;
        } else if (latched[3] != 0 && up == 0) {
            // Added only as the flag goes from 0 to 1, so a hold of ten frames counts as one jump
            // press.
            port->jampPlayNum() += 1;
            up = 1;
        }
        // Right wins when both sides are held.
        if (port->btnHidariStat() == 1 && port->btnMigiStat() == 1) {
            // Only the flag is cleared, not the latch. While both are held, left is set above and
            // cleared here in each frame; once right is let go, left takes effect again.
            port->btnHidariStat() = 0;
            setShown(look(hidari_btn), false);
        }
    }
    if (port) port->play_loop();
}
