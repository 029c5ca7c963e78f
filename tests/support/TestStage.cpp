/*
 * Turns rows of text or a list of placed cells into the layers of a TestStage, indexed column
 * first. Text is read cell by cell through numberAt, which takes a legend character or a bracketed
 * number, and fills only the number layer. Listed cells go through put, which sets the parameters
 * too.
 */
#include "tests/support/TestStage.h"

#include <stdexcept>

#include "game/kinds/MonoKind.h"

namespace {

struct Glyph {
    char ch;
    MonoKind kind;
};

// The one legend of every stage drawn in text.
constexpr Glyph kLegend[] = {
    {'.', MonoKind::Empty},          {'#', MonoKind::Block},         {'S', MonoKind::PlayerStart},
    {'G', MonoKind::Goal},           {'o', MonoKind::Coin},          {'K', MonoKind::Key},
    {'X', MonoKind::DeadlyBlock},    {'A', MonoKind::SpikeUp},       {'~', MonoKind::Water},
    {'H', MonoKind::Ladder},         {'W', MonoKind::Warp},          {'^', MonoKind::Spring},
    {'B', MonoKind::BreakableBlock}, {'?', MonoKind::HiddenBlock},   {'<', MonoKind::ConveyorLeft},
    {'>', MonoKind::ConveyorRight},  {'T', MonoKind::CoinSwitch},    {'F', MonoKind::FlyingItem},
    {'U', MonoKind::ShoeItem},       {'P', MonoKind::PoisonItem},    {'M', MonoKind::CureItem},
    {'N', MonoKind::Cushion},
};

// Both indexes come in from 0 and are reported from 1. The row counts the text rows given, not
// stage rows, and the column counts cells, not characters.
[[noreturn]] void refuse(std::size_t row, std::size_t col, const std::string& why)
{
    throw std::invalid_argument("stage text, row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1) +
                                ": " + why);
}

// The object number written at `at` in a row, moving `at` past it.
int numberAt(const std::string& row, std::size_t& at, std::size_t rowNo, std::size_t col)
{
    const char ch = row[at];
    if (ch == '[') {
        const std::size_t close = row.find(']', at);
        if (close == std::string::npos) refuse(rowNo, col, "'[' without its ']'");
        const std::string digits = row.substr(at + 1, close - at - 1);
        std::size_t used = 0;
        int n = 0;
        try {
            n = std::stoi(digits, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoi stops at the first character it cannot use, so "[12a]" reads 12 with 2 of 3
        // characters used and is refused. A failed or overflowing parse leaves 0 used; empty text
        // has size 0 as well, hence its own test.
        if (digits.empty() || used != digits.size()) refuse(rowNo, col, "'[" + digits + "]' is not a number");
        at = close + 1;
        return n;
    }
    for (const Glyph& g : kLegend) {
        if (g.ch == ch) {
            ++at;
            return monoNo(g.kind);
        }
    }
    refuse(rowNo, col, std::string("'") + ch + "' is not in the legend");
}

} // namespace

void TestStage::put(int c, int r, StageCell n, StageCell param1, StageCell param2)
{
    // All three layers are replaced, so parameters left out go back to 0 and the last put on a
    // cell wins.
    no.at(static_cast<std::size_t>(c)).at(static_cast<std::size_t>(r)) = std::move(n);
    p1.at(static_cast<std::size_t>(c)).at(static_cast<std::size_t>(r)) = std::move(param1);
    p2.at(static_cast<std::size_t>(c)).at(static_cast<std::size_t>(r)) = std::move(param2);
}

TestStage stageFromText(const std::vector<std::string>& rows, int skin)
{
    if (rows.size() > static_cast<std::size_t>(kStageRows))
        throw std::invalid_argument("stage text: " + std::to_string(rows.size()) + " rows, a stage has " +
                                    std::to_string(kStageRows));
    TestStage s;
    s.skin = skin;
    // Two rows give 8 and land on rows 8 and 9. The size check above keeps this unsigned
    // subtraction from wrapping.
    const std::size_t first = kStageRows - rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& row = rows[i];
        std::size_t col = 0;
        // `at` counts characters and is moved by numberAt, while `col` counts cells: "[12]#" takes
        // `at` from 0 to 4 to 5 but fills columns 0 and 1.
        for (std::size_t at = 0; at < row.size(); ++col) {
            if (col >= static_cast<std::size_t>(kStageCols))
                refuse(i, col, "a row holds " + std::to_string(kStageCols) + " cells");
            s.no[col][first + i] = numberAt(row, at, i, col);
        }
    }
    return s;
}

TestStage stageOf(std::initializer_list<TestCell> cells, int skin)
{
    TestStage s;
    s.skin = skin;
    for (const TestCell& cell : cells) s.put(cell.c, cell.r, cell.no, cell.p1, cell.p2);
    return s;
}
