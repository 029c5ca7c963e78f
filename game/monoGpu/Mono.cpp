#include "game/monoGpu/Mono.h"

#include <cstdlib>

namespace monoGpu {

Mono::Mono(const FrameList& frames, const Presets& p)
    : MyClip(frames, 36),
      shurui(p.shurui),
      param1(p.param1),
      param2(p.param2),
      ueDiv(p.ueDiv),
      shitaDiv(p.shitaDiv),
      hidariDiv(p.hidariDiv),
      migiDiv(p.migiDiv),
      maxUe(p.maxUe),
      maxShita(p.maxShita),
      maxHidari(p.maxHidari),
      maxMigi(p.maxMigi),
      tonUeOK(p.tonUeOK),
      tonShitaOK(p.tonShitaOK),
      tonHidariOK(p.tonHidariOK),
      tonMigiOK(p.tonMigiOK)
{
    x = getX();
    y = getY();
    defX = getX();
    defY = getY();
    boxFromDrawnSize();
    stopAtFrame(1);
}

void Mono::boxFromDrawnSize()
{
    myWidth = static_cast<int>(drawnWidth());
    myHeight = static_cast<int>(drawnHeight());
    myWidthHarf = myWidth / 2;
    myHeightHarf = myHeight / 2;
    // A sliver of a picture still has a box the player can meet.
    if (myWidthHarf == 0) myWidthHarf = 1;
    if (myHeightHarf == 0) myHeightHarf = 1;
}

void Mono::_ini(int px, int py, int, int)
{
    x = px;
    y = py;
    defX = px;
    defY = py;
    boxFromDrawnSize();
}

void Mono::setSize(int w, int h)
{
    myWidth = w;
    myHeight = h;
    myWidthHarf = w / 2;
    myHeightHarf = h / 2;
}

void Mono::_ini2()
{
    x = defX;
    y = defY;
    lastMoveX = 0;
    lastMoveY = 0;
    moveStat = param2;
    fireKakudo = 270;

    misairuStat = misairuLoopCntNow = misairuFirstFlg = 0;
    dokanCntNow = dokanStat = dokanFirstFlg = 0;
    stopCnt = 0;
    bakudanFlg = bakudanDottiFlg = bakudanCnt = bakudanCnt2 = 0;
    taositaFlg = fuwaCnt = 0;
    kaendanFirstFlg = kaendanCnt = kaendanFlg = 0;
    yariCnt = yariStat = 0;

    // Each test sees the kind as the steps before it left it.
    if (shurui == 18 || shurui == 19) playFromFrame(1);
    if (shurui == 12 || shurui == 24 || shurui == 26 || shurui == 28) visible = false;
    if (shurui == 41 || shurui == 44) visible = true;
    if (shurui == 45) {
        tomeiFlg = 0;
        stopAtFrame(1);
    }
    if (shurui == 49) {
        ochiruBlockFlg = 0;
        ochiruCnt = 0;
        visible = true;
        scaleY = 1;
    }
    if (shurui == 46) {
        ochiruBlockFlg = 0;
        ochiruCnt = 0;
        visible = true;
    }
    if (shurui == 43) visible = true;
    if (shurui == 47 || shurui == 74) {
        shurui = 47;
        visible = true;
        stopAtFrame(1);
        coin_cnt = 0;
        coin_disp = 1;
        setDrawnSize(22, 22);
        setSize(20, 20);
    }
    if (shurui == 49) {
        kaendanHontaiMuki = 1;
        scaleX = 1;
        shitaDiv = hidariDiv = migiDiv = 1;
    }
    if (shurui == 51 || shurui == 63 || shurui == 64) visible = true;
    if (shurui == 52) {
        stopAtFrame(1);
        visible = true;
        setDrawnSize(30, 30);
    }
    if (shurui == 54 || shurui == 55) {
        visible = true;
        scaleY = 1;
        fuwaMoveCnt = 1;
        shitaDiv = hidariDiv = migiDiv = 1;
    }
    if (shurui == 50) visible = false;
    if (shurui == 68) {
        stopAtFrame(1);
        teki4Cnt = 1;
        teki4FLg = 1;
        setDrawnSize(30, 30);
    }
    if (shurui == 72 || (shurui == 69 && param1 == 20)) {
        shurui = 69;
        stopAtFrame(1);
        teki4Cnt = 0;
        teki4FLg = 1;
        shater_in_muki = 0;
    }
    if (shurui == 69) {
        tonnerutateIn = 0;
        tonneruyokoIn = 0;
    }
    if (shurui == 75) {
        stopAtFrame(1);
        teki4Cnt = 1;
        teki4FLg = 1;
        setDrawnSize(30, 30);
        sabotenFlg = 0;
    }
    if (shurui == 73) stopAtFrame(1);
}

bool overlaps(int xA, int yA, int halfWA, int halfHA, int xB, int yB, int halfWB, int halfHB)
{
    return std::abs(xA - xB) < halfWA + halfWB && std::abs(yA - yB) < halfHA + halfHB;
}

bool overlaps(const Mono& a, const Mono& b)
{
    return overlaps(a.getX(), a.getY(), a.myWidthHarf, a.myHeightHarf, b.getX(), b.getY(), b.myWidthHarf,
                    b.myHeightHarf);
}

} // namespace monoGpu
