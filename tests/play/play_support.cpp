/*
 * Builds a stage with a real player and plays it frame by frame for tests. Play's constructor
 * makes the field, links a Screen in as the play screen and hands it the player. runTo then calls
 * Screen::frame, which turns the pad's latched states into the player's button flags before it
 * runs the player's play_loop. The Screen's hooks count the endings, so a test can read them
 * afterwards.
 */
#include "tests/play/play_support.h"

#include "game/MyGpu/GpuHaikei.h"

namespace playtest {

void Pad::set(int button, bool down)
{
    const int v = down ? 1 : 0;
    // A repeated state changes nothing, so once releaseLatchedUp has cleared the up latch under a
    // finger that stays down, only a lift and a new press set it again.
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
    // With both held, right wins; the left latch stays set, so left takes over on the frame that
    // sees right let go.
    if (p.btnHidariStat == 1 && p.btnMigiStat == 1) p.btnHidariStat = 0;
    p.play_loop();
}

Play::Play(const TestStage& stage, int lives) : screen(lives)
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
    // Drops the sounds recorded while the stage was built, so played() counts from the first
    // frame.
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
