// The zelvo_server program as its operator and the run command start it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <httplib.h>
#include <map>
#include <mutex>
#include <thread>

#include "runtime/net/Base64.h"
#include "runtime/net/UrlVariables.h"
#include "server/DataFolder.h"
#include "tests/server/StageServerFixture.h"
#include "tests/support/RealTime.h"

// Runs the real server binary as a child process and judges it from outside, by its exit status,
// port file, log and answers over loopback HTTP. ServerProcess spawns the child when constructed;
// a test that needs it serving waits for the port file through awaitPort, sends requests, signals
// the child and reads its status with wait. Data and log lie in a TempDir declared before the
// processes, so it is destroyed after them. The environment declared here is passed on to the
// child.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// One zelvo_server process, started without a shell, its log in a file.
class ServerProcess {
public:
    ServerProcess(std::vector<std::string> args, const std::filesystem::path& log) {
        // args is the constructor's own copy, so the path can go in front as argv[0] and the
        // pointers taken below stay valid until the spawn has returned.
        args.insert(args.begin(), ZELVO_SERVER_BINARY);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Descriptor 2 is standard error. Append mode lets several servers of one test share a log
        // without overwriting each other's lines.
        posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~ServerProcess() {
        // A child already reaped must not be signalled, as the system may have given its pid to
        // another process.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int sig) { ::kill(pid_, sig); }
    // The exit status, or -signal when killed; 999 for a server that hangs.
    int wait() {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs, so a hang ends in 999, which is
        // neither an exit status (0 to 255) nor a negated signal. exited_ then stays false, so the
        // destructor still kills the child.
        if (!realtime::until([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) return 999;
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// The port the server wrote, once it listens.
std::optional<int> awaitPort(const std::filesystem::path& file) {
    std::optional<int> port;
    realtime::until([&] { return (port = stageserver::readPortFile(file)).has_value(); });
    return port;
}

} // namespace

TEST(ServerProgram, APickedPortGoesToThePortFileAndOneServerHoldsAFolder) {
    TempDir dir;
    const auto data = dir.path() / "data";
    ServerProcess first({"--port", "0", "--data", data.string()}, dir.path() / "log");
    ASSERT_TRUE(first.started());
    const auto port = awaitPort(data / "server.port");
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);
    const auto answer = client.Get("/api_v1/check_ad_stat_zelvO.php?app_id=69&v_no=1.0.0&xram=4");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "other=0");

    ServerProcess second({"--port", "0", "--data", data.string()}, dir.path() / "log");
    EXPECT_EQ(second.wait(), 3); // already served from that folder
    // Another folder on the same port: the port is not shared, so no request goes astray.
    ServerProcess third({"--port", std::to_string(*port), "--data", (dir.path() / "other").string()},
                        dir.path() / "log");
    EXPECT_EQ(third.wait(), 1);

    first.signal(SIGTERM);
    // 0 means the server handled SIGTERM and left in order; the signal's default action would show
    // as -15.
    EXPECT_EQ(first.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(data / "server.port"));
    std::ifstream log(dir.path() / "log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("already runs with its data in"), std::string::npos) << text;
}

TEST(ServerProgram, ABadCommandLineIsRefusedWithItsUsage) {
    TempDir dir;
    // 70000 is above the highest port, 65535; 80a has a letter after its digits; the last case
    // names an option without its value.
    const std::vector<std::vector<std::string>> cases = {
        {"--port", "70000"}, {"--port", "80a"}, {"--bind", "a b"}, {"--colour", "red"}, {"--data"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        ServerProcess p(args, dir.path() / "log");
        EXPECT_EQ(p.wait(), 2);
    }
}

TEST(ServerProgram, AKillDuringUploadsLosesNoStageThatWasAnsweredOk) {
    TempDir dir;
    const auto data = dir.path() / "data";
    auto server = std::make_unique<ServerProcess>(std::vector<std::string>{"--port", "0", "--data", data.string()},
                                                  dir.path() / "log");
    const auto port = awaitPort(data / "server.port");
    ASSERT_TRUE(port);

    std::mutex mutex;
    std::map<std::string, std::string> answered; // id -> objects layer
    std::atomic<int> count{0};
    std::vector<std::thread> uploaders;
    const std::string picture = rt::net::base64Encode(png());
    for (int t = 0; t < 16; ++t) {
        uploaders.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", *port);
            for (int i = 0;; ++i) {
                // Thread and round go into the layer: thread 3 in round 12 passes {3, 0, 12} and
                // {30, 9, 3}. Since no two uploads are alike, a stage that came back with
                // another's layer would be noticed.
                const std::string objects = layer(-1, {{t, 0, i}, {30, 9, t}});
                const rt::net::UrlVariables form{{"data", objects}, {"param1", layer(0)}, {"param2", layer(0)},
                                                 {"hash", ""},       {"skin_no", "5"},      {"img", picture}};
                const auto r = client.Post("/api_ver3/send_game_data_ver3.php?1", form.encode(),
                                           "application/x-www-form-urlencoded");
                if (!r) return; // the server is gone
                const auto reply = rt::net::UrlVariables::decode(r->body);
                if (reply && reply->get("ret") == "OK") {
                    std::lock_guard<std::mutex> lock(mutex);
                    // Noted after the OK answer has arrived; an upload cut off by the kill was
                    // promised nothing and is left out.
                    answered[*reply->get("hash")] = objects;
                    ++count;
                }
            }
        });
    }
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (count < 200 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    server->signal(SIGKILL); // in the middle of the uploads in flight
    // The uploaders loop until a request fails, so joining has to come after the kill. From here
    // on answered is read without the lock.
    for (auto& u : uploaders) u.join();
    EXPECT_EQ(server->wait(), -SIGKILL);
    ASSERT_GE(answered.size(), 100u);

    // SIGKILL leaves no chance to remove the old port file, so the new server writes to another
    // path and awaitPort cannot pick up the dead server's port.
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--port", "0", "--data", data.string(), "--port-file", (dir.path() / "again").string()},
        dir.path() / "log");
    const auto again = awaitPort(dir.path() / "again");
    ASSERT_TRUE(again);
    httplib::Client client("127.0.0.1", *again);
    int lost = 0;
    for (const auto& [id, objects] : answered) {
        const auto r = client.Post("/api_ver3/select_data_ver3.php?1", "hash=" + id, "application/x-www-form-urlencoded");
        const auto reply = r ? rt::net::UrlVariables::decode(r->body) : std::nullopt;
        if (!reply || reply->get("ret") != "OK" || reply->get("data") != objects) ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << answered.size() << " stages answered OK";
}
