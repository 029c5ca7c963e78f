// Starts the game headless on the manual clock, steps frames and writes the
// frame as a PNG: `zelvo_shot out.png [frames] [key=value ...]`, where each
// key=value is a setting (for example device.language=ja).
#include <cstdio>
#include <memory>
#include <string>

#include "game/Config.h"
#include "game/Game.h"
#include "runtime/render/Renderer.h"
#include "tests/support/GameFixture.h"
#include "tests/tools/ToolArgs.h"

namespace {
constexpr const char* kProgram = "zelvo_shot";

int usage(const std::string& problem)
{
    std::fprintf(stderr, "%s: %s\nusage: %s out.png [frames] [setting=value ...]\n", kProgram, problem.c_str(),
                 kProgram);
    return 2;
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
    const rt::Settings known = config::defaults();
    for (int i = 3; i < argc; ++i) {
        const std::string kv = argv[i];
        const auto eq = kv.find('=');
        if (eq == std::string::npos || !known.has(kv.substr(0, eq)))
            return usage("'" + rt::printable(kv) + "' is no setting=value of a known setting");
        o.settings[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    std::unique_ptr<GameFixture> game;
    try {
        game = std::make_unique<GameFixture>(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Game::startFailure(kProgram, e).c_str());
        return 1;
    }
    try {
        game->frames(frames);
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
