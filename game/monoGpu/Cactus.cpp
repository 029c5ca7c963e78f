// The cactus 75: the player's touch sets it off (the player runs it only
// then, or while its spikes are out); it warns within two frames, puts its
// spikes out 36 frames later (drawn 44 by 44) for 36 frames, and then needs
// a new touch.
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

constexpr int kRest = 2;
constexpr int kPhase = 36;
constexpr int kOutSize = 44;

} // namespace

void play_loop_saboten(Mono& m, FieldPlayer&) { timedSpikes(m, {kRest, kPhase, kPhase, kOutSize}); }

void resetCactus(Mono& m)
{
    restTimedSpikes(m);
    m.sabotenFlg = 0;
}

} // namespace monoGpu
