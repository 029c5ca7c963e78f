// The stage objects' pictures, named as the game's frame lists look them up:
// "MonoBit" + object number, or + number and frame for kinds with several
// frames (MonoBit471 is the coin's first frame). Most are 30 x 30, one cell;
// small flying parts are smaller, and every frame of one kind has one size so
// a clip keeps its centre when it changes frame.
#include "ObjectDrawings.h"

namespace art {

namespace {

Picture pic(std::string name, int w, int h, objects::Draw d) {
    return Picture{std::move(name), w, h, std::move(d)};
}

} // namespace

std::vector<Picture> objectPictures() {
    using namespace objects;
    std::vector<Picture> p;
    auto add = [&](std::string n, int w, int h, Draw d) { p.push_back(pic(std::move(n), w, h, std::move(d))); };

    add("MonoBit0", 30, 30, [](cairo_t* cr) { bricks(cr, kGround); });
    add("MonoBit1", 30, 30, platform);
    add("MonoBit2", 30, 30, dangerBlock);
    add("MonoBit7", 30, 30, pipeUp);
    add("MonoBit8", 30, 30, pipeStraight);
    add("MonoBit30", 30, 30, turned(1, 30, 30, pipeStraight));
    add("MonoBit31", 30, 30, pipeCross);
    add("MonoBit9", 22, 28, pipeCreature);
    add("MonoBit10", 30, 30, launcher);
    add("MonoBit11", 30, 30, turned(1, 30, 30, launcher));
    add("MonoBit12", 26, 18, missile);
    add("MonoBit24", 26, 18, turned(2, 26, 18, missile));
    add("MonoBit26", 18, 26, [](cairo_t* cr) {
        cairo_translate(cr, 18, 0);
        cairo_rotate(cr, M_PI / 2);
        missile(cr);
    });
    add("MonoBit28", 18, 26, [](cairo_t* cr) {
        cairo_translate(cr, 0, 26);
        cairo_rotate(cr, -M_PI / 2);
        missile(cr);
    });
    add("MonoBit13", 30, 30, spike);
    add("MonoBit14", 30, 30, turned(2, 30, 30, spike));
    add("MonoBit15", 30, 30, turned(3, 30, 30, spike));
    add("MonoBit16", 30, 30, turned(1, 30, 30, spike));
    add("MonoBit171", 30, 30, [](cairo_t* cr) { goalDoor(cr, false); });
    add("MonoBit172", 30, 30, [](cairo_t* cr) { goalDoor(cr, true); });
    add("MonoBit20", 30, 30, [](cairo_t* cr) { hub(cr, hex(0xE07B39)); });
    add("MonoBit21", 30, 30, spring); // the spring's picture (object 22)
    add("MonoBit231", 30, 30, [](cairo_t* cr) { ghost(cr, false); });
    add("MonoBit232", 30, 30, [](cairo_t* cr) { ghost(cr, true); });
    add("MonoBit25", 16, 16, [](cairo_t* cr) { flame(cr, 16); });
    add("MonoBit29", 30, 30, sidePipe);
    // The pipe tiles' frames follow their param1 labels: the elbow's ┛ ┗ ┏ ┓
    // and the T-piece's ┻ ┳ ┫ ┣, as quarter turns of the pictures drawn above
    // (the elbow drawn ┏, the T-piece ┣).
    const int elbowTurns[4] = {2, 3, 0, 1};
    const int teeTurns[4] = {3, 1, 2, 0};
    for (int f = 0; f < 4; ++f) {
        add("MonoBit32" + std::to_string(f + 1), 30, 30, turned(elbowTurns[f], 30, 30, pipeElbow));
        add("MonoBit62" + std::to_string(f + 1), 30, 30, turned(teeTurns[f], 30, 30, pipeTee));
    }
    // Colour variants of the block, and 59, the steel block that also serves
    // as the chain-ball hub.
    const std::pair<int, std::uint32_t> colours[] = {{33, 0x5C9CE6}, {34, 0x66BB6A}, {35, 0xF2C14E},
                                                     {36, 0xF28DB2}, {53, 0xA0A4AC}, {56, 0xE8EEF4},
                                                     {57, 0xA578D8}, {58, 0x9B6A43}, {60, 0xF08A4B},
                                                     {61, 0x4DC9D6}};
    for (const auto& [n, c] : colours) {
        const Rgb col = hex(c);
        add("MonoBit" + std::to_string(n), 30, 30, [col](cairo_t* cr) { bricks(cr, col); });
    }
    add("MonoBit59", 30, 30, [](cairo_t* cr) { hub(cr, kSteel); });
    add("MonoBit37", 28, 22, pipeCreatureSide);
    add("MonoBit41", 30, 30, key);
    add("MonoBit43", 30, 30, flyingItem);
    add("MonoBit44", 30, 30, breakable);
    add("MonoBit451", 30, 30, [](cairo_t* cr) { hiddenBlock(cr, false); });
    add("MonoBit452", 30, 30, [](cairo_t* cr) { hiddenBlock(cr, true); });
    add("MonoBit46", 30, 30, fallingBlock);
    const double spin[6] = {1.0, 0.72, 0.3, 0.12, 0.3, 0.72};
    for (int f = 0; f < 6; ++f) {
        const double s = spin[f];
        add("MonoBit47" + std::to_string(f + 1), 22, 22, [s](cairo_t* cr) { coin(cr, s); });
    }
    add("MonoBit477", 22, 22, coinBlock);
    add("MonoBit48", 30, 30, floater);
    add("MonoBit49", 30, 30, spitter);
    add("MonoBit50", 12, 12, [](cairo_t* cr) { flame(cr, 12); });
    add("MonoBit51", 30, 30, shoe);
    for (int f = 1; f <= 3; ++f) add("MonoBit52" + std::to_string(f), 30, 30, [f](cairo_t* cr) { bomb(cr, f); });
    add("MonoBit524", 30, 30, blast);
    add("MonoBit63", 30, 30, [](cairo_t* cr) { potion(cr, hex(0x9C4DCC), false); });
    add("MonoBit64", 30, 30, [](cairo_t* cr) { potion(cr, hex(0xEC6F9A), true); });
    add("MonoBit66", 12, 12, chainLink);
    add("MonoBit67", 30, 30, ironBall);
    for (int f = 1; f <= 3; ++f) add("MonoBit68" + std::to_string(f), 30, 30, [f](cairo_t* cr) { spikeTrap(cr, f); });
    // Tunnel shapes 0 to 10: open top, bottom, left, right.
    const bool shapes[11][4] = {{0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 1, 1}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1},
                                {0, 1, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 0, 1}};
    for (int s = 0; s < 11; ++s) {
        const bool* o = shapes[s];
        add("MonoBit69" + std::to_string(s + 1), 30, 30,
            [o0 = o[0], o1 = o[1], o2 = o[2], o3 = o[3]](cairo_t* cr) { tunnel(cr, o0, o1, o2, o3); });
    }
    add("MonoBit701", 30, 30, [](cairo_t* cr) { cushion(cr, false); });
    add("MonoBit702", 30, 30, [](cairo_t* cr) { cushion(cr, true); });
    add("MonoBit71", 30, 30, ladder);
    add("MonoBit721", 30, 30, [](cairo_t* cr) { shutter(cr, 0); });
    add("MonoBit722", 30, 30, [](cairo_t* cr) { shutter(cr, 0.5); });
    add("MonoBit723", 30, 30, [](cairo_t* cr) { shutter(cr, 1); });
    add("MonoBit731", 30, 30, [](cairo_t* cr) { coinSwitch(cr, false); });
    add("MonoBit732", 30, 30, [](cairo_t* cr) { coinSwitch(cr, true); });
    for (int f = 1; f <= 3; ++f) add("MonoBit75" + std::to_string(f), 30, 30, [f](cairo_t* cr) { cactus(cr, f); });
    add("BLACK10", 10, 10, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    });
    return p;
}

} // namespace art
