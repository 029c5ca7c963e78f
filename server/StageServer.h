#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "server/ServerContext.h"

namespace httplib {
class Server;
}

namespace stageserver {

class OperatorFiles;
class Pages;
class Routes;
class StageStore;

// One server for every host's paths (the sharing, API, site and push hosts'
// paths do not clash), so one loopback port stands for all four.
class StageServer {
public:
    struct Options {
        std::filesystem::path data;  // the stages' database and the operator's files
        std::filesystem::path share; // the shipped pages/ and seed/ folders
        Limits limits;
        int threads = 64; // a keep-alive connection holds one while it lasts
    };
    using Log = std::function<void(const std::string&)>;

    StageServer(Options options, Log log);
    ~StageServer();
    StageServer(const StageServer&) = delete;
    StageServer& operator=(const StageServer&) = delete;

    // Binds the address and port (0 picks a free one); returns the port.
    // Throws when the port cannot be had.
    int bind(const std::string& address, int port);
    // Serves until stop(); returns at once when bind() did not succeed.
    void run();
    // Safe from any thread. A stop() that comes before run() has begun
    // listening keeps run() from starting; between the two, call it again.
    void stop();
    bool running() const;

    StageStore& store() { return *store_; }

private:
    Options options_;
    Log log_;
    std::unique_ptr<StageStore> store_;
    std::unique_ptr<OperatorFiles> files_;
    std::unique_ptr<Pages> pages_;
    std::unique_ptr<ServerContext> context_;
    std::unique_ptr<Routes> routes_;
    std::unique_ptr<httplib::Server> http_;
    bool bound_ = false;
    int listenFd_ = -1;
    std::atomic<bool> stopping_{false};
};

} // namespace stageserver
