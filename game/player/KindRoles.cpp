/*
 * Answers how the player meets a kind of object with one lookup in a table built at compile time,
 * and gives numbers outside the table a default role.
 */
#include "game/player/KindRoles.h"

#include <array>

namespace player {
namespace {

constexpr int kKinds = 76;

constexpr std::array<KindRole, kKinds> makeTable()
{
    // Entries start as a moving, non-lethal wall, and the lines below change the exceptions. A
    // kind may stand in a wall list and a loop list, as 71 does, because these set different
    // fields. No field of a kind is set to two roles, so the order of the lines does not matter.
    std::array<KindRole, kKinds> t{};
    // Not updated by the player and no contact in the object loop.
    for (int k : {0, 1, 2, 7, 8, 10, 11, 18, 19, 20, 21, 22, 27, 29, 30, 31, 32, 33, 34, 35, 36, 42, 44, 45, 53,
                  56, 57, 58, 59, 60, 61, 69, 71, 74})
        t[static_cast<std::size_t>(k)].loop = LoopRole::Still;
    for (int k : {40, 41, 42, 43, 47, 51, 63, 64, 66, 71}) t[static_cast<std::size_t>(k)].wall = WallRole::NeverWall;
    for (int k : {2, 3, 6, 21, 23, 25, 50, 67}) {
        t[static_cast<std::size_t>(k)].wall = WallRole::Lethal;
        t[static_cast<std::size_t>(k)].lethal = true;
    }
    t[17].wall = WallRole::Goal;
    t[45].wall = WallRole::Hidden;
    t[74].wall = WallRole::CoinBlock;
    t[69].wall = WallRole::Tunnel;
    t[52].wall = WallRole::Bomb;
    t[68].wall = WallRole::Spiky;
    t[75].wall = WallRole::Spiky;

    t[66].loop = LoopRole::Chain;
    t[40].loop = LoopRole::Warp;
    t[41].loop = LoopRole::Key;
    t[43].loop = LoopRole::FlyItem;
    t[70].loop = LoopRole::Cushion;
    t[72].loop = LoopRole::Shutter;
    t[47].loop = LoopRole::Coin;
    t[51].loop = LoopRole::ShoeItem;
    t[63].loop = LoopRole::PoisonItem;
    t[64].loop = LoopRole::CureItem;
    t[52].loop = LoopRole::Bomb;
    t[68].loop = LoopRole::SpikeTrap;
    t[75].loop = LoopRole::Cactus;
    return t;
}

constexpr std::array<KindRole, kKinds> kTable = makeTable();
constexpr KindRole kOutside{};

} // namespace

const KindRole& kindRole(int kind)
{
    if (kind < 0 || kind >= kKinds) return kOutside;
    return kTable[static_cast<std::size_t>(kind)];
}

} // namespace player
