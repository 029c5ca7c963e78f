// stage_pictures FILE.stage...: writes beside each of the stage server's
// official stage files its picture (FILE.png), drawn as a save slot's
// thumbnail shows a stage, for the stage pages of the server's site.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/MainStores.h"
#include "game/slots/SlotThumbnail.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/image/Png.h"
#include "server/OperatorFormats.h"
#include "tests/support/GameFixture.h"

namespace {

bool drawOne(Main& main, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    const auto official = stageserver::parseOfficialStage(text.str(), file, problems);
    if (!official) {
        for (const auto& p : problems) std::fprintf(stderr, "stage_pictures: %s\n", p.c_str());
        return false;
    }
    const stageserver::Stage& s = official->stage;
    rt::Container layer;
    main.create_preview(layer, MainStores::strToArray(s.data), MainStores::strToArray(s.param1),
                        MainStores::strToArray(s.param2), s.skin);
    rt::DisplayObject skin;
    if (rt::BitmapPtr picture = main.skinBitmap(s.skin)) {
        rt::DrawCmd cmd;
        cmd.kind = rt::DrawCmd::Kind::Bitmap;
        cmd.w = picture->width;
        cmd.h = picture->height;
        cmd.bitmap = std::move(picture);
        skin.graphics.cmds.push_back(std::move(cmd));
    }
    const auto bytes = rt::encodePng(*SlotThumbnail::draw(&skin, layer));
    const std::string out = file.substr(0, file.rfind('.')) + ".png";
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    std::printf("%s\n", out.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: stage_pictures FILE.stage...\n");
        return 2;
    }
    GameFixture game;
    int failed = 0;
    for (int i = 1; i < argc; ++i) failed += drawOne(game.main(), argv[i]) ? 0 : 1;
    return failed == 0 ? 0 : 1;
}
