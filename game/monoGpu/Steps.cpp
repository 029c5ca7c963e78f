#include "game/monoGpu/Steps.h"

#include <algorithm>
#include <limits>

#include "game/monoGpu/Mono.h"

namespace monoGpu {
namespace {

// What falls away waits this many counts before it drops, then drops this far a frame.
constexpr int kFallDelay = 8;
constexpr int kFallSpeed = 5;

} // namespace

int offsetBy(int base, int step, int factor)
{
    const long long v = static_cast<long long>(base) + static_cast<long long>(step) * factor;
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void fallAway(Mono& m, int& count, int& state)
{
    countUp(count);
    if (count < kFallDelay) return;
    m.y += kFallSpeed;
    if (m.getY() >= m.maxShita) {
        state = 2;
        m.visible = false;
    }
}

void faceTowards(Mono& m, int playerX, int& muki)
{
    if (playerX < m.getX()) {
        if (muki != 1) {
            muki = 1;
            m.scaleX = 1;
        }
    } else if (muki != 2) {
        muki = 2;
        m.scaleX = -1;
    }
}

void timedSpikes(Mono& m, const SpikeTiming& t)
{
    countUp(m.teki4Cnt);
    if (m.teki4FLg < kSpikesRest || m.teki4FLg > kSpikesOut) return;
    const std::int64_t lasts[] = {t.rest, t.warning, t.out};
    if (m.teki4Cnt < lasts[m.teki4FLg - 1]) return;
    // Rest, warning, spikes out and round again; the frame shown is the phase.
    const int next = m.teki4FLg == kSpikesOut ? kSpikesRest : m.teki4FLg + 1;
    m.stopAtFrame(next);
    m.teki4FLg = next;
    m.teki4Cnt = 0;
    switch (next) {
    case kSpikesWarning:
        // The trap's first cycle is done (the cactus has no first cycle).
        m.misairuFirstFlg = 1;
        break;
    case kSpikesOut:
        m.setDrawnSize(t.outSize, t.outSize);
        // A cactus needs a new touch for its next cycle.
        m.sabotenFlg = 0;
        break;
    default: m.setDrawnSize(30, 30); break;
    }
}

void restTimedSpikes(Mono& m)
{
    m.stopAtFrame(1);
    m.teki4Cnt = 1;
    m.teki4FLg = kSpikesRest;
    m.setDrawnSize(30, 30);
}

} // namespace monoGpu
