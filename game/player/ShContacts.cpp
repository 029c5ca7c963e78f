// The player against the stage objects: the walls around it, the tunnels, and
// the object loop with every contact, in registry order.
#include <cstdlib>

#include "game/MainSound.h"
#include "game/MyGpu/GpuHaikei.h"
#include "game/PlayScreenHooks.h"
#include "game/Sh.h"
#include "game/monoGpu/Mono.h"
#include "game/kinds/KindTable.h"

using monoGpu::Mono;
using kindTable::LoopRole;
using kindTable::WallRole;

// --- overlap tests ---

namespace {

// Distances between the centres of the player and an object.
struct Gap {
    int dx, dy;
};

Gap gapOf(const Sh& sh, const Mono& m) { return {std::abs(sh.getX() - m.getX()), std::abs(sh.getY() - m.getY())}; }

} // namespace

bool Sh::shototuCheckAll(const Mono& m) const
{
    if (!visible || !m.visible) return false;
    const Gap g = gapOf(*this, m);
    return g.dx < myWidthHarf + m.myWidthHarf && g.dy < myHeightHarf + m.myHeightHarf;
}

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
    return g.dx < myWidthHarf + m.myWidthHarf + 5 && g.dy < myHeightHarf + m.myHeightHarf + 5;
}

bool Sh::shototuCheckBakudan2(const Mono& m) const
{
    if (!visible || !m.visible) return false;
    const Gap g = gapOf(*this, m);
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
    return g.dx <= myWidthHarf + m.myWidthHarf && g.dy <= myHeightHarf + m.myHeightHarf;
}

bool Sh::shototuCheckHanpatu(const Mono& m)
{
    if (!visible || !m.visible) return false;
    const Gap g = gapOf(*this, m);
    if (!(g.dx < myWidthHarf + m.myWidthHarf + 1 && g.dy < myHeightHarf + m.myHeightHarf)) return false;
    // Only the active side throws the player back.
    const bool onSide = m.param1 == 0 ? getX() <= m.getX() : getX() >= m.getX();
    if (!onSide) return false;
    hanpatuCnt = 1;
    hanpatuMuki = m.param1;
    return true;
}

// --- walls ---

bool Sh::kabeUpd()
{
    kabeUeNow = kabeUeDef;
    kabeShitaNow = kabeShitaDef;
    kabeHidariNow = kabeHidariDef;
    kabeMigiNow = kabeMigiDef;
    ueMono = shitaMono = hidariMono = migiMono = kuikomiMono = nullptr;

    for (std::size_t i = 0, n = listLength(); i < n; ++i) {
        Mono* mp = listed(i);
        if (!mp || !mp->visible) continue;
        Mono& m = *mp;
        if (openGoal(&m) && shototuCheckAll(m)) {
            clear();
            return false;
        }
        switch (kindTable::row(m.shurui).wall) {
        case WallRole::NeverWall:
            continue;
        case WallRole::Lethal:
            if (shototuCheckAll(m)) {
                del_sound_play();
                return false;
            }
            continue;
        case WallRole::Bomb:
            if (m.bakudanFlg == 2) continue;
            break;
        case WallRole::Spiky:
            if (m.teki4FLg == 3) continue;
            break;
        case WallRole::Hidden:
            if (m.tomeiFlg == 0 && shototuCheckAll(m)) continue;
            break;
        case WallRole::CoinBlock:
            if (loopCnt == cointoBlockCnt && shototuCheckAll(m)) {
                if (getX() >= m.getX()) {
                    hidariMono = &m;
                    kabeHidariNow = m.getMigi();
                    setHidari(m.getMigi());
                } else {
                    migiMono = &m;
                    kabeMigiNow = m.getHidari();
                    setMigi(m.getHidari());
                }
                continue;
            }
            break;
        case WallRole::Tunnel:
            if (shototuCheckAll(m)) {
                tunnelRules(m);
                continue;
            }
            break;
        case WallRole::Goal:
        case WallRole::Wall:
            break;
        }
        wallRules(m);
    }
    return true;
}

