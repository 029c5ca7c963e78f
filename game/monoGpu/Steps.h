#pragma once
// Steps several behaviour families share.
#include <cstdint>

namespace monoGpu {

class Mono;

// A counter that only its own routine resets; it stops short of overflowing
// so that an object left running for ever still behaves.
inline void countUp(int& n)
{
    if (n < INT32_MAX) ++n;
}

// base + step * factor, worked out wide and kept within int: parameters of a
// fetched stage are not limited to what the editor offers.
int offsetBy(int base, int step, int factor);

// What falls away (the falling block, a stomped enemy): still for 7 counts,
// then 5 points down a frame until it is below its bottom limit, where the
// state becomes 2 (gone) and it hides.
void fallAway(Mono& m, int& count, int& state);

// Turns the picture towards the player: muki 1 (as drawn) while the player
// is to the left, 2 (mirrored) otherwise; the picture changes only on a turn.
void faceTowards(Mono& m, int playerX, int& muki);

// The phases of timed spikes (teki4FLg), each shown as its frame.
enum SpikePhase { kSpikesRest = 1, kSpikesWarning = 2, kSpikesOut = 3 };

// Rest, warning and spikes out, each until its count (the spike trap and the
// cactus), with the drawn size while the spikes are out.
struct SpikeTiming {
    std::int64_t rest;
    int warning, out;
    int outSize;
};
void timedSpikes(Mono& m, const SpikeTiming& t);
// Back at rest for a new life, one count into it.
void restTimedSpikes(Mono& m);

} // namespace monoGpu
