// Launchers and their missiles. A launcher 10 fires sideways (param1 0 left,
// 1 right, mirrored), a launcher 11 up or down (param1 0 up, 1 down,
// mirrored); each spawns one missile (12 left, 24 right, 26 up, 28 down)
// that waits hidden at the launcher, flies 5 points a frame to just past the
// field and comes back to wait. param2 delays the first launch; later ones
// come 181 frames apart, or one frame after a long flight is over.
#include "game/MyGpu/GpuHaikei.h"
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

// The first launch comes kFirstDelay + kDelayStep x param2 frames in.
constexpr int kFirstDelay = 36;
constexpr int kDelayStep = 18;

void setUpLauncher(Mono& m, GpuHaikei& registry, bool vertical, MonoKind wayZero, MonoKind otherWay)
{
    m.misairuDotti = m.param1;
    if (m.param1 == 1) (vertical ? m.scaleY : m.scaleX) = -1;
    Mono& missile = registry.spawn(m.param1 == 0 ? wayZero : otherWay, m.getX(), m.getY());
    missile.misairuDotti = m.misairuDotti;
    missile.misairuFirstCnt = offsetBy(kFirstDelay, kDelayStep, m.param2);
}

void missile(Mono& m, bool vertical)
{
    countUp(m.misairuLoopCntNow);
    if (m.misairuFirstFlg == 0 && m.misairuLoopCntNow >= m.misairuFirstCnt) {
        // Launched, but it leaves the launcher only on the next frame.
        m.visible = true;
        m.misairuStat = 1;
        m.misairuFirstFlg = 1;
        m.misairuLoopCntNow = 0;
        return;
    }
    if (m.misairuStat == 1) {
        // Way 0 is left or up; any other way flies right or down, as the
        // kind its launcher made for it.
        const int way = m.misairuDotti == 0 ? -1 : 1;
        double& pos = vertical ? m.y : m.x;
        pos += way * m.misairuSpeend;
        const int now = static_cast<int>(pos);
        const int bound = vertical ? (way < 0 ? m.maxUe : m.maxShita) : (way < 0 ? m.maxHidari : m.maxMigi);
        if (way < 0 ? now <= bound : now >= bound) {
            m.visible = false;
            pos = vertical ? m.defY : m.defX;
            m.misairuStat = 0;
        }
    } else if (m.misairuStat == 0 && m.misairuLoopCntNow > m.misairuLoopCntMax) {
        m.visible = true;
        m.misairuLoopCntNow = 0;
        m.misairuStat = 1;
    }
}

} // namespace

void setUpLauncherSideways(Mono& m, GpuHaikei& registry)
{
    setUpLauncher(m, registry, false, MonoKind::MissileLeft, MonoKind::MissileRight);
}

void setUpLauncherUpDown(Mono& m, GpuHaikei& registry)
{
    setUpLauncher(m, registry, true, MonoKind::MissileUp, MonoKind::MissileDown);
}

void play_loop_misairu(Mono& m, FieldPlayer&) { missile(m, false); }
void play_loop_misairu2(Mono& m, FieldPlayer&) { missile(m, true); }

void resetMissile(Mono& m) { m.visible = false; }

} // namespace monoGpu
