// The player against the stage objects: the overlap tests, the stomps and the
// object loop with every contact, in registry order. The walls around the
// player are ShWalls.cpp.
#include <cstdlib>

#include "game/MainSound.h"
#include "game/MyGpu/GpuHaikei.h"
#include "game/PlayScreenHooks.h"
#include "game/Sh.h"
#include "game/kinds/KindTable.h"
#include "game/monoGpu/Mono.h"

using kindTable::LoopRole;
using kindTable::WallRole;
using monoGpu::Mono;

// --- items ---

namespace {

// Each item sets the player's form and its own flag and clears the others.
constexpr Sh::Item kItems[] = {
    {LoopRole::FlyItem, 2, 1, 0, 0},
    {LoopRole::ShoeItem, 3, 0, 1, 0},
    {LoopRole::PoisonItem, 4, 0, 0, 1},
    {LoopRole::CureItem, 1, 0, 0, 0},
};

// Finds the entry by role; a role that is not an item's gets the last entry, CureItem.
const Sh::Item& itemOf(LoopRole role)
{
    for (const Sh::Item& item : kItems)
        if (item.role == role) return item;
    return kItems[3];
}

} // namespace

// --- overlap tests ---

namespace {

// Distances between the centres of the player and an object.
struct Gap {
    int dx, dy;
};

Gap gapOf(const Sh& sh, const Mono& m) { return {std::abs(sh.getX() - m.getX()), std::abs(sh.getY() - m.getY())}; }

} // namespace

// The boxes overlap when the centres are closer than the sum of the half sizes on both axes. With
// half sizes of 15 and 15, a distance of 29 overlaps and 30, edges just touching, does not.
bool Sh::shototuCheckAll(const Mono& m) const
{
    if (!visible || !m.visible) return false;
    const Gap g = gapOf(*this, m);
    return g.dx < myWidthHarf + m.myWidthHarf && g.dy < myHeightHarf + m.myHeightHarf;
}

// Compares the sideways distance alone, so an object far above or below can still pass.
bool Sh::shototuCheckYoko(const Mono& m) const
{
    if (!visible || !m.visible) return false;
    return std::abs(getX() - m.getX()) < myWidthHarf + m.myWidthHarf;
}

bool Sh::shototuCheckTate(const Mono& m) const
{
    if (!visible || !m.visible) return false;
    return std::abs(getY() - m.getY()) < myHeightHarf + m.myHeightHarf;
}

bool Sh::shototuCheckBakudan(const Mono& m) const
{
    if (!visible || !m.visible) return false;
    const Gap g = gapOf(*this, m);
    // The 5 extra points let the bomb react to a player who merely touches it or stands just
    // beside it.
    return g.dx < myWidthHarf + m.myWidthHarf + 5 && g.dy < myHeightHarf + m.myHeightHarf + 5;
}

bool Sh::shototuCheckBakudan2(const Mono& m) const
{
    if (!visible || !m.visible) return false;
    const Gap g = gapOf(*this, m);
    // The reach is a fixed 50 points between centres on each axis, whatever the sizes of the two
    // boxes.
    return g.dx < 50 && g.dy < 50;
}

bool Sh::shototuCheckTeki4(const Mono& m) const
{
    if (!visible || !m.visible) return false;
    const Gap g = gapOf(*this, m);
    return g.dx < myWidthHarf + m.myWidthHarf + 8 && g.dy < myHeightHarf + m.myHeightHarf + 8;
}

bool Sh::shototuCheckSaboten(const Mono& m) const { return shototuCheckTeki4(m); }

bool Sh::shototuCheckSaboten2(const Mono& m) const
{
    if (!visible || !m.visible) return false;
    const Gap g = gapOf(*this, m);
    // Unlike the other tests this one counts touching edges, so a player standing against the
    // object is enough.
    return g.dx <= myWidthHarf + m.myWidthHarf && g.dy <= myHeightHarf + m.myHeightHarf;
}

