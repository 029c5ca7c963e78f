/*
 * Decides whether this process runs the game or passes its launch URL to the copy that already
 * does. The folder lock settles the role, and the socket in the same folder carries one line from
 * the later copy to the first. begin must return First before listen can be called, since only
 * then does an object holding the lock exist.
 */
#include "game/LaunchHandOver.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "runtime/app/Application.h"
#include "runtime/os/FolderLock.h"
#include "runtime/app/LaunchSocket.h"

LaunchHandOver::LaunchHandOver(std::unique_ptr<rt::FolderLock> lock) : lock_(std::move(lock)) {}

// Members go in reverse order of declaration, so the listener closes before the lock is released.
LaunchHandOver::~LaunchHandOver() = default;

LaunchHandOver::Role LaunchHandOver::begin(const std::filesystem::path& storage,
                                           const std::vector<std::string>& launch,
                                           std::unique_ptr<LaunchHandOver>& first, std::string& message)
{
    std::unique_ptr<rt::FolderLock> lock;
    switch (rt::FolderLock::tryTake(storage, kLockFile, lock, message)) {
    case rt::FolderLock::Result::Taken:
        // The constructor is private, so std::make_unique cannot be used here.
        first.reset(new LaunchHandOver(std::move(lock)));
        return Role::First;
    case rt::FolderLock::Result::Failed:
        return Role::Failed;
    case rt::FolderLock::Result::HeldElsewhere:
        break;
    }
    const std::string url = launch.empty() ? std::string() : launch.front();
    std::string error;
    // A copy that is still starting opens its socket a moment after its lock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandOverTimeoutMs);
    // At least one attempt is made. Attempts that fail at once repeat every 100 ms, about 50 times
    // within the 5000 ms, and error keeps the reason of the last one.
    do {
        if (rt::sendLaunchLine(storage / kSocketFile, url, kHandOverTimeoutMs, error)) {
            message = url.empty() ? "the game already runs with this data folder; it was brought to the front"
                                  : "the game already runs with this data folder; it took the launch URL";
            return Role::HandedOver;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until);
    message = "the game already runs with the data folder " + storage.string() + ", but it did not answer (" +
              error + ")";
    return Role::Failed;
}

bool LaunchHandOver::listen(rt::Application& app)
{
    try {
        listener_ = std::make_unique<rt::LaunchListener>(lock_->folder() / kSocketFile);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "zelvo: later launches cannot hand their URL over: %s\n", e.what());
        return false;
    }
    rt::Application* a = &app;
    listener_->attach(app, [a](const std::string& line) {
        // The launch handler checks the URL as it checks the first launch's.
        a->sendInvoke(line.empty() ? std::vector<std::string>{} : std::vector<std::string>{line});
        a->platform().raiseWindow();
    });
    return true;
}

// The listener's callback holds a raw pointer to the application, hence the need to stop first.
// Calling this without a listener does nothing.
void LaunchHandOver::stopListening() { listener_.reset(); }
