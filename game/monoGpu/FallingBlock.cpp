// The falling block 46: stepped on (the player sets it off), it stays 7
// frames, then falls 5 points a frame, carrying the player, until it is
// below the screen and gone.
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {

void play_loop_ochiruBlock(Mono& m, FieldPlayer&)
{
    if (m.ochiruBlockFlg == 1) fallAway(m, m.ochiruCnt, m.ochiruBlockFlg);
}

void resetFallingBlock(Mono& m)
{
    m.ochiruBlockFlg = 0;
    m.ochiruCnt = 0;
    m.visible = true;
}

} // namespace monoGpu
