#pragma once
// The behaviour families of the stage objects, one file each; only the
// behaviour table (Behaviours.cpp) puts them together. The routines keep the
// names of the object's own operations: play_loop runs them, nothing else.

class GpuHaikei;
class FieldPlayer;

namespace monoGpu {

class Mono;

// Movers.cpp: back-and-forth movers 3 to 6.
void setUpUpDown(Mono& m, GpuHaikei& registry);
void setUpLeftRight(Mono& m, GpuHaikei& registry);
void play_loop_ue_shita(Mono& m, FieldPlayer& sh);
void play_loop_hidari_migi(Mono& m, FieldPlayer& sh);

// MovingSpikes.cpp: spikes 13 to 16 that travel their param2 cells.
void play_loop_yari(Mono& m, FieldPlayer& sh);

// PipeCreatures.cpp: pipes 7 and 29 and the creatures 9 and 37 they spawn.
void setUpPipe(Mono& m, GpuHaikei& registry);
void setUpSidePipe(Mono& m, GpuHaikei& registry);
void play_loop_dokan(Mono& m, FieldPlayer& sh);
void play_loop_dokan2(Mono& m, FieldPlayer& sh);

// Missiles.cpp: launchers 10 and 11 and their missiles 12, 24, 26, 28.
void setUpLauncherSideways(Mono& m, GpuHaikei& registry);
void setUpLauncherUpDown(Mono& m, GpuHaikei& registry);
void play_loop_misairu(Mono& m, FieldPlayer& sh);
void play_loop_misairu2(Mono& m, FieldPlayer& sh);
void resetMissile(Mono& m);

// RotatingParts.cpp: hubs 20, 27, 65 and the flames, links and ball circling them.
void setUpFireBar(Mono& m, GpuHaikei& registry);
void setUpDoubleFireBar(Mono& m, GpuHaikei& registry);
void setUpChainBall(Mono& m, GpuHaikei& registry);
void play_loop_fire(Mono& m, FieldPlayer& sh);
void play_loop_kusari(Mono& m, FieldPlayer& sh);
void play_loop_tekyu(Mono& m, FieldPlayer& sh);

// FireSpitter.cpp: the fire spitter 49 and its three fireballs 50.
void setUpFireSpitter(Mono& m, GpuHaikei& registry);
void play_loop_kaendan_hontai(Mono& m, FieldPlayer& sh);
void play_loop_kaendan(Mono& m, FieldPlayer& sh);
void resetFireSpitter(Mono& m);
void resetFireball(Mono& m);

// Ghost.cpp: the ghost 23.
void play_loop_obake(Mono& m, FieldPlayer& sh);

// FloatingEnemies.cpp: the floating enemies 54 and 55.
void play_loop_fuyuTeki(Mono& m, FieldPlayer& sh);
void resetFloater(Mono& m);

// Bomb.cpp: the bomb 52.
void play_loop_bakudan(Mono& m, FieldPlayer& sh);
void resetBomb(Mono& m);

// SpikeTrap.cpp: the spike trap 68.
void play_loop_teki4(Mono& m, FieldPlayer& sh);
void resetSpikeTrap(Mono& m);

// Cactus.cpp: the cactus 75.
void play_loop_saboten(Mono& m, FieldPlayer& sh);
void resetCactus(Mono& m);

// Shutter.cpp: tunnels 69 and the shutter 72 that closes behind the player.
void play_loop_shatar(Mono& m, FieldPlayer& sh);
void resetShutter(Mono& m);
void resetTunnel(Mono& m);

// Coin.cpp: the coin 47 and the coin block 74 it turns into.
void play_loop_coin(Mono& m, FieldPlayer& sh);
void resetCoin(Mono& m);

// FallingBlock.cpp: the falling block 46.
void play_loop_ochiruBlock(Mono& m, FieldPlayer& sh);
void resetFallingBlock(Mono& m);

// StillObjects.cpp: what the kinds without a routine set up and reset.
void setUpShape(Mono& m, GpuHaikei& registry);
void setUpGoal(Mono& m, GpuHaikei& registry);
void setUpWarp(Mono& m, GpuHaikei& registry);
void resetConveyor(Mono& m);
void resetShown(Mono& m);
void resetHiddenBlock(Mono& m);
void resetCoinSwitch(Mono& m);

} // namespace monoGpu
