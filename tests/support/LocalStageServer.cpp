/*
 * Runs the stage server on a thread of its own, from construction to destruction.
 */
#include "tests/support/LocalStageServer.h"

#include <chrono>

LocalStageServer::LocalStageServer(const std::filesystem::path& data, stageserver::Limits limits) {
    server_ = std::make_unique<stageserver::StageServer>(stageserver::StageServer::Options{data, shareDir(), limits},
                                                         [](const std::string&) {});
    // Port 0 lets the system pick a free one.
    port_ = server_->bind("127.0.0.1", 0);
    thread_ = std::thread([this] { server_->run(); });
    while (!server_->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalStageServer::~LocalStageServer() {
    // Without the stop, run() would not return and join would wait forever.
    server_->stop();
    thread_.join();
}

std::filesystem::path LocalStageServer::shareDir() { return ZELVO_SERVER_SHARE_DIR; }
