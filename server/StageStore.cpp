/*
 * Keeps stages, install counts and push registrations in one SQLite file, with writes and reads on
 * separate connections. An upload goes from save() into a queue, and one of the waiting threads
 * writes the whole queue through writeBatch() and saveOne(), then wakes the others. The install
 * and push records write on the same connection and take turns with the batches by writeMutex_.
 * Each read borrows a connection from a pool through ReaderLease and hands it back when the call
 * ends.
 */
#include "server/StageStore.h"

#include <ctime>

#include "server/StageRules.h"

namespace stageserver {

namespace {
// The stages table has no integer key of its own, so count() and at() rest on SQLite's implicit
// rowid. The primary keys of the other two tables are what the ON CONFLICT clauses of
// recordInstall() and recordPush() match.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS stages (
  id TEXT NOT NULL UNIQUE,
  data TEXT NOT NULL,
  param1 TEXT NOT NULL,
  param2 TEXT NOT NULL,
  skin INTEGER NOT NULL,
  picture BLOB,
  created INTEGER NOT NULL,
  updated INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS installs (
  day INTEGER NOT NULL,
  os INTEGER NOT NULL,
  times INTEGER NOT NULL,
  PRIMARY KEY (day, os)
);
CREATE TABLE IF NOT EXISTS push_registrations (
  registration_id TEXT PRIMARY KEY,
  app_id TEXT NOT NULL,
  client_id TEXT NOT NULL,
  apn_div TEXT NOT NULL,
  first_seen INTEGER NOT NULL,
  last_seen INTEGER NOT NULL,
  times INTEGER NOT NULL
);
)sql";

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Reads columns by position, so a SELECT used with it must list id, data, param1, param2, skin in
// this order, as find() and at() do.
Stage stageOf(const Statement& st) {
    return Stage{st.text(0), st.text(1), st.text(2), st.text(3), static_cast<int>(st.integer(4))};
}
} // namespace

// A reader connection borrowed for one call.
class StageStore::ReaderLease {
public:
    explicit ReaderLease(StageStore& store) : store_(store), db_(store.takeReader()) {}
    // The callers declare their Statement after the lease, so it is destroyed first and the
    // connection goes back with no statement open on it.
    ~ReaderLease() { store_.giveBack(std::move(db_)); }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    Database& db() { return *db_; }

private:
    StageStore& store_;
    std::unique_ptr<Database> db_;
};

StageStore::StageStore(const std::filesystem::path& file) : file_(file), writer_(std::make_unique<Database>(file)) {
    writer_->exec(kSchema);
}

StageStore::~StageStore() = default;

std::unique_ptr<Database> StageStore::takeReader() {
    {
        std::lock_guard<std::mutex> lock(readersMutex_);
        if (!readers_.empty()) {
            auto db = std::move(readers_.back());
            readers_.pop_back();
            return db;
        }
    }
    // Opened outside the lock, so a slow open does not hold up other readers. The pool grows to
    // the largest number of reads that ever ran at once.
    return std::make_unique<Database>(file_);
}

void StageStore::giveBack(std::unique_ptr<Database> db) {
    std::lock_guard<std::mutex> lock(readersMutex_);
    readers_.push_back(std::move(db));
}

std::string StageStore::save(const std::string& knownId, const Stage& stage, const std::string& png) {
    // Uploads that come while another batch is being written wait for the
    // next one: a batch is one transaction and one sync to the disk, and
    // whoever finds no batch being written writes the waiting ones.
    Upload job{&knownId, &stage, &png, {}, {}, false};
    std::unique_lock<std::mutex> lock(queueMutex_);
    // The queue holds a pointer to this call's own stack, which stays valid because the loop below
    // does not end before the job is done.
    queue_.push_back(&job);
    while (!job.done) {
        if (writing_) {
            queueDone_.wait(lock);
            continue;
        }
        writing_ = true;
        std::vector<Upload*> batch;
        // Taking the whole queue leaves it empty for uploads that arrive during the write. The
        // batch includes this thread's own job, so one turn as writer is enough.
        batch.swap(queue_);
        // The queue's lock must be free during the disk write, or later uploads could not queue up
        // to form the next batch.
        lock.unlock();
        writeBatch(batch);
        lock.lock();
        writing_ = false;
        for (Upload* u : batch) u->done = true;
        // Wakes everyone: those whose job is done return, and one of the others finds writing_
        // false and writes the next batch.
        queueDone_.notify_all();
    }
    if (job.error) std::rethrow_exception(job.error);
    return job.id;
}

void StageStore::writeBatch(const std::vector<Upload*>& batch) {
    try {
        // Locked before the transaction begins and released after it ends, so no install or push
        // record can slip into the batch on the shared connection.
        std::lock_guard<std::mutex> lock(writeMutex_);
        Transaction tx(*writer_);
        const std::int64_t t = now();
        for (Upload* u : batch) u->id = saveOne(*u->knownId, *u->stage, *u->png, t);
        tx.commit();
    } catch (...) {
        // Nothing of the batch is stored: every one of its uploads fails.
        for (Upload* u : batch) u->error = std::current_exception();
    }
}

