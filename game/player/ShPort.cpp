/*
 * Joins one player and one play screen, passing calls both ways. Player state is read and written
 * straight through the held reference, while calls meant for the screen go to the scene given to
 * link(). Before link() has supplied a scene, those calls do nothing or return a fallback value.
 * shPorts() supplies the factory that builds a port for a given player.
 */
#include "game/player/ShPort.h"

#include <string>

#include "game/BtnKernel3.h"
#include "game/GameScene.h"
#include "game/Sh.h"
#include "runtime/display/DisplayObject.h"

ShPort::ShPort(Sh& sh) : sh_(sh) {}

// The comparison matters when another port has since linked the same player: that port's pointer
// must survive this one's end. The player itself has to be alive here, since sh_ is a plain
// reference.
ShPort::~ShPort()
{
    // The player may outlive the screen (a field dropped later).
    if (sh_.playScreen == this) sh_.playScreen = nullptr;
}

FieldPlayer& ShPort::player() { return sh_; }
// Returned by reference, so a caller's assignment changes the player's own field.
int& ShPort::btnUeStat() { return sh_.btnUeStat; }
int& ShPort::btnHidariStat() { return sh_.btnHidariStat; }
int& ShPort::btnMigiStat() { return sh_.btnMigiStat; }
int& ShPort::jampPlayNum() { return sh_.jampPlayNum; }
int ShPort::coin_get_now() const { return sh_.coin_get_now; }
int ShPort::time() const { return sh_.time; }

void ShPort::link(GpuHaikei* haikei, Main* main, GameScene* scene)
{
    sh_.haikei = haikei;
    sh_.main = main;
    sh_.gameScene = scene;
    scene_ = scene;
    sh_.playScreen = this;
}

void ShPort::setOuterWalls(int ue, int shita, int hidari, int migi)
{
    sh_.kabeUeDef = ue;
    sh_.kabeShitaDef = shita;
    sh_.kabeHidariDef = hidari;
    sh_.kabeMigiDef = migi;
}

void ShPort::_ini() { sh_._ini(); }
void ShPort::play_loop() { sh_.play_loop(); }

void ShPort::gameOver_jizen()
{
    if (scene_) scene_->gameOver_jizen();
}
void ShPort::gameOver()
{
    if (scene_) scene_->gameOver();
}
void ShPort::gameClear_jizen()
{
    if (scene_) scene_->gameClear_jizen();
}
void ShPort::gameClear()
{
    if (scene_) scene_->gameClear();
}

// Without a scene both getters answer 1, not 0.
int ShPort::livesLeft() const { return scene_ ? scene_->zan_num : 1; }
int ShPort::skinNo() const { return scene_ ? scene_->skin_no : 1; }

void ShPort::showTime(std::string_view text)
{
    if (scene_ && scene_->time_txt) scene_->time_txt->text.assign(text);
}

void ShPort::showCoinsTaken(int coins)
{
    if (scene_ && scene_->coin_now_txt) scene_->coin_now_txt->text = std::to_string(coins);
}

bool ShPort::upLookShown() const
{
    if (!scene_ || !scene_->ue_btn) return false;
    const rt::DisplayObject* down = scene_->ue_btn->getChildByName("down");
    return down && down->visible;
}

void ShPort::releaseLatchedUp()
{
    if (!scene_) return;
    // Entry 3 alone is reset; the others keep their state.
    if (BtnKernel3* pad = scene_->pad()) pad->statsArray[3] = 0;
}

std::shared_ptr<FieldPlayer> makeSh(const MyClip::FrameList& frames) { return std::make_shared<Sh>(frames); }

PlayerPortFactory shPorts()
{
    return [](FieldPlayer& player) -> std::unique_ptr<PlayerPort> {
        // The one look at the player's class, when the screen is built.
        auto* sh = dynamic_cast<Sh*>(&player);
        if (!sh) return nullptr;
        // The port borrows the player and does not share ownership of it.
        return std::make_unique<ShPort>(*sh);
    };
}
