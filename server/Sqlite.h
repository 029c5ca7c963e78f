#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace stageserver {

struct SqliteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One connection to a database file in WAL mode with synchronous=FULL: a
// commit is on the disk when it returns, and readers on other connections
// go on while one writer commits.
class Database {
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const char* sql);
    std::int64_t changes() const;
    sqlite3* handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement; binds count from 1, columns from 0. Errors throw.
class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::int64_t value);
    Statement& bindBlob(int index, std::string_view bytes); // empty bytes bind NULL
    // True while there is a row to read; false when the statement is done.
    bool step();
    // Ready to bind and step again.
    void reset();
    std::string text(int column) const;
    std::int64_t integer(int column) const;
    std::string blob(int column) const;
    bool isNull(int column) const;

private:
    Database& db_;
    sqlite3_stmt* st_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back when left without commit().
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool open_ = true;
};

} // namespace stageserver
