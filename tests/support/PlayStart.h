#pragma once
// Starting a play in the whole game, and the play screen's parts a test steers.
#include <functional>
#include <string>

#include "game/BtnKernel3.h"
#include "game/GameScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestStage.h"

class Sh;

inline GameScene* playScreen(GameFixture& g) { return g.main().screen<GameScene>(); }
inline BtnKernel3* padOf(GameFixture& g) { return g.main().game_btn; }
// The player of the play screen, or null while there is none.
Sh* playerOf(GameFixture& g);
// The play screen is there and its _start() has run (its loading cover is gone).
bool playStarted(GameFixture& g);

// Runs `start` (a press that starts a play, say) and waits for the play
// screen to start, holding its first frame back for the test; false when no
// play started.
bool playFrom(GameFixture& g, const std::function<void()>& start);
// Puts the stage into Main's current stage in the given play mode and
// switches to play. Returns once the play screen has started and before it
// has played a frame: pad presses made next are seen by play frame 1, and
// g.frames(n) then plays frames 1 to n. Test play (mode 1) plays the slot
// `testSlotNo` of Main, which the test fills first. False when the play
// screen did not start.
bool startPlay(GameFixture& g, const TestStage& s, int mode = 0, const std::string& hash = "h1");

// Stage point of the centre of pad button i.
rt::Point padCentre(const BtnKernel3& pad, int i);
