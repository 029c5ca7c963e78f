/*
 * Reads one package file per load(), put off to the next loop pass by a pre-frame hook. The hook's
 * id also serves as the waiting state: close() clears it, and load(), finish() and the destructor
 * all go through close().
 */
#include "runtime/net/LocalFileRequest.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/app/Application.h"

namespace rt::net {

namespace fs = std::filesystem;

LocalFileRequest::LocalFileRequest(Application& app) : LocalFileRequest(app, app.settings().get("app.dir")) {}

LocalFileRequest::LocalFileRequest(Application& app, std::string packageDir)
    : app_(app), dir_(packageDir.empty() ? std::string(".") : std::move(packageDir)) {}

LocalFileRequest::~LocalFileRequest() { close(); }

void LocalFileRequest::load(const std::string& relativePath) {
    close();
    path_ = relativePath;
    data_.clear();
    // Read on the next pass: callers subscribe after load(), as with any request.
    hook_ = app_.addPreFrameHook([this] { finish(); });
}

void LocalFileRequest::close() {
    if (hook_ != 0) app_.removePreFrameHook(hook_);
    hook_ = 0;
}

void LocalFileRequest::finish() {
    // Makes the hook run once, and leaves loading() false before a signal goes out, so a handler
    // can start another load.
    close();
    const fs::path rel(path_);
    bool climbs = false;
    // Whole path parts are compared: "a/../b" is refused although it would stay inside, while
    // "a..b" is an ordinary name.
    for (const auto& part : rel) climbs = climbs || part == "..";
    if (path_.empty() || rel.is_absolute() || rel.has_root_name() || climbs) {
        ioError.emit("local file \"" + path_ + "\": not a path inside the app's package");
        return;
    }
    const fs::path full = fs::path(dir_) / rel;
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) {
        ioError.emit("local file \"" + path_ + "\" not found");
        return;
    }
    std::ifstream in(full, std::ios::binary);
    std::ostringstream ss;
    // Streaming a buffer that yields no characters sets the fail state, so an empty file lands in
    // this branch too.
    if (!in || !(ss << in.rdbuf())) {
        // An empty file is a complete load of no text.
        if (in && fs::file_size(full, ec) == 0) {
            complete.emit();
            return;
        }
        ioError.emit("local file \"" + path_ + "\" cannot be read");
        return;
    }
    data_ = ss.str();
    complete.emit();
}

} // namespace rt::net
