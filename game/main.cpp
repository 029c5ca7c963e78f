// The game in a desktop window. The first argument is the launch URL, as a
// URL-scheme launch hands it over.
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Config.h"
#include "game/Game.h"
#include "runtime/app/Application.h"
#include "runtime/core/StageSize.h"
#include "runtime/window/SdlPlatform.h"
#include "runtime/media/SoundSystem.h"
#include "runtime/os/Browser.h"

int main(int argc, char** argv)
{
    std::vector<std::string> problems;
    rt::Settings settings = config::load(problems);
    for (const auto& p : problems) std::fprintf(stderr, "zelvo: %s\n", p.c_str());

    std::vector<std::string> launch(argv + 1, argv + argc);

    std::unique_ptr<rt::SdlPlatform> window;
    try {
        window = std::make_unique<rt::SdlPlatform>(settings.getInt("window.width", rt::kStageWidth),
                                                   settings.getInt("window.height", rt::kStageHeight), "zelvo");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvo: cannot open a window: %s\n", e.what());
        return 1;
    }
    rt::DeviceInfo device;
    device.language = rt::DeviceInfo::systemLanguage();
    rt::Application app(std::make_unique<rt::RealClock>(), std::move(window), std::move(settings), device);
    app.setSoundSystem(rt::openSoundSystem(std::cerr));
    app.setBrowser(std::make_unique<rt::SystemBrowser>());
    try {
        Game game(app, launch);
        return app.run();
    } catch (const std::exception& e) {
        // A broken clip library or picture file: say which, and stop.
        std::fprintf(stderr, "%s\n", Game::startFailure("zelvo", e).c_str());
        return 1;
    }
}
