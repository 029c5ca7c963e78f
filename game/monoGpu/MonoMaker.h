#pragma once
#include <memory>

#include "game/monoGpu/Mono.h"

namespace monoGpu {

// The object of a stored or built number with its cell's parameters: kind,
// faces, parameters and the kind's other presets, then the base set-up.
// Null for numbers without a class (38, 39, 76 and above, negatives).
std::shared_ptr<Mono> makeMono(int no, MyClip::FrameList frames, int param1, int param2);

// A part spawned by an object of the field (pipe creatures 9 and 37,
// missiles 12, 24, 26, 28, rotating parts 25, 66, 67 with their ring number,
// fireballs 50 with their owner): made with parameters 0 and 0, placed with
// its home at (defX, defY).
std::shared_ptr<Mono> makePart(int no, MyClip::FrameList frames, int defX, int defY, int ring = 0,
                               Mono* owner = nullptr);

} // namespace monoGpu
