/*
 * Places a stage object, sizes its hit box, starts its life over and runs its frame. The
 * constructor and _ini fix the home (defX, defY) that _ini2 later returns to, so placing comes
 * first. _ini2 and play_loop do the shared work and leave the rest to the row behaviourOf gives
 * for shurui.
 */
#include "game/monoGpu/Mono.h"

#include <cstdlib>

#include "game/kinds/KindTable.h"
#include "game/monoGpu/Behaviours.h"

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

// The two size arguments are ignored: the box is taken from the drawn size again, replacing one
// given by setSize.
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

    // misairuFirstCnt is kept, as the launcher's set-up wrote it: with param2 2 the missile again
    // waits 36 + 18 x 2 = 72 frames.
    misairuStat = misairuLoopCntNow = misairuFirstFlg = 0;
    dokanCntNow = dokanStat = dokanFirstFlg = 0;
    stopCnt = 0;
    bakudanFlg = bakudanDottiFlg = bakudanCnt = bakudanCnt2 = 0;
    taositaFlg = fuwaCnt = 0;
    kaendanFirstFlg = kaendanCnt = kaendanFlg = 0;
    yariCnt = yariStat = 0;

    // What else a new life restores is the kind's own (its behaviour row).
    if (const Reset reset = behaviourOf(shurui).reset) reset(*this);
}

void Mono::play_loop(FieldPlayer& sh)
{
    lastMoveX = 0;
    lastMoveY = 0;
    const int bx = getX();
    const int by = getY();
    if (const Step step = behaviourOf(shurui).step) step(*this, sh);
    // Taken after the step, so a block that fell 5 points gives 5, and a missile put back at its
    // launcher gives the whole jump.
    lastMoveY = getY() - by;
    lastMoveX = getX() - bx;
}

bool overlaps(int xA, int yA, int halfWA, int halfHA, int xB, int yB, int halfWB, int halfHB)
{
    // Halves of 10 and 15 overlap with centres 24 points apart, but not at 25.
    return std::abs(xA - xB) < halfWA + halfWB && std::abs(yA - yB) < halfHA + halfHB;
}

bool overlaps(const Mono& a, const Mono& b)
{
    return overlaps(a.getX(), a.getY(), a.myWidthHarf, a.myHeightHarf, b.getX(), b.getY(), b.myWidthHarf,
                    b.myHeightHarf);
}

} // namespace monoGpu
