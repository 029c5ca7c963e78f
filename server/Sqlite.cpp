/*
 * Wraps an SQLite connection, its prepared statements and its transactions, so that destructors
 * release them and failures arrive as SqliteError. A Statement or Transaction keeps a reference to
 * its Database and must be gone before it. A statement is bound, stepped while rows come, read
 * between steps, and reset before it is bound again.
 */
#include "server/Sqlite.h"

#include <sqlite3.h>

namespace stageserver {

namespace {
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw SqliteError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}
} // namespace

Database::Database(const std::filesystem::path& file) {
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use one
    // Database at the same time.
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle that needs closing. The message belongs to that
        // handle, so it is copied first.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError("cannot open " + file.string() + ": " + why);
    }
    sqlite3_busy_timeout(db_, 10000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
}

Database::~Database() { sqlite3_close(db_); }

void Database::exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied and freed before the throw.
        const std::string why = msg ? msg : sqlite3_errmsg(db_);
        sqlite3_free(msg);
        throw SqliteError(std::string(sql).substr(0, 40) + ": " + why);
    }
}

std::int64_t Database::changes() const { return sqlite3_changes64(db_); }

Statement::Statement(Database& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &st_, nullptr) != SQLITE_OK) fail(db.handle(), "prepare");
}

Statement::~Statement() { sqlite3_finalize(st_); }

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before
    // step().
    if (sqlite3_bind_text(st_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_.handle(), "bind");
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(st_, index, value) != SQLITE_OK) fail(db_.handle(), "bind");
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    const int rc = bytes.empty() ? sqlite3_bind_null(st_, index)
                                 : sqlite3_bind_blob(st_, index, bytes.data(), static_cast<int>(bytes.size()),
                                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(db_.handle(), "bind");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_.handle(), "step");
}

void Statement::reset() {
    // Resetting alone keeps the old values; clearing makes a parameter that is not bound again
    // NULL.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

std::string Statement::text(int column) const {
    const auto* t = sqlite3_column_text(st_, column);
    // The text is fetched before its length, since fetching may convert the value and change its
    // size. NULL reads as an empty string.
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st_, column)))
             : std::string();
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(st_, column); }

std::string Statement::blob(int column) const {
    const void* b = sqlite3_column_blob(st_, column);
    return b ? std::string(static_cast<const char*>(b), static_cast<std::size_t>(sqlite3_column_bytes(st_, column)))
             : std::string();
}

bool Statement::isNull(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }

// Takes the write lock at once, so waiting for another writer happens here and not midway through
// the work.
Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!open_) return;
    // An exception leaving a destructor would end the program.
    try {
        db_.exec("ROLLBACK");
    } catch (const SqliteError&) {
        // A failed commit may already have ended the transaction.
    }
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // Reached only when COMMIT succeeded; after a failure the destructor still tries to roll back.
    open_ = false;
}

} // namespace stageserver
