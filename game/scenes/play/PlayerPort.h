#pragma once
#include <functional>
#include <memory>

class FieldPlayer;
class GpuHaikei;
class Main;
class GameScene;

// What the play screen reads and writes on the player of the field: the
// button flags it copies in before each frame, the press count of jump, the
// coins and the clock it shows, the outer walls it sets, and the frame itself.
class PlayerPort {
public:
    virtual ~PlayerPort() = default;
    virtual FieldPlayer& player() = 0;
    virtual int& btnUeStat() = 0;
    virtual int& btnHidariStat() = 0;
    virtual int& btnMigiStat() = 0;
    virtual int& jampPlayNum() = 0;
    virtual int coin_get_now() const = 0;
    virtual int time() const = 0;
    // Links the player to the registry, Main and the screen.
    virtual void link(GpuHaikei* haikei, Main* main, GameScene* scene) = 0;
    virtual void setOuterWalls(int ue, int shita, int hidari, int migi) = 0;
    virtual void _ini() = 0;
    virtual void play_loop() = 0;
};

// Sees the field's player through a port; null when the player is of a kind
// the factory does not know.
using PlayerPortFactory = std::function<std::unique_ptr<PlayerPort>(FieldPlayer& player)>;
