/*
 * Checks a store of json values by key that works in memory and writes to one SQLite file per name
 * when flushed. Most tests change values through one LocalStore, then open the same folder and
 * name again and compare, so they judge what reached the file and not what memory held. Handles
 * taken from the store share the stored object, so a change through them has to reach the file as
 * well. Later tests go around the store, with SQLite itself or a child process, to damage the
 * file, hold its lock, kill the writer or take away the right to write.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "runtime/store/LocalStore.h"
#include "tests/store/TempFolder.h"

using nlohmann::json;
using rt::LocalStore;

namespace {

// Builds a grid in the shape of a slot's layer, a list of columns that are each a list of rows, so
// grid(31, 21, -1)[0][9] is column 0, row 9.
json grid(int cols, int rows, int fill)
{
    json g = json::array();
    for (int i = 0; i < cols; ++i) g.push_back(json(std::vector<int>(static_cast<std::size_t>(rows), fill)));
    return g;
}

// Compares the start of the name only, so "zelvO.db.bad-" finds files whatever follows it. The
// order of the result is whatever the directory gives, and an empty result means that nothing was
// set aside.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir, const std::string& stem)
{
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(stem, 0) == 0) out.push_back(e.path());
    return out;
}

// Writes a raw row behind the store's back, to see which rows a flush touches.
void rawPut(const std::filesystem::path& file, const std::string& key, const json& v)
{
    // Opens a connection of its own while the store may still have the file open. The table kv
    // must exist by now, so call this after the store has flushed. The ASSERT checks leave only
    // this helper; the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(k, v) VALUES(?1, ?2)", -1, &st, nullptr), SQLITE_OK);
    // Values are stored as CBOR, and the row has to be in that form for a LocalStore to read it
    // back.
    const auto blob = json::to_cbor(v);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace

TEST(LocalStore, ValuesOfEveryKindSurviveARestart)
{
    TempFolder dir;
    // The list of limits holds the numbers at which CBOR changes the width of an integer: 23 fits
    // in the first byte, 24 needs one more, 256 two, 65536 four and 4294967296 eight. Negative n
    // is stored as -1 - n, so -24 and -25 meet the first of these steps and -256 and -257 the
    // next. The raw bytes are not valid UTF-8, and their length of 13 takes in the zero byte that
    // ends the literal.
    const std::vector<std::pair<std::string, json>> cases = {
        {"lang", 2},
        {"negative", -1},
        {"big", 4102444800LL},
        {"real", 0.1},
        {"negative real", -2.5e-300},
        {"most negative", std::numeric_limits<std::int64_t>::min()},
        {"largest", std::numeric_limits<std::uint64_t>::max()},
        {"limits of the length field", json::array({23, 24, 255, 256, 65535, 65536, 4294967295LL, 4294967296LL,
                                                    -24, -25, -256, -257})},
        {"truth", true},
        {"long text", std::string(70000, 'k')},
        {"text", "abc"},
        {"japanese", "ぜるぼ"},
        {"raw bytes", std::string("\xff\xfe bad utf-8", 13)},
        {"empty text", ""},
        {"list", json::array({1, "2", json::array({3})})},
        {"record", json{{"hash", std::string(32, 'a')}, {"clear", 1}, {"time", 40}}},
        {"slot1no", grid(31, 21, -1)},
        {"empty list", json::array()},
    };
    {
        LocalStore store(dir.path(), "zelvO");
        for (const auto& [k, v] : cases) store.set(k, v);
        EXPECT_TRUE(store.flush());
    }
    LocalStore again(dir.path(), "zelvO");
    EXPECT_FALSE(again.startedEmptyAfterError());
    for (const auto& [k, v] : cases) {
        EXPECT_EQ(again.value(k), v) << k;
        // json compares 1 and 1.0 as equal, so the kind of number needs its own check or a whole
        // number that came back as a float would pass.
        EXPECT_EQ(again.value(k).is_number_integer(), v.is_number_integer()) << k;
        EXPECT_EQ(again.value(k).is_number_float(), v.is_number_float()) << k;
    }
    EXPECT_TRUE(again.value("never set").is_null());
}

TEST(LocalStore, OnlyFlushedChangesSurviveAndRemovalsAreWritten)
{
    TempFolder dir;
    {
        LocalStore store(dir.path(), "zelvO");
        store.set("kept", 1);
        store.set("removed", 2);
        store.set("nulled", 3);
        // This first flush gives all three keys a row in the file, so the removals below have
        // something to delete there and not just in memory.
        store.flush();
        store.remove("removed");
        // Setting null counts as removing the key: after the restart has() is false for it.
        store.set("nulled", nullptr);
        store.flush();
        store.set("kept", 99);         // not flushed
        store.set("never flushed", 5); // not flushed
        // The store goes out of scope with these changes pending, and the checks below show that
        // its destructor does not write them.
        EXPECT_TRUE(store.pending());
    }
    LocalStore again(dir.path(), "zelvO");
    EXPECT_EQ(again.value("kept"), 1);
    EXPECT_FALSE(again.has("removed"));
    EXPECT_FALSE(again.has("nulled"));
    EXPECT_FALSE(again.has("never flushed"));
}

TEST(LocalStore, FlushWritesOnlyTheChangedKeys)
{
    TempFolder dir;
    LocalStore store(dir.path(), "zelvO");
    store.set("a", 1);
    store.set("b", 1);
    ASSERT_TRUE(store.flush());
    // Changed behind the store's back: a flush that rewrote every key would
    // put b back to 1.
    rawPut(store.file(), "b", 7);
    store.set("a", 2);
    ASSERT_TRUE(store.flush());
    ASSERT_TRUE(store.flush()); // nothing pending: writes nothing

    // A second store is needed for the check, since the first one still holds its own b of 1 in
    // memory and never saw the 7 in the file.
    LocalStore reread(dir.path(), "zelvO");
    EXPECT_EQ(reread.value("a"), 2);
    EXPECT_EQ(reread.value("b"), 7);
}

TEST(LocalStore, EditChangesTheStoredValueAndMarksItChanged)
{
    TempFolder dir;
    {
        LocalStore store(dir.path(), "zelvOlog");
        // The key does not exist yet. edit gives a null json for it, which push_back turns into an
        // array.
        store.edit("log_array").push_back(json{{"hash", "a"}});
        store.flush();
        // The assignment happens after edit has returned its reference, so the flush has to write
        // the value as it is by then.
        store.edit("log_array")[0]["clear"] = 1;
        EXPECT_EQ(store.value("log_array")[0]["clear"], 1);
        store.flush();
    }
    LocalStore again(dir.path(), "zelvOlog");
    EXPECT_EQ(again.value("log_array"), json::array({json{{"hash", "a"}, {"clear", 1}}}));
}

// The editor keeps the stored grids and changes their cells long after it got
// them; whichever flush comes next must write the change.
TEST(LocalStore, ChangesThroughAKeptHandleReachStorageWithAnyLaterFlush)
{
    // Each case starts from the same state: a flushed grid of -1 and a handle through which cell
    // [0][9] has just become 99, not yet flushed.
    struct Case {
        const char* name;
        // Runs after the handle's first change; returns the expected stored value
        // of "slot1no" after the final flush and restart (null: absent).
        std::function<json(LocalStore&, std::shared_ptr<json>&)> then;
    };
    const std::vector<Case> cases = {
        {"flush for another key",
         [](LocalStore& s, std::shared_ptr<json>& h) {
             s.set("haichi_mode", 1);
             s.flush();
             return *h;
         }},
        {"a second change after a flush",
         [](LocalStore& s, std::shared_ptr<json>& h) {
             // The first flush writes the 99. The handle is then used again with no call to the
             // store in between, so the second flush must find the change to [3][4] by itself.
             s.flush();
             (*h)[3][4] = 17;
             s.flush();
             return *h;
         }},
        {"handle dropped before the flush",
         [](LocalStore& s, std::shared_ptr<json>& h) {
             // The copy is taken first because the handle is gone after the reset. The store still
             // has to write the 99 although nobody outside holds the object any more.
             json expect = *h;
             h.reset();
             s.flush();
             return expect;
         }},
        {"set keeps the handle attached",
         [](LocalStore& s, std::shared_ptr<json>& h) {
             // set puts the new value into the object the handle already points to. The 99 is
             // gone, *h shows the grid of zeros, and the 5 written through it next is stored.
             s.set("slot1no", grid(31, 21, 0));
             (*h)[1][1] = 5;
             s.flush();
             json expect = grid(31, 21, 0);
             expect[1][1] = 5;
             EXPECT_EQ(*h, expect);
             return expect;
         }},
        {"remove detaches the handle",
         [](LocalStore& s, std::shared_ptr<json>& h) {
             // After remove the handle owns an object that the store has let go, so the later
             // write to [2][2] must not bring the key back.
             s.remove("slot1no");
             s.flush();
             (*h)[2][2] = 3;
             s.flush();
             return json();
         }},
        {"holder empties the value",
         [](LocalStore& s, std::shared_ptr<json>& h) {
             *h = nullptr;
             // A null left in the shared object counts as a removal. The second flush runs while
             // the handle still points at that null and must leave the key absent.
             s.flush();
             s.flush();
             return json();
         }},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        json expect;
        {
            LocalStore store(dir.path(), "zelvO");
            store.set("slot1no", grid(31, 21, -1));
            store.flush();
            auto handle = store.share("slot1no");
            ASSERT_TRUE(handle) << c.name;
            (*handle)[0][9] = 99;
            EXPECT_EQ(store.value("slot1no")[0][9], 99) << c.name;
            // The expected value is worked out while store and handle are alive; the scope then
            // ends and the fresh store below sees the file alone.
            expect = c.then(store, handle);
        }
        LocalStore again(dir.path(), "zelvO");
        EXPECT_EQ(again.value("slot1no"), expect) << c.name;
    }
}

TEST(LocalStore, AnAdoptedObjectIsTheStoredValue)
{
    TempFolder dir;
    {
        LocalStore store(dir.path(), "zelvO");
        store.set("slot2no", grid(31, 21, 5));
        store.flush();
        auto before = store.share("slot2no");
        auto mine = std::make_shared<json>(grid(31, 21, -1));
        // adopt makes the caller's object the stored one without copying, and the handle taken
        // before it lets go of the key. That is why the pointers are compared further down and not
        // only the values.
        store.adopt("slot2no", mine);
        store.flush();
        (*mine)[0][8] = 99; // the editor goes on changing its own grid
        (*before)[0][0] = 1; // detached: no longer stored
        store.set("haichi_mode", 1);
        store.flush();
        EXPECT_EQ(store.share("slot2no"), mine);
    }
    // Only the 99 written through the adopted object is expected. Cell [0][0] stays -1, as the 1
    // went into the detached grid.
    json expect = grid(31, 21, -1);
    expect[0][8] = 99;
    LocalStore again(dir.path(), "zelvO");
    EXPECT_EQ(again.value("slot2no"), expect);
}

TEST(LocalStore, ShareOfAnAbsentKeyGivesNoHandle)
{
    TempFolder dir;
    LocalStore store(dir.path(), "zelvO");
    // Asking for a handle must not create the key, which is why has() is checked afterwards.
    EXPECT_EQ(store.share("slot1no"), nullptr);
    EXPECT_FALSE(store.has("slot1no"));
}

TEST(LocalStore, NameMustBeAPlainFileName)
{
    TempFolder dir;
    // The name becomes part of a file name inside the folder, as in zelvO.db. A separator or a dot
    // name could lead elsewhere, so the constructor throws.
    for (const char* bad : {"", ".", "..", "../zelvO", "a/b"})
        EXPECT_THROW(LocalStore(dir.path(), bad), std::invalid_argument) << bad;
}

// A killed process leaves the store as its last flush left it: every key of
// one flush carries the same round number, at least the last one reported.
TEST(LocalStore, AKilledWriterLeavesTheLastFlushedState)
{
    TempFolder dir;
    int pipefd[2];
    // The pipe has to exist before the fork so that both processes share it. The child sends the
    // number of each round through it.
    ASSERT_EQ(::pipe(pipefd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block by returning. It ends by _exit or by the signal, so it
    // cannot run the rest of the tests a second time.
    if (child == 0) {
        ::close(pipefd[0]);
        LocalStore store(dir.path(), "zelvO");
        json g = grid(31, 21, -1);
        for (int round = 1;; ++round) {
            for (int slot = 1; slot <= 20; ++slot) {
                g[0][0] = round;
                store.set("slot" + std::to_string(slot) + "no", g);
            }
            store.set("round", round);
            // Seven keys take turns with texts of changing length, up to 4999 characters, so a
            // flush has rows that grow and shrink as well as rows of steady size.
            store.set("junk" + std::to_string(round % 7), std::string(static_cast<std::size_t>(round % 5000), 'x'));
            if (!store.flush()) ::_exit(2);
            // The number is sent only after its flush has returned true, so whatever the parent
            // reads is known to have been flushed. An int is small enough for a pipe write to go
            // through in one piece.
            if (::write(pipefd[1], &round, sizeof round) != sizeof round) ::_exit(3);
        }
    }
    ::close(pipefd[1]);
    // The parent has just closed its own writing end. Without that the reading loop after the kill
    // would never see the end of the pipe.
    int last = 0;
    for (int got = 0; got < 40; ++got)
        ASSERT_EQ(::read(pipefd[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit code of 2 or 3 would mean that a flush or a pipe write had failed before the kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Rounds reported after the last read were flushed too.
    int more = 0;
    while (::read(pipefd[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) last = more;
    ::close(pipefd[0]);

    testing::internal::CaptureStderr();
    LocalStore store(dir.path(), "zelvO");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(store.startedEmptyAfterError());
    const int round = store.value("round").get<int>();
    // The kill can fall between a finished flush and the report of it. The store then holds round
    // last + 1, while an older round would be a lost flush.
    EXPECT_TRUE(round == last || round == last + 1) << round << " vs " << last;
    // All slots have to carry the same round. A mixture would mean that one flush had reached the
    // file in part.
    for (int slot = 1; slot <= 20; ++slot)
        EXPECT_EQ(store.value("slot" + std::to_string(slot) + "no")[0][0], round) << slot;
}

namespace {

// Ways a store file can be unusable; each writes the bad "zelvO.db".
struct Damage {
    const char* name;
    std::function<void(const TempFolder&)> make;
};

// 200 grids make the file many pages long, so cutting it in half or overwriting it from byte 4096
// on hits real content.
void makeRealStore(const TempFolder& dir)
{
    LocalStore store(dir.path(), "zelvO");
    for (int n = 1; n <= 200; ++n) store.set("slot" + std::to_string(n) + "no", grid(31, 21, n));
    store.flush();
}

void foreignTable(const TempFolder& dir, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open((dir / "zelvO.db").c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The first four entries spoil the file itself. The others are sound SQLite databases whose kv
// table has the wrong shape, which the store has to notice from the table's definition, since
// opening such a file raises no error.
const std::vector<Damage> kDamages = {
    {"text file", [](const TempFolder& d) { writeBytes(d / "zelvO.db", std::vector<std::uint8_t>(3000, 'x')); }},
    {"short garbage", [](const TempFolder& d) { writeBytes(d / "zelvO.db", {'g', 'a', 'r', 'b'}); }},
    {"truncated database",
     [](const TempFolder& d) {
         makeRealStore(d);
         const auto size = std::filesystem::file_size(d / "zelvO.db");
         std::filesystem::resize_file(d / "zelvO.db", size / 2);
     }},
    {"overwritten pages",
     [](const TempFolder& d) {
         makeRealStore(d);
         auto bytes = readBytes(d / "zelvO.db");
         // Starting at 4096 leaves SQLite's header, the first 100 bytes, as it was, so the file
         // still looks like a database. From there on every seventh byte is replaced by the low
         // byte of its offset: 4096 gives 0 and 4103 gives 7.
         for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<std::uint8_t>(i);
         writeBytes(d / "zelvO.db", bytes);
     }},
    {"another program's database",
     [](const TempFolder& d) { foreignTable(d, "CREATE TABLE kv(x INTEGER); INSERT INTO kv VALUES(1)"); }},
    // Our names by another hand: without the key, flushes would pile up rows.
    {"our table without its key",
     [](const TempFolder& d) {
         // x'02' is the number 2 in CBOR, a value the store could read. Only the missing primary
         // key makes the table unusable.
         foreignTable(d, "CREATE TABLE kv(k TEXT, v BLOB); INSERT INTO kv VALUES('lang', x'02')");
     }},
    {"our table keyed on the value",
     [](const TempFolder& d) { foreignTable(d, "CREATE TABLE kv(k TEXT, v BLOB PRIMARY KEY)"); }},
    {"our table with more columns",
     [](const TempFolder& d) {
         foreignTable(d, "CREATE TABLE kv(k TEXT PRIMARY KEY NOT NULL, v BLOB NOT NULL, owner TEXT)");
     }},
};

} // namespace

TEST(LocalStore, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    for (const auto& damage : kDamages) {
        TempFolder dir;
        damage.make(dir);
        // Read before the store opens the file, to compare with the copy set aside.
        const auto badBytes = readBytes(dir / "zelvO.db");

        testing::internal::CaptureStderr();
        {
            LocalStore store(dir.path(), "zelvO");
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find("damaged"), std::string::npos) << damage.name << ": " << err;
            EXPECT_NE(err.find((dir / "zelvO.db").string()), std::string::npos) << damage.name << ": " << err;
            EXPECT_TRUE(store.startedEmptyAfterError()) << damage.name;
            EXPECT_FALSE(store.has("slot1no")) << damage.name;
            store.set("lang", 1);
            // After the damage the store must work normally on a new file, so this flush has to
            // succeed and its value is read again below.
            EXPECT_TRUE(store.flush()) << damage.name;
        }
        const auto aside = filesStartingWith(dir.path(), "zelvO.db.bad-");
        ASSERT_FALSE(aside.empty()) << damage.name;
        // SQLite's companion files, ending in -wal and -shm, may have been set aside too, so this
        // picks the database itself. The test of the length comes first because size() - 4 would
        // wrap around for a shorter name.
        const auto main = std::find_if(aside.begin(), aside.end(), [](const auto& p) {
            const auto n = p.filename().string();
            return n.size() < 4 || (n.substr(n.size() - 4) != "-wal" && n.substr(n.size() - 4) != "-shm");
        });
        ASSERT_NE(main, aside.end()) << damage.name;
        EXPECT_EQ(readBytes(*main), badBytes) << damage.name;

        // The second start finds the new file in order, so it must say nothing.
        testing::internal::CaptureStderr();
        LocalStore again(dir.path(), "zelvO");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << damage.name;
        EXPECT_EQ(again.value("lang"), 1) << damage.name;
    }
}

TEST(LocalStore, AnUnreadableValueReadsAsAbsentAndTheRestIsKept)
{
    TempFolder dir;
    {
        LocalStore store(dir.path(), "zelvO");
        store.set("lang", 2);
        store.set("broken", 1);
        store.flush();
    }
    {
        sqlite3* db = nullptr;
        sqlite3_open((dir / "zelvO.db").c_str(), &db);
        // 0xff is CBOR's mark for the end of an open-ended item. On its own it is no value, so
        // decoding this row fails while the table stays sound.
        sqlite3_exec(db, "UPDATE kv SET v = x'ff' WHERE k = 'broken'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    {
        testing::internal::CaptureStderr();
        LocalStore store(dir.path(), "zelvO");
        EXPECT_FALSE(store.startedEmptyAfterError());
        EXPECT_EQ(store.value("lang"), 2);
        EXPECT_FALSE(store.has("broken"));
        EXPECT_EQ(store.share("broken"), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("broken"), std::string::npos) << err;
        // Changing another key and flushing shows that the unreadable row is neither rewritten nor
        // deleted along the way.
        store.set("lang", 1);
        store.flush();
    }
    // One bad value is no reason to move the whole file aside.
    EXPECT_TRUE(filesStartingWith(dir.path(), "zelvO.db.bad-").empty());
    sqlite3* db = nullptr;
    sqlite3_open((dir / "zelvO.db").c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT hex(v) FROM kv WHERE k = 'broken'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "FF"); // row left as it was
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A healthy store that another process holds locked is no damage: it must not
// be moved aside.
TEST(LocalStore, ALockedStoreIsLeftAlone)
{
    TempFolder dir;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "zelvO.db").c_str(), &other), SQLITE_OK);
    // The table has the shape the store accepts, and x'01' is the number 1 in CBOR, so the lock is
    // the only thing in the store's way.
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE kv(k TEXT PRIMARY KEY NOT NULL, v BLOB NOT NULL) WITHOUT ROWID;"
                                  "BEGIN EXCLUSIVE; INSERT INTO kv VALUES('lang', x'01')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    testing::internal::CaptureStderr();
    {
        LocalStore store(dir.path(), "zelvO");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("left as it is"), std::string::npos) << err;
        EXPECT_TRUE(store.startedEmptyAfterError());
        store.set("lang", 2);
        // The store could not read the file, so it must not write over it either: the flush
        // reports failure and the 2 stays in memory.
        EXPECT_FALSE(store.flush());
    }
    // The other process commits only after the store is gone. The 1 found at the end is therefore
    // its value, and the store's 2 has left no trace.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(filesStartingWith(dir.path(), "zelvO.db.bad-").empty());
    LocalStore store(dir.path(), "zelvO");
    EXPECT_EQ(store.value("lang"), 1);
}

// A store whose file another process holds: every flush finds the lock at
// once instead of waiting for it, says so once, and keeps its changes for the
// flush after the other process lets go.
TEST(LocalStore, AFlushAgainstAHeldLockKeepsTheChangesAndSaysSoOnce)
{
    TempFolder dir;
    LocalStore store(dir.path(), "zelvO");
    store.set("lang", 1);
    ASSERT_TRUE(store.flush());
    // The handle is taken before the lock, so the change made through it below must also outlast
    // the failed flushes.
    auto lang = store.share("lang");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "zelvO.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and holds it
    // until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.set("soundNg", 1);
    *lang = 2; // through a kept handle
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 30; ++frame) {
        store.set("frame", frame);
        EXPECT_FALSE(store.flush());
    }
    // Not a measure of speed (bench/store_bench does that): waiting for the
    // lock, as a busy time-out would, takes seconds a flush.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string said = "another process holds " + (dir / "zelvO.db").string();
    EXPECT_NE(err.find(said), std::string::npos) << err;
    // The first and the last place where the text is found are the same, so it stands there once
    // for all 30 failed flushes.
    EXPECT_EQ(err.find(said), err.rfind(said)) << "said more than once: " << err;
    EXPECT_TRUE(store.pending());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // A single flush writes all that gathered under the lock: soundNg, the change through the
    // handle and the last value of frame, 29.
    EXPECT_TRUE(store.flush());
    LocalStore again(dir.path(), "zelvO");
    EXPECT_EQ(again.value("soundNg"), 1);
    EXPECT_EQ(again.value("lang"), 2);
    EXPECT_EQ(again.value("frame"), 29);
}

namespace {

// Runs `body` in a child process that may read `folder` but not write it
// (as root, whom permissions do not stop, the child becomes "nobody"), and
// gives back what the body found wrong ("" when nothing).
std::string inAProcessThatCannotWrite(const std::filesystem::path& folder, const std::function<std::string()>& body)
{
    // Reading and entering stay allowed for everyone, so the child can still open the store after
    // it has become another user.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    int pipefd[2];
    if (::pipe(pipefd) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipefd[0]);
        std::string found;
        // The group has to change first, because a process that has given up root may no longer
        // change it.
        if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
            found = "cannot give up root";
        else if (::access(folder.c_str(), W_OK) == 0)
            found = "the folder can still be written";
        else
            found = body();
        // The finding goes back through the pipe, and _exit then skips the destructors of the
        // copied parent, which would otherwise clean up the parent's folder.
        const ssize_t n = ::write(pipefd[1], found.data(), found.size());
        ::_exit(n == static_cast<ssize_t>(found.size()) ? 0 : 1);
    }
    ::close(pipefd[1]);
    std::string found;
    char buf[512];
    // Reads up to the end of the pipe, before waiting for the child. The other way round, a
    // message too long for the pipe would leave both processes waiting for each other.
    for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) found.append(buf, static_cast<std::size_t>(n));
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Gives the owner full rights again, so that the folder can be removed when the test ends.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    // A child that crashed may have sent nothing, which would look like success. The added text
    // makes the result not empty in that case.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) found += " (the child process failed)";
    return found;
}

} // namespace

// A folder that cannot be written but holds a good store: what it holds is
// read, the player is told that changes will not be kept, and they stay
// pending in memory. Nothing in the folder is touched.
TEST(LocalStore, AFolderThatCannotBeWrittenIsReadAndChangesStayInMemory)
{
    TempFolder dir;
    {
        LocalStore store(dir.path(), "zelvO");
        store.set("lang", 2);
        store.set("slot1no", grid(31, 21, 7));
        ASSERT_TRUE(store.flush());
    }
    const auto before = readBytes(dir / "zelvO.db");
    // The body returns text instead of using EXPECT, since a failure recorded in the child process
    // would never reach the parent's results.
    const std::string found = inAProcessThatCannotWrite(dir.path(), [&]() -> std::string {
        testing::internal::CaptureStderr();
        LocalStore store(dir.path(), "zelvO");
        std::string err = testing::internal::GetCapturedStderr();
        if (err.find("cannot be written") == std::string::npos || err.find("changes will not be kept") == std::string::npos)
            return "not told: " + err;
        if (store.startedEmptyAfterError()) return "started empty";
        if (store.value("lang") != 2 || store.value("slot1no") != grid(31, 21, 7)) return "stored values not read";
        store.set("lang", 1);
        testing::internal::CaptureStderr();
        // The second flush runs only if the first returned false, so in the expected case both are
        // tried and the message has two chances to appear again.
        const bool flushed = store.flush() || store.flush();
        err = testing::internal::GetCapturedStderr();
        if (flushed) return "a flush claimed to write";
        if (!err.empty()) return "told again at a flush: " + err;
        if (!store.pending() || store.value("lang") != 1) return "the change was dropped";
        LocalStore other(dir.path(), "zelvOlog"); // no file and no folder to make one in
        if (!other.startedEmptyAfterError()) return "a store without a file claims one";
        return "";
    });
    EXPECT_EQ(found, "");
    // Comparing bytes proves that the child's store changed nothing in the file, neither when it
    // opened it nor at the failed flushes.
    EXPECT_EQ(readBytes(dir / "zelvO.db"), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "zelvOlog.db"));
    EXPECT_TRUE(filesStartingWith(dir.path(), "zelvO.db.bad-").empty());
}
