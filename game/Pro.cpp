/*
 * Builds lookup tables from the constant catalogue rows and splits the comma-separated texts those
 * rows carry. A row holds its own index, so where two rows share one the later write wins, and the
 * index is not range-checked. iconFrameOf() searches a table made by GethaichiBtnToMonoNo() in
 * reverse, from object back to frame.
 */
#include "game/Pro.h"

#include <charconv>

#include "game/catalogue/PaletteTable.h"
#include "game/catalogue/ParamTable.h"

std::vector<int> Pro::GethaichiBtnToFrame() {
    std::vector<int> table(catalogue::kButtonTableSize, 0);
    for (const auto& row : catalogue::kPaletteRows) table[row.button] = row.frame;
    return table;
}

std::vector<int> Pro::GethaichiBtnToMonoNo() {
    // -1 stands for no object, because 0 is itself an object number.
    std::vector<int> table(catalogue::kIconFrames, -1);
    for (const auto& row : catalogue::kPaletteRows) table[row.frame] = row.mono;
    // Written second, so an icon-only row replaces a palette row of the same frame.
    for (const auto& row : catalogue::kIconOnlyRows) table[row.frame] = row.mono;
    return table;
}

namespace {

struct ParamColumns {
    MonoTextArray& title;
    MonoTextArray& title_en;
    MonoTextArray& keys;
    MonoTextArray& keys_en;
    MonoTextArray& values;
    MonoIntArray& def;
};

template <std::size_t N>
void fill(const catalogue::ParamRow (&rows)[N], const ParamColumns& out) {
    // Objects without a row keep the empty texts and the 0 of a fresh MonoSettei.
    for (const auto& row : rows) {
        out.title[row.no] = row.title_jp;
        out.title_en[row.no] = row.title_en;
        out.keys[row.no] = row.keys_jp;
        out.keys_en[row.no] = row.keys_en;
        out.values[row.no] = row.values;
        out.def[row.no] = row.def;
    }
}

}  // namespace

MonoSettei Pro::getMonoSettei() {
    MonoSettei s;
    fill(catalogue::kParam1Rows, {s.title1Array, s.title1Array_en, s.key1Array, s.key1Array_en,
                                  s.value1Array, s.def1Array});
    fill(catalogue::kParam2Rows, {s.title2Array, s.title2Array_en, s.key2Array, s.key2Array_en,
                                  s.value2Array, s.def2Array});
    return s;
}

std::vector<std::string> Pro::splitList(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    // Empty entries are kept so that label i stays beside value i: "1,,3" gives "1", "", "3", and
    // "1," gives "1", "".
    for (;;) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::vector<int> Pro::splitValues(const std::string& text) {
    std::vector<int> values;
    for (const std::string& part : splitList(text)) {
        int v = 0;
        // Leading digits count, the way stage cells are read ("3x" is 3).
        const auto result = std::from_chars(part.data(), part.data() + part.size(), v);
        // A number too large for int also becomes 0. One value is pushed per part, so the indexes
        // stay aligned.
        values.push_back(result.ec == std::errc() ? v : 0);
    }
    return values;
}

int Pro::iconFrameOf(const std::vector<int>& frameToMonoNo, int monoNo) {
    if (monoNo < 0) return 0;  // the empty frames are no object's icon
    // Frame 0 is skipped because 0 is the answer for "not found".
    for (std::size_t f = 1; f < frameToMonoNo.size(); ++f) {
        if (frameToMonoNo[f] == monoNo) return static_cast<int>(f);
    }
    return 0;
}
