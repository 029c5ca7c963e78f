/*
 * Keeps a key-value store of JSON values in memory, backed by one SQLite table. Opening checks the
 * file and loads its rows as raw CBOR, which is decoded when a key is first asked for. Changes
 * stay in memory until flush writes them in one transaction: dirty_ names keys changed through the
 * store, while watched_ covers values handed out as shared pointers, whose changes are found by
 * comparing encodings. A file that cannot be written is read if possible, and a damaged one is
 * moved aside for a fresh one.
 */
#include "runtime/store/LocalStore.h"

#include "runtime/store/Cbor.h"
#include "runtime/store/Sqlite.h"


#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rt {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The name is joined to the folder to make the file's path, so separators and dot names, which
// would lead elsewhere, are refused, as is a zero byte, which would end the path early in C calls.
bool plainFileName(const std::string& n)
{
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
           n.find('\\') == std::string::npos && n.find('\0') == std::string::npos;
}

bool isDamage(int code)
{
    // Extended result codes carry the primary code in their low byte: 779 (a corrupt index) & 0xff
    // gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Codes of a folder or file the process may not write.
bool refusesWriting(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

bool heldByAnother(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// How long opening waits for another process's write to end; start-up may
// wait, a frame may not (flushes do not wait at all).
constexpr int kOpenLockWaitMs = 2000;

} // namespace

LocalStore::LocalStore(const std::filesystem::path& folder, std::string name)
    : name_(std::move(name)), folder_(folder)
{
    // A bad name throws, whereas a file that cannot be opened is reported and leaves the store
    // working in memory.
    if (!plainFileName(name_)) throw std::invalid_argument("store name must be a plain file name: " + name_);
    file_ = folder_ / (name_ + ".db");
    open();
}

// Closing does not flush, so changes still pending here are lost unless flush was called before.
LocalStore::~LocalStore() { closeDatabase(); }

void LocalStore::report(const std::string& what) const
{
    std::cerr << "store " << name_ << ": " << what << '\n';
}

// Tries read-write first. If writing is refused it tries a plain read-only open, then an immutable
// one; damage found on the way leads to setAside, and other failures leave the file untouched.
void LocalStore::open()
{
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        report("cannot create folder " + folder_.string() + " (" + ec.message() + "); running without a file");
        openFailed_ = true;
        return;
    }
    std::string why;
    Verdict verdict = openDatabase(Access::ReadWrite, why);
    if (verdict == Verdict::Usable) {
        // A flush must never hold up a frame: a store another process holds is
        // told at once (the changes stay pending) instead of waited for.
        sqlite3_busy_timeout(db_, 0);
        mode_ = Mode::File;
        return;
    }
    // A failed attempt can leave an open handle and some rows already loaded; both must go before
    // the next one.
    closeDatabase();
    entries_.clear();
    if (verdict == Verdict::NotWritable) {
        // A folder (or file) that cannot be written may still hold good stores:
        // show what they hold and keep the changes in memory.
        std::string whyRead;
        verdict = openDatabase(Access::ReadOnly, whyRead);
        if (verdict != Verdict::Usable && verdict != Verdict::Damaged) {
            closeDatabase();
            verdict = openDatabase(Access::Immutable, whyRead);
        }
        if (verdict == Verdict::Usable) {
            mode_ = Mode::ReadOnly;
            report(file_.string() + " cannot be written (" + why +
                   "); the stored values are read, changes will not be kept");
            return;
        }
        closeDatabase();
        entries_.clear();
        if (verdict != Verdict::Damaged) {
            openFailed_ = true;
            report(folder_.string() + " cannot be written (" + why + "); running without a file, changes will not be kept");
            return;
        }
        // The damage was found by the reading attempt, so its reason replaces the one about
        // writing in the report.
        why = whyRead;
    }
    openFailed_ = true;
    if (verdict != Verdict::Damaged) {
        report("cannot open " + file_.string() + " (" + why + "); running without a file, the file is left as it is");
        return;
    }
    setAside(why);
}

// Opens the file, checks it and loads its rows. db_ may be left open on failure too, so the caller
// closes it for any verdict but Usable; why is set in those cases.
LocalStore::Verdict LocalStore::openDatabase(Access access, std::string& why)
{
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string location = file_.string();
    if (access == Access::ReadOnly) flags = SQLITE_OPEN_READONLY;
    if (access == Access::Immutable) {
        // Without its shared-memory file, which a folder that cannot be
        // written cannot take, a file is read as it lies on the disk.
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        location = sqlite::fileUri(location) + "?mode=ro&immutable=1";
    }
    const int rc = sqlite3_open_v2(location.c_str(), &db_, flags, nullptr);
    // NotWritable is given for read-write access alone, since it is what sends open on to the
    // reading attempts. The same code from a reading attempt is simply Unusable.
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        if (isDamage(code)) return Verdict::Damaged;
        return access == Access::ReadWrite && refusesWriting(code) ? Verdict::NotWritable : Verdict::Unusable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenLockWaitMs);
    // SQLite may open a write-protected file read-only and still return SQLITE_OK, so the handle
    // has to be asked.
    if (access == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return Verdict::NotWritable;
    }

    // Judge the file before changing anything in it.
    std::vector<std::string> rows;
    // A sound database answers with the single row "ok"; otherwise the rows describe the problems
    // found.
    if (int r = sqlite::run(db_, "PRAGMA quick_check", &rows); r != SQLITE_OK) return fail(r);
    if (rows.size() != 1 || rows[0] != "ok") {
        why = "integrity check failed: " + (rows.empty() ? std::string("no answer") : rows[0]);
        return Verdict::Damaged;
    }
    rows.clear();
    if (int r = sqlite::run(db_, "SELECT name FROM sqlite_schema WHERE type = 'table'", &rows); r != SQLITE_OK)
        return fail(r);
    // No tables means a new file, which is accepted. Otherwise kv must be the sole table: kv
    // beside a second one gives two rows and is refused.
    const bool empty = rows.empty();
    if (!empty && !(rows.size() == 1 && rows[0] == "kv" && keyedTable())) {
        // Also a table of our name made by another hand: a table without its
        // key would take every flush as new rows beside the old ones.
        why = "a database of something else";
        return Verdict::Damaged;
    }
    if (access == Access::ReadWrite) {
        rows.clear();
        if (int r = sqlite::run(db_, "PRAGMA journal_mode=WAL", &rows); r != SQLITE_OK) return fail(r);
        if (rows.empty() || rows[0] != "wal") {
            why = "cannot switch to write-ahead logging";
            return Verdict::Unusable;
        }
        if (int r = sqlite::run(db_, "PRAGMA synchronous=FULL"); r != SQLITE_OK) return fail(r);
        if (int r = sqlite::run(db_, "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY NOT NULL, v BLOB NOT NULL) "
                                     "WITHOUT ROWID");
            r != SQLITE_OK)
            return fail(r);
    } else if (empty) {
        // A reading attempt creates no table, so the SELECT in loadRows would fail here.
        return Verdict::Usable; // nothing stored yet
    }
    return loadRows(why);
}

