// Plays one stage by hand in a window, or paints it headless:
//   play_launcher [--mode 0|1|2] [--skin N] [--shot out.png [frames]] [stage.txt | stage.stage]
// The stage file is a stage drawn in the tests' legend (tests/support/
// TestStage.h): up to ten rows of up to 31 cells, '.' empty, '#' block,
// 'S' start, 'G' goal, 'o' coin, ..., or a number in [brackets] for any
// object; fewer rows stand on the floor. A ".stage" file is an official stage
// of the stage server (server/seed/official), read by the server's reader,
// with its own skin unless --skin is given. Without a file a small demo stage
// is played. Test play (mode 1) runs the stage from save slot 1.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/Config.h"
#include "game/Game.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "runtime/app/Application.h"
#include "runtime/window/SdlPlatform.h"
#include "runtime/media/SoundSystem.h"
#include "runtime/os/Browser.h"
#include "runtime/render/Renderer.h"
#include "tests/support/OfficialStages.h"
#include "tests/support/TestStage.h"
#include "tests/tools/ToolArgs.h"

namespace {

const std::vector<std::string> kDemo = {
    "...............................",
    "..........ooo..................",
    "........#######.........ooo....",
    "...................###########.",
    "....ooo........................",
    "..#######...........o.o.o......",
    "S..................#########..G",
    "#########....##################",
};

void putStage(Main& m, const TestStage& s, int mode, int skin)
{
    m.gameMode = mode;
    m.nowHash = "launcher";
    m.nowSkinNo = skin;
    m.nowDataArray = s.no;
    m.nowParam1Array = s.p1;
    m.nowParam2Array = s.p2;
    if (mode == 1) {
        m.testSlotNo = 1;
        SaveSlot slot = m.slot(1);
        slot.setLayers(s.no, s.p1, s.p2);
        slot.set_skin_no(skin);
        slot.set_save_ver(slot.save_ver() + 1);
    }
}

// A store of its own, so the player's own slots and history stay as they
// are; removed on every way out.
class TemporaryFolder final {
public:
    TemporaryFolder()
    {
        std::string p = (std::filesystem::temp_directory_path() / "zelvo-launcher-XXXXXX").string();
        if (::mkdtemp(p.data())) path_ = p;
    }
    ~TemporaryFolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

constexpr const char* kProgram = "play_launcher";
// Ten rows of at most 31 cells, even all written as [n], are far below this.
constexpr std::uintmax_t kMaxStageFile = 64 * 1024;

int refuse(const std::string& problem)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int mode = 0, skin = 0, shotFrames = 60;
    std::string shot, file;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--mode" || a == "--skin") && i + 1 < argc) {
            const auto n = wholeNumber(argv[++i]);
            if (!n || (a == "--mode" && (*n < 0 || *n > 2)))
                return refuse(a + " takes " + (a == "--mode" ? "0, 1 or 2" : "a skin number") + ", not '" +
                              rt::printable(argv[i]) + "'");
            (a == "--mode" ? mode : skin) = *n;
        } else if (a == "--shot" && i + 1 < argc) {
            shot = argv[++i];
            if (i + 1 < argc) {
                if (const auto n = wholeNumber(argv[i + 1]); n && *n > 0) {
                    shotFrames = *n;
                    ++i;
                }
            }
        } else {
            file = a;
        }
    }
    std::vector<std::string> rows = kDemo;
    TestStage stage;
    const bool official = std::filesystem::path(file).extension() == ".stage";
    if (official) {
        try {
            stage = readOfficialStage(file).stage;
        } catch (const std::exception& e) {
            return refuse(rt::printable(file) + ": " + e.what());
        }
        if (skin == 0) skin = stage.skin;
    } else if (!file.empty()) {
        try {
            rows = textFileLines(file, kMaxStageFile);
        } catch (const std::exception& e) {
            return refuse(rt::printable(file) + ": " + e.what());
        }
        // Blank lines closing the file are no rows of the stage.
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
    }
    if (skin == 0) skin = 1;
    try {
        if (!official) stage = stageFromText(rows, skin);
    } catch (const std::invalid_argument& e) {
        return refuse((file.empty() ? std::string("demo stage") : rt::printable(file)) + ": " + e.what());
    }

    std::vector<std::string> problems;
    rt::Settings settings = config::load(problems);
    for (const auto& p : problems) std::fprintf(stderr, "%s: %s\n", kProgram, p.c_str());
    TemporaryFolder storage;
    if (storage.path().empty()) {
        std::fprintf(stderr, "%s: cannot make a temporary folder\n", kProgram);
        return 1;
    }
    settings.set("storage.dir", storage.path());
    rt::DeviceInfo device;
    device.language = rt::DeviceInfo::systemLanguage();

    std::unique_ptr<rt::Clock> clock;
    std::unique_ptr<rt::Platform> platform;
    if (shot.empty()) {
        try {
            platform = std::make_unique<rt::SdlPlatform>(960, 640, "zelvo: stage");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: cannot open a window: %s\n", kProgram, e.what());
            return 1;
        }
        clock = std::make_unique<rt::RealClock>();
    } else {
        platform = std::make_unique<rt::HeadlessPlatform>();
        clock = std::make_unique<rt::ManualClock>();
    }
    rt::Application app(std::move(clock), std::move(platform), std::move(settings), device);
    if (shot.empty()) {
        app.setSoundSystem(rt::openSoundSystem(std::cerr));
        app.setBrowser(std::make_unique<rt::SystemBrowser>());
    }
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(app, std::vector<std::string>{});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Game::startFailure(kProgram, e).c_str());
        return 1;
    }
    try {
        Main& m = game->main();
        // Into play as soon as the home screen exists.
        bool switched = false;
        app.addPostFrameHook([&] {
            if (switched || !m.homeScene) return;
            switched = true;
            putStage(m, stage, mode, skin);
            m.toGame();
        });
        if (shot.empty()) return app.run();
        app.runFrames(shotFrames);
        std::string error;
        if (!rt::saveScreenshot(app, shot, &error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
}
