#include "game/slots/OldNumbers.h"

#include "game/kinds/MonoKind.h"

namespace {

// Old number -> today's number and the first parameter it carries.
struct OldNumber {
    MonoKind old;
    MonoKind now;
    int pram1;
};

constexpr OldNumber kOldNumbers[] = {
    {MonoKind::PipeHorizontal, MonoKind::PipePiece, 1},
    {MonoKind::PipeCrossing, MonoKind::PipePiece, 2},
    {MonoKind::SpikeDown, MonoKind::SpikeUp, 1},
    {MonoKind::SpikeLeft, MonoKind::SpikeUp, 2},
    {MonoKind::SpikeRight, MonoKind::SpikeUp, 3},
    {MonoKind::ConveyorRight, MonoKind::ConveyorLeft, 1},
};

} // namespace

std::optional<CurrentForm> currentFormOf(int storedNo, int storedPram1)
{
    // The sideways pipe kept its side in its first parameter: 0 left, any other right.
    if (storedNo == monoNo(MonoKind::SidePipe)) return CurrentForm{monoNo(MonoKind::Pipe), storedPram1 == 0 ? 2 : 3};
    for (const OldNumber& o : kOldNumbers) {
        if (storedNo == monoNo(o.old)) return CurrentForm{monoNo(o.now), o.pram1};
    }
    return std::nullopt;
}
