#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rt {

class Application;

// A Unix socket through which a later launch of the program hands its
// launch text (one line) to the copy that runs, instead of starting a second
// copy. The running copy listens; the later one sends and ends.
//
// The exchange: the sender connects, writes the line and "\n", and waits for
// "OK\n", which the listener writes once it has taken the line. Only a peer
// of the same user is heard; a line longer than the limit, or one that does
// not come within a moment, is dropped without an answer.
class LaunchListener final {
public:
    // The longest path a Unix socket's address holds.
    static constexpr std::size_t kMaxPath = 107;
    using Receive = std::function<void(const std::string& line)>;

    // Listens at `path`. A socket left there by a copy that ended is removed
    // first, so call this only while holding the lock that makes this copy
    // the only one. The socket can be opened by its owner only. Throws
    // std::runtime_error when it cannot listen (a path too long, another kind
    // of file in its place, no permission).
    explicit LaunchListener(std::filesystem::path path, std::size_t maxLine = 2048);
    ~LaunchListener();
    LaunchListener(const LaunchListener&) = delete;
    LaunchListener& operator=(const LaunchListener&) = delete;

    // Takes what has arrived, without waiting: each whole line is answered
    // and then given to `receive`.
    void poll(const Receive& receive);
    // Polls at every loop pass of the application (also at frame rate 0)
    // until this listener goes.
    void attach(Application& app, Receive receive);

    const std::filesystem::path& path() const { return path_; }

private:
    struct Peer {
        int fd;
        std::string text;
        std::chrono::steady_clock::time_point until;
    };
    void acceptPeers();
    // False when the peer is done with (answered, refused or gone).
    bool readPeer(Peer& peer, std::vector<std::string>& lines);

    std::filesystem::path path_;
    std::size_t maxLine_;
    int fd_ = -1;
    std::vector<Peer> peers_;
    Application* app_ = nullptr;
    std::uint32_t hook_ = 0;
};

// Hands one line to the copy listening at `path` and waits up to `timeoutMs`
// for its answer. False, with the reason in `error`, when none took it.
bool sendLaunchLine(const std::filesystem::path& path, const std::string& line, int timeoutMs, std::string& error);

} // namespace rt
