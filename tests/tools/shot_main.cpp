// Starts the game headless on the manual clock, steps frames and writes the
// frame as a PNG: `zelvo_shot out.png [frames] [key=value ...] [@action ...]`,
// where each key=value is a setting (for example device.language=ja) and each
// action runs in order after the first frames, to reach a screen by hand:
//   @tap=X,Y  @down=X,Y  @move=X,Y  @up=X,Y   the primary pointer at a stage point
//   @wait=N                                   N more frames
//   @sleep=MS                                 MS real milliseconds, then a frame
//                                             (for a reply of a real server)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "runtime/render/Renderer.h"
#include "tests/support/GameFixture.h"

namespace {

bool runAction(GameFixture& game, const std::string& action)
{
    const auto eq = action.find('=');
    if (eq == std::string::npos) return false;
    const std::string verb = action.substr(1, eq - 1), arg = action.substr(eq + 1);
    if (verb == "wait") {
        game.frames(std::atoi(arg.c_str()));
        return true;
    }
    if (verb == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(arg.c_str())));
        game.frames(1);
        return true;
    }
    const auto comma = arg.find(',');
    if (comma == std::string::npos) return false;
    const double x = std::atof(arg.substr(0, comma).c_str()), y = std::atof(arg.substr(comma + 1).c_str());
    rt::Stage& stage = game.app().stage();
    if (verb == "tap") game.tap(x, y);
    else if (verb == "down") stage.pointerDown(0, x, y);
    else if (verb == "move") stage.pointerMove(0, x, y);
    else if (verb == "up") stage.pointerUp(0, x, y);
    else return false;
    game.frames(1);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png [frames] [setting=value ...] [@action ...]\n", argv[0]);
        return 2;
    }
    const int frames = argc > 2 ? std::atoi(argv[2]) : 60;
    GameOptions o;
    std::vector<std::string> actions;
    for (int i = 3; i < argc; ++i) {
        const std::string kv = argv[i];
        if (!kv.empty() && kv[0] == '@') {
            actions.push_back(kv);
            continue;
        }
        const auto eq = kv.find('=');
        if (eq != std::string::npos) o.settings[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    GameFixture game(o);
    game.frames(frames);
    for (const auto& a : actions) {
        if (!runAction(game, a)) {
            std::fprintf(stderr, "unknown action %s\n", a.c_str());
            return 2;
        }
    }
    rt::Renderer renderer;
    renderer.render(game.app());
    std::string error;
    if (!renderer.saveFrame(argv[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
