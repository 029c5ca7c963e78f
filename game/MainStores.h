#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/SaveSlot.h"
#include "game/StageGrid.h"
#include "runtime/store/LocalStore.h"

// The part of the application object that keeps the three local stores, the
// keys of the save slots, the play history with its clear marks, and the text
// form in which stage layers travel to and from the stage server.
class MainStores {
public:
    // Opens the stores in the given private folder, main store first, and
    // makes it the private folder of the files (MyFile) as well.
    explicit MainStores(const std::filesystem::path& privateFolder);
    MainStores(const MainStores&) = delete;
    MainStores& operator=(const MainStores&) = delete;

    // Name of the main store and stem of the other two. Declared before the
    // stores so that it is set when they open.
    const std::string appName_mae = "zelvO";

    rt::LocalStore so;     // settings, save slots, sharing and push steps
    rt::LocalStore so_log; // play history, key "log_array"
    rt::LocalStore so_def; // cached official stage list, key "log_array"

    // Save slot N (1 to 200) of the main store: its layers, skin and counters.
    SaveSlot slot(int slotNo) { return SaveSlot(so, slotNo); }

    // Longest play history.
    static constexpr std::size_t kLogMax = 200;

    // Records that a stage is being played: it goes to the front of the play
    // history, keeping the clear mark and best time of an earlier play; the
    // oldest entries fall off the end beyond 200. Never throws.
    void log_save(const std::string& hash, const StageGrid& data, const StageGrid& param1,
                  const StageGrid& param2, int skin_no);

    // Records a clear in `time` whole seconds in the play history and in the
    // official list, each where the stage is found: clear mark 1, the time
    // kept when it is the best. A store where it is not found is left alone.
    // Never throws.
    void log_clear_save(const std::string& hash, int time);

    // The stage text of rows 0 to 9 of 31 columns: cells joined by ",",
    // columns by "kai". A cell the grid lacks (or a null cell) is written as
    // an empty text, so the text always has its 30 "kai" and 9 commas per
    // column.
    static std::string arrayToStr(const StageGrid& data);
    // The same for a layer as the main store holds it (a list of lists).
    static std::string arrayToStr(const nlohmann::json& data);

    // The grid of a stage text, always 31 columns of 10 cells, every present
    // cell a text. A column missing from the text has "undefined" as its
    // first cell; missing cells are null.
    static StageGrid strToArray(const std::string& str);
};
