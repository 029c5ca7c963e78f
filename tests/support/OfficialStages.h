#pragma once
// The official stages shipped with the stage server (server/seed/official),
// read through the server's own reader of the operator's stage files and
// turned into the grids the game plays, the way the official list's reply
// reaches the game: the stage texts split by the game's own reader.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestStage.h"

struct ShippedStage {
    std::filesystem::path file;
    std::string id;
    std::string title; // "Japanese / English"
    TestStage stage;
};

// The folder of the shipped official stages.
std::filesystem::path officialStageFolder();

// One stage file. Throws std::runtime_error with the reader's complaints when
// the server would leave the file out.
ShippedStage readOfficialStage(const std::filesystem::path& file);

// Every ".stage" file of the folder, in the order of their names (the order
// of the official list).
std::vector<ShippedStage> shippedOfficialStages(const std::filesystem::path& folder = officialStageFolder());
