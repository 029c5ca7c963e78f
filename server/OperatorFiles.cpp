/*
 * Turns the operator's files into one read-only snapshot and hands it out by shared pointer.
 * current() compares a fingerprint of paths, times and sizes with the last one and runs load()
 * only when they differ; a caller still holding the earlier snapshot keeps it alive. fingerprint()
 * and load() both find their files through pick(), so they watch and read the same places.
 * Problems met on the way are gathered in a list and reported at the end of load().
 */
#include "server/OperatorFiles.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "runtime/net/UrlVariables.h"
#include "server/FileBytes.h"

namespace stageserver {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// The file's text, or nothing (with a report) when it cannot be read, is too
// large or is not UTF-8.
std::optional<std::string> readText(const fs::path& file, std::vector<std::string>& problems) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // Asked before reading, so an oversized file is never pulled into memory.
    if (ec || size > kMaxFileBytes) {
        problems.push_back(file.string() + ": cannot be read, or larger than 4 MiB");
        return std::nullopt;
    }
    auto text = readFileBytes(file);
    if (!text) {
        problems.push_back(file.string() + ": cannot be read");
        return std::nullopt;
    }
    if (!rt::net::isUtf8(*text)) {
        problems.push_back(file.string() + ": not UTF-8 text");
        return std::nullopt;
    }
    return text;
}

std::vector<fs::path> stageFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".stage" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting keeps the fingerprint steady, fixes the order of the
    // stages and decides which of two equal ids comes first.
    std::sort(files.begin(), files.end());
    return files;
}

// A missing file still gets a line, with size 0, so its coming or going changes the fingerprint.
// The path is in the line so that a move from the seed copy to the data copy shows as well.
void stamp(std::ostringstream& out, const fs::path& p) {
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    const auto size = fs::is_regular_file(p, ec) ? fs::file_size(p, ec) : 0;
    out << p.string() << '|' << t.time_since_epoch().count() << '|' << size << '\n';
}

} // namespace

const OfficialStage* OperatorContent::officialStage(const std::string& id) const {
    for (const auto& s : official)
        if (s.stage.id == id) return &s;
    return nullptr;
}

OperatorFiles::OperatorFiles(fs::path dataDir, fs::path seedDir, Report report)
    : data_(std::move(dataDir)), seed_(std::move(seedDir)), report_(std::move(report)) {
    // Taken before load(), so an edit made between the two differs from this print and is picked
    // up at a later look.
    fingerprint_ = fingerprint();
    content_ = load();
    lookedAt_ = std::chrono::steady_clock::now();
}

std::shared_ptr<const OperatorContent> OperatorFiles::current() {
    // Held through a reload too: other callers wait for the new content rather than loading it
    // again.
    std::lock_guard<std::mutex> lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (now - lookedAt_ >= std::chrono::seconds(1)) {
        lookedAt_ = now;
        std::string print = fingerprint();
        if (print != fingerprint_) {
            fingerprint_ = std::move(print);
            content_ = load();
        }
    }
    return content_;
}

fs::path OperatorFiles::pick(const std::string& name) const {
    std::error_code ec;
    // The choice is made per name, and "official" is one name: a data folder that has it, even
    // empty, hides all the seed's stages.
    return fs::exists(data_ / name, ec) ? data_ / name : seed_ / name;
}

std::string OperatorFiles::fingerprint() const {
    std::ostringstream out;
    const fs::path official = pick("official");
    stamp(out, official);
    for (const auto& f : stageFiles(official)) {
        stamp(out, f);
        // Stamped even when there is no picture, so adding one later triggers a reload.
        stamp(out, fs::path(f).replace_extension(".png"));
    }
    stamp(out, pick("news.txt"));
    stamp(out, pick("ad_source.txt"));
    return out.str();
}

std::shared_ptr<const OperatorContent> OperatorFiles::load() const {
    auto content = std::make_shared<OperatorContent>();
    std::vector<std::string> problems;
    std::set<std::string> ids;
    for (const auto& file : stageFiles(pick("official"))) {
        const auto text = readText(file, problems);
        if (!text) continue;
        auto stage = parseOfficialStage(*text, file.filename().string(), problems);
        if (!stage) continue;
        // The first file in name order keeps the id; a later one is dropped.
        if (!ids.insert(stage->stage.id).second) {
            problems.push_back(file.filename().string() + ": the id of another official stage; left out");
            continue;
        }
        std::error_code ec;
        const fs::path picture = fs::path(file).replace_extension(".png");
        if (fs::is_regular_file(picture, ec)) stage->picture = picture;
        content->official.push_back(std::move(*stage));
    }
    const fs::path news = pick("news.txt");
    std::error_code ec;
    if (fs::exists(news, ec)) {
        if (const auto text = readText(news, problems)) content->news = parseNews(*text, "news.txt", problems);
    }
    const fs::path ad = pick("ad_source.txt");
    if (fs::exists(ad, ec)) {
        if (const auto text = readText(ad, problems)) {
            // A switch that fails to parse leaves adSource at its default of 1, not at the value
            // read before.
            if (const auto v = parseAdSource(*text, "ad_source.txt", problems)) content->adSource = *v;
        }
    }
    for (const auto& p : problems) report_(p);
    report_("operator files: " + std::to_string(content->official.size()) + " official stages, " +
            std::to_string(content->news.size()) + " news posts, ad source " + std::to_string(content->adSource));
    return content;
}

} // namespace stageserver