bool Sh::shototuCheckHanpatu(const Mono& m)
{
    if (!visible || !m.visible) return false;
    const Gap g = gapOf(*this, m);
    // The extra point sideways makes touching count, since a player held at the object's side does
    // not overlap it. Above and below, a real overlap is needed.
    if (!(g.dx < myWidthHarf + m.myWidthHarf + 1 && g.dy < myHeightHarf + m.myHeightHarf)) return false;
    // Only the active side throws the player back.
    const bool onSide = m.param1 == 0 ? getX() <= m.getX() : getX() >= m.getX();
    if (!onSide) return false;
    hanpatuCnt = 1;
    hanpatuMuki = m.param1;
    return true;
}

// --- stomps ---

bool Sh::lift()
{
    // The rise is 10 points or the room left under the ceiling, whichever is less: with room for 4
    // the player rises 4, and with none or less it stays put.
    const int room = getUe() - static_cast<int>(kabeUeNow);
    const int by = room >= 10 ? 10 : room > 0 ? room : 0;
    addY(-by);
    return !lifeEnded();
}

bool Sh::kaenTekiTaosu(Mono& mono)
{
    mono.stop();
    // The flipped picture marks the beaten enemy, and the cleared face flags keep its body from
    // being deadly.
    mono.scaleY = -1;
    mono.shitaDiv = mono.hidariDiv = mono.migiDiv = 0;
    play(&MainSound::taoshitaSound, 50, &MainSound::soundTransform50);
    return lift();
}

bool Sh::fuyuTekiTaosu(Mono& mono)
{
    mono.scaleY = -1;
    // From here on moverContact ignores this object after running its routine, so it can be
    // neither stomped again nor stood on.
    mono.taositaFlg = 1;
    mono.shitaDiv = mono.hidariDiv = mono.migiDiv = 0;
    play(&MainSound::taoshitaSound, 50, &MainSound::soundTransform50);
    return lift();
}

// --- the object loop ---

void Sh::objectLoop()
{
    // False from meet means the life ended or the goal was cleared, so the objects later in the
    // list are not met in this pass.
    for (std::size_t i = 0, n = listLength(); i < n; ++i) {
        Mono* m = listed(i);
        if (m && !meet(*m)) return;
    }
}

void Sh::takeItem(const Item& item)
{
    // All three flags are written, so a new item replaces the effect of the one before.
    soratobuGet = item.fly;
    kutuGet = item.shoe;
    dokuGet = item.poison;
    if (item.poison == 1) {
        play(&MainSound::dokuSound, 50, &MainSound::soundTransform100);
    } else {
        play(&MainSound::itemGetSound, 50, &MainSound::soundTransform100);
    }
    setForm(item.form);
    // The shoe's jumps count from its taking.
    if (item.shoe == 1) kutuJampFlg = 0;
}

