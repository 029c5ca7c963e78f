#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace stageserver {

// The server's hold on its data folder: one server at a time per folder (an
// exclusive lock on "server.lock", held while the process lives and let go by
// the system when it ends, however it ends), and the port file that tells
// others where it listens.
class DataFolder {
public:
    // Makes the folder (private to the user) and takes the lock; ok() is
    // false when another live server holds it.
    explicit DataFolder(std::filesystem::path folder);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    bool ok() const { return fd_ >= 0; }

    // Writes "<port> <process id>\n" to the file in one step (a reader never
    // sees half of it); the file goes when this object does.
    void writePortFile(const std::filesystem::path& file, int port);

private:
    std::filesystem::path folder_;
    std::filesystem::path portFile_;
    int fd_ = -1;
};

// The port a port file names, if it holds one.
std::optional<int> readPortFile(const std::filesystem::path& file);

} // namespace stageserver
