#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/OperatorFormats.h"

namespace stageserver {

// What the operator's files say at one moment.
struct OperatorContent {
    std::vector<OfficialStage> official; // in file-name order
    std::vector<NewsPost> news;
    int adSource = 1;                    // the value 1 stands until a switch is read

    const OfficialStage* officialStage(const std::string& id) const;
};

// The operator's files in the data folder, read again when they change:
//   official/*.stage   the official stages, in the order of their file names,
//                      each with an optional picture of the same name (.png)
//   news.txt           the news posts
//   ad_source.txt      the ad-source switch
// Where the data folder holds no such file (or folder), the copy shipped with
// the server (its seed folder) serves instead. A file that cannot be read is
// reported and left out; the rest is served.
class OperatorFiles {
public:
    using Report = std::function<void(const std::string&)>;
    OperatorFiles(std::filesystem::path dataDir, std::filesystem::path seedDir, Report report);

    // The content, read again first when a file changed since the last look
    // (looked at no more than once a second).
    std::shared_ptr<const OperatorContent> current();

private:
    std::filesystem::path pick(const std::string& name) const;
    std::string fingerprint() const;
    std::shared_ptr<const OperatorContent> load() const;

    std::filesystem::path data_;
    std::filesystem::path seed_;
    Report report_;
    std::mutex mutex_;
    std::shared_ptr<const OperatorContent> content_;
    std::string fingerprint_;
    std::chrono::steady_clock::time_point lookedAt_;
};

} // namespace stageserver
