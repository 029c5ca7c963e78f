#pragma once
#include <memory>

#include "game/monoGpu/Mono.h"

namespace monoGpu {

// The object of a stored or built number with its cell's parameters: kind,
// faces, parameters and the kind's other presets from the kind table, then
// the base set-up. Null for numbers without a class (38, 39, 76 and above,
// negatives).
std::shared_ptr<Mono> makeMono(int no, MyClip::FrameList frames, int param1, int param2);

// A part spawned by an object of the field (pipe creatures, missiles,
// rotating parts, fireballs): made with parameters 0 and 0 and placed with
// its home at (defX, defY). Its owner, ring and timing are its spawner's to
// set (the spawner's set-up in the behaviour table).
std::shared_ptr<Mono> makePart(int no, MyClip::FrameList frames, int defX, int defY);

} // namespace monoGpu
