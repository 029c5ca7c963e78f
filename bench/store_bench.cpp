// Stores: the play history's save and the editor's save, each with its flush,
// against the 10 ms an editor change may take to reach the disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/FrameShare.h"
#include "game/MainStores.h"
#include "game/common/MyFile.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr double kEditorBudgetMs = 10.0;

// Owns a fresh temporary folder and deletes it with all its contents on destruction. It cannot be
// copied, since a second owner would delete the same folder again. Each benchmark declares it
// before its stores, so the stores are destroyed first and the folder goes last.
class BenchFolder {
public:
    BenchFolder()
    {
        // mkdtemp replaces the six X characters in place, so the path is built in a string of its
        // own whose buffer can be written to. Without a folder no measurement can run, hence the
        // abort.
        std::string tmpl = (std::filesystem::temp_directory_path() / "zelvo-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A stage as players build them: ground along the bottom, some blocks,
// enemies and items above, start and goal; parameters where objects stand.
void fakeStage(int seed, int rows, json& no, json& p1, json& p2)
{
    no = json::array();
    p1 = json::array();
    p2 = json::array();
    // A linear congruential generator on unsigned 32-bit values, whose overflow wraps by
    // definition, so a seed gives the same stage on every run. Seed 0 starts at r = 1; the first
    // step gives 1103527590, whose upper half 16838 leaves 3 when divided by 5, so that first cell
    // stays empty.
    std::uint32_t r = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    // The outer arrays are the 31 columns and the inner ones the cells from top to bottom, so a
    // cell is read as no[i][k].
    for (int i = 0; i < 31; ++i) {
        json cn = json::array(), c1 = json::array(), c2 = json::array();
        for (int k = 0; k < rows; ++k) {
            r = r * 1103515245u + 12345u;
            int obj = -1;
            // Only the first ten cells of a column are built on; with 21 rows, cells 10 to 20 stay
            // -1, which marks an empty cell. Cell 9 is the ground, and above it about one cell in
            // five gets an object from 0 to 75.
            if (k < 10) {
                if (k == 9) obj = 0;
                else if ((r >> 16) % 5 == 0) obj = static_cast<int>((r >> 8) % 76);
            }
            // These two fixed objects come after the random choice and replace whatever it gave,
            // so every stage has both, standing on the ground row.
            if (i == 0 && k == 8) obj = 99;
            if (i == 30 && k == 8) obj = 17;
            cn.push_back(obj);
            // Parameters run from 0 to 5 here and from 0 to 3 in the second layer; empty cells get
            // 0, so the three layers keep the same shape.
            c1.push_back(obj >= 0 ? static_cast<int>((r >> 4) % 6) : 0);
            c2.push_back(obj >= 0 ? static_cast<int>((r >> 12) % 4) : 0);
        }
        no.push_back(std::move(cn));
        p1.push_back(std::move(c1));
        p2.push_back(std::move(c2));
    }
}

StageGrid toGrid(const json& j) { return j.get<StageGrid>(); }

// Pads the number with letters to 32 characters: 7 becomes 31 times 'a' and then "7". As the
// padding holds no digits, different numbers give different hashes.
std::string hashOf(int n)
{
    std::string h = std::to_string(n);
    return std::string(32 - h.size(), 'a') + h;
}

void fillSlots(rt::LocalStore& so)
{
    for (int n = 1; n <= 200; ++n) {
        SaveSlot slot(so, n);
        json no, p1, p2;
        fakeStage(n, 21, no, p1, p2);
        slot.setLayers(no, p1, p2);
        slot.set_skin_no(1 + n % 21);
        slot.set_save_ver(5);
        slot.set_clear_ver(4);
        slot.set_server_ver(3);
        slot.set_hash(hashOf(n));
    }
    // The flush ends the preparation, so the first timed save does not also have to write the 200
    // slots.
    so.set("lang", 1);
    so.set("haichi_mode", 0);
    so.flush();
}

// Call it after the timed loop, when the iteration count is final. An average of 2.5 ms is
// reported as 0.25 of the budget, and a value above 1 is over it.
void reportBudget(benchmark::State& state, double totalMs)
{
    const double avg = totalMs / static_cast<double>(state.iterations());
    state.counters["ms"] = avg;
    state.counters["of_10ms"] = avg / kEditorBudgetMs;
}

// log_save on a history of 200 entries, with its flush.
void BM_LogSaveFullHistory(benchmark::State& state)
{
    BenchFolder dir;
    MainStores stores(dir.path());
    for (int n = 0; n < 200; ++n) {
        json no, p1, p2;
        fakeStage(n, 10, no, p1, p2);
        stores.log_save(hashOf(n), toGrid(no), toGrid(p1), toGrid(p2), 1 + n % 21);
    }
    json no, p1, p2;
    fakeStage(999, 10, no, p1, p2);
    const StageGrid d = toGrid(no), a = toGrid(p1), b = toGrid(p2);
    // The history was filled with hashes 0 to 199, so counting from 1000 makes every timed save a
    // new entry and not a repeat of a stored one.
    int next = 1000;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        stores.log_save(hashOf(next++), d, a, b, 3);
        total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    reportBudget(state, total);
}
BENCHMARK(BM_LogSaveFullHistory)->Unit(benchmark::kMillisecond);

// The editor changes a cell of the grids it holds, then saves: the counter
// rises and the main store of 200 slots is flushed.
void BM_EditorCellChangeFlush(benchmark::State& state)
{
    BenchFolder dir;
    MainStores stores(dir.path());
    fillSlots(stores.so);
    auto haitiNo = stores.so.share(SaveSlot::key(7, "no"));
    auto haitiPram1 = stores.so.share(SaveSlot::key(7, "pram1"));
    auto haitiPram2 = stores.so.share(SaveSlot::key(7, "pram2"));
    SaveSlot slot = stores.slot(7);
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        // 31 and 10 share no factor, so the edits walk over 310 different cells before returning
        // to the first. By then the object number has moved on by 310 % 76 = 6, so the object grid
        // really changes each time.
        const auto t0 = Clock::now();
        (*haitiNo)[i % 31][i % 10] = i % 76;
        (*haitiPram1)[i % 31][i % 10] = i % 5;
        // The grids are not handed back to the store in this loop; the raised counter is the one
        // value set through the slot before the flush.
        slot.set_save_ver(slot.save_ver() + 1);
        stores.so.flush();
        total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        ++i;
    }
    reportBudget(state, total);
}
BENCHMARK(BM_EditorCellChangeFlush)->Unit(benchmark::kMillisecond);

// The same save storing the three layers by value.
void BM_EditorSaveLayersFlush(benchmark::State& state)
{
    BenchFolder dir;
    MainStores stores(dir.path());
    fillSlots(stores.so);
    SaveSlot slot = stores.slot(7);
    // These are the benchmark's own values, so an edit reaches the store only through setLayers,
    // which passes all three layers although one cell changed.
    json no = slot.no(), p1 = slot.pram1(), p2 = slot.pram2();
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        no[i % 31][i % 10] = i % 76;
        slot.setLayers(no, p1, p2);
        slot.set_save_ver(slot.save_ver() + 1);
        stores.so.flush();
        total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        ++i;
    }
    reportBudget(state, total);
}
BENCHMARK(BM_EditorSaveLayersFlush)->Unit(benchmark::kMillisecond);

// The thumbnail's write (a PNG of about 40 kB) through MyFile.
void BM_ThumbnailWrite(benchmark::State& state)
{
    BenchFolder dir;
    rt::PrivateFiles::setRoot(dir.path());
    rt::ByteArray png(40000);
    // 131 is odd, so the low byte runs through all 256 values before it repeats; index 2 gives
    // 262, stored as 6.
    for (std::size_t k = 0; k < png.size(); ++k) png[k] = static_cast<std::uint8_t>(k * 131);
    MyFile f("slotImg7.png");
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.write_new(png);
        total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    reportBudget(state, total);
}
BENCHMARK(BM_ThumbnailWrite)->Unit(benchmark::kMillisecond);

// Opening the three stores at start-up with 200 slots and a full history.
void BM_OpenStores(benchmark::State& state)
{
    BenchFolder dir;
    {
        // The inner block destroys the stores that filled the folder, so the timed loop opens
        // files that nothing else here holds.
        MainStores stores(dir.path());
        fillSlots(stores.so);
        for (int n = 0; n < 200; ++n) {
            json no, p1, p2;
            fakeStage(n, 10, no, p1, p2);
            stores.log_save(hashOf(n), toGrid(no), toGrid(p1), toGrid(p2), 1);
        }
    }
    for (auto _ : state) {
        // The stores live for one iteration, so the measured time covers closing them as well as
        // opening them.
        MainStores stores(dir.path());
        benchmark::DoNotOptimize(stores.so.value("lang"));
    }
}
BENCHMARK(BM_OpenStores)->Unit(benchmark::kMillisecond);

// The editor's save while another process holds the store's file: the flush
// finds the lock, keeps the change pending and must leave the frame (27.8 ms
// at 36 fps) well inside 1 ms.
void BM_FlushAgainstAHeldLock(benchmark::State& state)
{
    BenchFolder dir;
    MainStores stores(dir.path());
    fillSlots(stores.so);
    sqlite3* other = nullptr;
    // A second connection stands in for the other process, as SQLite locks connections against
    // each other within one process too. BEGIN IMMEDIATE takes the write lock at once instead of
    // at the first write. fillSlots has flushed by now, so the preparation is not caught behind
    // the lock.
    if (sqlite3_open((dir.path() / "zelvO.db").c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot hold the store's lock");
        return;
    }
    SaveSlot slot = stores.slot(7);
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // A new number each time gives the flush something to write; with nothing pending it would
        // not have to meet the lock.
        slot.set_save_ver(++i);
        // A flush that reports success means the lock was not in force, so the timing would say
        // nothing about a blocked save.
        if (stores.so.flush()) state.SkipWithError("the flush got through a held lock");
        total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    // The measure here is the frame and not the editor's 10 ms, so reportBudget is not used: 1 ms
    // would show as about 0.036 of a 27.8 ms frame.
    const double avg = total / static_cast<double>(state.iterations());
    state.counters["ms"] = avg;
    state.counters["of_frame"] = avg / kFrameBudgetMs;
    // The lock is given up before the function ends, so the stores, destroyed after this, find the
    // file free.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_FlushAgainstAHeldLock)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
