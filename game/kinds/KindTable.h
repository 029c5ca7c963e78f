#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/kinds/MonoKind.h"

// What is known of each object number, one row per number (0 to 99). The
// rows are put together from one small table per fact in KindTable.cpp;
// what an object does in play (its set-up, frame and reset) is the
// behaviour table of monoGpu, and how a kind looks in the editor is not here.
namespace kindTable {

// The four faces of an object, 1 where touching that face kills the player.
struct Faces {
    int ue = 0, shita = 0, hidari = 0, migi = 0;
};

// Movement limits in stage points; 0 where the kind presets none.
struct Limits {
    int ue = 0, shita = 0, hidari = 0, migi = 0;
};

struct BoxSize {
    int w = 30, h = 30;
};

// What the search for walls does with a visible object of the kind.
enum class WallRole : std::uint8_t {
    Wall,       // a wall; deadly where a face flag is 1
    Goal,       // the goal: the clear while open and overlapping, else a wall
    NeverWall,  // warps, key, water, items, coins, chain links, ladders
    Lethal,     // kills on any overlap, never a wall (nor carried or pushed by)
    Hidden,     // hidden block: a ceiling only until revealed
    CoinBlock,  // pushes the player out sideways on the frame of the turn
    Tunnel,     // walls by its closed sides
    Bomb,       // no wall while it explodes
    Spiky,      // spike trap and cactus: no wall while the spikes are out
};

// What the player's object loop does with an object of the kind.
enum class LoopRole : std::uint8_t {
    Still,  // not updated, no contact here (walls, tunnels, water, ladders...)
    Chain,  // chain link: its update only
    Warp,
    Key,
    FlyItem,
    Cushion,
    Shutter,  // closed shutter: its closing picture only
    Coin,
    ShoeItem,
    PoisonItem,
    CureItem,
    Bomb,
    SpikeTrap,
    Cactus,
    Mover,  // every other kind: update, carry, contact
};

// Where the frames of a number's texture slot come from.
enum class Pictures : std::uint8_t {
    None,      // no frames (numbers that name nothing)
    One,       // one picture, "MonoBit" + number
    Numbered,  // `count` pictures, "MonoBit" + number + frame number
    Named,     // the pictures `names`, in frame order
    SameAs,    // the very list of slot `sameAs`
    Atlas,     // frames of a looping sheet, filled when its file has loaded
    Player,    // the player's 20 frames, "ShBit" + form + pose
};

struct Atlas {
    const char* sheet = nullptr;   // the sheet picture
    const char* file = nullptr;    // its description, relative to the app
    const char* prefix = nullptr;  // frame names taken, in name order
};

struct TextureSlot {
    Pictures from = Pictures::None;
    int count = 0;
    const char* names[3] = {};
    int sameAs = 0;
    Atlas atlas;
    // Pictures made without mip-maps and fit to draw into (the coin's spin).
    bool renderTarget = false;
};

// Looping pictures on the framework's animation clock.
enum class Animation : std::uint8_t {
    None,
    Loop,    // conveyors and warps
    Liquid,  // magma and water: the surface loops, a cell under the same liquid shows `innerFrame`
};

struct KindRow {
    // A class exists for the number, and the kind that class presets (the
    // shutter plays as a tunnel until it closes).
    bool hasClass = false;
    int shurui{};
    Faces deadly;
    Limits limits;
    // Limits this far either way of the home (pipe creatures); 0 for none.
    int reach = 0;
    BoxSize box;
    // Drawing group, 1 (lowest) to 15; 0 stays where the builder put it.
    int drawGroup = 0;
    // Spawned projectiles wait hidden until they fire.
    bool startsHidden = false;
    // A set-up that shows frame param1 + 1 for param1 0 to shapeFrames - 1.
    int shapeFrames = 0;
    Animation animation = Animation::None;
    int innerFrame = 0;
    WallRole wall = WallRole::Wall;
    LoopRole loop = LoopRole::Mover;
    TextureSlot texture;
};

inline constexpr int kRowCount = 100;
// The rows of the numbers 0 to 99, and the row of a number that names
// nothing (no class, no pictures, a plain wall that moves).
extern const std::array<KindRow, kRowCount> kRows;
extern const KindRow kNothing;

// The row of a number; a number outside 0 to 99 names nothing. The player
// reads a row per object per frame, so this is a plain look-up.
inline const KindRow& row(int no)
{
    return no >= 0 && no < kRowCount ? kRows[static_cast<std::size_t>(no)] : kNothing;
}
inline const KindRow& row(MonoKind k) { return row(monoNo(k)); }

// Tunnel openings preset by shape (param1 0 to 10); any other shape is closed.
struct Openings {
    int ue = 0, shita = 0, hidari = 0, migi = 0;
};
Openings openings(int no, int param1);

// The param1 that tells a shutter from the tunnels it plays as.
inline constexpr int kShutterParam1 = 20;

// The number a stored cell is built as, by its stored param1 (the spikes'
// ways, the right conveyor, the sideways pipe, the floating enemies' paths).
int builtNumber(int stored, int storedParam1);
// The param1 the builder passes for a built number: the shutter always gets
// 20, every other kind its cell's defaulted param1.
int builtParam1(int built, int param1);

} // namespace kindTable
