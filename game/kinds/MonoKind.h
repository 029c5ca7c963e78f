#pragma once

// The object numbers of a stage cell, by name. The values are the numbers
// stored in save slots, stage texts and on the server; they never change.
// Play, the editor and the previews all name kinds through this list.
//
// 38, 39 and 76 to 98 name nothing. Some kinds never stand in a stored cell:
// the spawned parts (pipe creatures, missiles, flames, chain links, the iron
// ball, fireballs), the variants the builder derives from a stored number and
// its first parameter (spikes 14 to 16, the right conveyor, the sideways pipe,
// the two floating enemies) and the coin block a coin turns into. Older stage
// data may still store 14, 15, 16, 19, 29, 30 and 31.
//
// Named MonoKind, not Kind: the GPU nodes that play objects derive from have
// a Kind of their own, which would hide this one inside their members.
enum class MonoKind : int {
    Empty = -1,  // the editor's empty cell; any negative number reads so

    Block = 0,
    PlatformBlock = 1,  // a block with the look of the platform movers
    DeadlyBlock = 2,
    DeadlyMoverUpDown = 3,
    PlatformUpDown = 4,  // carries the player
    PlatformLeftRight = 5,
    DeadlyMoverLeftRight = 6,
    Pipe = 7,       // opening up or down; built as SidePipe for param1 2 and 3
    PipePiece = 8,  // straight or crossing, by param1
    PipeCreature = 9,
    LauncherSideways = 10,
    LauncherUpDown = 11,
    MissileLeft = 12,
    SpikeUp = 13,  // the stored spike; param1 1 to 3 builds the other three
    SpikeDown = 14,
    SpikeLeft = 15,
    SpikeRight = 16,
    Goal = 17,
    ConveyorLeft = 18,  // the stored conveyor; param1 1 builds ConveyorRight
    ConveyorRight = 19,
    FireBar = 20,
    Magma = 21,
    Spring = 22,
    Ghost = 23,
    MissileRight = 24,
    Flame = 25,
    MissileUp = 26,
    DoubleFireBar = 27,
    MissileDown = 28,
    SidePipe = 29,
    PipeHorizontal = 30,  // older stage data only
    PipeCrossing = 31,    // older stage data only
    PipeElbow = 32,
    // Colour variants of the block, numbered by their place in the block's
    // colour family (the plain block is the first).
    ColourBlock2 = 33,
    ColourBlock3 = 34,
    ColourBlock4 = 35,
    ColourBlock5 = 36,
    SidePipeCreature = 37,
    Warp = 40,
    Key = 41,
    Water = 42,
    FlyingItem = 43,
    BreakableBlock = 44,
    HiddenBlock = 45,
    FallingBlock = 46,
    Coin = 47,
    FloatingEnemy = 48,  // stored only; plays as one of the two below
    FireSpitter = 49,
    Fireball = 50,
    ShoeItem = 51,
    Bomb = 52,
    ColourBlock8 = 53,
    FloatingEnemyVertical = 54,
    FloatingEnemyHorizontal = 55,
    ColourBlock6 = 56,
    ColourBlock7 = 57,
    ColourBlock9 = 58,
    ColourBlock10 = 59,
    ColourBlock11 = 60,
    ColourBlock12 = 61,
    PipeTee = 62,
    PoisonItem = 63,
    CureItem = 64,
    ChainBallHub = 65,
    ChainLink = 66,
    IronBall = 67,
    SpikeTrap = 68,
    Tunnel = 69,
    Cushion = 70,
    Ladder = 71,
    Shutter = 72,  // plays as a Tunnel until the player has passed it
    CoinSwitch = 73,
    CoinBlock = 74,
    Cactus = 75,

    PlayerStart = 99,
};

// The stored number of a kind.
constexpr int monoNo(MonoKind k) { return static_cast<int>(k); }

// The highest number that names a stage object (the player's start aside).
inline constexpr int kLastMonoNo = monoNo(MonoKind::Cactus);
