#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace rt {

// One process's exclusive hold on a folder: a lock on a file in it, taken
// without waiting. The system gives it up when the process ends in any way,
// a crash included, so a lock is never left stale.
class FolderLock final {
public:
    enum class Result {
        Taken,         // this process holds the folder now
        HeldElsewhere, // another process holds it
        Failed,        // the folder or its lock file cannot be had
    };

    // Makes the folder (readable by its owner only) when it is missing and
    // tries the lock of its file `fileName`. On Taken, `lock` holds it; on
    // Failed, `error` says why.
    static Result tryTake(const std::filesystem::path& folder, const std::string& fileName,
                          std::unique_ptr<FolderLock>& lock, std::string& error);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    FolderLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}

    std::filesystem::path folder_;
    int fd_;
};

// Makes `folder` (and its parents) when missing and leaves it readable,
// writable and enterable by its owner only. False with a reason when it
// cannot be made or is not a folder of this user.
bool makePrivateFolder(const std::filesystem::path& folder, std::string& error);

} // namespace rt
