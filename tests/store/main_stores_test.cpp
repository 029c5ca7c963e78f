/*
 * Checks how the stage history, the official stage list and the save slots persist, and how a
 * stage grid turns into text and back. The store tests work on a fresh temporary folder: they seed
 * a store, call a save method, then rebuild MainStores over the same folder so that only flushed
 * data can be read. Entries in both lists are matched by hash, so the helpers derive hashes,
 * layers and marks from a stage number, which lets expected results be worked out by hand. The
 * StageText tests need no store and call the static converters directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/MainStores.h"
#include "runtime/store/PrivateFiles.h"
#include "tests/store/TempFolder.h"

using nlohmann::json;

namespace {

// Pads with a letter, not a digit, so numbers that share a prefix stay distinct: 1 gives
// "stage1fff…" and 10 gives "stage10ff…", both 32 characters long.
std::string hashOf(int n)
{
    std::string h = "stage" + std::to_string(n);
    return h + std::string(32 - h.size(), 'f');
}

StageGrid layer(int fill) { return makeGrid(kStageCols, kStageRows, fill); }

// The skin number cycles through 1 to 21, so it is never 0: n = 20 gives 21 and n = 21 gives 1
// again.
json entry(int n, int clear, int time)
{
    return json{{"hash", hashOf(n)},       {"data", layer(n)}, {"param1", layer(0)}, {"param2", layer(0)},
                {"skin_no", 1 + n % 21}, {"clear", clear},     {"time", time}};
}

// A history of n entries, hashes of 0 .. n-1 from the front.
json history(int n)
{
    json list = json::array();
    // Odd entries are cleared with a time of 30 + i and even ones are uncleared with time 0, so
    // entry 9 holds 1 and 39 while entry 2 holds 0 and 0. The expected marks in the tests below
    // rest on this pattern.
    for (int i = 0; i < n; ++i) list.push_back(entry(i, i % 2, i % 2 ? 30 + i : 0));
    return list;
}

std::vector<std::string> hashes(const json& list)
{
    // at() throws on an entry without a hash, so pass lists in which every element is an object
    // that has one.
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.at("hash").get<std::string>());
    return out;
}

class MainStoresTest : public testing::Test {
protected:
    MainStoresTest() : stores(std::make_unique<MainStores>(dir.path())) {}
    // A restart: everything not flushed is gone.
    MainStores& restart()
    {
        // The old instance is destroyed before the new one is built, so the two never have the
        // same folder open together. References obtained from the earlier stores must not be used
        // after this call.
        stores.reset();
        stores = std::make_unique<MainStores>(dir.path());
        return *stores;
    }
    const json& log() const { return stores->so_log.value("log_array"); }
    const json& def() const { return stores->so_def.value("log_array"); }

    // Must stay declared before stores: members are built in this order and destroyed in reverse,
    // so the folder exists before MainStores takes its path and outlives it.
    TempFolder dir;
    std::unique_ptr<MainStores> stores;
};

} // namespace

TEST_F(MainStoresTest, StoresAreTheThreeNamedFiles)
{
    // Each store gets one value and its own flush, so the existence of each file depends on that
    // store having been written.
    stores->so.set("lang", 1);
    stores->so.flush();
    stores->so_log.set("x", 1);
    stores->so_log.flush();
    stores->so_def.set("x", 1);
    stores->so_def.flush();
    for (const char* f : {"zelvO.db", "zelvOlog.db", "zelvOdef.db"})
        EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
    // The thumbnails live in the same private folder.
    EXPECT_EQ(rt::PrivateFiles::root(), dir.path());
    EXPECT_EQ(restart().so.value("lang"), 1);
}

TEST_F(MainStoresTest, PlayHistoryRules)
{
    struct Case {
        const char* name;
        int before;               // entries in the stored history (-1: none stored)
        int played;               // stage number played
        std::vector<int> front;   // expected hash numbers at the front
        std::size_t size;         // expected length
        int lastNo;               // expected last hash number (-1: don't care)
        int clear, time;          // expected marks of the front entry
    };
    // history(n) gives entry i clear i % 2 and time 30 + i for odd i.
    const std::vector<Case> cases = {
        {"first play on a fresh install", -1, 500, {500}, 1, 500, 0, 0},
        {"first play into an empty list", 0, 500, {500}, 1, 500, 0, 0},
        {"replay of the tenth moves it to the front", 15, 9, {9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, 15, 14, 1, 39},
        {"replay of the first keeps the order", 5, 0, {0, 1, 2, 3, 4}, 5, 4, 0, 0},
        {"new stage on a full history drops the last", 200, 500, {500, 0, 1}, 200, 198, 0, 0},
        {"replay of the last on a full history drops nothing", 200, 199, {199, 0, 1}, 200, 198, 1, 229},
        {"an overlong history is cut to 200", 250, 500, {500, 0}, 200, 198, 0, 0},
        {"199 entries grow to 200", 199, 500, {500, 0}, 200, 198, 0, 0},
    };
    for (const auto& c : cases) {
        // A folder for each case keeps one history from leaking into the next.
        TempFolder folder;
        {
            MainStores s(folder.path());
            // With -1 the key is never set, which differs from 0, where an empty array is stored.
            // Both must end as a list of one entry.
            if (c.before >= 0) {
                s.so_log.set("log_array", history(c.before));
                s.so_log.flush();
            }
            // No flush follows, so the entry is found by the second instance only if log_save
            // writes the store itself. Stage 500 is in none of the seeded histories and so always
            // counts as new; numbers below the seeded length are replays. With 250 entries, the
            // new one plus old entries 0 to 198 make 200.
            s.log_save(hashOf(c.played), layer(c.played), layer(3), layer(4), 7);
        }
        MainStores s(folder.path()); // what a restart reads
        const json& list = s.so_log.value("log_array");
        ASSERT_TRUE(list.is_array()) << c.name;
        EXPECT_EQ(list.size(), c.size) << c.name;
        std::vector<std::string> want;
        for (int n : c.front) want.push_back(hashOf(n));
        auto got = hashes(list);
        // Cuts the result to the expected prefix. Taking the minimum avoids padding a list that is
        // too short with empty strings, so it fails on its real length.
        got.resize(std::min(got.size(), want.size()));
        EXPECT_EQ(got, want) << c.name;
        if (c.lastNo >= 0) {
            EXPECT_EQ(list.back().at("hash"), hashOf(c.lastNo)) << c.name;
        }
        const json& first = list.at(0);
        EXPECT_EQ(first.at("clear"), c.clear) << c.name;
        EXPECT_EQ(first.at("time"), c.time) << c.name;
        // The new entry carries the arguments.
        EXPECT_EQ(first.at("data"), json(layer(c.played))) << c.name;
        EXPECT_EQ(first.at("param1"), json(layer(3))) << c.name;
        EXPECT_EQ(first.at("param2"), json(layer(4))) << c.name;
        EXPECT_EQ(first.at("skin_no"), 7) << c.name;
    }
}

TEST_F(MainStoresTest, MarksOfAnEarlierPlayAreReadAsIntegers)
{
    // Official-list entries keep what the server sent: texts.
    json list = json::array({json{{"hash", hashOf(1)}, {"clear", "1"}, {"time", "45"}}});
    stores->so_log.set("log_array", list);
    stores->log_save(hashOf(1), layer(1), layer(0), layer(0), 2);
    // A JSON text never equals a JSON number, so this fails if the mark is carried over as "1".
    EXPECT_EQ(restart().so_log.value("log_array")[0].at("clear"), 1);
    EXPECT_EQ(stores->so_log.value("log_array")[0].at("time"), 45);
}

TEST_F(MainStoresTest, BestClearTimeIsKept)
{
    // Creates the entry that the clears below look up by hash. It starts with time 0, which must
    // count as no time yet, or the first clear of 40 could never replace it.
    stores->log_save(hashOf(1), layer(1), layer(0), layer(0), 1);
    const std::vector<std::pair<int, int>> clears = {{40, 40}, {55, 40}, {31, 31}};
    // Each pair is the time played and the best expected afterwards: 40 is the first, 55 is slower
    // and leaves 40, 31 is faster and replaces it.
    for (const auto& [time, best] : clears) {
        stores->log_clear_save(hashOf(1), time);
        restart();
        EXPECT_EQ(log()[0].at("time"), best) << time;
        EXPECT_EQ(log()[0].at("clear"), 1) << time;
    }
    // Replaying keeps the mark and the best time.
    stores->log_save(hashOf(1), layer(1), layer(0), layer(0), 1);
    EXPECT_EQ(restart().so_log.value("log_array")[0].at("time"), 31);
    EXPECT_EQ(log()[0].at("clear"), 1);
}

TEST_F(MainStoresTest, ClearOfAnOfficialStageUpdatesBothStores)
{
    stores->so_log.set("log_array", history(5));
    stores->so_log.flush();
    // As built from a server reply: marks as texts.
    json official = json::array();
    // Stage 3 sits at index 1 here but at index 3 in the history, so an update by position instead
    // of by hash would be noticed.
    for (int n : {7, 3, 8}) official.push_back(json{{"hash", hashOf(n)}, {"clear", "0"}, {"time", "0"}});
    stores->so_def.set("log_array", official);
    stores->so_def.flush();

    stores->log_clear_save(hashOf(3), 25); // history entry 3 holds time 33
    restart();
    // 25 beats the stored 33. The entry is still at index 3: a clear updates it in place, while a
    // play moves it to the front.
    EXPECT_EQ(log()[3].at("time"), 25);
    EXPECT_EQ(log()[3].at("clear"), 1);
    EXPECT_EQ(def()[1].at("time"), 25);
    EXPECT_EQ(def()[1].at("clear"), 1);
    // Still the text "0": only the matching entry has its marks turned into integers.
    EXPECT_EQ(def()[0].at("clear"), "0"); // others untouched
    EXPECT_EQ(log()[2].at("time"), 0);
}

TEST_F(MainStoresTest, AStageNotFoundLeavesItsStoreUnflushed)
{
    stores->so_log.set("log_array", history(3));
    stores->so_log.flush();
    stores->so_def.set("log_array", json::array({json{{"hash", hashOf(9)}, {"clear", 0}, {"time", 0}}}));
    stores->so_def.flush();
    // Pending changes that only a flush would write.
    stores->so_log.set("pending", 1);
    // A flush writes the whole store, so this unrelated key shows whether one happened: it
    // survives the restart only in the store that was flushed.
    stores->so_def.set("pending", 1);

    stores->log_clear_save(hashOf(9), 12); // in the official list only
    EXPECT_TRUE(stores->so_log.pending());
    EXPECT_FALSE(stores->so_def.pending());
    restart();
    EXPECT_FALSE(stores->so_log.has("pending"));
    EXPECT_EQ(stores->so_log.value("log_array"), history(3));
    EXPECT_TRUE(stores->so_def.has("pending"));
    EXPECT_EQ(def()[0].at("time"), 12);

    // Neither store has it, or has no list at all.
    stores->so_def.remove("log_array");
    // Flushing here clears the pending state left by the removal. Only the history store is then
    // given a new unflushed change, which must still be pending after the call.
    stores->so_def.flush();
    stores->so_log.set("pending", 2);
    stores->log_clear_save(hashOf(77), 12);
    EXPECT_TRUE(stores->so_log.pending());
    EXPECT_EQ(stores->so_log.value("log_array"), history(3));
}

TEST_F(MainStoresTest, BrokenHistoryIsLeftAsItIs)
{
    // Entries without a hash are passed over; a history that is no list stays.
    json odd = json::array({42, json{{"clear", 1}}, entry(1, 1, 50)});
    stores->so_log.set("log_array", odd);
    // Stage 1 is found at index 2 behind two entries that cannot match. It moves to the front with
    // its time of 50, the odd ones shift back by one, and the length stays 3.
    stores->log_save(hashOf(1), layer(1), layer(0), layer(0), 1);
    const json& list = log();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].at("time"), 50);
    EXPECT_EQ(list[1], 42);

    stores->so_log.set("log_array", "not a list");
    // Written out first, so the restart below has the odd value on disk even though neither save
    // call is expected to replace it.
    stores->so_log.flush();
    stores->log_save(hashOf(2), layer(1), layer(0), layer(0), 1);
    stores->log_clear_save(hashOf(2), 5);
    EXPECT_EQ(restart().so_log.value("log_array"), "not a list");
}

namespace {

std::string allEmptyText()
{
    // Ten cells of "-1" with nine commas make 29 characters, and "kai" brings each column to a
    // stride of 32. The whole is 31 * 29 + 30 * 3 = 989.
    std::string column;
    for (int k = 0; k < 10; ++k) column += (k ? ",-1" : "-1");
    std::string text;
    for (int i = 0; i < 31; ++i) text += (i ? "kai" : "") + column;
    return text;
}

} // namespace

TEST_F(MainStoresTest, SaveSlotValuesLieUnderTheSlotKeysAndSurviveARestart)
{
    SaveSlot slot = stores->slot(137);
    // The arguments go to no, pram1 and pram2 in that order; three different fills reveal a swap.
    slot.setLayers(layer(-1), layer(0), layer(2));
    slot.set_skin_no(9);
    slot.set_save_ver(6);
    slot.set_clear_ver(5);
    slot.set_server_ver(4);
    slot.set_hash(hashOf(3));
    // The keys are what the stored slots of earlier runs hold.
    const std::pair<const char*, json> stored[] = {
        {"slot137no", layer(-1)}, {"slot137pram1", layer(0)},   {"slot137pram2", layer(2)},
        {"slot137skin_no", 9},    {"slot137save_ver", 6},       {"slot137clear_ver", 5},
        {"slot137server_ver", 4}, {"slot137hash", hashOf(3)},
    };
    for (const auto& [key, value] : stored) EXPECT_EQ(stores->so.value(key), value) << key;
    EXPECT_FALSE(stores->so.has("slot13no")) << "slot 13 is another slot";
    stores->so.flush();

    const SaveSlot again = restart().slot(137);
    EXPECT_EQ(again.no(), layer(-1));
    EXPECT_EQ(again.pram2(), layer(2));
    EXPECT_EQ(again.skin_no(), 9);
    EXPECT_EQ(again.save_ver(), 6);
    EXPECT_EQ(again.clear_ver(), 5);
    EXPECT_EQ(again.server_ver(), 4);
    EXPECT_EQ(again.hash(), hashOf(3));
}

TEST_F(MainStoresTest, ASlotValueMissingOrOfTheWrongKindReadsAsNothing)
{
    // Created before the values below are set, yet expected to see them: a slot reads from the
    // store at each call and keeps no copy.
    const SaveSlot fresh = stores->slot(5);
    EXPECT_TRUE(fresh.no().is_null());
    EXPECT_EQ(fresh.save_ver(), 0);
    EXPECT_EQ(fresh.skin_no(), 0) << "never chosen";
    EXPECT_EQ(fresh.hash(), "");

    stores->so.set("slot5save_ver", "7");
    stores->so.set("slot5clear_ver", json::array({1}));
    // A real number is truncated, not rounded, so 3.9 reads as 3.
    stores->so.set("slot5server_ver", 3.9);
    stores->so.set("slot5hash", 12345);
    EXPECT_EQ(fresh.save_ver(), 7) << "a numeric text";
    EXPECT_EQ(fresh.clear_ver(), 0) << "a list";
    EXPECT_EQ(fresh.server_ver(), 3) << "a real number";
    EXPECT_EQ(fresh.hash(), "12345") << "an id stored as a number reads as its text";
    stores->so.set("slot5hash", json::object());
    EXPECT_EQ(fresh.hash(), "");
}

TEST_F(MainStoresTest, AnErasedSlotIsEmptyAfterARestartAndKeepsItsSkin)
{
    SaveSlot slot = stores->slot(64);
    slot.setLayers(layer(1), layer(2), layer(3));
    slot.set_skin_no(12);
    slot.set_save_ver(4);
    slot.set_clear_ver(4);
    slot.set_server_ver(4);
    slot.set_hash(hashOf(64));
    stores->slot(65).set_save_ver(2);
    rt::PrivateFiles::write(SaveSlot::thumbnailName(64), {1, 2, 3});
    rt::PrivateFiles::write("slotImg65.png", {4});
    // Puts the filled slot on disk first. If erase did not write its own changes, the old values
    // would come back after the restart, as no flush follows it.
    stores->so.flush();

    EXPECT_EQ(slot.thumbnailName(), "slotImg64.png");
    slot.erase();
    EXPECT_FALSE(rt::PrivateFiles::exists("slotImg64.png"));
    EXPECT_TRUE(rt::PrivateFiles::exists("slotImg65.png")) << "another slot's picture";
    slot.erase(); // again: no file, no error

    const SaveSlot again = restart().slot(64);
    EXPECT_TRUE(again.no().is_null());
    EXPECT_TRUE(again.pram1().is_null());
    EXPECT_TRUE(again.pram2().is_null());
    EXPECT_EQ(again.save_ver(), 0);
    EXPECT_EQ(again.clear_ver(), 0);
    EXPECT_EQ(again.server_ver(), 0);
    EXPECT_EQ(again.hash(), "");
    EXPECT_EQ(again.skin_no(), 12);
    EXPECT_EQ(stores->slot(65).save_ver(), 2);
}

TEST(StageText, AllEmptyGridGivesThe989CharacterText)
{
    const std::string want = allEmptyText();
    ASSERT_EQ(want.size(), 989u);
    EXPECT_EQ(MainStores::arrayToStr(makeGrid(31, 10, -1)), want);
    // A save slot's 21 rows: only rows 0 to 9 are written.
    StageGrid tall = makeGrid(31, 21, -1);
    // Grids are indexed by column, then row. Row 15 lies past the ten written rows, so this 99
    // must not show up in the text.
    tall[5][15] = 99;
    EXPECT_EQ(MainStores::arrayToStr(tall), want);
    EXPECT_EQ(MainStores::arrayToStr(json(tall)), want);
}

TEST(StageText, RoundTripGivesTheGridAsTexts)
{
    StageGrid g = makeGrid(31, 21, -1);
    // Gives values from -1 to 78 that differ between neighbouring cells, so swapped rows or
    // columns are noticed. Cell 0,0 is -1.
    for (int i = 0; i < 31; ++i)
        for (int k = 0; k < 10; ++k) g[i][k] = (i * 7 + k * 3) % 80 - 1;
    g[0][8] = 99;
    g[30][8] = 17;
    g[12][3] = "65"; // cells that already are texts stay as they are
    const StageGrid back = MainStores::strToArray(MainStores::arrayToStr(g));
    ASSERT_EQ(back.size(), 31u);
    for (int i = 0; i < 31; ++i) {
        ASSERT_EQ(back[i].size(), 10u);
        for (int k = 0; k < 10; ++k) {
            // Numbers come back as their decimal text, so the expected value is converted unless
            // the cell was a text already.
            const std::string want = g[i][k].is_string() ? g[i][k].get<std::string>() : std::to_string(g[i][k].get<int>());
            EXPECT_EQ(back[i][k], want) << i << "," << k;
        }
    }
    EXPECT_EQ(back[0][0], "-1");
    // Writing the texts again gives the same string, so numeric and textual cells are written
    // alike.
    EXPECT_EQ(MainStores::arrayToStr(back), MainStores::arrayToStr(g));
}

TEST(StageText, ShortOrOddGridsStillGiveAWholeText)
{
    // Missing columns and cells are written empty, never read past the end.
    StageGrid ragged = makeGrid(2, 3, 5);
    ragged[1][1] = nullptr;
    ragged[0][2] = 1.0;
    ragged[1][2] = 2.5;
    const std::string text = MainStores::arrayToStr(ragged);
    // A null cell becomes empty, 1.0 loses its fraction and 2.5 keeps it. The third column is
    // missing altogether and still gets its commas.
    EXPECT_EQ(text.substr(0, 35), "5,5,1,,,,,,,kai5,,2.5,,,,,,,kai,,,,");
    // Nine commas in each of the 31 columns, whether or not the grid had them.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 31 * 9);
    std::size_t kai = 0;
    for (auto at = text.find("kai"); at != std::string::npos; at = text.find("kai", at + 3)) ++kai;
    EXPECT_EQ(kai, 30u);
    EXPECT_EQ(MainStores::arrayToStr(json("not a grid")), MainStores::arrayToStr(StageGrid{}));
}

TEST(StageText, GarbageAndTruncatedTexts)
{
    const std::string full = allEmptyText();
    struct Case {
        const char* name;
        std::string text;
        int wholeColumns;     // leading columns with all ten cells "-1"
        int partCells;        // cells of the column after them (0: none present)
        std::string firstCell; // first cell of that column when partCells > 0
    };
    // At a stride of 32, a cut at 5 * 32 + 10 leaves five whole columns and "-1,-1,-1,-", whose
    // last piece "-" still counts as a cell. A cut at 3 * 32 ends right after "kai", so a fourth
    // column exists with one empty cell. Empty text likewise gives one column with one empty cell.
    // Cells past the tenth and columns past the 31st are dropped.
    const std::vector<Case> cases = {
        {"empty text", "", 0, 1, ""},
        {"garbage", "hello world", 0, 1, "hello world"},
        {"cut inside column 5", full.substr(0, 5 * 32 + 10), 5, 4, "-1"}, // "-1,-1,-1,-" : 4 pieces
        {"cut after a separator", full.substr(0, 3 * 32), 3, 1, ""},
        {"whole text", full, 31, 0, ""},
        {"extra columns and cells", full + ",7,8kai1,2", 31, 0, ""},
    };
    for (const auto& c : cases) {
        const StageGrid g = MainStores::strToArray(c.text);
        ASSERT_EQ(g.size(), 31u) << c.name;
        for (const auto& col : g) ASSERT_EQ(col.size(), 10u) << c.name;
        int i = 0;
        for (; i < c.wholeColumns; ++i)
            for (int k = 0; k < 10; ++k) EXPECT_EQ(g[i][k], "-1") << c.name << " " << i << "," << k;
        if (c.partCells > 0) {
            EXPECT_EQ(g[i][0], c.firstCell) << c.name;
            // Cells that had a piece of text are not null, even when that piece is empty; the rest
            // of the column is null.
            for (int k = 0; k < 10; ++k) EXPECT_EQ(g[i][k].is_null(), k >= c.partCells) << c.name << " cell " << k;
            ++i;
        }
        // Columns absent from the text are still present in the grid, marked by the text
        // "undefined" in their first cell. With 31 whole columns this loop does not run.
        for (; i < 31; ++i) {
            EXPECT_EQ(g[i][0], "undefined") << c.name << " column " << i;
            for (int k = 1; k < 10; ++k) EXPECT_TRUE(g[i][k].is_null()) << c.name << " " << i << "," << k;
        }
        // Every reader turns cells into integers with a fallback.
        for (const auto& col : g)
            for (const auto& cell : col) (void)cellInt(cell, -1);
    }
}
