#pragma once
// The editor's palette: 40 buttons, each showing one frame of the icon clip;
// the frame decides what a tap places.

namespace catalogue {

struct PaletteRow {
    int button;  // 1 to 40
    int frame;   // icon frame shown on the button
    int mono;    // object the frame places
};

// button | icon frame | object
inline constexpr PaletteRow kPaletteRows[] = {
    {1, 2, 1},     // block, the look of the platform movers
    {2, 3, 4},     // platform mover, up and down
    {3, 4, 5},     // platform mover, left and right
    {4, 8, 13},    // spike
    {5, 17, 18},   // conveyor
    {6, 34, 46},   // falling block
    {7, 36, 44},   // breakable block
    {8, 9, 69},    // tunnel
    {9, 37, 45},   // hidden block
    {10, 11, 72},  // one-way shutter
    {11, 1, 0},    // block
    {12, 5, 2},    // deadly block
    {13, 6, 3},    // deadly mover, up and down
    {14, 7, 6},    // deadly mover, left and right
    {15, 16, 20},  // fire-bar hub, one arm
    {16, 22, 27},  // fire-bar hub, two arms
    {17, 29, 65},  // chain-ball hub
    {18, 39, 47},  // coin
    {19, 33, 42},  // water
    {20, 21, 21},  // magma
    {21, 19, 23},  // ghost
    {22, 41, 48},  // floating enemy
    {23, 42, 49},  // fire-spitting enemy
    {24, 30, 68},  // spike trap
    {25, 44, 52},  // bomb
    {26, 45, 75},  // cactus
    {27, 12, 7},   // pipe
    {28, 13, 8},   // pipe piece, straight or crossing
    {29, 14, 10},  // launcher firing sideways
    {30, 15, 11},  // launcher firing up or down
    {31, 43, 51},  // shoe item
    {32, 38, 43},  // flying item
    {33, 27, 63},  // poison item
    {34, 28, 64},  // cure item
    {35, 40, 41},  // key
    {36, 26, 73},  // coin switch
    {37, 10, 70},  // cushion
    {38, 20, 22},  // spring
    {39, 18, 71},  // ladder
    {40, 35, 40},  // warp
};

// Icon frames on no button: the start and the goal have controls of their own.
struct IconOnlyRow {
    int frame;
    int mono;
};
inline constexpr IconOnlyRow kIconOnlyRows[] = {
    {31, 99},  // player start
    {32, 17},  // goal
};

inline constexpr int kPaletteButtons = 40;
inline constexpr int kButtonTableSize = 42;  // entries 0 and 41 unused
inline constexpr int kIconFrames = 46;       // frames 0 to 45; unlisted frames place nothing

}  // namespace catalogue
