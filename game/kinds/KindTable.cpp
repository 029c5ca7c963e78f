/*
 * Builds one row of facts per object number at compile time, from small tables that each hold one
 * kind of fact. makeRows first fills defaults and list memberships by number, then lays the
 * per-kind tables over them, so a kind that a table leaves out keeps the default. The functions at
 * the end work on a stored cell: they turn its number and param1 into what is built, and give the
 * openings of tunnels and shutters.
 */
#include "game/kinds/KindTable.h"

#include <array>
#include <climits>

namespace kindTable {
namespace {

using K = MonoKind;

// --- deadly faces: every kind not listed is harmless on all four sides ---

struct DeadlyRow {
    K kind;
    Faces faces;
};
// Flags run ue, shita, hidari, migi, as SpikeUp to SpikeRight show with one flag each. {0, 1, 1,
// 1} leaves the ue face harmless, as on MissileLeft and FloatingEnemy; MissileUp has all four set.
constexpr DeadlyRow kDeadly[] = {
    {K::DeadlyBlock, {1, 1, 1, 1}},
    {K::DeadlyMoverUpDown, {1, 1, 1, 1}},
    {K::DeadlyMoverLeftRight, {1, 1, 1, 1}},
    {K::PipeCreature, {1, 1, 1, 1}},
    {K::MissileLeft, {0, 1, 1, 1}},
    {K::SpikeUp, {1, 0, 0, 0}},
    {K::SpikeDown, {0, 1, 0, 0}},
    {K::SpikeLeft, {0, 0, 1, 0}},
    {K::SpikeRight, {0, 0, 0, 1}},
    {K::Magma, {1, 1, 1, 1}},
    {K::Ghost, {1, 1, 1, 1}},
    {K::MissileRight, {0, 1, 1, 1}},
    {K::Flame, {1, 1, 1, 1}},
    {K::MissileUp, {1, 1, 1, 1}},
    {K::MissileDown, {0, 1, 1, 1}},
    {K::SidePipeCreature, {1, 1, 1, 1}},
    {K::FloatingEnemy, {0, 1, 1, 1}},
    {K::FireSpitter, {0, 1, 1, 1}},
    {K::Fireball, {1, 1, 1, 1}},
    {K::FloatingEnemyVertical, {0, 1, 1, 1}},
    {K::FloatingEnemyHorizontal, {0, 1, 1, 1}},
    {K::IronBall, {1, 1, 1, 1}},
};

// --- presets: limits the class sets before the base set-up ---

struct LimitRow {
    K kind;
    Limits limits;
};
// Same order as the faces. As 0 means no preset, a limit of exactly 0 cannot be given here.
constexpr LimitRow kLimits[] = {
    // Missiles vanish just past the field's side walls, or just past its
    // ceiling and floor.
    {K::MissileLeft, {0, 0, -15, 945}},
    {K::MissileRight, {0, 0, -15, 945}},
    {K::MissileUp, {110, 470, 0, 0}},
    {K::MissileDown, {110, 470, 0, 0}},
    // What falls away is gone once below the screen.
    {K::FallingBlock, {0, 767, 0, 0}},
    {K::FireSpitter, {0, 767, 0, 0}},
    {K::FloatingEnemyVertical, {0, 767, 0, 0}},
    {K::FloatingEnemyHorizontal, {0, 767, 0, 0}},
};

// A pipe creature comes this far out of its pipe, either way of its home.
constexpr K kReach[] = {K::PipeCreature, K::SidePipeCreature};
constexpr int kPipeReach = 24;

// --- hit boxes: every kind not listed keeps 30 by 30 ---

struct BoxRow {
    K kind;
    BoxSize box;
};
constexpr BoxRow kBoxes[] = {
    {K::DeadlyBlock, {25, 25}},  {K::DeadlyMoverUpDown, {25, 25}}, {K::DeadlyMoverLeftRight, {25, 25}},
    {K::Magma, {25, 25}},        {K::Ghost, {25, 25}},             {K::FlyingItem, {25, 25}},
    {K::FireSpitter, {25, 25}},  {K::ShoeItem, {25, 25}},          {K::PipeCreature, {18, 24}},
    {K::SidePipeCreature, {24, 18}}, {K::MissileLeft, {18, 18}},   {K::MissileRight, {18, 18}},
    {K::MissileUp, {18, 18}},    {K::MissileDown, {18, 18}},       {K::Flame, {12, 12}},
    {K::Goal, {20, 20}},         {K::Key, {20, 20}},               {K::Coin, {20, 20}},
    {K::FloatingEnemyVertical, {20, 20}}, {K::FloatingEnemyHorizontal, {20, 20}},
    {K::Warp, {10, 10}},         {K::Fireball, {8, 8}},            {K::IronBall, {24, 24}},
};

// --- drawing groups: raised in this order, so the first ends lowest ---

constexpr K kGroup1[] = {K::Block,         K::PlatformBlock, K::DeadlyBlock,    K::PipePiece,      K::LauncherSideways,
                         K::LauncherUpDown, K::ConveyorLeft, K::ConveyorRight,  K::FireBar,        K::Magma,
                         K::Spring,        K::DoubleFireBar, K::ColourBlock2,   K::ColourBlock3,   K::ColourBlock4,
                         K::ColourBlock5,  K::Warp,          K::Key,            K::Water,          K::FlyingItem,
                         K::BreakableBlock, K::HiddenBlock,  K::Coin,           K::ShoeItem,       K::ColourBlock8,
                         K::ColourBlock6,  K::ColourBlock7,  K::ColourBlock9,   K::Cushion,        K::Ladder};
constexpr K kGroup2[] = {K::Tunnel};
constexpr K kGroup3[] = {K::SpikeUp, K::SpikeDown, K::SpikeLeft, K::SpikeRight};
// Below group 5, so a creature still inside its pipe is covered by the pipe's picture.
constexpr K kGroup4[] = {K::PipeCreature, K::SidePipeCreature};
constexpr K kGroup5[] = {K::Pipe, K::SidePipe, K::PipeHorizontal, K::PipeCrossing, K::PipeElbow, K::PipeTee};
constexpr K kGroup6[] = {K::Goal, K::Bomb, K::SpikeTrap, K::Cactus};
constexpr K kGroup7[] = {K::FallingBlock};
constexpr K kGroup8[] = {K::PlatformUpDown, K::PlatformLeftRight};
constexpr K kGroup9[] = {K::DeadlyMoverUpDown, K::DeadlyMoverLeftRight};
constexpr K kGroup10[] = {K::ChainLink};
constexpr K kGroup11[] = {K::ChainBallHub};
constexpr K kGroup12[] = {K::IronBall};
constexpr K kGroup13[] = {K::Flame};
constexpr K kGroup14[] = {K::Ghost, K::FireSpitter, K::FloatingEnemyVertical, K::FloatingEnemyHorizontal};
constexpr K kGroup15[] = {K::MissileLeft, K::MissileRight, K::MissileUp, K::MissileDown, K::Fireball};

// --- what starts hidden, shows frames by param1, loops on the clock ---

constexpr K kStartsHidden[] = {K::MissileLeft, K::MissileRight, K::MissileUp, K::MissileDown, K::Fireball};

// The frame counts repeat the picture counts of these kinds in kSlots, so both tables change
// together; Tunnel's 11 also matches the length of kTunnelShapes.
struct ShapeRow {
    K kind;
    int frames;
};
// The shutter's param1 of 20 lies outside its tunnel shapes: it keeps frame 1.
constexpr ShapeRow kShapes[] = {
    {K::PipePiece, 3}, {K::PipeElbow, 4}, {K::PipeTee, 4}, {K::Tunnel, 11}, {K::Cushion, 2},
};

struct AnimationRow {
    K kind;
    Animation animation;
    int innerFrame;
};
// In the magma list frame 13, in the water list frame 21 is the still inner picture.
constexpr AnimationRow kAnimations[] = {{K::ConveyorLeft, Animation::Loop, 0},
                                        {K::ConveyorRight, Animation::Loop, 0},
                                        {K::Warp, Animation::Loop, 0},
                                        {K::Magma, Animation::Liquid, 13},
                                        {K::Water, Animation::Liquid, 21}};

// --- roles in the player's contacts ---

constexpr K kStill[] = {K::Block,         K::PlatformBlock,  K::DeadlyBlock,    K::Pipe,           K::PipePiece,
                        K::LauncherSideways, K::LauncherUpDown, K::ConveyorLeft, K::ConveyorRight,  K::FireBar,
                        K::Magma,         K::Spring,         K::DoubleFireBar,  K::SidePipe,       K::PipeHorizontal,
                        K::PipeCrossing,  K::PipeElbow,      K::ColourBlock2,   K::ColourBlock3,   K::ColourBlock4,
                        K::ColourBlock5,  K::Water,          K::BreakableBlock, K::HiddenBlock,    K::ColourBlock8,
                        K::ColourBlock6,  K::ColourBlock7,   K::ColourBlock9,   K::ColourBlock10,  K::ColourBlock11,
                        K::ColourBlock12, K::Tunnel,         K::Ladder,         K::CoinBlock};
// Water and Ladder are also in kStill, so the player's object loop makes no contact with them
// either; the other eight have a loop role of their own in kLoopRoles.
constexpr K kNeverWall[] = {K::Warp,     K::Key,        K::Water,    K::FlyingItem, K::Coin,
                            K::ShoeItem, K::PoisonItem, K::CureItem, K::ChainLink,  K::Ladder};
// Each of these also has all four faces set in kDeadly, but the reverse does not hold:
// PipeCreature, SidePipeCreature and MissileUp have four deadly faces and keep the default Wall
// role.
constexpr K kLethal[] = {K::DeadlyBlock, K::DeadlyMoverUpDown, K::DeadlyMoverLeftRight, K::Magma,
                         K::Ghost,       K::Flame,             K::Fireball,             K::IronBall};

struct WallRow {
    K kind;
    WallRole role;
};
// These roles are written after the two lists above and would replace theirs, so a kind belongs in
// one place only. Goal has no loop role and stays a Mover.
constexpr WallRow kWallRoles[] = {{K::Goal, WallRole::Goal},     {K::HiddenBlock, WallRole::Hidden},
                                  {K::CoinBlock, WallRole::CoinBlock}, {K::Tunnel, WallRole::Tunnel},
                                  {K::Bomb, WallRole::Bomb},     {K::SpikeTrap, WallRole::Spiky},
                                  {K::Cactus, WallRole::Spiky}};

struct LoopRow {
    K kind;
    LoopRole role;
};
constexpr LoopRow kLoopRoles[] = {
    {K::ChainLink, LoopRole::Chain},       {K::Warp, LoopRole::Warp},         {K::Key, LoopRole::Key},
    {K::FlyingItem, LoopRole::FlyItem},    {K::Cushion, LoopRole::Cushion},   {K::Shutter, LoopRole::Shutter},
    {K::Coin, LoopRole::Coin},             {K::ShoeItem, LoopRole::ShoeItem}, {K::PoisonItem, LoopRole::PoisonItem},
    {K::CureItem, LoopRole::CureItem},     {K::Bomb, LoopRole::Bomb},         {K::SpikeTrap, LoopRole::SpikeTrap},
    {K::Cactus, LoopRole::Cactus},
};

// --- texture slots: every object number not listed has one picture ---

struct SlotRow {
    K kind;
    TextureSlot slot;
};
// The helpers fill TextureSlot by position: from, count, names, sameAs, atlas, renderTarget.
// Reordering those members means changing each helper and the rows written out in full (Coin,
// PlayerStart).
constexpr TextureSlot numbered(int count) { return {Pictures::Numbered, count, {}, 0, {}, false}; }
constexpr TextureSlot named(const char* a, const char* b = nullptr, const char* c = nullptr)
{
    return {Pictures::Named, 0, {a, b, c}, 0, {}, false};
}
constexpr TextureSlot sameAs(K k) { return {Pictures::SameAs, 0, {}, monoNo(k), {}, false}; }
constexpr TextureSlot atlas(const char* sheet, const char* file, const char* prefix)
{
    return {Pictures::Atlas, 0, {}, 0, {sheet, file, prefix}, false};
}
// A row replaces the kind's whole slot. FloatingEnemy has no row, so it keeps the single picture
// MonoBit48, whose list the two floating kinds share. Coin is written out because numbered() sets
// renderTarget to false.
constexpr SlotRow kSlots[] = {
    {K::Goal, numbered(2)},
    {K::Ghost, numbered(2)},
    {K::PipeElbow, numbered(4)},
    {K::HiddenBlock, numbered(2)},
    {K::Coin, {Pictures::Numbered, 7, {}, 0, {}, true}},
    {K::Bomb, numbered(4)},
    {K::PipeTee, numbered(4)},
    {K::SpikeTrap, numbered(3)},
    {K::Tunnel, numbered(11)},
    {K::Cushion, numbered(2)},
    {K::Shutter, numbered(3)},
    {K::CoinSwitch, numbered(2)},
    {K::Cactus, numbered(3)},
    // The pipe piece's three looks are also the older horizontal and crossing pieces.
    {K::PipePiece, named("MonoBit8", "MonoBit30", "MonoBit31")},
    {K::Spring, named("MonoBit21")},
    // The block a coin turns into is the coin's seventh picture.
    {K::CoinBlock, named("MonoBit477")},
    {K::DeadlyMoverUpDown, sameAs(K::DeadlyBlock)},
    {K::PlatformUpDown, sameAs(K::PlatformBlock)},
    {K::PlatformLeftRight, sameAs(K::PlatformBlock)},
    {K::DeadlyMoverLeftRight, sameAs(K::DeadlyBlock)},
    {K::DoubleFireBar, sameAs(K::FireBar)},
    {K::FloatingEnemyVertical, sameAs(K::FloatingEnemy)},
    {K::FloatingEnemyHorizontal, sameAs(K::FloatingEnemy)},
    {K::ChainBallHub, sameAs(K::ColourBlock10)},
    {K::ConveyorLeft, atlas("SP18", "Seet/mono18.xml", "動く床：左向き")},
    {K::ConveyorRight, atlas("SP19", "Seet/mono19.xml", "動く床：右向き")},
    {K::Magma, atlas("SP21", "Seet/mono21.xml", "マグマ")},
    {K::Warp, atlas("SP40", "Seet/mono40.xml", "追加：ワープ")},
    {K::Water, atlas("SP42", "Seet/mono42.xml", "追加：水")},
    {K::PlayerStart, {Pictures::Player, 20, {}, 0, {}, false}},
};

// --- putting the rows together ---

constexpr std::size_t at(K k) { return static_cast<std::size_t>(monoNo(k)); }

template <std::size_t N>
constexpr bool listed(const K (&kinds)[N], int no)
{
    for (K k : kinds)
        if (monoNo(k) == no) return true;
    return false;
}

// Order matters: the loop by number sets defaults, and each later table overwrites them. As this
// is evaluated as a constant, an index outside the array, such as at(K::Empty) with -1, fails the
// build instead of writing elsewhere.
constexpr std::array<KindRow, kRowCount> makeRows()
{
    std::array<KindRow, kRowCount> rows{};
    for (int no = 0; no < kRowCount; ++no) {
        KindRow& r = rows[static_cast<std::size_t>(no)];
        // True for 0 to 75 except 38 and 39. PlayerStart (99) has no class but still gets its
        // Player pictures from kSlots below.
        r.hasClass = no <= kLastMonoNo && no != 38 && no != 39;
        r.shurui = no;
        if (r.hasClass) r.texture.from = Pictures::One;
        r.startsHidden = listed(kStartsHidden, no);
        r.reach = listed(kReach, no) ? kPipeReach : 0;
        if (listed(kStill, no)) r.loop = LoopRole::Still;
        if (listed(kNeverWall, no)) r.wall = WallRole::NeverWall;
        if (listed(kLethal, no)) r.wall = WallRole::Lethal;
    }
    // The row stays at index 72 and only its shurui becomes 69, so the shutter's own facts are
    // still found under 72 while shurui reads as a tunnel.
    rows[at(K::Shutter)].shurui = monoNo(K::Tunnel);
    for (const DeadlyRow& d : kDeadly) rows[at(d.kind)].deadly = d.faces;
    for (const LimitRow& l : kLimits) rows[at(l.kind)].limits = l.limits;
    for (const BoxRow& b : kBoxes) rows[at(b.kind)].box = b.box;
    for (const ShapeRow& s : kShapes) rows[at(s.kind)].shapeFrames = s.frames;
    for (const AnimationRow& a : kAnimations) {
        rows[at(a.kind)].animation = a.animation;
        rows[at(a.kind)].innerFrame = a.innerFrame;
    }
    for (const WallRow& w : kWallRoles) rows[at(w.kind)].wall = w.role;
    for (const LoopRow& l : kLoopRoles) rows[at(l.kind)].loop = l.role;
    for (const SlotRow& s : kSlots) rows[at(s.kind)].texture = s.slot;

    // Generic because the lists differ in length. A kind in two lists would end with the higher
    // number, as the calls run upwards; a kind in none, such as Shutter or PoisonItem, keeps 0.
    const auto group = [&rows](const auto& kinds, int g) {
        for (K k : kinds) rows[at(k)].drawGroup = g;
    };
    group(kGroup1, 1);
    group(kGroup2, 2);
    group(kGroup3, 3);
    group(kGroup4, 4);
    group(kGroup5, 5);
    group(kGroup6, 6);
    group(kGroup7, 7);
    group(kGroup8, 8);
    group(kGroup9, 9);
    group(kGroup10, 10);
    group(kGroup11, 11);
    group(kGroup12, 12);
    group(kGroup13, 13);
    group(kGroup14, 14);
    group(kGroup15, 15);
    return rows;
}

// A shared list is made from a slot that comes earlier in slot order.
constexpr bool sharedSlotsComeLater()
{
    // Compares object numbers, not row positions: ChainBallHub is 65 and takes slot 59, which
    // passes. Naming a higher number, or the kind's own, stops the build.
    for (const SlotRow& s : kSlots)
        if (s.slot.from == Pictures::SameAs && s.slot.sameAs >= monoNo(s.kind)) return false;
    return true;
}
static_assert(sharedSlotsComeLater());

// Indexed by param1, flags in the order ue, shita, hidari, migi: param1 0 opens the two sides, 2
// opens all four, and 10 opens all but hidari.
constexpr Openings kTunnelShapes[] = {
    {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 1, 1}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1},
    {0, 1, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 0, 1},
};
// The shutter lets the player through sideways only.
constexpr Openings kShutterOpenings{0, 0, 1, 1};

// Stored numbers that build another kind by their param1; the first row that
// holds wins, and a number without a row builds itself.
struct Variant {
    K stored;
    int p1Low, p1High;
    K built;
};
// FloatingEnemy's row for 0 must stand before its catch-all row, or the vertical kind would never
// be built: param1 0 gives 54, while 1 or -4 gives 55. Ranges include both ends, so a Pipe with 2
// or 3 becomes 29 and with 1 stays 7.
constexpr Variant kVariants[] = {
    {K::Pipe, 2, 3, K::SidePipe},
    {K::SpikeUp, 1, 1, K::SpikeDown},
    {K::SpikeUp, 2, 2, K::SpikeLeft},
    {K::SpikeUp, 3, 3, K::SpikeRight},
    {K::ConveyorLeft, 1, 1, K::ConveyorRight},
    {K::FloatingEnemy, 0, 0, K::FloatingEnemyVertical},
    {K::FloatingEnemy, INT_MIN, INT_MAX, K::FloatingEnemyHorizontal},
};

} // namespace

