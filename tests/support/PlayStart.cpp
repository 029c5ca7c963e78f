#include "tests/support/PlayStart.h"

#include "game/Sh.h"

Sh* playerOf(GameFixture& g)
{
    GameScene* s = playScreen(g);
    return s ? dynamic_cast<Sh*>(s->sh) : nullptr;
}

bool playStarted(GameFixture& g) { return playScreen(g) && !playScreen(g)->getChildByName("loading"); }

bool playFrom(GameFixture& g, const std::function<void()>& start)
{
    // The frame that starts the play screen would also play its first frame;
    // held, that frame is left to the test.
    g.holdPlay(true);
    start();
    const bool started = g.framesUntil([&] { return playStarted(g); }) > 0;
    g.holdPlay(false);
    return started;
}

bool startPlay(GameFixture& g, const TestStage& s, int mode, const std::string& hash)
{
    // Once the game has started up, from whatever screen shows.
    if (g.main().gpuIniOk == 0 && g.framesUntil([&] { return g.main().gpuIniOk == 1; }) < 0) return false;
    Main& m = g.main();
    m.nowHash = hash;
    m.nowDataArray = s.no;
    m.nowParam1Array = s.p1;
    m.nowParam2Array = s.p2;
    m.nowSkinNo = s.skin;
    m.gameMode = mode;
    return playFrom(g, [&m] { m.toGame(); });
}

rt::Point padCentre(const BtnKernel3& pad, int i)
{
    const rt::Point c = pad.BTN_POS[i];
    return pad.parent()->localToGlobal(rt::Point{pad.x + c.x, pad.y + c.y});
}
