#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Signal.h"

namespace rt {
class Application;
}

namespace rt::net {

// A request for a file of the app's package, read as text. Like any request of
// the runtime it never answers inside load(): the file is read and the outcome
// is sent on a later loop pass, either complete (data() holds the text) or
// ioError (with a message naming the path).
//
// Paths are relative to the package folder: the setting "app.dir" of the
// application, or the folder given to the constructor. Absolute paths and paths
// that climb out with ".." are refused with ioError.
class LocalFileRequest {
public:
    explicit LocalFileRequest(Application& app);
    LocalFileRequest(Application& app, std::string packageDir);
    ~LocalFileRequest();
    LocalFileRequest(const LocalFileRequest&) = delete;
    LocalFileRequest& operator=(const LocalFileRequest&) = delete;

    // Starts a load; a load still waiting is replaced.
    void load(const std::string& relativePath);
    // Drops a waiting load: no event is sent for it.
    void close();
    bool loading() const { return hook_ != 0; }

    const std::string& data() const { return data_; }
    const std::string& path() const { return path_; }
    const std::string& packageDir() const { return dir_; }

    Signal<> complete;
    Signal<const std::string&> ioError;

private:
    void finish();
    Application& app_;
    std::string dir_;
    std::string path_;
    std::string data_;
    std::uint32_t hook_ = 0;
};

} // namespace rt::net
