// Fire bars and chain balls. A hub 20 spawns param2 flames 25 on one arm, a
// hub 27 a second, mirrored arm as well, a hub 65 param2 chain links 66 and
// an iron ball 67 beyond them. Every part circles its hub's centre 2 degrees
// a frame, starting straight above it: clockwise with the hub's param1 0,
// the other way with 1. The second arm of a double bar turns its angle the
// other way and reads it mirrored, so it turns with the first arm, opposite
// (a degree short of opposite once either arm has wrapped below 0).
#include <algorithm>

#include "game/MasutaINI.h"
#include "game/MyGpu/GpuHaikei.h"
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"

namespace monoGpu {
namespace {

// Rotating parts exist for rings that have a circle to follow; a stage from
// elsewhere may ask for more.
constexpr int kMaxRings = 5;
int ringCount(int param2) { return std::clamp(param2, 0, kMaxRings); }

constexpr int kTurnStep = 2;

// The circle a part follows: its ring tables, and how far below its home
// the hub's centre lies (drop = perRing * k + plus). The parts are spawned
// at their home, that far above the hub.
struct Rotor {
    MasutaINI::Ring (MasutaINI::*ring)(int k) const;
    int perRing, plus;
};
constexpr Rotor kFlame{&MasutaINI::fireRing, 20, 0};      // radius 20 k
constexpr Rotor kLink{&MasutaINI::kusariRing, 16, 6};     // radius 16 k + 5
constexpr Rotor kIronBall{&MasutaINI::tekyuRing, 16, 13};  // radius 16 k + 13
// The ball is spawned further out than its ring's drop: 16 x param2 + 29.
constexpr int kBallPlus = 29;

Mono& spawnPart(Mono& hub, GpuHaikei& registry, MonoKind kind, int drop, int ring, int turn)
{
    Mono& part = registry.spawn(kind, hub.getX(), hub.getY() - drop);
    part.fire = ring;
    part.fireDotti = turn;
    return part;
}

void spawnArm(Mono& hub, GpuHaikei& registry, int turn, bool mirrored)
{
    for (int k = 1, n = ringCount(hub.param2); k <= n; ++k) {
        Mono& flame = spawnPart(hub, registry, MonoKind::Flame, kFlame.perRing * k, k, turn);
        if (mirrored) flame.fireMawariDotti = 1;
    }
}

void rotate(Mono& m, const Rotor& rotor)
{
    if (m.fire == 0 || !m.haikei || !m.haikei->mastaINI) return;
    // A ring no circle exists for (a hub asking for more parts than the
    // editor offers) keeps the part at its home.
    const MasutaINI::Ring ring = (m.haikei->mastaINI->*rotor.ring)(m.fire);
    if (!ring.x || !ring.y) return;

    // An angle written from outside is brought back onto the circle.
    m.fireKakudo = ((m.fireKakudo % 360) + 360) % 360;
    int angle = m.fireKakudo;
    if (m.fireMawariDotti == 1) {
        angle = 0 - m.fireKakudo;
        if (angle < 0) angle += 360;
    }
    const auto a = static_cast<std::size_t>(angle);
    m.x = m.defX + (*ring.x)[a];
    m.y = m.defY + rotor.perRing * m.fire + rotor.plus + (*ring.y)[a];

    // Turn 1 runs back; every other turn runs forward, so a double bar keeps
    // its arms together whatever its hub was given. Running back wraps from
    // below 0 to 359, so from its first wrap on a back-running part reads the
    // odd angles, lap after lap; the arms of a double bar then stand a steady
    // degree short of straight.
    if (m.fireDotti == 1) {
        m.fireKakudo -= kTurnStep;
        if (m.fireKakudo < 0) m.fireKakudo = 359;
    } else {
        m.fireKakudo += kTurnStep;
        if (m.fireKakudo > 359) m.fireKakudo = 0;
    }
}

} // namespace

void setUpFireBar(Mono& m, GpuHaikei& registry)
{
    m.fireDotti = m.param1;
    spawnArm(m, registry, m.fireDotti, false);
}

void setUpDoubleFireBar(Mono& m, GpuHaikei& registry)
{
    setUpFireBar(m, registry);
    spawnArm(m, registry, m.fireDotti == 1 ? 0 : 1, true);
}

void setUpChainBall(Mono& m, GpuHaikei& registry)
{
    m.fireDotti = m.param1;
    const int n = ringCount(m.param2);
    for (int k = 1; k <= n; ++k)
        spawnPart(m, registry, MonoKind::ChainLink, kLink.perRing * k + kLink.plus, k, m.fireDotti);
    spawnPart(m, registry, MonoKind::IronBall, kIronBall.perRing * n + kBallPlus, n + 1, m.fireDotti);
}

void play_loop_fire(Mono& m, FieldPlayer&) { rotate(m, kFlame); }
void play_loop_kusari(Mono& m, FieldPlayer&) { rotate(m, kLink); }
void play_loop_tekyu(Mono& m, FieldPlayer&) { rotate(m, kIronBall); }

} // namespace monoGpu
