/*
 * Sets up both ends of a sharing test and drives the game between them. The writers put official
 * stages and news posts into a server's data folder, with ids from one numbering, so post n names
 * stage n. On the game's side, host settings point at the server, a save slot is filled with a
 * stage, and helpers open the preview or walk to the goal. These helpers report a screen that
 * never came as false, null, 0 or -1, so a test checks them before going on.
 */
#include "tests/sharing/SharingSupport.h"

#include <fstream>

#include "game/GameScene.h"
#include "game/SaveSlot.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/pre/PreScene.h"
#include "game/slots/SlotThumbnail.h"
#include "tests/support/PlayStart.h"

namespace {

void writeFile(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The layer as the server's operator files write it: 10 rows of 31 cells.
std::string rowsOf(const StageGrid& layer, bool objects)
{
    std::string out;
    for (int r = 0; r < kStageRows; ++r) {
        for (int c = 0; c < kStageCols; ++c) {
            // In the object layer a negative cell is empty and a 0 is written out, while in the
            // other layers 0 is the empty cell.
            const int v = layerInt(layer, c, r, objects ? -1 : 0);
            out += (c ? " " : "") + ((objects ? v < 0 : v == 0) ? std::string(".") : std::to_string(v));
        }
        out += "\n";
    }
    return out;
}

} // namespace

std::string officialId(int n)
{
    std::string digits = std::to_string(n);
    // Seventeen letters and fifteen digits make 32: n = 7 ends in fourteen zeros and a 7.
    return "zelvoTestOfficial" + std::string(15 - digits.size(), '0') + digits;
}

TestStage walkStage(int skin) { return stageFromText({"S...G", "######"}, skin); }

void writeOfficialStages(const std::filesystem::path& data, int count)
{
    for (int n = 1; n <= count; ++n) {
        // The skin stays within 1 to 21 and wraps: n = 1 gives 2, n = 20 gives 21, n = 21 gives 1.
        const TestStage s = walkStage(1 + n % 21);
        const std::string name = (n < 10 ? "0" : "") + std::to_string(n) + ".stage";
        writeFile(data / "official" / name, "id: " + officialId(n) + "\nskin: " + std::to_string(s.skin) +
                                                "\ntitle: Test " + std::to_string(n) + "\nobjects:\n" +
                                                rowsOf(s.no, true));
    }
}

void writeNews(const std::filesystem::path& data, int count)
{
    std::string text;
    for (int n = 1; n <= count; ++n) {
        if (n > 1) text += "---\n";
        text += "date: 2026.01." + std::to_string(n) + "\nstage: " + officialId(n) + "\nPost <b>" +
                std::to_string(n) + "</b> 100% new\n";
    }
    writeFile(data / "news.txt", text);
}

GameOptions hostsAt(const std::string& base, bool api)
{
    GameOptions o;
    o.settings["host.action"] = base;
    o.settings["host.site"] = base;
    if (api) o.settings["host.api"] = base;
    return o;
}

void fillSlot(Main& main, int slotNo, const TestStage& stage, int saveVer)
{
    const auto slotLayer = [](const StageGrid& layer, int empty) {
        nlohmann::json g = nlohmann::json::array();
        for (int c = 0; c < kStageCols; ++c) {
            nlohmann::json col = nlohmann::json::array();
            // The slot's columns are longer than the stage's, so the rows from kStageRows down
            // take the layer's empty value.
            for (int r = 0; r < 21; ++r) col.push_back(r < kStageRows ? layerInt(layer, c, r, empty) : empty);
            g.push_back(col);
        }
        return g;
    };
    SaveSlot slot = main.slot(slotNo);
    slot.setLayers(slotLayer(stage.no, -1), slotLayer(stage.p1, 0), slotLayer(stage.p2, 0));
    slot.set_skin_no(stage.skin);
    slot.set_save_ver(saveVer);
    slot.set_clear_ver(saveVer);
    main.flushMainStore();
    SlotThumbnail::write(slotNo, rt::BitmapData(SlotThumbnail::kSide, SlotThumbnail::kSide, 0xFF204080));
}

bool openPreview(GameFixture& g)
{
    if (!waitStarted<HomeScene>(g)) return false;
    g.main().toPre();
    return waitStarted<PreScene>(g);
}

rt::Clip* prePopup(GameFixture& g)
{
    PreScene* pre = g.main().screen<PreScene>();
    return pre ? pre->send_pop : nullptr;
}

int prePopupFrame(GameFixture& g)
{
    rt::Clip* pop = prePopup(g);
    // 0 stands for a missing popup as well as a hidden one, since frames count from 1.
    return pop && pop->visible ? pop->currentFrame() : 0;
}

int walkToClear(GameFixture& g)
{
    GameScene* s = playScreen(g);
    BtnKernel3* pad = padOf(g);
    if (!s || !pad) return -1;
    const rt::Point right = padCentre(*pad, 2);
    g.app().stage().pointerDown(2, right.x, right.y);
    // The test popup can be null, so its pointer is checked before its visibility.
    const int frames = g.framesUntil(
        [&] { return s->clear_user_pop->visible || (s->clear_test_pop && s->clear_test_pop->visible); }, 400);
    // The finger is lifted with the id it went down with, even when the 400 frames ran out, so no
    // press stays held.
    g.app().stage().pointerUp(2, right.x, right.y);
    return frames;
}