// The extern declarations in the header give these two external linkage; constexpr alone would
// keep them inside this file. Both are constant-initialised, so code that runs before main can
// read them.
constexpr std::array<KindRow, kRowCount> kRows = makeRows();
constexpr KindRow kNothing{};
static_assert(kRows[at(K::Shutter)].shurui == monoNo(K::Tunnel));

Openings openings(int no, int param1)
{
    // Tested before the range check, since the shutter's param1 of 20 would fail it. A call with
    // the tunnel number 69 and param1 20 gets the closed result instead.
    if (no == monoNo(K::Shutter)) return kShutterOpenings;
    if (no != monoNo(K::Tunnel) || param1 < 0 || param1 > 10) return {};
    return kTunnelShapes[param1];
}

int builtNumber(int stored, int storedParam1)
{
    // One pass only: the built number is not looked up again. SpikeUp (13) with param1 2 skips the
    // row for 1 and returns 15; with 4 no row holds and 13 comes back.
    for (const Variant& v : kVariants)
        if (monoNo(v.stored) == stored && storedParam1 >= v.p1Low && storedParam1 <= v.p1High) return monoNo(v.built);
    return stored;
}

// Takes the built number, so it follows builtNumber. Whatever the cell stored, a shutter gets 20,
// which lies outside the tunnel shapes 0 to 10 and so tells it from a real tunnel.
int builtParam1(int built, int param1) { return built == monoNo(K::Shutter) ? kShutterParam1 : param1; }

} // namespace kindTable