bool LocalStore::keyedTable()
{
    // Exactly the two columns, the key the only primary key.
    sqlite::Statement st(db_, "PRAGMA table_info(kv)");
    if (!st.ok()) return false;
    // Column 1 of table_info is the name, column 5 the position in the primary key, 0 for none. A
    // key over (k, v) would give v the value 2 and be refused.
    std::map<std::string, int> pk;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        const auto* n = sqlite3_column_text(st.get(), 1);
        pk[n ? reinterpret_cast<const char*>(n) : ""] = sqlite3_column_int(st.get(), 5);
    }
    return pk.size() == 2 && pk.count("k") && pk.count("v") && pk["k"] == 1 && pk["v"] == 0;
}

// Copies the rows undecoded, so a value that is never asked for costs no parsing.
LocalStore::Verdict LocalStore::loadRows(std::string& why)
{
    sqlite::Statement st(db_, "SELECT k, v FROM kv");
    if (!st.ok()) {
        why = sqlite3_errmsg(db_);
        return Verdict::Damaged;
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* k = sqlite3_column_text(st.get(), 0);
        const std::string key = k ? reinterpret_cast<const char*>(k) : "";
        const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(st.get(), 1));
        const int n = sqlite3_column_bytes(st.get(), 1);
        // SQLite returns a null pointer for an empty blob; the entry then gets empty raw bytes.
        entries_[key].raw.assign(blob, blob + (blob ? n : 0));
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        // A lock or a read error says nothing about the contents, so it must not lead to the file
        // being moved aside.
        return isDamage(rc) ? Verdict::Damaged : Verdict::Unusable;
    }
    return Verdict::Usable;
}

