#include "runtime/store/LocalStore.h"

#include <sqlite3.h>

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

bool plainFileName(const std::string& n)
{
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
           n.find('\\') == std::string::npos && n.find('\0') == std::string::npos;
}

bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement that may give rows; collects the first column of each.
int run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (rows) {
            const auto* t = sqlite3_column_text(st, 0);
            rows->emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* get() { return st_; }

private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_OK;
};

// CBOR, written straight into one buffer: the library's own writer spends
// most of a play-history flush growing its output byte by byte.
class CborWriter {
public:
    Bytes finish()
    {
        out_.resize(len_);
        return std::move(out_);
    }

    void value(const nlohmann::json& v)
    {
        using T = nlohmann::json::value_t;
        switch (v.type()) {
        case T::null:
        case T::discarded: put(0xF6); break;
        case T::boolean: put(*v.get_ptr<const nlohmann::json::boolean_t*>() ? 0xF5 : 0xF4); break;
        case T::number_unsigned: head(0, *v.get_ptr<const nlohmann::json::number_unsigned_t*>()); break;
        case T::number_integer: {
            const std::int64_t n = *v.get_ptr<const nlohmann::json::number_integer_t*>();
            if (n >= 0)
                head(0, static_cast<std::uint64_t>(n));
            else
                head(1, static_cast<std::uint64_t>(-(n + 1)));
            break;
        }
        case T::number_float: {
            const double d = *v.get_ptr<const nlohmann::json::number_float_t*>();
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            room(9);
            out_[len_++] = 0xFB;
            for (int shift = 56; shift >= 0; shift -= 8) out_[len_++] = static_cast<std::uint8_t>(bits >> shift);
            break;
        }
        case T::string: text(v.get_ref<const std::string&>()); break;
        case T::binary: {
            const auto& b = v.get_binary();
            head(2, b.size());
            bytes(b.data(), b.size());
            break;
        }
        case T::array: {
            const auto& a = *v.get_ptr<const nlohmann::json::array_t*>();
            head(4, a.size());
            for (const auto& e : a) value(e);
            break;
        }
        case T::object: {
            const auto& o = *v.get_ptr<const nlohmann::json::object_t*>();
            head(5, o.size());
            for (const auto& [k, e] : o) {
                text(k);
                value(e);
            }
            break;
        }
        }
    }

private:
    void room(std::size_t n)
    {
        if (len_ + n > out_.size()) out_.resize(std::max(out_.size() * 2, len_ + n));
    }
    void put(std::uint8_t b)
    {
        room(1);
        out_[len_++] = b;
    }
    void bytes(const void* p, std::size_t n)
    {
        room(n);
        if (n) std::memcpy(out_.data() + len_, p, n);
        len_ += n;
    }
    void text(const std::string& s)
    {
        head(3, s.size());
        bytes(s.data(), s.size());
    }
    void head(std::uint8_t major, std::uint64_t n)
    {
        room(9);
        const auto m = static_cast<std::uint8_t>(major << 5);
        if (n < 24) {
            out_[len_++] = static_cast<std::uint8_t>(m | n);
            return;
        }
        int count = 8;
        std::uint8_t info = 27;
        if (n <= 0xFF) count = 1, info = 24;
        else if (n <= 0xFFFF) count = 2, info = 25;
        else if (n <= 0xFFFFFFFFu) count = 4, info = 26;
        out_[len_++] = static_cast<std::uint8_t>(m | info);
        for (int shift = (count - 1) * 8; shift >= 0; shift -= 8) out_[len_++] = static_cast<std::uint8_t>(n >> shift);
    }

    Bytes out_ = Bytes(256);
    std::size_t len_ = 0;
};

Bytes encode(const nlohmann::json& v)
{
    CborWriter w;
    w.value(v);
    return w.finish();
}

} // namespace

LocalStore::LocalStore(const std::filesystem::path& folder, std::string name)
    : name_(std::move(name)), folder_(folder)
{
    if (!plainFileName(name_)) throw std::invalid_argument("store name must be a plain file name: " + name_);
    file_ = folder_ / (name_ + ".db");
    open();
}

LocalStore::~LocalStore() { closeDatabase(); }

void LocalStore::report(const std::string& what) const
{
    std::cerr << "store " << name_ << ": " << what << '\n';
}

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
    bool damaged = false;
    if (openDatabase(why, damaged) && loadRows(why, damaged)) return;
    closeDatabase();
    entries_.clear();
    openFailed_ = true;
    if (!damaged) {
        report("cannot open " + file_.string() + " (" + why + "); running without a file, the file is left as it is");
        return;
    }
    setAside(why);
}

bool LocalStore::openDatabase(std::string& why, bool& damaged)
{
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        damaged = isDamage(code);
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Judge the file before changing anything in it.
    std::vector<std::string> rows;
    if (int r = run(db_, "PRAGMA quick_check", &rows); r != SQLITE_OK) return fail(r);
    if (rows.size() != 1 || rows[0] != "ok") {
        why = "integrity check failed: " + (rows.empty() ? std::string("no answer") : rows[0]);
        damaged = true;
        return false;
    }
    rows.clear();
    if (int r = run(db_, "SELECT name FROM sqlite_schema WHERE type = 'table'", &rows); r != SQLITE_OK)
        return fail(r);
    const bool ours = rows.empty() || (rows.size() == 1 && rows[0] == "kv" && Statement(db_, "SELECT k, v FROM kv").ok());
    if (!ours) {
        why = "a database of something else";
        damaged = true;
        return false;
    }
    rows.clear();
    if (int r = run(db_, "PRAGMA journal_mode=WAL", &rows); r != SQLITE_OK) return fail(r);
    if (rows.empty() || rows[0] != "wal") {
        why = "cannot switch to write-ahead logging";
        return false;
    }
    if (int r = run(db_, "PRAGMA synchronous=FULL"); r != SQLITE_OK) return fail(r);
    if (int r = run(db_, "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY NOT NULL, v BLOB NOT NULL) WITHOUT ROWID");
        r != SQLITE_OK)
        return fail(r);
    return true;
}

