#pragma once
// A recorded play of the pad, written compactly: steps of held buttons and
// how many frames they are held.
//
//   "R40 RJ18 R6 .10 (RJ1 R1)*12 L8"
//
// Each step is the buttons held (L left, R right, J jump, "." none) followed
// by a number of frames. A jump held over two steps in a row stays one press;
// a step without J between them lifts the finger, so the next J is a new
// press. "( ... )*N" repeats the steps inside N times. The pad follows two
// fingers, so a step holds at most two buttons, and never left with right.
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

class GameFixture;

struct PadStep {
    bool left = false, right = false, jump = false;
    int frames = 0;
};

// Throws std::invalid_argument, naming the place, for a script it cannot read.
std::vector<PadStep> parsePadScript(std::string_view script);

// The frames a script lasts.
int scriptFrames(const std::vector<PadStep>& steps);

// Plays the steps on the running play screen of the game with touches on the
// pad's buttons, one play frame at a time. After each frame `after(n)` is
// called with the frame's number (1 for the first); when it returns true the
// play stops there. Every finger is lifted at the end. Returns the frames
// played.
int playPadScript(GameFixture& g, const std::vector<PadStep>& steps, const std::function<bool(int)>& after);
