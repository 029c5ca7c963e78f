// zelvo_server: the stage server of the game. One process serves the sharing,
// API, site and push hosts' paths on one port. See the README for its use.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/DataFolder.h"
#include "server/ServerOptions.h"
#include "server/StageServer.h"

namespace {

void log(const std::string& message) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    const std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
    std::fprintf(stderr, "%s zelvo_server: %s\n", stamp, message.c_str());
}

constexpr int kAlreadyRunning = 3;

} // namespace

int main(int argc, char** argv) {
    std::string problem;
    const auto options = stageserver::parseServerOptions(std::vector<std::string>(argv + 1, argv + argc), problem);
    if (!options) {
        std::fprintf(stderr, "zelvo_server: %s\n%s", problem.c_str(), stageserver::kServerUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(stageserver::kServerUsage, stdout);
        return 0;
    }

    // Signals are taken by one thread of our own, which stops the server; the
    // server's threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    try {
        stageserver::DataFolder folder(options->data);
        if (!folder.ok()) {
            const auto port = stageserver::readPortFile(options->portFile);
            log("a server already runs with its data in " + options->data.string() +
                (port ? " (port " + std::to_string(*port) + ")" : ""));
            return kAlreadyRunning;
        }
        std::error_code ec;
        std::filesystem::remove(options->portFile, ec); // left by a server that was killed

        stageserver::StageServer server({options->data, options->share, {}}, log);
        const int port = server.bind(options->bind, options->port);
        folder.writePortFile(options->portFile, port);
        log("listening on http://" + options->bind + ":" + std::to_string(port) + " with data in " +
            options->data.string());

        std::atomic<bool> done{false};
        std::thread watcher([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            if (!done) log("stopping");
            while (!done) {
                server.stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        server.run();
        done = true;
        kill(getpid(), SIGTERM); // wakes the watcher when no signal came
        watcher.join();
        return 0;
    } catch (const std::exception& e) {
        log(std::string("cannot serve: ") + e.what());
        return 1;
    }
}
