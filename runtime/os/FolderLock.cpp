/*
 * Claims a folder for one process by holding an flock on a file inside it. tryTake has
 * makePrivateFolder create and check the folder, then opens the lock file and asks for the lock
 * without waiting. The open descriptor carries the lock, so a FolderLock keeps it until it is
 * destroyed.
 */
#include "runtime/os/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

bool makePrivateFolder(const std::filesystem::path& folder, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    struct stat st {};
    // stat decides, not create_directories; ec only supplies the reason when the folder is still
    // absent.
    if (::stat(folder.c_str(), &st) != 0) {
        error = "cannot make " + folder.string() + ": " + (ec ? ec.message() : std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        error = folder.string() + " belongs to another user";
        return false;
    }
    if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
        error = "cannot make " + folder.string() + " private: " + std::strerror(errno);
        return false;
    }
    return true;
}

FolderLock::Result FolderLock::tryTake(const std::filesystem::path& folder, const std::string& fileName,
                                       std::unique_ptr<FolderLock>& lock, std::string& error)
{
    if (!makePrivateFolder(folder, error)) return Result::Failed;
    const std::filesystem::path file = folder / fileName;
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which could hold the lock
    // beyond this object's life.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    // The lock belongs to this one opening of the file, so a second try within the same process
    // also reports HeldElsewhere.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return Result::HeldElsewhere;
        error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return Result::Failed;
    }
    lock.reset(new FolderLock(folder, fd));
    return Result::Taken;
}

FolderLock::~FolderLock() { ::close(fd_); }

} // namespace rt
