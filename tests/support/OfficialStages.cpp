/*
 * Turns the operator's stage files into grids a test can play. The folder scan collects and sorts
 * paths, then each file passes through the server's parser and its three text fields through the
 * game's splitter. A file that fails throws at once, so a caller gets the full list or none.
 */
#include "tests/support/OfficialStages.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/MainStores.h"
#include "server/OperatorFormats.h"

std::filesystem::path officialStageFolder() { return ZELVO_OFFICIAL_STAGE_DIR; }

ShippedStage readOfficialStage(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    const auto parsed = stageserver::parseOfficialStage(text.str(), file.filename().string(), problems);
    if (!parsed) {
        std::string why;
        // One complaint per line; a parser that gives none still yields the file's path in the
        // message.
        for (const auto& p : problems) why += (why.empty() ? "" : "\n") + p;
        throw std::runtime_error(why.empty() ? file.string() + ": not read" : why);
    }
    ShippedStage out;
    out.file = file;
    out.id = parsed->stage.id;
    out.title = parsed->title;
    out.stage.no = MainStores::strToArray(parsed->stage.data);
    out.stage.p1 = MainStores::strToArray(parsed->stage.param1);
    out.stage.p2 = MainStores::strToArray(parsed->stage.param2);
    out.stage.skin = parsed->stage.skin;
    return out;
}

std::vector<ShippedStage> shippedOfficialStages(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".stage") files.push_back(e.path());
    // Directory order is unspecified. Sorting compares text, so 10.stage comes before 2.stage.
    std::sort(files.begin(), files.end());
    std::vector<ShippedStage> stages;
    for (const auto& f : files) stages.push_back(readOfficialStage(f));
    return stages;
}
