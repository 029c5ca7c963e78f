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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/Config.h"
#include "game/Game.h"
#include "runtime/render/Renderer.h"
#include "tests/support/GameFixture.h"
#include "tests/tools/ToolArgs.h"
#include "tests/tools/ToolGame.h"

namespace {

constexpr const char* kProgram = "zelvo_shot";

int usage(const std::string& problem)
{
    std::fprintf(stderr, "%s: %s\nusage: %s out.png [frames] [setting=value ...] [@action ...]\n", kProgram,
                 problem.c_str(), kProgram);
    return 2;
}

bool runAction(GameFixture& game, const std::string& action)
{
    const auto eq = action.find('=');
    if (eq == std::string::npos) return false;
    const std::string verb = action.substr(1, eq - 1), arg = action.substr(eq + 1);
    if (verb == "wait") {
        const auto n = wholeNumber(arg);
        if (!n || *n < 0) return false;
        game.frames(*n);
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
    if (argc < 2) return usage("no picture file named");
    int frames = 60;
    if (argc > 2) {
        const auto n = wholeNumber(argv[2]);
        if (!n || *n < 0) return usage(std::string("frames must be a whole number from 0, not '") + argv[2] + "'");
        frames = *n;
    }
    GameOptions o;
    std::vector<std::string> actions;
    const rt::Settings known = config::defaults();
    for (int i = 3; i < argc; ++i) {
        const std::string kv = argv[i];
        if (!kv.empty() && kv[0] == '@') {
            actions.push_back(kv);
            continue;
        }
        const auto eq = kv.find('=');
        if (eq == std::string::npos || !known.has(kv.substr(0, eq)))
            return usage("'" + rt::printable(kv) + "' is no setting=value of a known setting");
        o.settings[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    const std::unique_ptr<GameFixture> game = startToolGame(kProgram, o);
    if (!game) return 1;
    try {
        game->frames(frames);
        for (const auto& a : actions) {
            if (!runAction(*game, a)) return usage("unknown action " + rt::printable(a));
        }
        rt::Renderer renderer;
        renderer.render(game->app());
        std::string error;
        if (!renderer.saveFrame(argv[1], &error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
    return 0;
}
