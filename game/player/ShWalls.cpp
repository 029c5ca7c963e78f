// The walls around the player: the search for them among the objects
// (kabeUpd, with the wall rules and the tunnel rules) and the two moves that
// stop at them (addY, addX). Each rule is written once, over the side of the
// player it looks at; the four walls are the named fields kabeUeNow ...
// kabeMigiNow and ueMono ... migiMono, reached by side through wallOn.
#include "game/MainSound.h"
#include "game/MyGpu/GpuHaikei.h"
#include "game/Sh.h"
#include "game/kinds/KindTable.h"
#include "game/monoGpu/Mono.h"

using kindTable::WallRole;
using monoGpu::Mono;

namespace {

// The order in which the tunnel rules look at the sides the player moves towards.
constexpr BoxSide kMoveOrder[] = {BoxSide::Migi, BoxSide::Hidari, BoxSide::Shita, BoxSide::Ue};

// How far a pipe creature that kills the player is shown out of its pipe.
constexpr int kCreatureShown = 10;
// How far past a tunnel's edge a player still counts as nearly within it.
constexpr int kNearlyWithin = 2;

} // namespace

// --- the walls by side ---

Sh::Wall Sh::wallOn(BoxSide s)
{
    switch (s) {
    case BoxSide::Ue: return {kabeUeNow, ueMono};
    case BoxSide::Shita: return {kabeShitaNow, shitaMono};
    case BoxSide::Hidari: return {kabeHidariNow, hidariMono};
    case BoxSide::Migi: break;
    }
    return {kabeMigiNow, migiMono};
}

void Sh::setWall(BoxSide s, double line, Mono* mono)
{
    const Wall w = wallOn(s);
    w.line = line;
    w.mono = mono;
}

void Sh::stopAt(BoxSide s, Mono& m)
{
    const int line = m.edge(opposite(s));
    setWall(s, line, &m);
    setEdge(s, line);
}

void Sh::setEdge(BoxSide s, int v)
{
    switch (s) {
    case BoxSide::Ue: setUe(v); return;
    case BoxSide::Shita: setShita(v); return;
    case BoxSide::Hidari: setHidari(v); return;
    case BoxSide::Migi: setMigi(v); return;
    }
}

bool Sh::movingTowards(BoxSide s) const
{
    switch (s) {
    case BoxSide::Ue: return kuikomiMuki1 == 2;
    case BoxSide::Shita: return kuikomiMuki1 == 1;
    case BoxSide::Hidari: return kuikomiMuki2 == 2;
    case BoxSide::Migi: break;
    }
    return kuikomiMuki2 == 1;
}

bool Sh::liesWithin(const Mono& t, bool vertically) const
{
    if (vertically) return getUe() >= t.getUe() && getShita() <= t.getShita();
    return getHidari() >= t.getHidari() && getMigi() <= t.getMigi();
}

// --- the two moves ---

Sh::Reach Sh::reachWall(BoxSide s)
{
    const Wall w = wallOn(s);
    if (!atOrBeyond(s, edge(s), w.line)) return Reach::Free;
    if (openGoal(w.mono)) {
        clear();
        return Reach::Goal;
    }
    // The wall's face towards the player.
    if (w.mono && w.mono->deadly(opposite(s)) == 1) {
        del_sound_play();
        return Reach::Death;
    }
    setEdge(s, static_cast<int>(w.line));
    return Reach::Stopped;
}

void Sh::showCreatureOut(Mono& m, BoxSide out)
{
    const bool vertical = m.is(MonoKind::PipeCreature);
    if (!vertical && !m.is(MonoKind::SidePipeCreature)) return;
    // Way 0 comes out up or left, way 1 down or right.
    const int way = outward(out) < 0 ? 0 : 1;
    if (isVertical(out) != vertical || m.dokanDotti != way) return;
    const int home = vertical ? m.defY : m.defX;
    if (outward(out) * (m.centre(out) - home) >= kCreatureShown) return;
    (vertical ? m.y : m.x) = home + outward(out) * kCreatureShown;
    setEdge(opposite(out), m.edge(out));
}

