#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/Sqlite.h"

namespace stageserver {

// A stage as it travels: its id, the three layers in text form and its skin.
struct Stage {
    std::string id;
    std::string data;
    std::string param1;
    std::string param2;
    int skin = 1;
};

struct PushRegistration {
    std::string registrationId;
    std::string appId;
    std::string clientId;
    std::string apnDiv;
};

// The players' stages, with their pictures, and what the install pings and
// the push registrations told, in one SQLite file. Safe to use from the
// server's threads: writes take turns on one connection, reads run on
// connections of their own beside them.
//
// Durability: every write is in a transaction committed to the disk (WAL,
// synchronous=FULL) before the call returns, so an upload answered "OK"
// survives a kill of the server or a power cut. Uploads that arrive together
// share one transaction (a group commit), so many clients at once cost few
// syncs. Stages are never deleted.
class StageStore {
public:
    explicit StageStore(const std::filesystem::path& file);
    ~StageStore();
    StageStore(const StageStore&) = delete;
    StageStore& operator=(const StageStore&) = delete;

    // Stores an upload. A stage stored under `knownId` is replaced and keeps
    // its id; anything else ("" or an id the store does not hold) is stored
    // under a new id. Returns the id the stage is stored under.
    std::string save(const std::string& knownId, const Stage& stage, const std::string& png);
    std::optional<Stage> find(const std::string& id);
    // The stage's PNG picture, or nothing when it has none.
    std::optional<std::string> picture(const std::string& id);
    // Whether the stage is stored with a picture, learnt without reading it.
    bool hasPicture(const std::string& id);
    // How many stages are stored (stages are never deleted).
    std::int64_t count();
    // The stage numbered `index` (0 to count() - 1) in upload order.
    std::optional<Stage> at(std::int64_t index);

    void recordInstall(int os, std::int64_t unixDay);
    void recordPush(const PushRegistration& reg, std::int64_t unixSeconds);
    std::int64_t installs(int os);
    std::int64_t pushRegistrations();

private:
    class ReaderLease;
    // One upload waiting for its batch.
    struct Upload {
        const std::string* knownId;
        const Stage* stage;
        const std::string* png;
        std::string id;
        std::exception_ptr error;
        bool done = false;
    };
    void writeBatch(const std::vector<Upload*>& batch);
    std::string saveOne(const std::string& knownId, const Stage& stage, const std::string& png, std::int64_t t);

    std::unique_ptr<Database> takeReader();
    void giveBack(std::unique_ptr<Database> db);

    std::filesystem::path file_;
    std::mutex writeMutex_;
    std::unique_ptr<Database> writer_;
    std::mutex queueMutex_;
    std::condition_variable queueDone_;
    std::vector<Upload*> queue_;
    bool writing_ = false;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Database>> readers_;
};

} // namespace stageserver
