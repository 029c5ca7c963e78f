#pragma once
#include <array>

// Position tables of the objects that move on fixed curves, filled once so
// that their per-frame updates are look-ups. Circle tables are indexed by a
// whole angle 0 to 359 in screen terms (0 right of the centre, 90 below it,
// rising angles turn clockwise) and hold the offset from the centre, in
// stage points, truncated toward zero. Path tables are indexed by step 1 to
// 200 (entry 0 is 0) and hold the offset from the home position.
class MasutaINI final {
public:
    using CircleTable = std::array<int, 360>;
    using PathTable = std::array<double, 201>;

    MasutaINI();
    MasutaINI(const MasutaINI&) = delete;
    MasutaINI& operator=(const MasutaINI&) = delete;

    // Fire-bar flames, ring k of radius 20 k.
    const CircleTable fireXArray1, fireXArray2, fireXArray3, fireXArray4, fireXArray5;
    const CircleTable fireYArray1, fireYArray2, fireYArray3, fireYArray4, fireYArray5;
    // Chain links, ring k of radius 16 k + 5.
    const CircleTable kusariXArray1, kusariXArray2, kusariXArray3, kusariXArray4, kusariXArray5;
    const CircleTable kusariYArray1, kusariYArray2, kusariYArray3, kusariYArray4, kusariYArray5;
    // The chain's iron ball, ring k = chain count + 1 of radius 16 k + 13.
    const CircleTable tekyuXArray3, tekyuXArray4, tekyuXArray5, tekyuXArray6;
    const CircleTable tekyuYArray3, tekyuYArray4, tekyuYArray5, tekyuYArray6;

    // Vertical floating path: main axis and sideways sway.
    const PathTable fuwaTateY;
    const PathTable fuwaTateX;
    // Horizontal floating path: the vertical one turned a quarter turn, so it
    // first floats right where the other floats up, and sways vertically.
    const PathTable fuwaYokoX;
    const PathTable fuwaYokoY;

    // The X and Y tables of one ring, both null for a ring the family lacks.
    struct Ring {
        const CircleTable* x = nullptr;
        const CircleTable* y = nullptr;
    };
    Ring fireRing(int k) const;    // rings 1 to 5
    Ring kusariRing(int k) const;  // rings 1 to 5
    Ring tekyuRing(int k) const;   // rings 3 to 6
};
