// stage_pictures FILE.stage...: writes beside each of the stage server's
// official stage files its picture (FILE.png), drawn as a save slot's
// thumbnail shows a stage, for the stage pages of the server's site.
#include <cstdio>
#include <memory>
#include <string>

#include "game/Game.h"
#include "game/slots/SlotThumbnail.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/image/Png.h"
#include "tests/support/GameFixture.h"
#include "tests/support/OfficialStages.h"
#include "tests/tools/ToolArgs.h"
#include "tests/tools/ToolGame.h"

namespace {

constexpr const char* kProgram = "stage_pictures";

bool drawOne(Main& main, const std::string& file) {
    TestStage s;
    try {
        s = readOfficialStage(file).stage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return false;
    }
    rt::Container layer;
    main.create_preview(layer, s.no, s.p1, s.p2, s.skin);
    rt::DisplayObject skin;
    skin.graphics.drawBitmap(main.skinBitmap(s.skin));
    const std::string out = file.substr(0, file.rfind('.')) + ".png";
    std::string error;
    if (!rt::writePngFile(*SlotThumbnail::draw(&skin, layer), out, &error)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return false;
    }
    std::printf("%s\n", out.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.stage...\n", kProgram);
        return 2;
    }
    GameOptions options;
    options.settings = assetFoldersFromEnvironment();
    const std::unique_ptr<GameFixture> game = startToolGame(kProgram, std::move(options));
    if (!game) return 1;
    int failed = 0;
    for (int i = 1; i < argc; ++i) failed += drawOne(game->main(), argv[i]) ? 0 : 1;
    return failed == 0 ? 0 : 1;
}
