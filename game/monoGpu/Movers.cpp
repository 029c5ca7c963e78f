// Back-and-forth movers: the deadly mover 3 and the platform 4 go up and
// down, the platform 5 and the deadly mover 6 left and right. Each travels
// param1 cells either way of its home, starting the way param2 says (0 up or
// left, 1 down or right), and rests a few frames at the start and after every
// turn. The platforms carry the player (the player's contact rules do that).
#include "game/MyGpu/GpuHaikei.h"
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

// Counts of the rest at the start and after every turn (4 frames still).
constexpr int kRest = 5;

void setUpRange(Mono& m, const GpuHaikei& registry, int& low, int& high, int home)
{
    low = offsetBy(home, -registry.blockSize, m.param1);
    high = offsetBy(home, registry.blockSize, m.param1);
    m.moveStat = m.param2;
}

void backAndForth(Mono& m, bool vertical)
{
    if (m.stopCnt < kRest) {
        ++m.stopCnt;
        if (m.stopCnt < kRest) return;
    }
    double& pos = vertical ? m.y : m.x;
    const int low = vertical ? m.maxUe : m.maxHidari;
    const int high = vertical ? m.maxShita : m.maxMigi;
    if (m.moveStat == 0) {
        pos -= m.moveSpeed;
        if (static_cast<int>(pos) <= low) {
            m.moveStat = 1;
            m.stopCnt = 0;
        }
    } else if (m.moveStat == 1) {
        pos += m.moveSpeed;
        if (static_cast<int>(pos) >= high) {
            m.moveStat = 0;
            m.stopCnt = 0;
        }
    }
}

} // namespace

void setUpUpDown(Mono& m, GpuHaikei& registry) { setUpRange(m, registry, m.maxUe, m.maxShita, m.defY); }
void setUpLeftRight(Mono& m, GpuHaikei& registry) { setUpRange(m, registry, m.maxHidari, m.maxMigi, m.defX); }

void play_loop_ue_shita(Mono& m, FieldPlayer&) { backAndForth(m, true); }
void play_loop_hidari_migi(Mono& m, FieldPlayer&) { backAndForth(m, false); }

} // namespace monoGpu
