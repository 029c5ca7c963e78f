#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/StageServer.h"

// Our stage server in the test's own process, on a free loopback port, with
// its data in the given folder and the pages and seed files of the source
// tree. Stops when destroyed.
class LocalStageServer final {
public:
    explicit LocalStageServer(const std::filesystem::path& data, stageserver::Limits limits = {});
    ~LocalStageServer();
    LocalStageServer(const LocalStageServer&) = delete;
    LocalStageServer& operator=(const LocalStageServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>": what every host setting of the game holds.
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& pathAndQuery) const { return base() + pathAndQuery; }
    stageserver::StageStore& store() { return server_->store(); }

    // Waits past the server's once-a-second look at its operator's files, so
    // the next request sees what the test has just written into the folder.
    static void letReread() { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); }

    // The shipped pages and seed files.
    static std::filesystem::path shareDir();

private:
    std::unique_ptr<stageserver::StageServer> server_;
    std::thread thread_;
    int port_ = 0;
};
