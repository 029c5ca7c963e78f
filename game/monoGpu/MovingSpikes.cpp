// Moving spikes 13 (up), 14 (down), 15 (left) and 16 (right): with param2
// above 0 a spike travels param2 cells out the way it points, 2 points a
// frame, and back, resting 9 frames at each end. With param2 0 it stays.
#include <cstdint>

#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

// Counts of the rest at the start and at each end (9 frames still).
constexpr int kRest = 10;
// Frames of travel per cell (30 points at 2 a frame).
constexpr std::int64_t kFramesPerCell = 15;

struct Way {
    MonoKind kind;
    int dx, dy;
};
constexpr Way kWays[] = {
    {MonoKind::SpikeUp, 0, -1},
    {MonoKind::SpikeDown, 0, 1},
    {MonoKind::SpikeLeft, -1, 0},
    {MonoKind::SpikeRight, 1, 0},
};

} // namespace

void play_loop_yari(Mono& m, FieldPlayer&)
{
    if (m.param2 <= 0) return;
    if (m.stopCnt < kRest) {
        ++m.stopCnt;
        if (m.stopCnt < kRest) return;
    }
    countUp(m.yariCnt);
    Way w{};
    for (const Way& way : kWays)
        if (m.is(way.kind)) w = way;
    // Wide enough that no stored cell count overflows it.
    const std::int64_t travel = kFramesPerCell * static_cast<std::int64_t>(m.param2);
    const int sign = m.yariStat == 0 ? 1 : -1;
    m.x += sign * w.dx * m.yariSpeed;
    m.y += sign * w.dy * m.yariSpeed;
    if (m.yariCnt == travel) {
        m.yariStat = m.yariStat == 0 ? 1 : 0;
        m.stopCnt = 0;
        m.yariCnt = 0;
    }
}

} // namespace monoGpu
