/*
 * Reads stage layers whose cells may be numbers or texts, and builds grids from them. Both forms
 * of layerInt check the position and then leave the cell to cellInt, so a missing cell and an
 * unreadable one end in the same fallback. The conversion to int happens at each read; gridOf
 * copies the cells as they are.
 */
#include "game/StageGrid.h"

#include <cmath>
#include <limits>

int cellInt(const StageCell& cell, int fallback)
{
    if (cell.is_number_integer()) {
        const auto v = cell.get<long long>();
        if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return fallback;
        return static_cast<int>(v);
    }
    if (cell.is_number()) {
        const double d = cell.get<double>();
        // Casting a double outside int's range is undefined, so NaN, infinities and large values
        // leave here; -2.7 becomes -2.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<int>::max()) return fallback;
        return static_cast<int>(d);
    }
    if (!cell.is_string()) return fallback;
    const auto& s = cell.get_ref<const std::string&>();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    long long v = 0;
    std::size_t digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
        v = v * 10 + (s[i] - '0');
        // Tested after each digit, so v never passes 21474836479 and cannot overflow. The sign
        // comes later, so the text "-2147483648" gives the fallback too.
        if (v > std::numeric_limits<int>::max()) return fallback;
    }
    if (digits == 0) return fallback;
    return static_cast<int>(neg ? -v : v);
}

const StageCell* cellAt(const StageGrid& grid, int col, int row)
{
    if (col < 0 || row < 0 || static_cast<std::size_t>(col) >= grid.size()) return nullptr;
    const auto& column = grid[static_cast<std::size_t>(col)];
    // The row is checked against its own column, as columns may differ in length.
    if (static_cast<std::size_t>(row) >= column.size()) return nullptr;
    return &column[static_cast<std::size_t>(row)];
}

int layerInt(const StageGrid& layer, int col, int row, int fallback)
{
    const StageCell* cell = cellAt(layer, col, row);
    return cell ? cellInt(*cell, fallback) : fallback;
}

int layerInt(const nlohmann::json& layer, int col, int row, int fallback)
{
    if (!layer.is_array() || col < 0 || row < 0 || static_cast<std::size_t>(col) >= layer.size()) return fallback;
    const nlohmann::json& column = layer[static_cast<std::size_t>(col)];
    if (!column.is_array() || static_cast<std::size_t>(row) >= column.size()) return fallback;
    return cellInt(column[static_cast<std::size_t>(row)], fallback);
}

StageGrid makeGrid(int cols, int rows, const StageCell& fill)
{
    return StageGrid(static_cast<std::size_t>(cols), StageColumn(static_cast<std::size_t>(rows), fill));
}

StageGrid gridOf(const nlohmann::json& layer)
{
    StageGrid g;
    if (!layer.is_array()) return g;
    g.reserve(layer.size());
    for (const auto& col : layer) {
        StageColumn c;
        // A value that is no list still adds an empty column, which keeps the later columns at
        // their index.
        if (col.is_array()) c.assign(col.begin(), col.end());
        g.push_back(std::move(c));
    }
    return g;
}
