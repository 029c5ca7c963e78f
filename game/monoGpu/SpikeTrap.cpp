// The spike trap 68: at rest, a warning, then its spikes out (drawn 40 by
// 40; the player dies within 8 points of its box), 24 frames each and 72
// at rest after the first cycle, whose rest follows the trap's param1.
#include <cstdint>

#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

constexpr std::int64_t kFirstRestStep = 24;  // the first rest: 24 x (param1 + 1)
constexpr std::int64_t kRest = 72;
constexpr int kPhase = 24;
constexpr int kOutSize = 40;

} // namespace

void play_loop_teki4(Mono& m, FieldPlayer&)
{
    const std::int64_t firstRest = kFirstRestStep * (static_cast<std::int64_t>(m.param1) + 1);
    const std::int64_t rest = m.misairuFirstFlg == 0 ? firstRest : kRest;
    timedSpikes(m, {rest, kPhase, kPhase, kOutSize});
}

void resetSpikeTrap(Mono& m)
{
    restTimedSpikes(m);
}

} // namespace monoGpu
