// The coin 47: while shown it spins through frames 1 to 6, one every 5
// frames. The coin switch (the player's) turns coins into coin blocks 74
// (frame 7, a 30 by 30 block that runs no routine) and back.
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

constexpr int kFrameTime = 5;
constexpr int kSpinFrames = 6;

} // namespace

void play_loop_coin(Mono& m, FieldPlayer&)
{
    if (!m.visible) return;
    countUp(m.coin_cnt);
    if (m.coin_cnt < kFrameTime) return;
    m.coin_cnt = 0;
    m.coin_disp = m.coin_disp >= 1 && m.coin_disp < kSpinFrames ? m.coin_disp + 1 : 1;
    m.stopAtFrame(m.coin_disp);
}

void resetCoin(Mono& m)
{
    // A coin block is a spinning coin again.
    m.shurui = monoNo(MonoKind::Coin);
    m.visible = true;
    m.stopAtFrame(1);
    m.coin_cnt = 0;
    m.coin_disp = 1;
    m.setDrawnSize(22, 22);
    m.setSize(20, 20);
}

} // namespace monoGpu