bool Sh::addY(int v)
{
    y = getY() + v;
    // The floor is tested before the ceiling whatever the way of the move.
    if (reachWall(BoxSide::Shita) != Reach::Free) return false;
    const Reach up = reachWall(BoxSide::Ue);
    if (up == Reach::Death) {
        // A creature coming down out of its pipe shows itself.
        showCreatureOut(*ueMono, BoxSide::Shita);
    } else if (up == Reach::Stopped && jampFlg == 1 && ueMono) {
        if (ueMono->is(MonoKind::BreakableBlock)) {
            ueMono->visible = false;
            play(&MainSound::kowasuSound, 50, &MainSound::soundTransform100);
        } else if (ueMono->is(MonoKind::HiddenBlock) && ueMono->tomeiFlg == 0) {
            ueMono->stopAtFrame(2);
            ueMono->tomeiFlg = 1;
            play(&MainSound::itemGetSound, 50, &MainSound::soundTransform100);
        }
    }
    return up == Reach::Free;
}

bool Sh::addX(int v)
{
    x = getX() + v;
    for (BoxSide s : {BoxSide::Migi, BoxSide::Hidari}) {
        const Reach r = reachWall(s);
        if (r == Reach::Free) continue;
        // A safe wall ends a knockback.
        if (r == Reach::Stopped) hanpatuCnt = 0;
        return false;
    }
    return true;
}

// --- the search for walls ---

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
                // A block turned where the player stands pushes it out sideways.
                stopAt(getX() >= m.getX() ? BoxSide::Hidari : BoxSide::Migi, m);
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

// The rules below run for every object in every frame: they take their side
// as a template argument, so that each side's copy reads its fields directly.

template <BoxSide s>
bool Sh::wallCandidate(const Mono& m)
{
    // Its near face lies between this side's wall and the player, its far
    // face beyond the player's edge, and it overlaps the player across.
    const BoxSide near = opposite(s);
    return atOrBeyond(s, wallOn(s).line, m.edge(near)) && atOrBeyond(s, m.edge(s), edge(s)) &&
           (isVertical(s) ? shototuCheckYoko(m) : shototuCheckTate(m));
}

template <BoxSide s>
bool Sh::meetWall(Mono& m)
{
    const BoxSide near = opposite(s);
    // A tunnel open towards the player, which lies within it across, is no
    // wall here; nor is a hidden block not yet revealed, but as a ceiling.
    if (m.is(MonoKind::Tunnel) && m.open(near) == 1 && liesWithin(m, !isVertical(s))) return true;
    if (s != BoxSide::Ue && m.is(MonoKind::HiddenBlock) && m.tomeiFlg == 0) return true;

    const Wall w = wallOn(s);
    if (w.mono && w.mono->edge(near) == m.edge(near)) {
        // On equal edges the first stays, unless this one has a safe face
        // where it has a deadly one (or, underfoot, this is the left-right
        // platform and that the up-down one).
        const bool safer = w.mono->deadly(near) == 1 && m.deadly(near) == 0;
        const bool platform = s == BoxSide::Shita && w.mono->is(MonoKind::PlatformUpDown) &&
                              m.is(MonoKind::PlatformLeftRight);
        if (safer || platform) w.mono = &m;
    } else if (!(kuikomiMono && w.line == m.edge(near))) {
        setWall(s, m.edge(near), &m);
    }
    // A floor above the player's feet puts the player on it.
    if (s == BoxSide::Shita && kabeShitaNow < getShita()) setShita(static_cast<int>(kabeShitaNow));
    return false;
}

template <BoxSide a, BoxSide b>
bool Sh::wallPair(Mono& m)
{
    if (wallCandidate<a>(m)) return meetWall<a>(m);
    if (wallCandidate<b>(m)) return meetWall<b>(m);
    return false;
}

