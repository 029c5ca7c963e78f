/*
 * Claims a folder through an flock on a file inside it and announces a port in a file that is
 * renamed into place. The constructor does not wait for the lock, so a caller checks ok() before
 * using the folder. The destructor takes back the port file and then lets go of the lock.
 */
#include "server/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace stageserver {

namespace fs = std::filesystem;

DataFolder::DataFolder(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    if (!fs::exists(folder_, ec)) {
        fs::create_directories(folder_);
        fs::permissions(folder_, fs::perms::owner_all, ec);
    }
    const fs::path lock = folder_ / "server.lock";
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("cannot open " + lock.string());
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

DataFolder::~DataFolder() {
    std::error_code ec;
    // Removed while the lock is still held, so a server that takes over next cannot lose its own
    // new port file here.
    if (!portFile_.empty()) fs::remove(portFile_, ec);
    if (fd_ >= 0) ::close(fd_);
}

void DataFolder::writePortFile(const fs::path& file, int port) {
    const fs::path tmp = fs::path(file).concat(".tmp");
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << port << ' ' << ::getpid() << '\n';
        if (!out.flush()) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, file);
    portFile_ = file;
}

std::optional<int> readPortFile(const fs::path& file) {
    std::ifstream in(file);
    int port = 0;
    if (in >> port && port > 0 && port < 65536) return port;
    return std::nullopt;
}

} // namespace stageserver