// Returning true from a case ends this object's turn, while a break sends it on to moverContact.
// That is how an item out of reach still has its routine run.
bool Sh::meet(Mono& m)
{
    // A shutter closes behind a player that went on the way it came in; one
    // that went back out forgets the entry. While the player is still inside
    // the entry is kept, so turning round inside never closes it.
    if (m.isShutter() && m.shater_in_muki != 0 && !shototuCheckAll(m)) {
        const bool onward = (m.shater_in_muki == 1 && getX() > beforeX) || (m.shater_in_muki == 2 && getX() < beforeX);
        if (onward) {
            // The number changes before the switch reads the table, so the closed shutter's role
            // applies in this same pass.
            m.shurui = monoNo(MonoKind::Shutter);
            play(&MainSound::shatarSound, 100, &MainSound::soundTransform100);
        } else {
            m.shater_in_muki = 0;
        }
    }

    const auto takes = [this, &m] {
        if (!m.visible || !shototuCheckAll(m)) return false;
        // Hiding the object is what makes the taking final, because an invisible object fails the
        // overlap test.
        m.visible = false;
        return true;
    };
    switch (kindTable::row(m.shurui).loop) {
    case LoopRole::Still:
        return true;
    case LoopRole::Chain:
        m.play_loop(*this);
        return true;
    case LoopRole::Warp:
        if (warpFlg == 0 && shototuCheckAll(m)) {
            // The overlap tests also fail for an invisible player, so the objects later in this
            // pass cannot touch one that is warping.
            visible = false;
            lastWarpMono = &m;
            warpFlg = 1;
            warpCntNow = 0;
            play(&MainSound::warpSound, 50, &MainSound::soundTransform100);
            return true;
        }
        break;
    case LoopRole::Key:
        if (takes()) {
            if (haikei) haikei->kagi_get();
            play(&MainSound::kagiSound, 50, &MainSound::soundTransform100);
            return true;
        }
        break;
    case LoopRole::Cushion:
        if (m.visible && shototuCheckHanpatu(m)) {
            play(&MainSound::kushonSound, 100, &MainSound::soundTransform120);
            return true;
        }
        break;
    case LoopRole::Shutter:
        // The routine runs just while teki4FLg is 1. Either way the shutter skips the contact code
        // below.
        if (m.teki4FLg == 1) m.play_loop(*this);
        return true;
    case LoopRole::Coin:
        if (takes()) {
            ++coin_get_now;
            if (playScreen) playScreen->showCoinsTaken(coin_get_now);
            play(&MainSound::coinSound, 50, &MainSound::soundTransform100);
            return true;
        }
        break;
    case LoopRole::FlyItem:
    case LoopRole::ShoeItem:
    case LoopRole::PoisonItem:
    case LoopRole::CureItem:
        if (takes()) {
            takeItem(itemOf(kindTable::row(m.shurui).loop));
            return true;
        }
        break;
    case LoopRole::Bomb:
        // The first touch moves the bomb from state 0 to 1 and starts its routine at once. In
        // state 2 the blast test decides, and in other cases the bomb is met like any moving
        // object.
        if (m.bakudanFlg == 0 && shototuCheckBakudan(m)) {
            m.bakudanFlg = 1;
            m.stopAtFrame(2);
            m.play_loop(*this);
            return true;
        }
        if (m.bakudanFlg == 2) return hitOrRun(m, shototuCheckBakudan2(m));
        break;
    case LoopRole::SpikeTrap:
        if (m.teki4FLg == 3) return hitOrRun(m, shototuCheckTeki4(m));
        break;
    case LoopRole::Cactus:
        if (m.teki4FLg == 3) return hitOrRun(m, shototuCheckSaboten(m));
        cactus(m);
        return true;
    case LoopRole::Mover:
        break;
    }
    return moverContact(m);
}

// On a hit the object's routine is not run and false ends the pass.
bool Sh::hitOrRun(Mono& m, bool hit)
{
    if (hit) {
        del_sound_play();
        return false;
    }
    m.play_loop(*this);
    return true;
}

void Sh::cactus(Mono& m)
{
    if (m.sabotenFlg == 1) {
        const Mono* t = kuikomiMono;
        // A cactus against a closed side of the player's tunnel cannot reach it.
        const bool walledOff = t && ((m.getHidari() == t->getMigi() && t->tonMigiOK == 0) ||
                                     (m.getMigi() == t->getHidari() && t->tonHidariOK == 0) ||
                                     (m.getUe() == t->getShita() && t->tonShitaOK == 0) ||
                                     (m.getShita() == t->getUe() && t->tonUeOK == 0));
        // Only a cactus still at rest can be called off; once its warning has begun, the cycle
        // runs on. Clearing the count makes the next contact start from the beginning.
        if (m.teki4FLg == 1 && walledOff) {
            m.sabotenFlg = 0;
            m.teki4Cnt = 0;
        } else {
            m.play_loop(*this);
        }
        return;
    }
    // This contact merely sets the flag. The routine first runs on the next pass.
    if (shototuCheckSaboten2(m)) m.sabotenFlg = 1;
}

bool Sh::pushedOut(const Mono& m, const BoxAxis& a)
{
    // The player's centre before the object's puts the player against the
    // object's near face.
    if (centre(a.low) < m.centre(a.low)) {
        // If the object's low edge is at 100 and the player's centre lies before the object's, the
        // player's high edge is set to 100.
        setEdge(a.high, m.edge(a.low));
    } else {
        setEdge(a.low, m.edge(a.high));
    }
    // Inside a tunnel, a push beyond its walls crushes the player.
    const bool pastWalls =
        beyond(a.low, edge(a.low), wallOn(a.low).line) || beyond(a.high, edge(a.high), wallOn(a.high).line);
    if (kuikomiMono && pastWalls) {
        del_sound_play();
        return false;
    }
    return true;
}

