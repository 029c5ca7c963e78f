#pragma once
#include <memory>

#include "game/MyGpu/MyClip.h"
#include "game/PlayScreenHooks.h"
#include "game/scenes/play/PlayerPort.h"

class FieldPlayer;
class GameScene;
class Sh;

// The player as the play screen sees it (its flags, coins, clock, outer
// walls and frame), and the play screen as the player sees it (its four
// end-of-life calls, lives, skin, head-up texts, the up button's pressed look
// and the pad's latched up state).
class ShPort final : public PlayerPort, public PlayScreenHooks {
public:
    explicit ShPort(Sh& sh);
    ~ShPort() override;
    ShPort(const ShPort&) = delete;
    ShPort& operator=(const ShPort&) = delete;

    // PlayerPort
    FieldPlayer& player() override;
    int& btnUeStat() override;
    int& btnHidariStat() override;
    int& btnMigiStat() override;
    int& jampPlayNum() override;
    int coin_get_now() const override;
    int time() const override;
    void link(GpuHaikei* haikei, Main* main, GameScene* scene) override;
    void setOuterWalls(int ue, int shita, int hidari, int migi) override;
    void _ini() override;
    void play_loop() override;

    // PlayScreenHooks
    void gameOver_jizen() override;
    void gameOver() override;
    void gameClear_jizen() override;
    void gameClear() override;
    int livesLeft() const override;
    int skinNo() const override;
    void showTime(std::string_view text) override;
    void showCoinsTaken(int coins) override;
    bool upLookShown() const override;
    void releaseLatchedUp() override;

private:
    Sh& sh_;
    GameScene* scene_ = nullptr;
};

// The field's player: a new Sh over the player's frames (GpuServices::makePlayer).
std::shared_ptr<FieldPlayer> makeSh(const MyClip::FrameList& frames);
// Ports for the play screen (PlayScreenLinks::player); null for a player
// that is not an Sh.
PlayerPortFactory shPorts();
