// What the kinds without a routine of their own need: the frame a pipe
// piece, a tunnel or a cushion shows by its param1, the goal and the warps
// the registry keeps, and what a new life shows again.
#include "game/MyGpu/GpuHaikei.h"
#include "game/kinds/KindTable.h"
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"

namespace monoGpu {

void setUpShape(Mono& m, GpuHaikei&)
{
    if (m.param1 >= 0 && m.param1 < kindTable::row(m.shurui).shapeFrames) m.stopAtFrame(m.param1 + 1);
}

void setUpGoal(Mono& m, GpuHaikei& registry) { registry.listGoal(m); }

void setUpWarp(Mono& m, GpuHaikei& registry)
{
    m.warpDiv = m.param1;
    registry.listWarp(m);
}

// Conveyors run their belt from the start again.
void resetConveyor(Mono& m) { m.playFromFrame(1); }

// Items, the key and breakable blocks come back.
void resetShown(Mono& m) { m.visible = true; }

void resetHiddenBlock(Mono& m)
{
    m.tomeiFlg = 0;
    m.stopAtFrame(1);
}

void resetCoinSwitch(Mono& m) { m.stopAtFrame(1); }

} // namespace monoGpu
