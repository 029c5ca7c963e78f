#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/StageStore.h"

// The files the server's operator edits: the official stages, the news posts
// and the ad-source switch. Each reader takes the file's text and its name
// (for messages) and reports what it could not read as "name:line: why".
namespace stageserver {

// One official stage file:
//
//   # a comment
//   id: 0123456789abcdefABCDEF0123456789   (32 letters and digits, kept for good)
//   skin: 3                                (1 to 21)
//   title: はじめの一歩 / First steps       (shown on the stage's web page)
//   objects:
//   <10 rows of 31 cells>
//   param1:                                (optional; all 0 when absent)
//   <10 rows of 31 cells>
//   param2:                                (optional)
//   <10 rows of 31 cells>
//
// Cells are separated by spaces; "." is an empty cell (no object, or a
// parameter of 0, the object's default) and anything else a whole number.
struct OfficialStage {
    Stage stage;
    std::string title;
    std::filesystem::path picture; // the .png beside the stage's file, or empty; the text does not say
};
std::optional<OfficialStage> parseOfficialStage(std::string_view text, const std::string& name,
                                                std::vector<std::string>& problems);

// The news file: posts in the order shown, separated by lines of "---".
//
//   date: 2026.11.01
//   stage: <the id of the stage the post names>
//   Message lines. Simple markup is allowed: <b>, <i>, <u>, <font color="#c04000">.
//   ---
//
// A post's lines are joined with "<br>".
struct NewsPost {
    std::string date;
    std::string stage;
    std::string message;
};
std::vector<NewsPost> parseNews(std::string_view text, const std::string& name, std::vector<std::string>& problems);

// The ad-source switch: one line holding 0, 1 or 2 (comments aside).
std::optional<int> parseAdSource(std::string_view text, const std::string& name, std::vector<std::string>& problems);

} // namespace stageserver
