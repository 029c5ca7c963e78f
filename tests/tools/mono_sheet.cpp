// Draws every object picture of the editor at each of its parameter choices
// into one PNG, each beside the play texture the same cell gets in play, so
// the two can be compared by eye: `mono_sheet out.png [rows]`, which writes
// the whole sheet, or with rows, pages of that many rows as out-1.png,
// out-2.png ... Range parts show at
// the editor's opacity over a grid of cells; every picture stands on the
// centre cell of its patch.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/Main.h"
#include "game/Pro.h"
#include "game/kinds/KindTable.h"
#include "game/kinds/MonoKind.h"
#include "game/monono/LookRules.h"
#include "runtime/render/Canvas.h"
#include "runtime/image/Png.h"
#include "runtime/symbols/SymbolLibrary.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Shapes.h"
#include "runtime/app/Settings.h"
#include "tests/tools/ToolArgs.h"
#include "tests/tools/ToolGame.h"

namespace {

constexpr const char* kProgram = "mono_sheet";
constexpr int kPatchW = 280, kPatchH = 280; // one choice
constexpr int kLabelH = 34;
constexpr int kOriginX = kPatchW / 2, kOriginY = 170;
constexpr double kZoom = 2; // pictures twice their size; range parts may run off the patch
constexpr int kColumns = 8;
constexpr std::uint32_t kBackdrop = 0xFF20283A, kGridLine = 0xFF39445C, kText = 0xFFECEFF4;

struct Choice {
    int a, b;
    std::string label;
};

// The choices that change a picture: every first value with the second at
// its default, then every second value with the first at its default.
std::vector<Choice> choicesOf(const Main& m, int no)
{
    const std::vector<int> v1 = Pro::splitValues(m.value1Array[no]);
    const std::vector<int> v2 = Pro::splitValues(m.value2Array[no]);
    const int d1 = m.default1(no), d2 = m.default2(no);
    std::vector<Choice> out;
    // The tunnel's shape is chosen with blocks in its popup, not from a list.
    if (no == monoNo(MonoKind::Tunnel)) {
        for (int a = 0; a <= 10; ++a) out.push_back({a, 0, "shape " + std::to_string(a)});
        return out;
    }
    for (int a : v1) out.push_back({a, d2, "A " + std::to_string(a)});
    for (int b : v2) {
        if (!v1.empty() && b == d2) continue; // shown already with the first values
        out.push_back({d1, b, "B " + std::to_string(b)});
    }
    if (out.empty()) out.push_back({0, 0, ""});
    return out;
}

// The play texture a cell of this number and first value is built with:
// frame 1 of its kind's frames, or the frame its value shows.
std::string playPicture(int no, int a)
{
    int built = kindTable::builtNumber(no, a);
    const kindTable::KindRow* row = &kindTable::row(built);
    const int frame = a >= 0 && a < row->shapeFrames ? a + 1 : 1;
    while (row->texture.from == kindTable::Pictures::SameAs) {
        built = row->texture.sameAs;
        row = &kindTable::row(built);
    }
    const kindTable::TextureSlot& t = row->texture;
    switch (t.from) {
    case kindTable::Pictures::One: return "MonoBit" + std::to_string(built);
    case kindTable::Pictures::Numbered: return "MonoBit" + std::to_string(built) + std::to_string(frame);
    case kindTable::Pictures::Named: return t.names[frame - 1] ? t.names[frame - 1] : "";
    case kindTable::Pictures::Atlas: return std::string(t.atlas.prefix) + "0001";
    case kindTable::Pictures::Player: return "ShBit11";
    default: return "";
    }
}

rt::Matrix at(double x, double y, double s = 1) { return rt::Matrix{s, 0, 0, s, x, y}; }

void label(rt::BitmapCanvas& canvas, const std::string& text, double x, double y, double w, double size)
{
    rt::TextField t;
    t.text = text;
    t.width = w;
    t.height = size + 8;
    t.fontSize = size;
    t.color = kText;
    t.bold = true;
    canvas.draw(t, at(x, y));
}

// One patch: a grid of cells, the editor picture on the middle cell, the play texture in the corner.
rt::BitmapPtr patch(Main& m, const monono::MonoClass& cls, const Choice& c)
{
    rt::BitmapCanvas canvas(kPatchW, kPatchH, kBackdrop);
    rt::DisplayObject grid;
    auto line = [&grid](double x, double y, double w, double h) {
        grid.graphics.cmds.push_back(rectCmd(x, y, w, h, kGridLine));
    };
    const int cell = static_cast<int>(30 * kZoom);
    for (int x = kOriginX - cell / 2 - cell * 5; x <= kPatchW; x += cell) line(x, 0, 1, kPatchH);
    for (int y = kOriginY - cell / 2 - cell * 5; y <= kPatchH; y += cell) line(0, y, kPatchW, 1);
    canvas.draw(grid);

    std::shared_ptr<monono::Mono> p = cls.create();
    monono::setDummyAlpha(*p, 0.4);
    monono::applyEditorLook(*p, c.a, c.b);
    if (p->shurui == monoNo(MonoKind::Goal)) monono::showLock(*p, c.b == 1);
    canvas.draw(*p, at(kOriginX, kOriginY, kZoom) * p->localMatrix());

    // The play texture, twice its size, in the lower left corner.
    if (rt::BitmapPtr play = m.library.bitmap(playPicture(cls.no(), c.a))) {
        rt::Matrix pm = at(6, kPatchH - 6 - 30 * kZoom, kZoom);
        // Play mirrors these by their first value: the launchers, and the
        // pipe opening down (1) or, built sideways, to the right (3).
        const int no = cls.no();
        const bool mirrored = (c.a == 1 && (no == monoNo(MonoKind::LauncherSideways) || no == monoNo(MonoKind::SidePipe))) ||
                              (c.a == 3 && no == monoNo(MonoKind::Pipe));
        const bool flipped = c.a == 1 && (no == monoNo(MonoKind::LauncherUpDown) || no == monoNo(MonoKind::Pipe));
        if (mirrored) pm = pm * rt::Matrix{-1, 0, 0, 1, double(play->width), 0};
        if (flipped) pm = pm * rt::Matrix{1, 0, 0, -1, 0, double(play->height)};
        canvas.draw(*play, pm * at(0, 0, 30.0 / std::max(play->width, play->height)));
        label(canvas, "play", 12 + 30 * kZoom, kPatchH - 26, 60, 14);
    }
    label(canvas, c.label, 6, 4, kPatchW - 12, 18);
    return canvas.take();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s out.png [rows per page]\n", kProgram);
        return 2;
    }
    const std::string out = argv[1];
    std::optional<int> perPageAsked;
    if (argc == 3) {
        perPageAsked = wholeNumber(argv[2]);
        if (!perPageAsked || *perPageAsked < 1) {
            std::fprintf(stderr, "%s: rows per page must be a whole number from 1, not '%s'\n", kProgram,
                         rt::printable(argv[2]).c_str());
            return 2;
        }
    }
    GameOptions options;
    options.settings = assetFoldersFromEnvironment();
    const std::unique_ptr<GameFixture> game = startToolGame(kProgram, std::move(options));
    if (!game) return 1;
    Main& m = game->main();