void LocalStore::closeDatabase()
{
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Needs the database closed and entries_ empty, as open leaves them. Once the bad file is renamed,
// a new one is created under the old name.
void LocalStore::setAside(const std::string& why)
{
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::filesystem::path aside;
    std::error_code ec;
    // A rename may replace an existing file, so a free name is looked for: the second file set
    // aside within one second gets "-1" at the end, the next "-2".
    for (int i = 0;; ++i) {
        aside = file_;
        aside += ".bad-" + std::to_string(now) + (i ? "-" + std::to_string(i) : "");
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        report(file_.string() + " is damaged (" + why + ") and cannot be moved aside (" + ec.message() +
               "); running without a file, the file is left as it is");
        return;
    }
    // The journal files belong to the bad file; a fresh database must not
    // pick them up.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        auto from = file_;
        from += suffix;
        // The suffix goes after the new name, so the journal files still pair with the database
        // they belong to.
        auto to = aside;
        to += suffix;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
    }
    report(file_.string() + " is damaged (" + why + "); kept as " + aside.string() + ", starting empty");

    std::string why2;
    if (openDatabase(Access::ReadWrite, why2) != Verdict::Usable) {
        closeDatabase();
        report("cannot create a new " + file_.string() + " (" + why2 + "); running without a file");
        return;
    }
    sqlite3_busy_timeout(db_, 0);
    mode_ = Mode::File;
}

// Parses the raw bytes on first use and then frees them; from there on e.value is set. An
// unreadable value becomes null in memory without being marked dirty, so its row stays in the file
// until the key is set, edited or removed.
LocalStore::Value& LocalStore::decoded(const std::string& key, Entry& e) const
{
    if (!e.value) {
        try {
            e.value = std::make_shared<Value>(nlohmann::json::from_cbor(e.raw));
        } catch (const std::exception& ex) {
            report("value of key \"" + key + "\" cannot be read (" + ex.what() + "); taken as absent");
            e.value = std::make_shared<Value>();
        }
        e.raw = {};
    }
    return *e.value;
}

// A missing key and a null value look the same to the caller.
const LocalStore::Value& LocalStore::value(const std::string& key) const
{
    static const Value null;
    const auto it = entries_.find(key);
    return it == entries_.end() ? null : decoded(it->first, it->second);
}

bool LocalStore::has(const std::string& key) const { return !value(key).is_null(); }

void LocalStore::set(const std::string& key, Value v)
{
    // Null stands for absence throughout the store, so setting it deletes the key.
    if (v.is_null()) {
        remove(key);
        return;
    }
    auto& e = entries_[key];
    e.raw = {};
    if (e.value)
        *e.value = std::move(v); // a shared handle stays attached
    else
        e.value = std::make_shared<Value>(std::move(v));
    dirty_.insert(key);
}

void LocalStore::remove(const std::string& key)
{
    // A caller still holding a shared handle keeps its object, but it is detached: later changes
    // to it are no longer written.
    entries_.erase(key);
    watched_.erase(key);
    dirty_.insert(key);
}

LocalStore::Value& LocalStore::edit(const std::string& key)
{
    const auto [it, added] = entries_.try_emplace(key);
    // A new entry has no raw bytes to parse, so it gets a null value before decoded sees it. If
    // the caller leaves it null, flush deletes the key.
    if (added) it->second.value = std::make_shared<Value>();
    Value& v = decoded(it->first, it->second);
    // Marked once, at the call. A change made through the reference after the next flush is missed
    // unless the key is watched or edit is called again.
    dirty_.insert(key);
    return v;
}

std::shared_ptr<LocalStore::Value> LocalStore::share(const std::string& key)
{
    const auto it = entries_.find(key);
    if (it == entries_.end() || decoded(it->first, it->second).is_null()) return nullptr;
    if (!watched_.count(key)) {
        Watched w;
        // For a clean key the current encoding stands for what the file holds, and flush compares
        // against it. A dirty key differs from the file, so known is left unset; flush writes it
        // through dirty_ and fills the record then.
        if (!dirty_.count(key)) {
            w.written = cbor::encode(*it->second.value);
            w.known = true;
        }
        watched_.emplace(key, std::move(w));
    }
    return it->second.value;
}

void LocalStore::adopt(const std::string& key, std::shared_ptr<Value> object)
{
    if (!object) {
        remove(key);
        return;
    }
    auto& e = entries_[key];
    e.raw = {};
    // The store takes the caller's object itself, not a copy. Handles shared earlier for this key
    // keep the old object and no longer reach the store.
    e.value = std::move(object);
    watched_[key] = Watched{};
    dirty_.insert(key);
}

