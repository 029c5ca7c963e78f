// The bomb 52: lit by the player coming near (the player sets its fuse
// burning and shows frame 2), it blinks every 5 frames for 48 frames, then
// blasts for 24 frames, drawn 90 by 90, and is gone. The player dies near
// the blast (the player's contact rules).
#include "game/Main.h"
#include "game/MyGpu/FieldPlayer.h"
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

enum State { kIdle = 0, kFuse = 1, kBlast = 2, kGone = 3 };

constexpr int kBlink = 4;  // counts between blinks (a blink every 5 frames)
constexpr int kFuseLength = 48;
constexpr int kBlastLength = 24;
constexpr int kBlastSize = 90;

} // namespace

void play_loop_bakudan(Mono& m, FieldPlayer& sh)
{
    switch (m.bakudanFlg) {
    case kFuse:
        countUp(m.bakudanCnt);
        countUp(m.bakudanCnt2);
        if (m.bakudanCnt2 > kBlink) {
            m.bakudanCnt2 = 0;
            m.stopAtFrame(m.bakudanDottiFlg == 0 ? 3 : 2);
            m.bakudanDottiFlg = m.bakudanDottiFlg == 0 ? 1 : 0;
        }
        if (m.bakudanCnt >= kFuseLength) {
            m.bakudanFlg = kBlast;
            m.stopAtFrame(4);
            m.setDrawnSize(kBlastSize, kBlastSize);
            m.bakudanCnt = 0;
            if (sh.main && sh.main->bakudanSound) sh.main->bakudanSound->play(50, 0, sh.main->soundTransform100);
        }
        break;
    case kBlast:
        countUp(m.bakudanCnt);
        if (m.bakudanCnt >= kBlastLength) {
            m.bakudanFlg = kGone;
            m.visible = false;
        }
        break;
    default: break;  // idle, or gone
    }
}

void resetBomb(Mono& m)
{
    m.stopAtFrame(1);
    m.visible = true;
    m.setDrawnSize(30, 30);
}

} // namespace monoGpu
