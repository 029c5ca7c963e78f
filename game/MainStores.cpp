/*
 * Keeps the play history and converts stages between grids and text. log_save puts the played
 * stage at the front of the history in so_log, and log_clear_save later marks the entry with the
 * same hash as cleared, in so_log and so_def alike. Both find entries by hash through findEntry,
 * and both report exceptions on stderr instead of passing them on. The text form separates columns
 * with "kai" and the cells of a column with commas; strToArray reads what arrayToStr writes.
 */
#include "game/MainStores.h"

#include "game/common/TextSplit.h"
#include "runtime/store/PrivateFiles.h"

#include <cmath>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

using nlohmann::json;

// Returns the first entry with this hash and sets index only when there is one. The pointer is
// good only until the list is changed.
const json* findEntry(const json& list, const std::string& hash, std::size_t& index)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        if (!e.is_object()) continue;
        const auto h = e.find("hash");
        if (h != e.end() && h->is_string() && h->get_ref<const std::string&>() == hash) {
            index = i;
            return &e;
        }
    }
    return nullptr;
}

int fieldInt(const json& entry, const char* key)
{
    const auto it = entry.find(key);
    return it == entry.end() ? 0 : cellInt(*it, 0);
}

// Plain text form of one cell: texts as they are, numbers in decimal.
void appendCell(std::string& out, const json* cell)
{
    // A missing cell adds nothing, and neither does a JSON null, list or object, but stageText
    // still writes the separators: 1, null, 2 becomes "1,,2".
    if (!cell) return;
    if (cell->is_string()) {
        out += cell->get_ref<const std::string&>();
    } else if (cell->is_number_integer()) {
        out += cell->dump();
    } else if (cell->is_number_float()) {
        const double d = cell->get<double>();
        // Whole values lose their fraction, so 3.0 becomes "3" where dump would give "3.0"; 2.5
        // stays "2.5". The bound keeps the cast within long long.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            out += std::to_string(static_cast<long long>(d));
        else
            out += cell->dump();
    } else if (cell->is_boolean()) {
        out += cell->get<bool>() ? "true" : "false";
    }
}

template <class CellAt>
std::string stageText(CellAt cellAtFn)
{
    std::string out;
    out.reserve(31 * 10 * 3 + 30 * 3);
    for (int i = 0; i < kStageCols; ++i) {
        if (i != 0) out += "kai";
        for (int k = 0; k < kStageRows; ++k) {
            if (k != 0) out += ',';
            appendCell(out, cellAtFn(i, k));
        }
    }
    return out;
}

} // namespace

MainStores::MainStores(const std::filesystem::path& privateFolder)
    : so(privateFolder, appName_mae), so_log(privateFolder, appName_mae + "log"),
      so_def(privateFolder, appName_mae + "def")
{
    rt::PrivateFiles::setRoot(privateFolder);
}

void MainStores::log_save(const std::string& hash, const StageGrid& data, const StageGrid& param1,
                          const StageGrid& param2, int skin_no)
{
    try {
        int clear = 0;
        int time = 0;
        const json& stored = so_log.value("log_array");
        // Null passes: it is a history not yet begun, and becomes an empty list below.
        if (!stored.is_null() && !stored.is_array()) {
            std::cerr << "play history is not a list; left as it is\n";
            return;
        }
        // Built before the stored list is touched, so a failure leaves it whole.
        json entry = {{"hash", hash},   {"data", data},       {"param1", param1}, {"param2", param2},
                      {"skin_no", skin_no}, {"clear", 0}, {"time", 0}};

        json& list = so_log.edit("log_array");
        if (list.is_null()) list = json::array();
        std::size_t at = 0;
        // A replayed stage moves to the front with its clear mark and time carried over. Both are
        // read before the erase, which invalidates old.
        if (const json* old = findEntry(list, hash, at)) {
            clear = fieldInt(*old, "clear");
            time = fieldInt(*old, "time");
            list.erase(at);
        }
        // Leaves room for the insert, so the list ends with at most kLogMax entries. A replay in a
        // full list pushes nobody out, as its old entry is already gone.
        if (list.size() >= kLogMax) list.erase(list.begin() + (kLogMax - 1), list.end());
        entry["clear"] = clear;
        entry["time"] = time;
        list.insert(list.begin(), std::move(entry));
        so_log.flush();
    } catch (const std::exception& e) {
        std::cerr << "play history not updated: " << e.what() << '\n';
    }
}

void MainStores::log_clear_save(const std::string& hash, int time)
{
    // The try sits inside the loop, so a failure in so_log does not keep the clear out of so_def.
    for (rt::LocalStore* store : {&so_log, &so_def}) {
        try {
            const json& list = store->value("log_array");
            if (!list.is_array()) continue;
            std::size_t at = 0;
            if (!findEntry(list, hash, at)) continue;
            // The search goes through value(), so a store without this stage is neither edited nor
            // flushed.
            json& entry = store->edit("log_array")[at];
            entry["clear"] = 1;
            const int best = fieldInt(entry, "time");
            // A time of 0 means none yet: stored 0 and new 50 gives 50, stored 40 and new 50 keeps
            // 40.
            if (best == 0 || best > time) entry["time"] = time;
            store->flush();
        } catch (const std::exception& e) {
            std::cerr << "clear not recorded in " << store->name() << ": " << e.what() << '\n';
        }
    }
}

std::string MainStores::arrayToStr(const StageGrid& data)
{
    return stageText([&](int i, int k) { return cellAt(data, i, k); });
}

std::string MainStores::arrayToStr(const json& data)
{
    return stageText([&](int i, int k) -> const json* {
        // Bounds are checked by hand because operator[] on const json is undefined past the end;
        // short or malformed data gives empty cells.
        if (!data.is_array() || static_cast<std::size_t>(i) >= data.size()) return nullptr;
        const json& col = data[static_cast<std::size_t>(i)];
        if (!col.is_array() || static_cast<std::size_t>(k) >= col.size()) return nullptr;
        return &col[static_cast<std::size_t>(k)];
    });
}

// Cells come back as text, so a number 5 written by arrayToStr returns as "5". Cells missing from
// a short column stay null, and surplus columns and cells are ignored.
StageGrid MainStores::strToArray(const std::string& str)
{
    StageGrid grid = makeGrid(kStageCols, kStageRows, json());
    const auto columns = splitAll(str, "kai");
    for (std::size_t i = 0; i < static_cast<std::size_t>(kStageCols); ++i) {
        if (i >= columns.size()) {
            // A column absent from the text is marked in its first cell only; the rest stay null.
            grid[i][0] = "undefined";
            continue;
        }
        const auto cells = splitAll(columns[i], ",");
        for (std::size_t k = 0; k < cells.size() && k < static_cast<std::size_t>(kStageRows); ++k)
            grid[i][k] = std::string(cells[k]);
    }
    return grid;
}
