#include "tests/play/play_support.h"

#include <map>

#include "game/MyGpu/GpuHaikei.h"

namespace playtest {
namespace {

// One character per cell.
const std::map<char, int> kLegend = {
    {'.', -1}, {'S', 99}, {'#', 0}, {'X', 2}, {'G', 17}, {'K', 41}, {'W', 40}, {'~', 42}, {'H', 71},
    {'C', 47}, {'^', 22}, {'B', 44}, {'?', 45}, {'<', 18}, {'>', 19}, {'T', 73}, {'F', 43}, {'U', 51},
    {'P', 63}, {'M', 64}, {'N', 70}, {'A', 13},
};

} // namespace

void put(fieldtest::Stage& s, int c, int r, int no, int p1, int p2)
{
    s.no[c][r] = no;
    s.p1[c][r] = p1;
    s.p2[c][r] = p2;
}

fieldtest::Stage stageFromText(const std::vector<std::string>& rows)
{
    fieldtest::Stage s;
    const int first = kStageRows - static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = first + static_cast<int>(i);
        for (std::size_t c = 0; c < rows[i].size() && c < kStageCols; ++c) {
            const auto it = kLegend.find(rows[i][c]);
            if (r >= 0 && it != kLegend.end()) s.no[c][r] = it->second;
        }
    }
    return s;
}

void Pad::set(int button, bool down)
{
    const int v = down ? 1 : 0;
    if (raw[button] == v) return;
    raw[button] = v;
    latched[button] = v;
}

void Screen::gameOver_jizen()
{
    ++overJizen;
    if (!testPlay) --zan_num;
}

void Screen::gameClear_jizen()
{
    ++clearJizen;
    if (sh) clearTimeSeen = sh->time;
}

void Screen::frame()
{
    Sh& p = *sh;
    if (pad.latched[kLeft] == 0 && p.btnHidariStat == 1) {
        p.btnHidariStat = 0;
    } else if (pad.latched[kLeft] != 0 && p.btnHidariStat == 0) {
        p.btnHidariStat = 1;
    }
    if (pad.latched[kRight] == 0 && p.btnMigiStat == 1) {
        p.btnMigiStat = 0;
    } else if (pad.latched[kRight] != 0 && p.btnMigiStat == 0) {
        p.btnMigiStat = 1;
    }
    if (pad.latched[kUp] == 0 && p.btnUeStat == 1) {
        p.btnUeStat = 0;
    } else if (pad.latched[kUp] != 0 && p.btnUeStat == 0) {
        ++p.jampPlayNum;
        p.btnUeStat = 1;
    }
    if (p.btnHidariStat == 1 && p.btnMigiStat == 1) p.btnHidariStat = 0;
    p.play_loop();
}

Play::Play(const fieldtest::Stage& stage, int lives) : screen(lives)
{
    GpuServices services = fieldtest::testServices(package);
    services.makePlayer = [](const MyClip::FrameList& frames) { return std::make_shared<Sh>(frames); };
    root = std::make_shared<GpuMain>(std::move(services));
    root->addedToStage.emit();
    package.deliverAll();
    root->_ini2();
    root->gameSakusei(nullptr, stage.no, stage.p1, stage.p2, stage.skin);

    mainSound = std::make_unique<MainSound>(sounds, 0, [](int) {});
    sh = static_cast<Sh*>(root->sh.get());
    // What the play screen's constructor sets.
    sh->haikei = root->gpuHaikei.get();
    sh->mainSound = mainSound.get();
    sh->playScreen = &screen;
    sh->kabeUeDef = -500;
    sh->kabeShitaDef = 490;
    sh->kabeHidariDef = 15;
    sh->kabeMigiDef = 945;
    screen.sh = sh;
    keep = root->sh;
    // Linked now, the life reset also shows the clock and the coins.
    sh->_ini();
    sounds.clear();
}

Play::~Play() = default;

void Play::runTo(int to)
{
    while (frameNo < to) {
        ++frameNo;
        screen.frame();
    }
}

monoGpu::Mono* Play::at(int c, int r) const
{
    for (const auto& m : *root->monoArray)
        if (m->defX == cellX(c) && m->defY == cellY(r)) return m.get();
    return nullptr;
}

int Play::played(const std::string& soundName) const
{
    int n = 0;
    for (const auto& p : sounds.plays())
        if (p.sound == soundName) ++n;
    return n;
}

} // namespace playtest
