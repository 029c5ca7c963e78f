// Plays an official stage with a pad script in the whole game, headless, and
// tells what the player did: the tool the official stages' scripts are
// written with.
//
//   stage_run stage.stage "script" [--every N] [--watch C,R[,K[,N]] ...] [--shot FRAME out.png ...]
//
// The stage file is an official stage file (server/seed/official/*.stage);
// the script is written as the tests write it (tests/support/PadScript.h).
// It prints the player's position every N frames (12 without --every), each
// death with the walls around the player, each warp and the clear. --watch
// adds the position of an object whose home lies in cell (column C, row R):
// the first one of kind K (of any kind without K), or the one after N others
// of it. --shot writes the screen after the given play frame (0: before the
// first).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/GameScene.h"
#include "game/MyGpu/GpuHaikei.h"
#include "game/Sh.h"
#include "game/monoGpu/Mono.h"
#include "runtime/app/Settings.h"
#include "runtime/render/Renderer.h"
#include "tests/support/OfficialStages.h"
#include "tests/support/PadScript.h"
#include "tests/support/PlayStart.h"
#include "tests/tools/ToolArgs.h"

namespace {

using monoGpu::Mono;

std::nullopt_t refuse(const std::string& why)
{
    std::fprintf(stderr, "stage_run: %s\n", why.c_str());
    return std::nullopt;
}

struct Watch {
    int c = 0, r = 0, kind = -1, nth = 0;
};

struct Options {
    int every = 12;
    std::vector<Watch> watches;
    std::map<int, std::string> shots; // play frame -> file
};

// The numbers of "C,R[,K[,N]]", or none.
std::optional<Watch> readWatch(const std::string& text)
{
    std::vector<int> n;
    std::size_t start = 0;
    while (n.size() < 5) {
        const std::size_t comma = text.find(',', start);
        const auto v = wholeNumber(std::string_view(text).substr(start, comma == std::string::npos ? comma : comma - start));
        if (!v) return std::nullopt;
        n.push_back(*v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (n.size() < 2 || n.size() > 4) return std::nullopt;
    Watch w{n[0], n[1]};
    if (n.size() > 2) w.kind = n[2];
    if (n.size() > 3) w.nth = n[3];
    return w;
}

// The options after the stage file and the script; none, with the reason on
// stderr, for one the tool does not know or cannot read.
std::optional<Options> readOptions(int argc, char** argv)
{
    Options o;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--every" && i + 1 < argc) {
            const auto n = wholeNumber(argv[++i]);
            if (!n || *n < 1) return refuse("--every takes a number of frames from 1");
            o.every = *n;
        } else if (a == "--watch" && i + 1 < argc) {
            const auto w = readWatch(argv[++i]);
            if (!w) return refuse("--watch takes C,R or C,R,K or C,R,K,N");
            o.watches.push_back(*w);
        } else if (a == "--shot" && i + 2 < argc) {
            const auto at = wholeNumber(argv[++i]);
            if (!at || *at < 0) return refuse("--shot takes a play frame from 0 and a file");
            o.shots[*at] = argv[++i];
        } else {
            return refuse("unknown argument '" + rt::printable(a) + "'");
        }
    }
    return o;
}

// The object whose home lies in the watched cell, or null.
const Mono* watched(const GpuHaikei& field, const Watch& w)
{
    int seen = 0;
    for (const auto& m : *field.monoArray) {
        const bool inCell = std::abs(m->defX - (30 * w.c + 30)) <= 15 && std::abs(m->defY - (30 * w.r + 155)) <= 15;
        if (inCell && (w.kind < 0 || m->shurui == w.kind) && seen++ == w.nth) return m.get();
    }
    return nullptr;
}

bool shoot(GameFixture& g, const std::string& path)
{
    std::string error;
    if (rt::saveScreenshot(g.app(), path, &error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

void printDeath(int frame, const Sh& sh)
{
    std::printf("frame %4d: dies at (%d, %d)", frame, sh.getX(), sh.getY());
    const Mono* walls[] = {sh.ueMono, sh.shitaMono, sh.hidariMono, sh.migiMono};
    const char* sides[] = {"above", "below", "left", "right"};
    for (int i = 0; i < 4; ++i)
        if (walls[i]) std::printf(", %s kind %d at (%d, %d)", sides[i], walls[i]->shurui, walls[i]->getX(),
                                  walls[i]->getY());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s stage.stage \"script\" [--every N] [--watch C,R[,K[,N]] ...] [--shot FRAME out.png ...]\n",
                     argv[0]);
        return 2;
    }
    const std::optional<Options> options = readOptions(argc, argv);
    if (!options) return 2;
    const Options& o = *options;
    ShippedStage stage;
    std::vector<PadStep> steps;
    try {
        stage = readOfficialStage(argv[1]);
        steps = parsePadScript(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    GameFixture g;
    if (!startPlay(g, stage.stage, 0, stage.id)) {
        std::fprintf(stderr, "the play did not start\n");
        return 1;
    }
    GameScene& screen = *playScreen(g);
    Sh& sh = *playerOf(g);
    std::vector<const Mono*> objects;
    for (const Watch& w : o.watches) {
        if (const Mono* m = watched(*screen.gpuHaikei, w)) objects.push_back(m);
        else std::fprintf(stderr, "no such object in cell %d,%d\n", w.c, w.r);
    }
    if (o.shots.count(0) && !shoot(g, o.shots.at(0))) return 1;

    std::printf("%s: %s, skin %d, a script of %d frames\n", stage.file.filename().c_str(), stage.title.c_str(),
                stage.stage.skin, scriptFrames(steps));
    int warps = 0;
    bool dead = false, cleared = false;
    const int played = playPadScript(g, steps, [&](int f) {
        if (sh.delFlg && !dead) printDeath(f, sh);
        dead = sh.delFlg != 0;
        if (sh.warpFlg == 1 && sh.warpCntNow == 0)
            std::printf("frame %4d: warp %d at (%d, %d)\n", f, ++warps, sh.getX(), sh.getY());
        if (f % o.every == 0) {
            std::printf("frame %4d: (%d, %d)%s", f, sh.getX(), sh.getY(),
                        sh.ochiruCnt == 0 && sh.jampFlg == 0 ? " standing" : "");
            for (const Mono* m : objects) std::printf(" | kind %d at (%d, %d)", m->shurui, m->getX(), m->getY());
            std::printf("\n");
        }
        if (o.shots.count(f)) shoot(g, o.shots.at(f));
        if (sh.clearFlg && !cleared) {
            cleared = true;
            std::printf("frame %4d: clear at (%d, %d), time %d s, coins %d of %d\n", f, sh.getX(), sh.getY(), sh.time,
                        sh.coin_get_now, sh.coin_all);
        }
        return cleared && o.shots.upper_bound(f) == o.shots.end();
    });
    std::printf("played %d frames, lives left %d, %s\n", played, screen.zan_num, cleared ? "cleared" : "not cleared");
    return cleared ? 0 : 1;
}
