#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace rt {

// A persistent dictionary of JSON values (numbers, texts, lists, keyed
// records), held in memory and written to its own SQLite database file,
// "<folder>/<name>.db", when flushed.
//
// Storage. One row per key; the value is kept as CBOR, so numbers, texts and
// their bytes come back exactly as they were set. The database runs in WAL
// mode with synchronous=FULL: a flush is one transaction whose commit is on
// the disk before flush() returns, so neither a killed process nor a power cut
// can leave a half-written store, and the next start reads the last flushed
// state. (synchronous=NORMAL would keep the file whole too, but a power cut
// could take back the last flushes.)
//
// Values are decoded on first use, so opening a store of 200 save slots reads
// the file but decodes only the keys the start-up looks at.
//
// Damage. A file that is not a database, or fails SQLite's quick check, is
// renamed aside to "<name>.db.bad-<unix time>" (with its journal files), a
// message goes to stderr, and the store starts empty. A single value that
// cannot be decoded reads as absent, with a message, and its row is left in
// the file as it is until the key is set again. A file
// that cannot be opened for another reason (no permission, locked) is left
// alone: the store runs in memory only and reports why.
//
// Nothing is written but by flush(): destroying the store loses what was not
// flushed, as a kill would.
//
// Null. A null value is the same as an absent key: value() gives null for
// both, and a key whose value is null when flushed is deleted from storage.
//
// Changing stored values where they lie. Two ways, both cheap:
//  - edit(key) gives a reference to the stored value for a change made now;
//    the key is marked changed at once. Use it for a change followed by a
//    flush (or more changes) in the same call.
//  - share(key) gives a handle to the stored value itself, for a caller that
//    keeps it and changes it later (the editor keeps the grids of a save slot
//    and changes their cells). While any handle lives, every flush, whoever
//    calls it, compares the value's encoding with what it last wrote and
//    writes it when it differs; the key stops being watched at the first
//    flush after the last handle is dropped. The cost of a flush is thus one
//    encoding of each value currently held by a caller, not of the store.
//  adopt(key, object) makes a caller's own object the stored value and
//  watches it the same way.
//  set() of a shared key changes the shared object itself, so the handle
//  stays attached; remove() detaches it (the holder keeps a private copy).
class LocalStore final {
public:
    using Value = nlohmann::json;

    // Opens or creates "<folder>/<name>.db"; creates the folder on demand.
    // `name` must be a plain file name (no separators, not "." or "..").
    LocalStore(const std::filesystem::path& folder, std::string name);
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

    // The value under `key`; null when absent.
    const Value& value(const std::string& key) const;
    bool has(const std::string& key) const;

    // Stores a copy of `v` under `key` (null removes the key).
    void set(const std::string& key, Value v);
    void remove(const std::string& key);

    // Mutable access to the stored value (null is inserted when absent); the
    // key counts as changed. The reference stays valid until the key is
    // removed or the store is destroyed.
    Value& edit(const std::string& key);

    // A handle to the stored value itself (null handle when absent); changes
    // through it are written by the next flush. See above.
    std::shared_ptr<Value> share(const std::string& key);

    // Makes the caller's object the stored value itself, as if it had been
    // obtained by share(): a new slot's grids become the store's own at their
    // first save. Handles to the value stored before are detached. A null
    // pointer removes the key.
    void adopt(const std::string& key, std::shared_ptr<Value> object);

    // Writes every changed key in one transaction; nothing is written when
    // nothing changed. Returns false when there was something to write and it
    // could not be written (the changes stay pending and the next flush tries
    // again), also when the store runs without a file.
    bool flush();

    // Whether some key waits for a flush (changes through shared handles are
    // seen only by flush itself).
    bool pending() const { return !dirty_.empty(); }

    // True when the store file was unusable at open and the store started
    // empty (renamed aside or not opened at all).
    bool startedEmptyAfterError() const { return openFailed_; }

private:
    struct Entry {
        std::shared_ptr<Value> value; // none until first used
        std::vector<std::uint8_t> raw; // the stored encoding until then
    };
    struct Watched {
        std::vector<std::uint8_t> written; // encoding last written (or read)
        bool known = false;  // false: not yet written since the watch began
    };
    struct Op {
        const std::string* key;
        std::optional<std::vector<std::uint8_t>> blob; // none: delete
    };
    // How the file is opened: to write, to read, or read as it lies on the
    // disk without its shared-memory file.
    enum class Access { ReadWrite, ReadOnly, Immutable };
    // What an attempt to open found.
    enum class Verdict { Usable, NotWritable, Damaged, Unusable };
    // What the store runs on: its file, its file without writing, memory alone.
    enum class Mode { File, ReadOnly, Memory };

    void open();
    Verdict openDatabase(Access access, std::string& why);
    bool keyedTable();
    Verdict loadRows(std::string& why);
    bool write(const std::vector<Op>& ops);
    void failed(int code, const std::string& why);
    void closeDatabase();
    void setAside(const std::string& why);
    void report(const std::string& what) const;
    Value& decoded(const std::string& key, Entry& e) const;

    std::string name_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    mutable std::map<std::string, Entry> entries_; // decoded on first use
    std::set<std::string> dirty_;
    std::map<std::string, Watched> watched_;
    Mode mode_ = Mode::Memory;
    bool openFailed_ = false;
    bool flushFailing_ = false;
};

} // namespace rt