    struct Tile {
        std::string title;
        rt::BitmapPtr picture;
    };
    std::vector<Tile> tiles;
    for (int no = 0; no < monono::MonoClasses::kSize; ++no) {
        const monono::MonoClass* cls = m.classArray[static_cast<std::size_t>(no)];
        if (!cls) continue;
        for (const Choice& c : choicesOf(m, no)) tiles.push_back({std::to_string(no), patch(m, *cls, c)});
        if (no == monoNo(MonoKind::Goal)) tiles.push_back({"17 key", patch(m, *cls, {0, 1, "with a key"})});
    }

    const int rows = static_cast<int>((tiles.size() + kColumns - 1) / kColumns);
    const int perPage = perPageAsked.value_or(rows);
    const std::size_t perSheet = static_cast<std::size_t>(perPage) * kColumns;
    for (std::size_t first = 0, page = 1; first < tiles.size(); first += perSheet, ++page) {
        const std::size_t count = std::min(perSheet, tiles.size() - first);
        const int pageRows = static_cast<int>((count + kColumns - 1) / kColumns);
        rt::BitmapCanvas sheet(kColumns * kPatchW, pageRows * (kPatchH + kLabelH), 0xFF101521);
        for (std::size_t i = 0; i < count; ++i) {
            const double x = static_cast<double>(i % kColumns) * kPatchW;
            const double y = static_cast<double>(i / kColumns) * (kPatchH + kLabelH);
            label(sheet, "Mono" + tiles[first + i].title, x + 6, y + 4, kPatchW - 12, 20);
            sheet.draw(*tiles[first + i].picture, at(x, y + kLabelH));
        }
        std::string file = out;
        if (perPage < rows) {
            const std::size_t dot = out.rfind(".png");
            file = out.substr(0, dot) + "-" + std::to_string(page) + ".png";
        }
        std::string error;
        if (!rt::writePngFile(sheet.bitmap(), file, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    std::printf("%zu pictures\n", tiles.size());
    return 0;
}