std::string StageStore::saveOne(const std::string& knownId, const Stage& stage, const std::string& png,
                                std::int64_t t) {
    if (!knownId.empty()) {
        Statement up(*writer_, "UPDATE stages SET data=?1, param1=?2, param2=?3, skin=?4, picture=?5, updated=?6 "
                               "WHERE id=?7");
        up.bind(1, stage.data).bind(2, stage.param1).bind(3, stage.param2).bind(4, std::int64_t{stage.skin});
        up.bindBlob(5, png).bind(6, t).bind(7, knownId);
        up.step();
        // The id is unique, so the update changes one row or none. With none, the id is unknown
        // and the stage goes on to be inserted under a new one.
        if (writer_->changes() == 1) return knownId;
    }
    // Runs on the writer's connection, so it also sees ids inserted earlier in the same
    // uncommitted batch.
    Statement exists(*writer_, "SELECT 1 FROM stages WHERE id=?1");
    std::string id;
    while (true) { // a repeat of 128 random bits: never, but cheap to rule out
        id = newStageId();
        exists.bind(1, id);
        if (!exists.step()) break;
        exists.reset();
    }
    Statement in(*writer_, "INSERT INTO stages (id, data, param1, param2, skin, picture, created, updated) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)");
    in.bind(1, id).bind(2, stage.data).bind(3, stage.param1).bind(4, stage.param2).bind(5, std::int64_t{stage.skin});
    in.bindBlob(6, png).bind(7, t);
    in.step();
    return id;
}

std::optional<Stage> StageStore::find(const std::string& id) {
    ReaderLease lease(*this);
    Statement st(lease.db(), "SELECT id, data, param1, param2, skin FROM stages WHERE id=?1");
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    return stageOf(st);
}

std::optional<std::string> StageStore::picture(const std::string& id) {
    ReaderLease lease(*this);
    Statement st(lease.db(), "SELECT picture FROM stages WHERE id=?1");
    st.bind(1, id);
    // Two cases give nothing: no such stage, and a stage whose picture is NULL.
    if (!st.step() || st.isNull(0)) return std::nullopt;
    return st.blob(0);
}

bool StageStore::hasPicture(const std::string& id) {
    ReaderLease lease(*this);
    // SQLite takes a blob's length from the row's header: the picture itself is never read.
    Statement st(lease.db(), "SELECT length(picture) IS NOT NULL FROM stages WHERE id=?1");
    st.bind(1, id);
    return st.step() && st.integer(0) != 0;
}

std::int64_t StageStore::count() {
    // Rows are numbered 1, 2, 3... and never deleted, so the largest number is the count.
    ReaderLease lease(*this);
    // A batch rolled back leaves no gap, since SQLite gives a new row the largest rowid plus one.
    // On an empty table max() is NULL, which becomes 0.
    Statement st(lease.db(), "SELECT ifnull(max(rowid), 0) FROM stages");
    return st.step() ? st.integer(0) : 0;
}

std::optional<Stage> StageStore::at(std::int64_t index) {
    ReaderLease lease(*this);
    Statement st(lease.db(), "SELECT id, data, param1, param2, skin FROM stages WHERE rowid >= ?1 ORDER BY rowid LIMIT 1");
    // Index 0 asks for row 1. With 5 stages, index 5 asks for row 6 or later and finds none.
    // Replacing a stage keeps its row, and so its place.
    st.bind(1, index + 1);
    if (!st.step()) return std::nullopt;
    return stageOf(st);
}

void StageStore::recordInstall(int os, std::int64_t unixDay) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    // The first ping of a day and os inserts a row with times 1; a third one raises it to 3.
    Statement st(*writer_, "INSERT INTO installs (day, os, times) VALUES (?1, ?2, 1) "
                           "ON CONFLICT (day, os) DO UPDATE SET times = times + 1");
    st.bind(1, unixDay).bind(2, std::int64_t{os});
    st.step();
}

void StageStore::recordPush(const PushRegistration& reg, std::int64_t unixSeconds) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    // A known registration keeps its first_seen; the rest is overwritten and times goes up by one.
    Statement st(*writer_, "INSERT INTO push_registrations "
                           "(registration_id, app_id, client_id, apn_div, first_seen, last_seen, times) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?5, 1) ON CONFLICT (registration_id) DO UPDATE SET "
                           "app_id = ?2, client_id = ?3, apn_div = ?4, last_seen = ?5, times = times + 1");
    st.bind(1, reg.registrationId).bind(2, reg.appId).bind(3, reg.clientId).bind(4, reg.apnDiv).bind(5, unixSeconds);
    st.step();
}

std::int64_t StageStore::installs(int os) {
    ReaderLease lease(*this);
    Statement st(lease.db(), "SELECT ifnull(sum(times), 0) FROM installs WHERE os=?1");
    st.bind(1, std::int64_t{os});
    return st.step() ? st.integer(0) : 0;
}

std::int64_t StageStore::pushRegistrations() {
    ReaderLease lease(*this);
    Statement st(lease.db(), "SELECT count(*) FROM push_registrations");
    return st.step() ? st.integer(0) : 0;
}

} // namespace stageserver
