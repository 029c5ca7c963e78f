#pragma once
#include "game/MyGpu/MyClip.h"
#include "game/MyGpu/HitBox.h"
#include "game/kinds/KindTable.h"
#include "game/kinds/MonoKind.h"

class GpuHaikei;
class FieldPlayer;

namespace monoGpu {

// One object of a stage in play: a clip standing with its centre on its
// position, with the fields the player, the registry and the builder read and
// write. Every kind is this one class; what differs between kinds is preset
// from the kind table by the makers (MonoMaker.h) before the base set-up
// runs, and what a kind does is its row of the behaviour table
// (Behaviours.h): its set-up in the registry, its frame and its reset.
class Mono : public MyClip, public HitBox<Mono> {
public:
    // Values a maker presets before the base set-up; the set-up keeps them.
    struct Presets {
        int shurui{};
        int param1 = 0;
        int param2 = 0;
        int ueDiv = 0, shitaDiv = 0, hidariDiv = 0, migiDiv = 0;
        int maxUe = 0, maxShita = 0, maxHidari = 0, maxMigi = 0;
        int tonUeOK = 0, tonShitaOK = 0, tonHidariOK = 0, tonMigiOK = 0;
    };

    Mono(const FrameList& frames, const Presets& presets);

    // Contract fields.
    int shurui{};
    int param1 = 0, param2 = 0;
    int ueDiv = 0, shitaDiv = 0, hidariDiv = 0, migiDiv = 0;
    GpuHaikei* haikei = nullptr;
    int defX = 0, defY = 0;
    int myWidth = 0, myHeight = 0;
    int myWidthHarf = 0, myHeightHarf = 0;
    int lastMoveX = 0, lastMoveY = 0;
    int maxUe = 0, maxShita = 0, maxHidari = 0, maxMigi = 0;

    // Movers and spikes.
    int moveStat = 0, moveSpeed = 2, stopCnt = 0;
    int yariCnt = 0, yariStat = 0, yariSpeed = 2;
    // Missiles.
    int misairuStat = 0, misairuLoopCntNow = 0, misairuLoopCntMax = 180, misairuFirstCnt = 36;
    int misairuFirstFlg = 0, misairuSpeend = 5, misairuDotti = 0;
    // Pipe creatures.
    int dokanFirstFlg = 0, dokanFirstCnt = 36, dokanSpeed = 3, dokanCntNow = 0;
    int dokanStopCnt = 36, dokanStopCnt2 = 108, dokanStat = 0, dokanDotti = 0;
    Mono* dokanOya = nullptr;
    // Rotating parts and their hubs.
    int fire = 0, fireKakudo = 270, fireDotti = 0, fireMawariDotti = 0;
    // Ghost.
    int obakeMuki = 1, obakeSpeed = 1;
    // Warp.
    int warpDiv = 1, warpArrNo = 0;
    // Hidden, falling and fire-spitting objects.
    int tomeiFlg = 0;
    int ochiruBlockFlg = 0, ochiruCnt = 0;
    // Bomb.
    int bakudanFlg = 0, bakudanDottiFlg = 0, bakudanCnt = 0, bakudanCnt2 = 0;
    // Floating enemies.
    int fuwaMoveCnt = 1, taositaFlg = 0, fuwaCnt = 0;
    // Fire spitter and its fireballs.
    Mono* kaendan1 = nullptr;
    Mono* kaendan2 = nullptr;
    Mono* kaendan3 = nullptr;
    int kaendanHontaiMuki = 1;
    Mono* kaendanHontai = nullptr;
    int kaendanFirstFlg = 0, kaendanCnt = 0, kaendanCntMax = 216, kaendanCntMax2 = 32;
    int kaendanFirstCntMax = 0, kaendanFlg = 0, kaendanHoukou = 0;
    // Spike trap, cactus, shutter.
    int teki4Cnt = 0, teki4FLg = 1;
    int sabotenFlg = 0;
    // Coin.
    int coin_cnt = 0, coin_disp = 1;
    // Tunnel and shutter.
    int tonUeOK = 0, tonShitaOK = 0, tonHidariOK = 0, tonMigiOK = 0;
    int tonnerutateIn = 0, tonneruyokoIn = 0;
    int shater_in_muki = 0;

    // Centre and home at (x, y); hit box from the drawn size.
    void _ini(int px, int py, int width = 0, int height = 0);
    // Hit box only; the picture keeps its size. Halves have no lower bound.
    void setSize(int w, int h);
    // Back to the start of a life.
    void _ini2();

    // Whether the object plays as kind k now.
    bool is(MonoKind k) const { return shurui == monoNo(k); }
    template <class... Kinds>
    bool isAnyOf(Kinds... kinds) const
    {
        return (is(kinds) || ...);
    }

    // The face flag of side s: 1 where touching that face kills the player.
    int deadly(BoxSide s) const
    {
        switch (s) {
        case BoxSide::Ue: return ueDiv;
        case BoxSide::Shita: return shitaDiv;
        case BoxSide::Hidari: return hidariDiv;
        case BoxSide::Migi: break;
        }
        return migiDiv;
    }
    // A tunnel's opening on side s: 1 where the player may pass.
    int open(BoxSide s) const
    {
        switch (s) {
        case BoxSide::Ue: return tonUeOK;
        case BoxSide::Shita: return tonShitaOK;
        case BoxSide::Hidari: return tonHidariOK;
        case BoxSide::Migi: break;
        }
        return tonMigiOK;
    }
    // A tunnel that is an open shutter (it plays as a tunnel until passed).
    bool isShutter() const { return is(MonoKind::Tunnel) && param1 == kindTable::kShutterParam1; }

    // One frame of the object: the routine of its kind, then the
    // displacement it made. sh is the player, which a few kinds face,
    // follow or sound through.
    void play_loop(FieldPlayer& sh);

private:
    void boxFromDrawnSize();
};

// Two hit boxes overlap when their integer centres are closer than the sum of
// their integer halves on both axes; touching edges do not overlap.
bool overlaps(const Mono& a, const Mono& b);
bool overlaps(int xA, int yA, int halfWA, int halfHA, int xB, int yB, int halfWB, int halfHB);

} // namespace monoGpu
