#pragma once
#include "game/MyGpu/MyClip.h"

class Main;
class GameScene;
class GpuHaikei;
namespace monoGpu {
class Mono;
}

// What the field builder and the registry set on the player: its links, its
// home on the start cell, the stage's coin count, and its life reset. The
// player class derives from this.
class FieldPlayer : public MyClip {
public:
    using MyClip::MyClip;

    Main* main = nullptr;
    GameScene* gameScene = nullptr;
    GpuHaikei* haikei = nullptr;
    int defX = 50;
    int defY = -10;
    int coin_all = 0;
    monoGpu::Mono* lastWarpMono = nullptr;

    // Reset for a new life: at home, shown, clock at its start.
    virtual void _ini() = 0;
};