void Sh::wallRules(Mono& m)
{
    const bool tunnel = m.is(MonoKind::Tunnel);
    const bool unrevealed = m.is(MonoKind::HiddenBlock) && m.tomeiFlg == 0;
    const bool withinAcross = getHidari() >= m.getHidari() && getMigi() <= m.getMigi();
    const bool withinDown = getUe() >= m.getUe() && getShita() <= m.getShita();

    if (kabeUeNow <= m.getShita() && m.getUe() <= getUe() && shototuCheckYoko(m)) {
        if (tunnel && m.tonShitaOK == 1 && withinAcross) return;
        if (ueMono && ueMono->getShita() == m.getShita()) {
            if (ueMono->shitaDiv == 1 && m.shitaDiv == 0) ueMono = &m;
        } else if (!(kuikomiMono && kabeUeNow == m.getShita())) {
            ueMono = &m;
            kabeUeNow = m.getShita();
        }
    } else if (kabeShitaNow >= m.getUe() && m.getShita() >= getShita() && shototuCheckYoko(m)) {
        if ((tunnel && m.tonUeOK == 1 && withinAcross) || unrevealed) return;
        if (shitaMono && shitaMono->getUe() == m.getUe()) {
            if ((shitaMono->ueDiv == 1 && m.ueDiv == 0) || (shitaMono->is(MonoKind::PlatformUpDown) && m.is(MonoKind::PlatformLeftRight))) shitaMono = &m;
        } else if (!(kuikomiMono && kabeShitaNow == m.getUe())) {
            shitaMono = &m;
            kabeShitaNow = m.getUe();
        }
        if (kabeShitaNow < getShita()) setShita(static_cast<int>(kabeShitaNow));
    }

    if (unrevealed) return;
    if (kabeHidariNow <= m.getMigi() && m.getHidari() <= getHidari() && shototuCheckTate(m)) {
        if (tunnel && m.tonMigiOK == 1 && withinDown) return;
        if (hidariMono && hidariMono->getMigi() == m.getMigi()) {
            if (hidariMono->migiDiv == 1 && m.migiDiv == 0) hidariMono = &m;
        } else if (!(kuikomiMono && kabeHidariNow == m.getMigi())) {
            hidariMono = &m;
            kabeHidariNow = m.getMigi();
        }
    } else if (m.getHidari() <= kabeMigiNow && m.getMigi() >= getMigi() && shototuCheckTate(m)) {
        if (tunnel && m.tonHidariOK == 1 && withinDown) return;
        if (migiMono && migiMono->getHidari() == m.getHidari()) {
            if (migiMono->hidariDiv == 1 && m.hidariDiv == 0) migiMono = &m;
        } else if (!(kuikomiMono && kabeMigiNow == m.getHidari())) {
            migiMono = &m;
            kabeMigiNow = m.getHidari();
        }
    }
}

