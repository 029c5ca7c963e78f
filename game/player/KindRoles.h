#pragma once
#include <cstdint>

// How the player meets an object, looked up by its kind number.
namespace player {

// What the search for walls does with a visible object of the kind.
enum class WallRole : std::uint8_t {
    Wall,        // a wall; deadly where a face flag is 1
    Goal,        // the goal: the clear while open and overlapping, else a wall
    NeverWall,   // warps, key, water, items, coins, chain links, ladders
    Lethal,      // kills on any overlap, never a wall
    Hidden,      // hidden block: a ceiling only until revealed
    CoinBlock,   // pushes the player out sideways on the frame of the turn
    Tunnel,      // walls by its closed sides
    Bomb,        // no wall while it explodes
    Spiky,       // spike trap and cactus: no wall while the spikes are out
};

// What the object loop does with an object of the kind.
enum class LoopRole : std::uint8_t {
    Still,      // not updated, no contact here (walls, tunnels, water, ladders...)
    Chain,      // chain link: its update only
    Warp,
    Key,
    FlyItem,
    Cushion,
    Shutter,    // closed shutter: its closing picture only
    Coin,
    ShoeItem,
    PoisonItem,
    CureItem,
    Bomb,
    SpikeTrap,
    Cactus,
    Mover,      // every other kind: update, carry, contact
};

struct KindRole {
    WallRole wall = WallRole::Wall;
    LoopRole loop = LoopRole::Mover;
    // Kills on any overlap; the wall search deals with it, so the object loop
    // neither carries nor pushes.
    bool lethal = false;
};

// The role of a kind; numbers outside the table play as plain walls that move.
const KindRole& kindRole(int kind);

} // namespace player
