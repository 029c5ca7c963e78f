#pragma once

class GpuHaikei;
class FieldPlayer;

namespace monoGpu {

class Mono;

using SetUp = void (*)(Mono& mono, GpuHaikei& registry);
using Step = void (*)(Mono& mono, FieldPlayer& sh);
using Reset = void (*)(Mono& mono);

// What one kind does in play. Each part is empty for kinds that need none.
struct Behaviour {
    // Once, when the registry lists the object: ranges, timing, shown frame
    // and the parts it spawns.
    SetUp setUp = nullptr;
    // One frame, run by play_loop between clearing and measuring the move.
    Step step = nullptr;
    // The start of a new life, after the reset every object shares (_ini2).
    Reset reset = nullptr;
};

// The row of a kind; a number without one (a block, or a number outside
// the table) does nothing.
const Behaviour& behaviourOf(int kind);

} // namespace monoGpu
