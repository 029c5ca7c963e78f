#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One layer of a stage: 31 columns (left to right) of cells (top to bottom).
// Cells are numbers, or texts when the layer came from a stage text or the
// server; every reader turns a cell into an integer where it uses it.
using StageCell = nlohmann::json;
using StageColumn = std::vector<StageCell>;
using StageGrid = std::vector<StageColumn>;

inline constexpr int kStageCols = 31;
inline constexpr int kStageRows = 10;

// The skins a stage can have, 1 to 21.
inline constexpr int kSkinCount = 21;
// The skin a stage is played and sent with: skin 0 (never chosen) and any
// number no skin has are the first skin.
constexpr int skinOrFirst(int skinNo) { return skinNo >= 1 && skinNo <= kSkinCount ? skinNo : 1; }

// The integer a cell stands for: numbers are truncated toward zero, texts are
// read as a decimal integer with an optional sign (leading digits only, the
// way a lenient parser reads "12abc" as 12); anything else gives `fallback`.
int cellInt(const StageCell& cell, int fallback);

// The cell at (col, row), or null when the grid has no such cell.
const StageCell* cellAt(const StageGrid& grid, int col, int row);

// The integer of cell (col, row) of a layer, or `fallback` when the layer
// has no such cell or the cell reads as no number (cellInt). Layers as the
// stores hold them (a list of lists) are read the same way.
int layerInt(const StageGrid& layer, int col, int row, int fallback);
int layerInt(const nlohmann::json& layer, int col, int row, int fallback);

// A layer as the stores hold it (a list of columns of cells) as a grid; any
// other value gives an empty grid, and a column that is no list an empty
// column.
StageGrid gridOf(const nlohmann::json& layer);

// A grid of the given size filled with one value.
StageGrid makeGrid(int cols, int rows, const StageCell& fill);
