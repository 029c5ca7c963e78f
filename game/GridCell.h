#pragma once

// The editor's grid, and the stage pictures drawn after it, in points: every
// cell is a square of this side, and an object stands on its cell's centre.
inline constexpr int kCellSide = 30;

// The centre of column or row `i`, measured from the outer corner of cell 0.
constexpr double cellCentreOf(int i) { return kCellSide * i + kCellSide / 2.0; }
