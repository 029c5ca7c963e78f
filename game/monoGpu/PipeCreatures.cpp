// Pipes and their creatures. A pipe 7 (opening up, or down with param1 1)
// spawns a creature 9; a sideways pipe 29 (opening left, or right with
// param1 1 or 3) spawns a creature 37. The creature waits in its pipe, comes
// 24 points out, waits, goes back and waits again; the pipe's param2 delays
// its first exit. A creature that kills the player may have been put further
// out by the player's contact rules; the limit tests accept reaching or
// passing, so it carries on from where it was put.
#include "game/MyGpu/GpuHaikei.h"
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

// The first exit comes kFirstDelay + kDelayStep x param2 frames in.
constexpr int kFirstDelay = 36;
constexpr int kDelayStep = 18;

// Spawns the creature of pipe m; `facingOut` pipes and their creatures are
// mirrored on the pipe's axis and come out down or right.
void spawnCreature(Mono& m, GpuHaikei& registry, MonoKind creatureKind, bool facingOut, bool vertical)
{
    Mono& c = registry.spawn(creatureKind, m.getX(), m.getY());
    c.dokanOya = &m;
    c.dokanFirstCnt = offsetBy(kFirstDelay, kDelayStep, m.param2);
    c.dokanDotti = 0;
    if (facingOut) {
        (vertical ? m.scaleY : m.scaleX) = -1;
        (vertical ? c.scaleY : c.scaleX) = -1;
        c.dokanDotti = 1;
    }
}

void pipeCreature(Mono& m, bool vertical)
{
    countUp(m.dokanCntNow);
    if (m.dokanStat == 0 && m.dokanCntNow < (m.dokanFirstFlg == 0 ? m.dokanFirstCnt : m.dokanStopCnt2)) return;
    if (m.dokanStat == 1 && m.dokanCntNow < m.dokanStopCnt) return;

    // Outwards is up or left for way 0, down or right for any other way.
    const int out = m.dokanDotti == 0 ? -1 : 1;
    double& pos = vertical ? m.y : m.x;
    const int home = vertical ? m.defY : m.defX;
    const int limit = vertical ? (out < 0 ? m.maxUe : m.maxShita) : (out < 0 ? m.maxHidari : m.maxMigi);
    if (m.dokanStat == 0) {
        if (m.dokanFirstFlg == 0) {
            m.dokanFirstFlg = 1;
            m.dokanCntNow = m.dokanStopCnt2;
        }
        pos += out * m.dokanSpeed;
        const int now = static_cast<int>(pos);
        if (out < 0 ? now <= limit : now >= limit) {
            m.dokanStat = 1;
            m.dokanCntNow = 0;
        }
    } else if (m.dokanStat == 1) {
        pos -= out * m.dokanSpeed;
        const int now = static_cast<int>(pos);
        if (out < 0 ? now >= home : now <= home) {
            m.dokanStat = 0;
            m.dokanCntNow = 0;
        }
    }
}

} // namespace

void setUpPipe(Mono& m, GpuHaikei& registry)
{
    spawnCreature(m, registry, MonoKind::PipeCreature, m.param1 == 1, true);
}

void setUpSidePipe(Mono& m, GpuHaikei& registry)
{
    spawnCreature(m, registry, MonoKind::SidePipeCreature, m.param1 == 1 || m.param1 == 3, false);
}

void play_loop_dokan(Mono& m, FieldPlayer&) { pipeCreature(m, true); }
void play_loop_dokan2(Mono& m, FieldPlayer&) { pipeCreature(m, false); }

} // namespace monoGpu
