/*
 * Wraps a Sh in a port that forwards straight to its fields and methods. The button flags and
 * jampPlayNum go out as references, so a write through the port changes the player itself. The
 * port only borrows the player, which must outlive it.
 */
#include "game/scenes/play/ShPort.h"

#include "game/GameScene.h"
#include "game/Sh.h"

namespace {

class ShPort final : public PlayerPort {
public:
    explicit ShPort(Sh& player) : sh_(player) {}
    FieldPlayer& player() override { return sh_; }
    int& btnUeStat() override { return sh_.btnUeStat; }
    int& btnHidariStat() override { return sh_.btnHidariStat; }
    int& btnMigiStat() override { return sh_.btnMigiStat; }
    int& jampPlayNum() override { return sh_.jampPlayNum; }
    int coin_get_now() const override { return sh_.coin_get_now; }
    int time() const override { return sh_.time; }
    void link(GpuHaikei* haikei, Main* main, GameScene* scene) override
    {
        sh_.haikei = haikei;
        sh_.main = main;
        sh_.gameScene = scene;
        // The one scene is kept in two fields, so both change together.
        sh_.playScreen = scene;
    }
    void setOuterWalls(int ue, int shita, int hidari, int migi) override
    {
        sh_.kabeUeDef = ue;
        sh_.kabeShitaDef = shita;
        sh_.kabeHidariDef = hidari;
        sh_.kabeMigiDef = migi;
    }
    void _ini() override { sh_._ini(); }
    void play_loop() override { sh_.play_loop(); }

private:
    Sh& sh_;
};

} // namespace

std::unique_ptr<PlayerPort> shPort(FieldPlayer& player)
{
    // The pointer cast gives null on a mismatch, where a reference cast would throw.
    auto* sh = dynamic_cast<Sh*>(&player);
    return sh ? std::make_unique<ShPort>(*sh) : nullptr;
}