// The routine runs first because everything after it reads lastMoveX and lastMoveY, the movement
// of this frame. The player is then carried, and contact is tested from the carried position.
bool Sh::moverContact(Mono& m)
{
    m.play_loop(*this);
    if (kindTable::row(m.shurui).wall == WallRole::Lethal) return true;

    const bool supported = ochiruCnt == 0 && jampFlg == 0;
    if (&m == shitaMono && m.visible && supported && !kuikomiMono && hasigoFlg != 2 && m.lastMoveY != 0) {
        // The floor line moves with the object under the player, even when mizuFlg is 1 and the
        // player itself is not carried.
        kabeShitaNow += m.lastMoveY;
        if (mizuFlg != 1) {
            addY(m.lastMoveY);
            saY += m.lastMoveY;
        }
        if (lifeEnded()) return false;
    }
    if (&m == shitaMono && m.visible && supported && hasigoFlg != 2 && m.lastMoveX != 0) {
        addX(m.lastMoveX);
        if (lifeEnded()) return false;
        // Carrying ignores walls, so the player is put back afterwards: with a right-hand wall
        // starting at 200, a right edge carried to 203 returns to 200.
        if (migiMono && migiMono->getHidari() < getMigi()) setMigi(migiMono->getHidari());
        if (hidariMono && hidariMono->getMigi() > getHidari()) setHidari(hidariMono->getMigi());
    }

    if (!shototuCheckAll(m)) return true;
    if (openGoal(&m)) {
        clear();
        return false;
    }
    if (isFloater(&m)) {
        if (m.taositaFlg == 1) return true;
        // Both move down and the player is faster, for example 5 against 2, so it is landing on
        // the floater from above.
        if (m.lastMoveY > 0 && saY > m.lastMoveY) return fuyuTekiTaosu(m);
    }
    // Different objects above and below with a gap under 20 crush the player; a gap of exactly 20
    // does not.
    if (ueMono && shitaMono && ueMono != shitaMono && shitaMono->getUe() - ueMono->getShita() < 20) {
        del_sound_play();
        return false;
    }
    if (hidariMono && migiMono && hidariMono != migiMono && migiMono->getHidari() - hidariMono->getMigi() < 20) {
        // An open goal as one of the two sides turns the squeeze into a clear.
        if (openGoal(hidariMono) || openGoal(migiMono)) {
            clear();
        } else {
            del_sound_play();
        }
        return false;
    }
    // A face kills here only when the object moves in that face's direction, so the top face
    // counts while the object rises.
    if (m.lastMoveY < 0) {
        if (m.ueDiv == 1) {
            del_sound_play();
            // A creature coming up out of its pipe shows itself.
            showCreatureOut(m, BoxSide::Ue);
            return false;
        }
        // A rising floater is beaten if the player's centre is above its own or the player has
        // come down since beforeY was taken.
        if (isFloater(&m) && m.taositaFlg == 0 && (getY() < m.getY() || getY() > beforeY)) return fuyuTekiTaosu(m);
    } else if (m.lastMoveY > 0 && m.shitaDiv == 1) {
        del_sound_play();
        return false;
    }
    if (m.lastMoveX < 0 && m.hidariDiv == 1) {
        del_sound_play();
        return false;
    }
    if (m.lastMoveX > 0 && m.migiDiv == 1) {
        del_sound_play();
        // A creature coming out of its pipe to the right shows itself.
        showCreatureOut(m, BoxSide::Migi);
        return false;
    }
    // Pushed out along each axis the object moved on.
    for (const BoxAxis& a : {kUpDown, kLeftRight})
        if ((isVertical(a.low) ? m.lastMoveY : m.lastMoveX) != 0 && !pushedOut(m, a)) return false;
    // The player has been moved clear on each axis the object moved along, or the object did not
    // move and no push was needed.
    return true;
}