void Sh::tunnelRules(Mono& t)
{
    t.tonnerutateIn = 0;
    t.tonneruyokoIn = 0;
    // The player's move over the last frame.
    kuikomiMuki1 = getY() > beforeY2 ? 1 : getY() < beforeY2 ? 2 : 0;
    kuikomiMuki2 = getX() > beforeX2 ? 1 : getX() < beforeX2 ? 2 : 0;
    const bool down = kuikomiMuki1 == 1, up = kuikomiMuki1 == 2;
    const bool right = kuikomiMuki2 == 1, left = kuikomiMuki2 == 2;

    // Entry guards: a closed side stops the player at the tunnel's edge.
    if (right && t.tonHidariOK == 0 && t.getHidari() > getHidari()) {
        migiMono = &t;
        kabeMigiNow = t.getHidari();
        setMigi(t.getHidari());
    }
    if (left && t.tonMigiOK == 0 && t.getMigi() < getMigi()) {
        hidariMono = &t;
        kabeHidariNow = t.getMigi();
        setHidari(t.getMigi());
    }
    if (down && t.tonUeOK == 0 && t.getUe() > getUe()) {
        shitaMono = &t;
        kabeShitaNow = t.getUe();
        setShita(t.getUe());
    }
    if (up && t.tonShitaOK == 0 && t.getShita() < getShita()) {
        ueMono = &t;
        kabeUeNow = t.getShita();
        setUe(t.getShita());
    }

    const bool withinDown = getUe() >= t.getUe() && getShita() <= t.getShita();
    if (withinDown) {
        t.tonnerutateIn = 1;
        kuikomiMono = &t;
        if (t.tonUeOK == 0 && kabeUeNow <= t.getUe()) {
            kabeUeNow = t.getUe();
            ueMono = nullptr;
        }
        if (t.tonShitaOK == 0 && kabeShitaNow >= t.getShita()) {
            kabeShitaNow = t.getShita();
            shitaMono = nullptr;
        }
        if (t.tonHidariOK == 0 && t.tonMigiOK == 1 && getHidari() >= t.getHidari()) {
            kabeHidariNow = t.getHidari();
            hidariMono = nullptr;
        }
        if (t.tonHidariOK == 1 && t.tonMigiOK == 0 && getMigi() <= t.getMigi()) {
            kabeMigiNow = t.getMigi();
            migiMono = nullptr;
        }
        if (t.isShutter() && t.shater_in_muki == 0) t.shater_in_muki = right ? 1 : 2;
    }
    const bool withinAcross = getHidari() >= t.getHidari() && getMigi() <= t.getMigi();
    if (withinAcross) {
        t.tonneruyokoIn = 1;
        kuikomiMono = &t;
        if (t.tonHidariOK == 0 && kabeHidariNow <= t.getHidari()) {
            kabeHidariNow = t.getHidari();
            hidariMono = nullptr;
        }
        if (t.tonMigiOK == 0 && kabeMigiNow >= t.getMigi()) {
            kabeMigiNow = t.getMigi();
            migiMono = nullptr;
        }
        if (t.tonUeOK == 0 && t.tonShitaOK == 1 && getUe() >= t.getUe()) {
            kabeUeNow = t.getUe();
            ueMono = nullptr;
        }
        if (t.tonUeOK == 1 && t.tonShitaOK == 0 && getShita() <= t.getShita()) {
            kabeShitaNow = t.getShita();
            shitaMono = nullptr;
        }
    }
    if (withinDown || withinAcross) return;

    const auto bothFloors = [this, &t] {
        kabeUeNow = t.getUe();
        kabeShitaNow = t.getShita();
        ueMono = shitaMono = nullptr;
        kuikomiMono = &t;
    };
    const auto bothSides = [this, &t] {
        kabeHidariNow = t.getHidari();
        kabeMigiNow = t.getMigi();
        hidariMono = migiMono = nullptr;
        kuikomiMono = &t;
    };
    if (getUe() >= t.getUe() && getShita() <= t.getShita() + 2) {
        bothFloors();
        setShita(t.getShita());
    } else if (getUe() >= t.getUe() - 2 && getShita() <= t.getShita()) {
        bothFloors();
        setUe(t.getUe());
    } else if (getHidari() >= t.getHidari() && getMigi() <= t.getMigi() + 2) {
        bothSides();
        setMigi(t.getMigi());
    } else if (getHidari() >= t.getHidari() - 2 && getMigi() <= t.getMigi()) {
        bothSides();
        setHidari(t.getHidari());
    } else {
        if ((t.tonMigiOK == 1 && left) || (t.tonHidariOK == 1 && right)) {
            bool put = false;
            if (up && t.getUe() > getUe()) {
                setUe(t.getUe());
                put = true;
            } else if (down && t.getShita() < getShita()) {
                setShita(t.getShita());
                put = true;
            }
            if (put) {
                kuikomiMono = &t;
                if (t.tonUeOK == 0) {
                    kabeUeNow = t.getUe();
                    ueMono = nullptr;
                }
                if (t.tonShitaOK == 0) {
                    kabeShitaNow = t.getShita();
                    shitaMono = nullptr;
                }
            }
        }
        if (t.tonMigiOK == 0 && t.getMigi() < getMigi() && right) {
            setMigi(t.getMigi());
            kabeMigiNow = t.getMigi();
            migiMono = nullptr;
            kuikomiMono = &t;
        }
        if (t.tonHidariOK == 0 && t.getHidari() > getHidari() && left) {
            setHidari(t.getHidari());
            kabeHidariNow = t.getHidari();
            hidariMono = nullptr;
            kuikomiMono = &t;
        }
        if (t.tonShitaOK == 0 && t.getShita() < getShita() && down) {
            setShita(t.getShita());
            kabeShitaNow = t.getShita();
            shitaMono = nullptr;
            kuikomiMono = &t;
        }
        if (t.tonUeOK == 0 && t.getUe() > getUe() && up) {
            setUe(t.getUe());
            kabeUeNow = t.getUe();
            ueMono = nullptr;
            kuikomiMono = &t;
        }
    }
}

