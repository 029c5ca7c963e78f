#pragma once
#include <string>
#include <vector>

#include "game/BtnKernel3.h"
#include "game/GameScene.h"
#include "game/StageGrid.h"
#include "tests/support/GameFixture.h"

// A stage drawn as ten rows of up to 31 characters: '.' empty, '#' block,
// 'S' start, 'G' goal, 'o' coin.
struct PlayStage {
    StageGrid no, p1, p2;
    int skin = 1;
};

inline PlayStage stageOf(const std::vector<std::string>& rows, int skin = 1)
{
    PlayStage s{makeGrid(kStageCols, kStageRows, -1), makeGrid(kStageCols, kStageRows, 0),
                makeGrid(kStageCols, kStageRows, 0), skin};
    for (std::size_t r = 0; r < rows.size() && r < static_cast<std::size_t>(kStageRows); ++r) {
        for (std::size_t c = 0; c < rows[r].size() && c < static_cast<std::size_t>(kStageCols); ++c) {
            int n = -1;
            switch (rows[r][c]) {
            case '#': n = 0; break;
            case 'S': n = 99; break;
            case 'G': n = 17; break;
            case 'o': n = 47; break;
            default: break;
            }
            s.no[c][r] = n;
        }
    }
    return s;
}

inline GameScene* playScreen(GameFixture& g) { return g.main().screen<GameScene>(); }
inline BtnKernel3* padOf(GameFixture& g) { return g.main().game_btn; }
inline bool playStarted(GameFixture& g) { return playScreen(g) && !playScreen(g)->getChildByName("loading"); }

// Puts the stage into Main's current stage and switches to play; returns once
// the play screen has started.
inline bool startPlay(GameFixture& g, const PlayStage& s, int mode = 0, const std::string& hash = "h1")
{
    if (g.framesUntil([&] { return g.main().homeScene != nullptr; }) < 0) return false;
    Main& m = g.main();
    m.nowHash = hash;
    m.nowDataArray = s.no;
    m.nowParam1Array = s.p1;
    m.nowParam2Array = s.p2;
    m.nowSkinNo = s.skin;
    m.gameMode = mode;
    m.toGame();
    return g.framesUntil([&] { return playStarted(g); }) > 0;
}

// Stage point of the centre of pad button i.
inline rt::Point padCentre(const BtnKernel3& pad, int i)
{
    const rt::Point c = pad.BTN_POS[i];
    return pad.parent()->localToGlobal(rt::Point{pad.x + c.x, pad.y + c.y});
}
