// Floating enemies: 54 follows the vertical path, 55 the horizontal one, a
// lap of 200 steps through the motion tables around its home. Stomped (by
// the player), it falls away upside down.
#include "game/MasutaINI.h"
#include "game/MyGpu/GpuHaikei.h"
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

constexpr int kLap = 200;

struct FloatPath {
    MonoKind kind;
    const MasutaINI::PathTable MasutaINI::*x;
    const MasutaINI::PathTable MasutaINI::*y;
};
constexpr FloatPath kPaths[] = {
    {MonoKind::FloatingEnemyVertical, &MasutaINI::fuwaTateX, &MasutaINI::fuwaTateY},
    {MonoKind::FloatingEnemyHorizontal, &MasutaINI::fuwaYokoX, &MasutaINI::fuwaYokoY},
};

} // namespace

void play_loop_fuyuTeki(Mono& m, FieldPlayer&)
{
    if (m.taositaFlg == 1) {
        fallAway(m, m.fuwaCnt, m.taositaFlg);
        return;
    }
    if (m.taositaFlg != 0) return;
    if (m.fuwaMoveCnt < 1) m.fuwaMoveCnt = 1;
    ++m.fuwaMoveCnt;
    if (m.fuwaMoveCnt > kLap) {
        // The step starts again; the enemy stays at home this frame.
        m.fuwaMoveCnt = 1;
        return;
    }
    if (!m.haikei || !m.haikei->mastaINI) return;
    const MasutaINI& t = *m.haikei->mastaINI;
    const auto step = static_cast<std::size_t>(m.fuwaMoveCnt);
    for (const FloatPath& path : kPaths) {
        if (!m.is(path.kind)) continue;
        m.x = m.defX + (t.*path.x)[step];
        m.y = m.defY + (t.*path.y)[step];
    }
}

void resetFloater(Mono& m)
{
    m.visible = true;
    m.scaleY = 1;
    m.fuwaMoveCnt = 1;
    m.shitaDiv = m.hidariDiv = m.migiDiv = 1;
}

} // namespace monoGpu
