#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the server accepts as a stage: the shapes of the protocol's fields.
namespace stageserver {

constexpr int kColumns = 31;
constexpr int kRows = 10;
constexpr int kMaxSkin = 21;
constexpr std::size_t kIdLength = 32;

// A stage id: 32 ASCII letters and digits.
bool isStageId(std::string_view text);

// The text of one layer: 31 columns joined by "kai", each 10 cells joined by
// ",", every cell empty or a decimal integer (an optional "-" and 1 to 9
// digits).
bool isStageText(std::string_view text);

// A skin number in decimal, 0 to 21 (0 reads as skin 1 in the game).
std::optional<int> parseSkin(std::string_view text);

// PNG bytes: the file begins with the PNG signature.
bool isPng(std::string_view bytes);

// A fresh id: 32 lower-case hex digits from the system's random source.
std::string newStageId();

// A layer given as 10 rows of 31 cells (row-major) in the layer's text form.
std::string stageTextOfRows(const std::vector<std::vector<int>>& rows);

} // namespace stageserver