void Sh::wallRules(Mono& m)
{
    // A ceiling or else a floor; then a left or else a right wall.
    if (!wallPair<BoxSide::Ue, BoxSide::Shita>(m)) wallPair<BoxSide::Hidari, BoxSide::Migi>(m);
}

// --- tunnels ---

void Sh::tunnelRules(Mono& t)
{
    t.tonnerutateIn = 0;
    t.tonneruyokoIn = 0;
    // The player's move over the last frame.
    kuikomiMuki1 = getY() > beforeY2 ? 1 : getY() < beforeY2 ? 2 : 0;
    kuikomiMuki2 = getX() > beforeX2 ? 1 : getX() < beforeX2 ? 2 : 0;

    // Entry guards: moving towards a closed side of the tunnel stops the
    // player at the tunnel's edge, which becomes that side's wall.
    for (BoxSide s : kMoveOrder) {
        const BoxSide near = opposite(s);
        if (movingTowards(s) && t.open(near) == 0 && beyond(s, t.edge(near), edge(near))) stopAt(s, t);
    }

    const bool withinDown = liesWithin(t, true);
    if (withinDown) {
        t.tonnerutateIn = 1;
        kuikomiMono = &t;
        wallsWithin(t, kUpDown, kLeftRight);
        if (t.isShutter() && t.shater_in_muki == 0) t.shater_in_muki = movingTowards(BoxSide::Migi) ? 1 : 2;
    }
    const bool withinAcross = liesWithin(t, false);
    if (withinAcross) {
        t.tonneruyokoIn = 1;
        kuikomiMono = &t;
        wallsWithin(t, kLeftRight, kUpDown);
    }
    if (withinDown || withinAcross) return;

    // Nearly within on one axis, by a little on one side: the player is put
    // inside, between the tunnel's walls on that axis.
    for (const BoxAxis& a : {kUpDown, kLeftRight}) {
        for (BoxSide s : {a.high, a.low}) {
            const BoxSide other = opposite(s);
            if (!atOrBeyond(s, edge(other), t.edge(other)) || outward(s) * (edge(s) - t.edge(s)) > kNearlyWithin)
                continue;
            setWall(a.low, t.edge(a.low), nullptr);
            setWall(a.high, t.edge(a.high), nullptr);
            kuikomiMono = &t;
            setEdge(s, t.edge(s));
            return;
        }
    }

    // Passing a side opening: the player's top or bottom is kept within.
    if ((t.open(BoxSide::Migi) == 1 && movingTowards(BoxSide::Hidari)) ||
        (t.open(BoxSide::Hidari) == 1 && movingTowards(BoxSide::Migi))) {
        for (BoxSide s : {BoxSide::Ue, BoxSide::Shita}) {
            if (!movingTowards(s) || !beyond(s, edge(s), t.edge(s))) continue;
            setEdge(s, t.edge(s));
            kuikomiMono = &t;
            for (BoxSide c : {BoxSide::Ue, BoxSide::Shita})
                if (t.open(c) == 0) setWall(c, t.edge(c), nullptr);
            break;
        }
    }
    // Moving out through a closed side: the player is put back at it.
    for (BoxSide s : kMoveOrder) {
        if (t.open(s) != 0 || !movingTowards(s) || !beyond(s, edge(s), t.edge(s))) continue;
        setEdge(s, t.edge(s));
        setWall(s, t.edge(s), nullptr);
        kuikomiMono = &t;
    }
}

void Sh::wallsWithin(const Mono& t, const BoxAxis& along, const BoxAxis& across)
{
    // On the axis the player lies within: the closed sides are walls.
    for (BoxSide s : {along.low, along.high})
        if (t.open(s) == 0 && atOrBeyond(s, wallOn(s).line, t.edge(s))) setWall(s, t.edge(s), nullptr);
    // Across it: a side closed opposite an open one, with the player not past it.
    for (BoxSide s : {across.low, across.high})
        if (t.open(s) == 0 && t.open(opposite(s)) == 1 && atOrBeyond(opposite(s), edge(s), t.edge(s)))
            setWall(s, t.edge(s), nullptr);
}
