// Starts the game headless on the manual clock, steps frames and writes the
// frame as a PNG: `zelvo_shot out.png [frames] [key=value ...]`, where each
// key=value is a setting (for example device.language=ja).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/render/Renderer.h"
#include "tests/support/GameFixture.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png [frames] [setting=value ...]\n", argv[0]);
        return 2;
    }
    const int frames = argc > 2 ? std::atoi(argv[2]) : 60;
    GameOptions o;
    for (int i = 3; i < argc; ++i) {
        const std::string kv = argv[i];
        const auto eq = kv.find('=');
        if (eq != std::string::npos) o.settings[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    GameFixture game(o);
    game.frames(frames);
    rt::Renderer renderer;
    renderer.render(game.app());
    std::string error;
    if (!renderer.saveFrame(argv[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
