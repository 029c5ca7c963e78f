// Tunnels 69 and the shutter. A stored shutter plays as a tunnel with
// param1 20, open left and right, until the player has passed through it;
// then the player makes it kind 72, a solid block, and runs it while it
// closes: frame 2 on its first count, closed (frame 3) on its tenth.
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

constexpr int kClosed = 10;

// Open again, and a tunnel until passed.
void reopen(Mono& m)
{
    m.shurui = monoNo(MonoKind::Tunnel);
    m.stopAtFrame(1);
    m.teki4Cnt = 0;
    m.teki4FLg = 1;
    m.shater_in_muki = 0;
}

void forgetInside(Mono& m)
{
    m.tonnerutateIn = 0;
    m.tonneruyokoIn = 0;
}

} // namespace

void play_loop_shatar(Mono& m, FieldPlayer&)
{
    countUp(m.teki4Cnt);
    if (m.teki4FLg != 1) return;
    if (m.teki4Cnt == 1) m.stopAtFrame(2);
    if (m.teki4Cnt >= kClosed) {
        m.stopAtFrame(3);
        m.teki4FLg = 2;
    }
}

void resetShutter(Mono& m)
{
    reopen(m);
    forgetInside(m);
}

void resetTunnel(Mono& m)
{
    if (m.isShutter()) reopen(m);
    forgetInside(m);
}

} // namespace monoGpu