// Writes all operations or none. The keys and blobs are bound without copying, so ops and the sets
// its keys point into must stay unchanged until this returns.
bool LocalStore::write(const std::vector<Op>& ops)
{
    // Takes the write lock at the start, so a store held elsewhere is noticed before any row is
    // touched.
    int rc = sqlite::run(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        sqlite::Statement put(db_, "INSERT OR REPLACE INTO kv(k, v) VALUES(?1, ?2)");
        sqlite::Statement del(db_, "DELETE FROM kv WHERE k = ?1");
        if (!put.ok()) rc = sqlite3_errcode(db_);
        if (!del.ok()) rc = sqlite3_errcode(db_);
        for (std::size_t i = 0; rc == SQLITE_OK && i < ops.size(); ++i) {
            const Op& op = ops[i];
            sqlite3_stmt* st = op.blob ? put.get() : del.get();
            // A statement that has been stepped must be reset before it takes new bindings.
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, op.key->data(), static_cast<int>(op.key->size()), SQLITE_STATIC);
            if (op.blob)
                sqlite3_bind_blob(st, 2, op.blob->data(), static_cast<int>(op.blob->size()), SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE) rc = sqlite3_errcode(db_);
        }
        if (rc == SQLITE_OK) rc = sqlite::run(db_, "COMMIT");
        if (rc != SQLITE_OK) {
            // Copied before ROLLBACK, which would replace the connection's error message.
            const std::string why = sqlite3_errmsg(db_);
            sqlite::run(db_, "ROLLBACK");
            failed(rc, why);
            return false;
        }
        flushFailing_ = false;
        return true;
    }
    failed(rc, sqlite3_errmsg(db_));
    return false;
}

void LocalStore::failed(int code, const std::string& why)
{
    // Said once until a flush gets through again.
    if (flushFailing_) return;
    flushFailing_ = true;
    if (heldByAnother(code))
        report("another process holds " + file_.string() + "; changes are kept in memory for a later flush");
    else
        report("flush failed (" + why + "); changes kept for the next flush");
}

// Returns true when nothing is left to write. On false, dirty_ and watched_ are unchanged, so the
// next call gathers the same changes again, with any newer ones.
bool LocalStore::flush()
{
    // What to write: every key marked changed, and every watched key whose
    // encoding moved away from what was last written.
    std::vector<Op> ops;
    for (const auto& key : dirty_) {
        const auto it = entries_.find(key);
        if (it != entries_.end() && !it->second.value) continue; // untouched since read
        if (it == entries_.end() || it->second.value->is_null())
            ops.push_back({&key, std::nullopt});
        else
            ops.push_back({&key, cbor::encode(*it->second.value)});
    }
    for (auto& [key, w] : watched_) {
        // Already gathered above; a second operation for the key would be redundant.
        if (dirty_.count(key)) continue;
        // A watched key has an entry with a decoded value: share and adopt see to that, and remove
        // drops both together.
        const auto& v = *entries_.at(key).value;
        // An encoding has at least one byte, so an empty written with known set means the row is
        // already gone and needs no second delete.
        if (v.is_null()) {
            // The holder emptied it: delete once.
            if (!w.known || !w.written.empty()) ops.push_back({&key, std::nullopt});
            continue;
        }
        // Changing {"a":1} to {"a":2} through a handle turns the last byte from 01 to 02, which is
        // enough to have it written.
        Bytes b = cbor::encode(v);
        if (!w.known || b != w.written) ops.push_back({&key, std::move(b)});
    }

    if (!ops.empty()) {
        if (mode_ != Mode::File) return false; // said once when the store was opened
        if (!write(ops)) return false;
        // Recorded after the commit alone; doing it earlier would make a failed write look done
        // and lose the change.
        for (auto& op : ops) {
            const auto w = watched_.find(*op.key);
            if (w == watched_.end()) continue;
            w->second.written = op.blob ? std::move(*op.blob) : Bytes();
            w->second.known = true;
        }
    }
    // Must come after the loop above, since op.key may point into dirty_.
    dirty_.clear();

    // Stop watching values that no caller holds any more.
    for (auto it = watched_.begin(); it != watched_.end();) {
        // A count of 1 means the entry is the sole owner. This point is reached after a successful
        // flush, so the last change made through a dropped handle is written before its watch
        // ends.
        const auto e = entries_.find(it->first);
        if (e == entries_.end() || e->second.value.use_count() == 1)
            it = watched_.erase(it);
        else
            ++it;
    }
    return true;
}

} // namespace rt
