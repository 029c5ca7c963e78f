// What each kind of stage object does in one frame. Everything here is
// integer arithmetic on the object's own fields or a look-up in the motion
// tables: nothing allocates, searches or computes a curve during play.
#include <cstdint>

#include "game/Main.h"
#include "game/MasutaINI.h"
#include "game/MyGpu/FieldPlayer.h"
#include "game/MyGpu/GpuHaikei.h"
#include "game/monoGpu/Mono.h"

namespace monoGpu {
namespace {

// The way a moving spike points, by kind 13 (up) to 16 (right).
struct Way {
    int dx, dy;
};
constexpr Way kSpikeWays[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

// The parts that circle a hub: which ring tables they follow and how far
// below their home the hub's centre lies (drop = perRing * k + plus).
struct Rotor {
    int kind;
    MasutaINI::Ring (MasutaINI::*ring)(int k) const;
    int perRing, plus;
};
constexpr Rotor kRotors[] = {
    {25, &MasutaINI::fireRing, 20, 0},    // flames, radius 20 k
    {66, &MasutaINI::kusariRing, 16, 6},  // chain links, radius 16 k + 5
    {67, &MasutaINI::tekyuRing, 16, 13},  // the iron ball, radius 16 k + 13
};

// A fireball's arc: the step of each frame of a flight by its count.
struct ArcStep {
    int upTo;
    int dy;
};
constexpr ArcStep kArc[] = {{8, -4}, {16, -1}, {24, 1}, {36, 4}};

// The path tables of the floating enemies.
struct FloatPath {
    int kind;
    const MasutaINI::PathTable MasutaINI::*x;
    const MasutaINI::PathTable MasutaINI::*y;
};
constexpr FloatPath kFloatPaths[] = {
    {54, &MasutaINI::fuwaTateX, &MasutaINI::fuwaTateY},  // vertical path
    {55, &MasutaINI::fuwaYokoX, &MasutaINI::fuwaYokoY},  // horizontal path
};

// A counter that only its own routine resets; it stops short of overflowing
// so that an object left running for ever still behaves.
void countUp(int& n)
{
    if (n < INT32_MAX) ++n;
}

} // namespace

int playerFacing(const FieldPlayer& sh) { return sh.scaleX < 0 ? 2 : 1; }

void Mono::play_loop(FieldPlayer& sh)
{
    lastMoveX = 0;
    lastMoveY = 0;
    const int bx = getX();
    const int by = getY();
    switch (shurui) {
    case 3:
    case 4: play_loop_ue_shita(); break;
    case 5:
    case 6: play_loop_hidari_migi(); break;
    case 25: play_loop_fire(); break;
    case 9: play_loop_dokan(sh); break;
    case 37: play_loop_dokan2(sh); break;
    case 12:
    case 24: play_loop_misairu(); break;
    case 23: play_loop_obake(sh); break;
    case 26:
    case 28: play_loop_misairu2(); break;
    case 46: play_loop_ochiruBlock(); break;
    case 49: play_loop_kaendan_hontai(sh); break;
    case 50: play_loop_kaendan(); break;
    case 52: play_loop_bakudan(sh); break;
    case 54:
    case 55: play_loop_fuyuTeki(); break;
    case 47: play_loop_coin(); break;
    case 66: play_loop_kusari(); break;
    case 67: play_loop_tekyu(); break;
    case 68: play_loop_teki4(); break;
    case 72: play_loop_shatar(); break;
    case 75: play_loop_saboten(); break;
    case 13:
    case 14:
    case 15:
    case 16:
        if (param2 > 0) play_loop_yari();
        break;
    default: break;
    }
    lastMoveY = getY() - by;
    lastMoveX = getX() - bx;
}

// --- movers 3 to 6 ---

void Mono::play_loop_ue_shita() { backAndForth(true); }
void Mono::play_loop_hidari_migi() { backAndForth(false); }

void Mono::backAndForth(bool vertical)
{
    // A short rest at the start and after every turn.
    if (stopCnt < 5) {
        ++stopCnt;
        if (stopCnt < 5) return;
    }
    double& pos = vertical ? y : x;
    const int low = vertical ? maxUe : maxHidari;
    const int high = vertical ? maxShita : maxMigi;
    if (moveStat == 0) {
        pos -= moveSpeed;
        if (static_cast<int>(pos) <= low) {
            moveStat = 1;
            stopCnt = 0;
        }
    } else if (moveStat == 1) {
        pos += moveSpeed;
        if (static_cast<int>(pos) >= high) {
            moveStat = 0;
            stopCnt = 0;
        }
    }
}

// --- moving spikes 13 to 16 ---

void Mono::play_loop_yari()
{
    if (stopCnt < 10) {
        ++stopCnt;
        if (stopCnt < 10) return;
    }
    countUp(yariCnt);
    const Way w = kSpikeWays[shurui - 13];
    // Wide enough that no stored cell count overflows it.
    const std::int64_t travel = 15 * static_cast<std::int64_t>(param2);
    const int sign = yariStat == 0 ? 1 : -1;
    x += sign * w.dx * yariSpeed;
    y += sign * w.dy * yariSpeed;
    if (yariCnt == travel) {
        yariStat = yariStat == 0 ? 1 : 0;
        stopCnt = 0;
        yariCnt = 0;
    }
}

// --- pipe creatures 9 and 37 ---

void Mono::play_loop_dokan(FieldPlayer&) { pipeCreature(true); }
void Mono::play_loop_dokan2(FieldPlayer&) { pipeCreature(false); }

void Mono::pipeCreature(bool vertical)
{
    countUp(dokanCntNow);
    if (dokanStat == 0 && dokanCntNow < (dokanFirstFlg == 0 ? dokanFirstCnt : dokanStopCnt2)) return;
    if (dokanStat == 1 && dokanCntNow < dokanStopCnt) return;

    // Outwards is up or left for way 0, down or right for any other way.
    const int out = dokanDotti == 0 ? -1 : 1;
    double& pos = vertical ? y : x;
    const int home = vertical ? defY : defX;
    const int limit = vertical ? (out < 0 ? maxUe : maxShita) : (out < 0 ? maxHidari : maxMigi);
    if (dokanStat == 0) {
        if (dokanFirstFlg == 0) {
            dokanFirstFlg = 1;
            dokanCntNow = dokanStopCnt2;
        }
        pos += out * dokanSpeed;
        const int now = static_cast<int>(pos);
        if (out < 0 ? now <= limit : now >= limit) {
            dokanStat = 1;
            dokanCntNow = 0;
        }
    } else if (dokanStat == 1) {
        pos -= out * dokanSpeed;
        const int now = static_cast<int>(pos);
        if (out < 0 ? now >= home : now <= home) {
            dokanStat = 0;
            dokanCntNow = 0;
        }
    }
}

// --- missiles 12, 24 (sideways) and 26, 28 (up and down) ---

void Mono::play_loop_misairu() { missile(false); }
void Mono::play_loop_misairu2() { missile(true); }

void Mono::missile(bool vertical)
{
    countUp(misairuLoopCntNow);
    if (misairuFirstFlg == 0 && misairuLoopCntNow >= misairuFirstCnt) {
        // Launched, but it leaves the launcher only on the next frame.
        visible = true;
        misairuStat = 1;
        misairuFirstFlg = 1;
        misairuLoopCntNow = 0;
        return;
    }
    if (misairuStat == 1) {
        // Way 0 is left or up; any other way flies right or down, as the
        // kind its launcher made for it.
        const int way = misairuDotti == 0 ? -1 : 1;
        double& pos = vertical ? y : x;
        pos += way * misairuSpeend;
        const int now = static_cast<int>(pos);
        const int bound = vertical ? (way < 0 ? maxUe : maxShita) : (way < 0 ? maxHidari : maxMigi);
        if (way < 0 ? now <= bound : now >= bound) {
            visible = false;
            pos = vertical ? defY : defX;
            misairuStat = 0;
        }
    } else if (misairuStat == 0 && misairuLoopCntNow > misairuLoopCntMax) {
        visible = true;
        misairuLoopCntNow = 0;
        misairuStat = 1;
    }
}

// --- flames 25, chain links 66, the iron ball 67 ---

void Mono::play_loop_fire() { rotate(25); }
void Mono::play_loop_kusari() { rotate(66); }
void Mono::play_loop_tekyu() { rotate(67); }

void Mono::rotate(int kind)
{
    if (fire == 0 || !haikei || !haikei->mastaINI) return;
    const Rotor* rotor = nullptr;
    for (const Rotor& r : kRotors)
        if (r.kind == kind) rotor = &r;
    if (!rotor) return;
    // A ring no circle exists for (a hub asking for more parts than the
    // editor offers) keeps the part at its home.
    const MasutaINI::Ring ring = (haikei->mastaINI->*rotor->ring)(fire);
    if (!ring.x || !ring.y) return;

    // An angle written from outside is brought back onto the circle.
    fireKakudo = ((fireKakudo % 360) + 360) % 360;
    int angle = fireKakudo;
    if (fireMawariDotti == 1) {
        angle = 0 - fireKakudo;
        if (angle < 0) angle += 360;
    }
    const auto a = static_cast<std::size_t>(angle);
    x = defX + (*ring.x)[a];
    y = defY + rotor->perRing * fire + rotor->plus + (*ring.y)[a];

    // Turn 1 runs back; every other turn runs forward, so a double bar keeps
    // its arms opposite whatever its hub was given. Running back wraps by a
    // whole turn (0 to 358), just as running forward does (358 to 0): a
    // wrap to 359 would put a back-running arm one degree off every lap, and
    // the two arms of a double bar would slowly bend out of line.
    if (fireDotti == 1) {
        fireKakudo -= 2;
        if (fireKakudo < 0) fireKakudo += 360;
    } else {
        fireKakudo += 2;
        if (fireKakudo > 359) fireKakudo = 0;
    }
}

// --- the fire spitter 49 and its fireballs 50 ---

void Mono::faceTowards(int playerX, int& muki)
{
    if (playerX < getX()) {
        if (muki != 1) {
            muki = 1;
            scaleX = 1;
        }
    } else if (muki != 2) {
        muki = 2;
        scaleX = -1;
    }
}

void Mono::play_loop_kaendan_hontai(FieldPlayer& sh)
{
    faceTowards(static_cast<int>(sh.x), kaendanHontaiMuki);
    if (ochiruBlockFlg == 1) fallAway(ochiruCnt, ochiruBlockFlg);
}

void Mono::play_loop_kaendan()
{
    const auto shoot = [this] {
        if (kaendanHontai) kaendanHoukou = kaendanHontai->kaendanHontaiMuki;
        visible = true;
        kaendanFlg = 1;
        kaendanCnt = 0;
    };
    if (kaendanFirstFlg == 0) {
        countUp(kaendanCnt);
        if (kaendanCnt >= kaendanFirstCntMax && kaendanFlg == 0) {
            shoot();
            kaendanFirstFlg = 1;
        }
        return;
    }
    if (kaendanFlg != 0) {
        countUp(kaendanCnt);
        for (const ArcStep& s : kArc) {
            if (kaendanCnt <= s.upTo) {
                x += kaendanHoukou == 1 ? -4 : 4;
                y += s.dy;
                break;
            }
        }
        if (kaendanCnt > kaendanCntMax2) {
            visible = false;
            if (kaendanFlg != 2) kaendanFlg = 0;
        }
        return;
    }
    countUp(kaendanCnt);
    if (kaendanCnt > kaendanCntMax) {
        shoot();
        x = defX;
        y = defY;
    }
}

// --- what falls away: the falling block 46 and stomped enemies ---

void Mono::fallAway(int& count, int& state)
{
    countUp(count);
    if (count < 8) return;
    y += 5;
    if (getY() >= maxShita) {
        state = 2;
        visible = false;
    }
}

void Mono::play_loop_ochiruBlock()
{
    if (ochiruBlockFlg == 1) fallAway(ochiruCnt, ochiruBlockFlg);
}

// --- floating enemies 54 and 55 ---

void Mono::play_loop_fuyuTeki()
{
    if (taositaFlg == 1) {
        fallAway(fuwaCnt, taositaFlg);
        return;
    }
    if (taositaFlg != 0) return;
    if (fuwaMoveCnt < 1) fuwaMoveCnt = 1;
    ++fuwaMoveCnt;
    if (fuwaMoveCnt > 200) {
        fuwaMoveCnt = 1;
        return;
    }
    if (!haikei || !haikei->mastaINI) return;
    const MasutaINI& t = *haikei->mastaINI;
    const auto step = static_cast<std::size_t>(fuwaMoveCnt);
    for (const FloatPath& path : kFloatPaths) {
        if (path.kind != shurui) continue;
        x = defX + (t.*path.x)[step];
        y = defY + (t.*path.y)[step];
    }
}

// --- the ghost 23 ---

void Mono::play_loop_obake(FieldPlayer& sh)
{
    faceTowards(static_cast<int>(sh.x), obakeMuki);
    if (playerFacing(sh) != obakeMuki) {
        // The player has turned its back: the ghost closes in.
        if (currentFrame() == 0) stopAtFrame(2);
        x += obakeMuki == 1 ? -obakeSpeed : obakeSpeed;
        y += static_cast<int>(sh.y) < getY() ? -obakeSpeed : obakeSpeed;
    } else if (currentFrame() == 1) {
        stopAtFrame(1);
    }
}

// --- the bomb 52 ---

void Mono::play_loop_bakudan(FieldPlayer& sh)
{
    if (bakudanFlg == 1) {
        countUp(bakudanCnt);
        countUp(bakudanCnt2);
        if (bakudanCnt2 > 4) {
            bakudanCnt2 = 0;
            stopAtFrame(bakudanDottiFlg == 0 ? 3 : 2);
            bakudanDottiFlg = bakudanDottiFlg == 0 ? 1 : 0;
        }
        if (bakudanCnt >= 48) {
            bakudanFlg = 2;
            stopAtFrame(4);
            setDrawnSize(90, 90);
            bakudanCnt = 0;
            if (sh.main && sh.main->bakudanSound) sh.main->bakudanSound->play(50, 0, sh.main->soundTransform100);
        }
    } else if (bakudanFlg == 2) {
        countUp(bakudanCnt);
        if (bakudanCnt >= 24) {
            bakudanFlg = 3;
            visible = false;
        }
    }
}

// --- timed spikes: the spike trap 68 and the cactus 75 ---

void Mono::play_loop_teki4()
{
    // The first rest follows the trap's timing; later ones are 72 frames.
    const std::int64_t rest = misairuFirstFlg == 0 ? 24 * (static_cast<std::int64_t>(param1) + 1) : 72;
    timedSpikes({rest, 24, 24, 40});
}

void Mono::play_loop_saboten() { timedSpikes({2, 36, 36, 44}); }

void Mono::timedSpikes(const SpikeTiming& t)
{
    countUp(teki4Cnt);
    switch (teki4FLg) {
    case 1:
        if (teki4Cnt >= t.rest) {
            stopAtFrame(2);
            teki4FLg = 2;
            teki4Cnt = 0;
            // The trap's first cycle is done (the cactus has no first cycle).
            misairuFirstFlg = 1;
        }
        break;
    case 2:
        if (teki4Cnt >= t.warning) {
            stopAtFrame(3);
            setDrawnSize(t.outSize, t.outSize);
            teki4FLg = 3;
            teki4Cnt = 0;
            // A cactus needs a new touch for its next cycle.
            sabotenFlg = 0;
        }
        break;
    case 3:
        if (teki4Cnt >= t.out) {
            stopAtFrame(1);
            setDrawnSize(30, 30);
            teki4FLg = 1;
            teki4Cnt = 0;
        }
        break;
    default: break;
    }
}

// --- the shutter once passed (kind 72) ---

void Mono::play_loop_shatar()
{
    countUp(teki4Cnt);
    if (teki4FLg != 1) return;
    if (teki4Cnt == 1) stopAtFrame(2);
    if (teki4Cnt >= 10) {
        stopAtFrame(3);
        teki4FLg = 2;
    }
}

// --- the coin 47 ---

void Mono::play_loop_coin()
{
    if (!visible) return;
    countUp(coin_cnt);
    if (coin_cnt < 5) return;
    coin_cnt = 0;
    coin_disp = coin_disp >= 1 && coin_disp < 6 ? coin_disp + 1 : 1;
    stopAtFrame(coin_disp);
}

} // namespace monoGpu