// --- stomps ---

bool Sh::lift()
{
    const int room = getUe() - static_cast<int>(kabeUeNow);
    const int by = room >= 10 ? 10 : room > 0 ? room : 0;
    addY(-by);
    return !lifeEnded();
}

bool Sh::kaenTekiTaosu(Mono& mono)
{
    mono.stop();
    mono.scaleY = -1;
    mono.shitaDiv = mono.hidariDiv = mono.migiDiv = 0;
    play(&MainSound::taoshitaSound, 50, &MainSound::soundTransform50);
    return lift();
}

bool Sh::fuyuTekiTaosu(Mono& mono)
{
    mono.scaleY = -1;
    mono.taositaFlg = 1;
    mono.shitaDiv = mono.hidariDiv = mono.migiDiv = 0;
    play(&MainSound::taoshitaSound, 50, &MainSound::soundTransform50);
    return lift();
}

// --- the object loop ---

void Sh::objectLoop()
{
    for (std::size_t i = 0, n = listLength(); i < n; ++i) {
        Mono* m = listed(i);
        if (m && !meet(*m)) return;
    }
}

void Sh::takeItem(int form, int fly, int shoe, int poison, bool poisonSound)
{
    soratobuGet = fly;
    kutuGet = shoe;
    dokuGet = poison;
    if (poisonSound) {
        play(&MainSound::dokuSound, 50, &MainSound::soundTransform100);
    } else {
        play(&MainSound::itemGetSound, 50, &MainSound::soundTransform100);
    }
    setForm(form);
}

