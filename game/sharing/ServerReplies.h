#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/StageGrid.h"

// The replies of the stage server as the game reads them. Each reader checks
// a reply whole and gives nothing unless every part of it has its form, so a
// garbled or cut reply never reaches Main or a store in part.
namespace sharing {

// A stage id as the server issues it: 32 ASCII letters and digits.
inline constexpr std::size_t kStageIdLength = 32;
bool isStageId(std::string_view text);
// A character a stage id may hold: an ASCII letter or digit.
bool isStageIdChar(char c);

// One layer in its text form: 31 columns joined by "kai", each of 10 cells
// joined by ",", every cell empty or a whole number in decimal (an optional
// "-" and 1 to 9 digits).
bool isStageText(std::string_view text);

// A skin number as a reply carries it: absent or empty reads 0, otherwise a
// decimal from 0 to 21. Nothing for any other text.
std::optional<int> readSkin(const std::optional<std::string>& text);

// A list reply holds at least this many records; fewer is a failed fetch.
inline constexpr std::size_t kMinListRecords = 10;

// A stage of a fetch reply, its layers as text cells (MainStores::strToArray).
struct FetchedStage {
    std::string hash;
    StageGrid data, param1, param2;
    int skin_no = 0;
};

// The reply of a fetch by id or at random: the stage when `ret` is "OK" and
// the id, the three layers and the skin have their forms.
std::optional<FetchedStage> readStageReply(std::string_view body);

// The reply of an upload: the stage id when `ret` is "OK" and `hash` is an id.
std::optional<std::string> readUploadReply(std::string_view body);

// One record of the official list, its layers still as stage texts and its
// skin as the text it came in.
struct OfficialRecord {
    std::string hash, data, param1, param2, skin_no;
};

// The official list: records joined by "@", each with an id, three layers
// and a skin.
std::optional<std::vector<OfficialRecord>> readOfficialList(std::string_view body);

// One news post. `msg` came percent-encoded once more than the reply's own
// form and is decoded here, so it holds the post's text (HTML) as it is shown.
struct NewsPost {
    std::string date, hash, msg;
};

// The news: records joined by "@%@". A field a post lacks reads as "" (the id
// is kept as written, whatever its form); a message whose second decoding
// fails makes the whole reply a failure.
std::optional<std::vector<NewsPost>> readNewsList(std::string_view body);

} // namespace sharing
