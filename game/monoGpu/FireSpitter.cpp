// The fire-spitting enemy 49 and its three fireballs 50. The enemy turns to
// face the player; each ball waits hidden at the enemy, then flies an arc the
// way the enemy faces (33 moves: up 40 points and back down over 128 points),
// hides and waits again. The enemy's param1 sets the balls' first delays and
// their gap. Stomped (by the player), the enemy falls away and its balls fire
// no more once their flight in progress is over.
#include "game/MyGpu/FieldPlayer.h"
#include "game/MyGpu/GpuHaikei.h"
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

// First delays of the three balls and the gap they all get, by param1; any
// other param1 leaves the balls' own defaults.
struct FireballTiming {
    int first[3];
    int gap;
};
constexpr FireballTiming kTimings[] = {
    {{36, 72, 108}, 180},
    {{36, 60, 84}, 144},
    {{36, 48, 60}, 108},
    {{36, 42, 48}, 72},
};

// A flight's step on each frame by its count: x moves 4 points the way the
// ball flies up to the last row's count, y by the row's dy.
struct ArcStep {
    int upTo;
    int dy;
};
constexpr ArcStep kArc[] = {{8, -4}, {16, -1}, {24, 1}, {36, 4}};
constexpr int kArcSpeed = 4;

void shoot(Mono& ball)
{
    if (ball.kaendanHontai) ball.kaendanHoukou = ball.kaendanHontai->kaendanHontaiMuki;
    ball.visible = true;
    ball.kaendanFlg = 1;
    ball.kaendanCnt = 0;
}

} // namespace

void setUpFireSpitter(Mono& m, GpuHaikei& registry)
{
    Mono* balls[3];
    for (Mono*& b : balls) {
        b = &registry.spawn(MonoKind::Fireball, m.getX(), m.getY());
        b->kaendanHontai = &m;
    }
    m.kaendan1 = balls[0];
    m.kaendan2 = balls[1];
    m.kaendan3 = balls[2];
    if (m.param1 < 0 || m.param1 > 3) return;
    const FireballTiming& t = kTimings[m.param1];
    for (int i = 0; i < 3; ++i) {
        balls[i]->kaendanFirstCntMax = t.first[i];
        balls[i]->kaendanCntMax = t.gap;
    }
}

void play_loop_kaendan_hontai(Mono& m, FieldPlayer& sh)
{
    faceTowards(m, static_cast<int>(sh.x), m.kaendanHontaiMuki);
    if (m.ochiruBlockFlg == 1) fallAway(m, m.ochiruCnt, m.ochiruBlockFlg);
}

void play_loop_kaendan(Mono& m, FieldPlayer&)
{
    if (m.kaendanFirstFlg == 0) {
        countUp(m.kaendanCnt);
        if (m.kaendanCnt >= m.kaendanFirstCntMax && m.kaendanFlg == 0) {
            shoot(m);
            m.kaendanFirstFlg = 1;
        }
        return;
    }
    if (m.kaendanFlg != 0) {
        countUp(m.kaendanCnt);
        for (const ArcStep& s : kArc) {
            if (m.kaendanCnt <= s.upTo) {
                m.x += m.kaendanHoukou == 1 ? -kArcSpeed : kArcSpeed;
                m.y += s.dy;
                break;
            }
        }
        if (m.kaendanCnt > m.kaendanCntMax2) {
            m.visible = false;
            if (m.kaendanFlg != 2) m.kaendanFlg = 0;
        }
        return;
    }
    countUp(m.kaendanCnt);
    if (m.kaendanCnt > m.kaendanCntMax) {
        shoot(m);
        m.x = m.defX;
        m.y = m.defY;
    }
}

void resetFireSpitter(Mono& m)
{
    m.ochiruBlockFlg = 0;
    m.ochiruCnt = 0;
    m.visible = true;
    m.scaleY = 1;
    m.kaendanHontaiMuki = 1;
    m.scaleX = 1;
    m.shitaDiv = m.hidariDiv = m.migiDiv = 1;
}

void resetFireball(Mono& m) { m.visible = false; }

} // namespace monoGpu
