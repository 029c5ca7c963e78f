#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Application;
class FolderLock;
class LaunchListener;
} // namespace rt

// One running copy of the game per data folder. The first copy takes the
// folder's lock before it opens a store and listens on a socket beside it;
// a later launch (a stage's link opened in the browser, say) finds the lock
// taken, hands its launch URL to the running copy through the socket and
// ends, so it never touches the stores of the first. The running copy shows
// the URL's stage and comes to the front.
class LaunchHandOver final {
public:
    static constexpr const char* kLockFile = "zelvo.lock";
    static constexpr const char* kSocketFile = "zelvo.sock";
    // How long a later launch waits for the running copy to take its URL.
    static constexpr int kHandOverTimeoutMs = 5000;

    enum class Role {
        First,      // this copy runs the game: `first` holds its lock
        HandedOver, // another copy runs and took the launch URL: end now
        Failed,     // neither: `message` says why; end without running
    };

    // Takes the data folder's lock, or hands the launch URL (the first
    // launch argument; none is a plain launch) to the copy that holds it.
    static Role begin(const std::filesystem::path& storage, const std::vector<std::string>& launch,
                      std::unique_ptr<LaunchHandOver>& first, std::string& message);

    ~LaunchHandOver();
    LaunchHandOver(const LaunchHandOver&) = delete;
    LaunchHandOver& operator=(const LaunchHandOver&) = delete;

    // The game runs on `app`: the launch URLs of later launches reach it as
    // launch events (a plain launch as one without arguments), and each
    // brings the window to the front. False (with the reason on stderr) when
    // no socket could be opened; the game then runs without hand-overs.
    bool listen(rt::Application& app);
    // Stops listening (the socket goes; the lock stays until this object
    // goes). Call it before the application goes.
    void stopListening();

private:
    explicit LaunchHandOver(std::unique_ptr<rt::FolderLock> lock);

    std::unique_ptr<rt::FolderLock> lock_;
    std::unique_ptr<rt::LaunchListener> listener_;
};