bool Sh::meet(Mono& m)
{
    // A shutter closes behind a player that went on the way it came in; one
    // that went back out forgets the entry. While the player is still inside
    // the entry is kept, so turning round inside never closes it.
    if (m.isShutter() && m.shater_in_muki != 0 && !shototuCheckAll(m)) {
        const bool onward = (m.shater_in_muki == 1 && getX() > beforeX) || (m.shater_in_muki == 2 && getX() < beforeX);
        if (onward) {
            m.shurui = monoNo(MonoKind::Shutter);
            play(&MainSound::shatarSound, 100, &MainSound::soundTransform100);
        } else {
            m.shater_in_muki = 0;
        }
    }

    const auto takes = [this, &m] {
        if (!m.visible || !shototuCheckAll(m)) return false;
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
    case LoopRole::FlyItem:
        if (takes()) {
            takeItem(2, 1, 0, 0, false);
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
    case LoopRole::ShoeItem:
        if (takes()) {
            takeItem(3, 0, 1, 0, false);
            kutuJampFlg = 0;
            return true;
        }
        break;
    case LoopRole::PoisonItem:
        if (takes()) {
            takeItem(4, 0, 0, 1, true);
            return true;
        }
        break;
    case LoopRole::CureItem:
        if (takes()) {
            takeItem(1, 0, 0, 0, false);
            return true;
        }
        break;
    case LoopRole::Bomb:
        if (m.bakudanFlg == 0 && shototuCheckBakudan(m)) {
            m.bakudanFlg = 1;
            m.stopAtFrame(2);
            m.play_loop(*this);
            return true;
        }
        if (m.bakudanFlg == 2) {
            if (shototuCheckBakudan2(m)) {
                del_sound_play();
                return false;
            }
            m.play_loop(*this);
            return true;
        }
        break;
    case LoopRole::SpikeTrap:
        if (m.teki4FLg == 3) {
            if (shototuCheckTeki4(m)) {
                del_sound_play();
                return false;
            }
            m.play_loop(*this);
            return true;
        }
        break;
    case LoopRole::Cactus:
        if (m.teki4FLg == 3 && shototuCheckSaboten(m)) {
            del_sound_play();
            return false;
        }
        cactus(m);
        return true;
    case LoopRole::Mover:
        break;
    }
    return moverContact(m);
}

void Sh::cactus(Mono& m)
{
    if (m.teki4FLg == 3) {
        m.play_loop(*this);
        return;
    }
    if (m.sabotenFlg == 1) {
        const Mono* t = kuikomiMono;
        // A cactus against a closed side of the player's tunnel cannot reach it.
        const bool walledOff = t && ((m.getHidari() == t->getMigi() && t->tonMigiOK == 0) ||
                                     (m.getMigi() == t->getHidari() && t->tonHidariOK == 0) ||
                                     (m.getUe() == t->getShita() && t->tonShitaOK == 0) ||
                                     (m.getShita() == t->getUe() && t->tonUeOK == 0));
        if (m.teki4FLg == 1 && walledOff) {
            m.sabotenFlg = 0;
            m.teki4Cnt = 0;
        } else {
            m.play_loop(*this);
        }
        return;
    }
    if (shototuCheckSaboten2(m)) m.sabotenFlg = 1;
}

bool Sh::moverContact(Mono& m)
{
    m.play_loop(*this);
    if (kindTable::row(m.shurui).wall == WallRole::Lethal) return true;

    const bool supported = ochiruCnt == 0 && jampFlg == 0;
    if (&m == shitaMono && m.visible && supported && !kuikomiMono && hasigoFlg != 2 && m.lastMoveY != 0) {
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
        if (m.lastMoveY > 0 && saY > m.lastMoveY) return fuyuTekiTaosu(m);
    }
    if (ueMono && shitaMono && ueMono != shitaMono && shitaMono->getUe() - ueMono->getShita() < 20) {
        del_sound_play();
        return false;
    }
    if (hidariMono && migiMono && hidariMono != migiMono && migiMono->getHidari() - hidariMono->getMigi() < 20) {
        if (openGoal(hidariMono) || openGoal(migiMono)) {
            clear();
        } else {
            del_sound_play();
        }
        return false;
    }
    if (m.lastMoveY < 0) {
        if (m.ueDiv == 1) {
            del_sound_play();
            // A creature that kills from its pipe shows itself at least 10 points out.
            if (m.is(MonoKind::PipeCreature) && m.dokanDotti == 0 && m.getY() > m.defY - 10) {
                m.y = m.defY - 10;
                setShita(m.getUe());
            }
            return false;
        }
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
        if (m.is(MonoKind::SidePipeCreature) && m.dokanDotti == 1 && m.getX() < m.defX + 10) {
            m.x = m.defX + 10;
            setHidari(m.getMigi());
        }
        return false;
    }
    if (m.lastMoveY != 0) {
        if (getY() < m.getY()) {
            setShita(m.getUe());
        } else {
            setUe(m.getShita());
        }
        if (kuikomiMono && (getUe() < kabeUeNow || getShita() > kabeShitaNow)) {
            del_sound_play();
            return false;
        }
    }
    if (m.lastMoveX != 0) {
        if (getX() < m.getX()) {
            setMigi(m.getHidari());
        } else {
            setHidari(m.getMigi());
        }
        if (kuikomiMono && (getHidari() < kabeHidariNow || getMigi() > kabeMigiNow)) {
            del_sound_play();
            return false;
        }
    }
    return true;
}
