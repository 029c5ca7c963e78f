// The ghost 23: it turns to face the player, and while the player looks
// away it closes in, 1 point a frame on both axes (down when level with the
// player), showing its chasing picture; while the player faces it, it stops.
#include "game/MyGpu/FieldPlayer.h"
#include "game/monoGpu/Families.h"
#include "game/monoGpu/Mono.h"
#include "game/monoGpu/Steps.h"

namespace monoGpu {
namespace {

// The player's facing as the ghost reads it: 1 right, 2 left. The player's
// picture is mirrored exactly while it faces left.
int playerFacing(const FieldPlayer& sh) { return sh.scaleX < 0 ? 2 : 1; }

} // namespace

void play_loop_obake(Mono& m, FieldPlayer& sh)
{
    faceTowards(m, static_cast<int>(sh.x), m.obakeMuki);
    if (playerFacing(sh) != m.obakeMuki) {
        // The player has turned its back: the ghost closes in.
        if (m.currentFrame() == 0) m.stopAtFrame(2);
        m.x += m.obakeMuki == 1 ? -m.obakeSpeed : m.obakeSpeed;
        m.y += static_cast<int>(sh.y) < m.getY() ? -m.obakeSpeed : m.obakeSpeed;
    } else if (m.currentFrame() == 1) {
        m.stopAtFrame(1);
    }
}

} // namespace monoGpu