bool LocalStore::loadRows(std::string& why, bool& damaged)
{
    Statement st(db_, "SELECT k, v FROM kv");
    if (!st.ok()) {
        // A table of that name with other columns: not one of our stores.
        why = sqlite3_errmsg(db_);
        damaged = true;
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* k = sqlite3_column_text(st.get(), 0);
        const std::string key = k ? reinterpret_cast<const char*>(k) : "";
        const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(st.get(), 1));
        const int n = sqlite3_column_bytes(st.get(), 1);
        entries_[key].raw.assign(blob, blob + (blob ? n : 0));
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        damaged = isDamage(rc);
        return false;
    }
    return true;
}

void LocalStore::closeDatabase()
{
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void LocalStore::setAside(const std::string& why)
{
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::filesystem::path aside;
    std::error_code ec;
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
        auto to = aside;
        to += suffix;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
    }
    report(file_.string() + " is damaged (" + why + "); kept as " + aside.string() + ", starting empty");

    std::string why2;
    bool damaged2 = false;
    if (!openDatabase(why2, damaged2)) {
        closeDatabase();
        report("cannot create a new " + file_.string() + " (" + why2 + "); running without a file");
    }
}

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

const LocalStore::Value& LocalStore::value(const std::string& key) const
{
    static const Value null;
    const auto it = entries_.find(key);
    return it == entries_.end() ? null : decoded(it->first, it->second);
}

bool LocalStore::has(const std::string& key) const { return !value(key).is_null(); }

void LocalStore::set(const std::string& key, Value v)
{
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
    entries_.erase(key);
    watched_.erase(key);
    dirty_.insert(key);
}

LocalStore::Value& LocalStore::edit(const std::string& key)
{
    const auto [it, added] = entries_.try_emplace(key);
    if (added) it->second.value = std::make_shared<Value>();
    Value& v = decoded(it->first, it->second);
    dirty_.insert(key);
    return v;
}

std::shared_ptr<LocalStore::Value> LocalStore::share(const std::string& key)
{
    const auto it = entries_.find(key);
    if (it == entries_.end() || decoded(it->first, it->second).is_null()) return nullptr;
    if (!watched_.count(key)) {
        Watched w;
        if (!dirty_.count(key)) {
            w.written = encode(*it->second.value);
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
    e.value = std::move(object);
    watched_[key] = Watched{};
    dirty_.insert(key);
}

bool LocalStore::flush()
{
    // What to write: every key marked changed, and every watched key whose
    // encoding moved away from what was last written.
    struct Op {
        const std::string* key;
        std::optional<Bytes> blob; // none: delete
    };
    std::vector<Op> ops;
    for (const auto& key : dirty_) {
        const auto it = entries_.find(key);
        if (it != entries_.end() && !it->second.value) continue; // untouched since read
        if (it == entries_.end() || it->second.value->is_null())
            ops.push_back({&key, std::nullopt});
        else
            ops.push_back({&key, encode(*it->second.value)});
    }
    for (auto& [key, w] : watched_) {
        if (dirty_.count(key)) continue;
        const auto& v = *entries_.at(key).value;
        if (v.is_null()) {
            // The holder emptied it: delete once.
            if (!w.known || !w.written.empty()) ops.push_back({&key, std::nullopt});
            continue;
        }
        Bytes b = encode(v);
        if (!w.known || b != w.written) ops.push_back({&key, std::move(b)});
    }

    if (!ops.empty()) {
        if (!db_) return false;
        bool ok = run(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
        if (ok) {
            Statement put(db_, "INSERT OR REPLACE INTO kv(k, v) VALUES(?1, ?2)");
            Statement del(db_, "DELETE FROM kv WHERE k = ?1");
            ok = put.ok() && del.ok();
            for (std::size_t i = 0; ok && i < ops.size(); ++i) {
                auto& op = ops[i];
                sqlite3_stmt* st = op.blob ? put.get() : del.get();
                sqlite3_reset(st);
                sqlite3_bind_text(st, 1, op.key->data(), static_cast<int>(op.key->size()), SQLITE_STATIC);
                if (op.blob)
                    sqlite3_bind_blob(st, 2, op.blob->data(), static_cast<int>(op.blob->size()), SQLITE_STATIC);
                ok = sqlite3_step(st) == SQLITE_DONE;
            }
            ok = ok && run(db_, "COMMIT") == SQLITE_OK;
            if (!ok) {
                const std::string why = sqlite3_errmsg(db_);
                run(db_, "ROLLBACK");
                if (!flushFailing_) report("flush failed (" + why + "); changes kept for the next flush");
                flushFailing_ = true;
                return false;
            }
        } else {
            if (!flushFailing_) report(std::string("flush failed (") + sqlite3_errmsg(db_) + ")");
            flushFailing_ = true;
            return false;
        }
        flushFailing_ = false;
        for (auto& op : ops) {
            const auto w = watched_.find(*op.key);
            if (w == watched_.end()) continue;
            w->second.written = op.blob ? *op.blob : Bytes();
            w->second.known = true;
        }
    }
    dirty_.clear();

    // Stop watching values that no caller holds any more.
    for (auto it = watched_.begin(); it != watched_.end();) {
        const auto e = entries_.find(it->first);
        if (e == entries_.end() || e->second.value.use_count() == 1)
            it = watched_.erase(it);
        else
            ++it;
    }
    return true;
}

} // namespace rt
