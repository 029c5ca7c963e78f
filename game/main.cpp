// The game in a desktop window. The first argument is the launch URL, as a
// URL-scheme launch hands it over. One copy runs per data folder: a launch
// while it runs hands its URL to that copy and ends.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Config.h"
#include "game/Game.h"
#include "game/LaunchHandOver.h"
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

    // Before any store is opened: the data folder is this copy's alone, or
    // the copy that has it takes the launch.
    std::filesystem::path storage;
    try {
        storage = settings.folder("storage.dir");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Game::startFailure("zelvo", e).c_str());
        return 1;
    }
    std::unique_ptr<LaunchHandOver> single;
    std::string message;
    switch (LaunchHandOver::begin(storage, launch, single, message)) {
    case LaunchHandOver::Role::First: break;
    case LaunchHandOver::Role::HandedOver: std::fprintf(stderr, "zelvo: %s\n", message.c_str()); return 0;
    case LaunchHandOver::Role::Failed: std::fprintf(stderr, "zelvo: cannot start: %s\n", message.c_str()); return 1;
    }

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
    int status = 1;
    try {
        Game game(app, launch);
        single->listen(app);
        status = app.run();
    } catch (const std::exception& e) {
        // A broken clip library or picture file: say which, and stop.
        std::fprintf(stderr, "%s\n", Game::startFailure("zelvo", e).c_str());
    }
    single->stopListening();
    return status;
}
