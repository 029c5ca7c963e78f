// One frame of stage-object updates in registry order on a dense stage
// (all 310 cells filled, every kind that moves present, with the parts they
// spawn), against 1% of the 27.8 ms frame at 36 fps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "game/MasutaINI.h"
#include "game/MyGpu/GpuMain.h"

namespace {

constexpr double kFrameUs = 1e6 / 36;
constexpr double kTargetUs = kFrameUs / 100;

class BenchPlayer final : public FieldPlayer {
public:
    using FieldPlayer::FieldPlayer;
    void _ini() override
    {
        x = defX;
        y = defY;
    }
};

std::string atlasXml(const std::string& prefix, int frames)
{
    std::string xml = "<TextureAtlas>";
    for (int i = 0; i < frames; ++i)
        xml += "<SubTexture name=\"" + prefix + std::to_string(100 + i) + "\" x=\"" + std::to_string(30 * i) +
               "\" y=\"0\" width=\"30\" height=\"30\"/>";
    return xml + "</TextureAtlas>";
}

struct Field {
    std::map<std::string, std::string> files = {
        {"Seet/mono18.xml", atlasXml("動く床：左向き", 8)}, {"Seet/mono19.xml", atlasXml("動く床：右向き", 8)},
        {"Seet/mono21.xml", atlasXml("マグマ", 13)},        {"Seet/mono40.xml", atlasXml("追加：ワープ", 8)},
        {"Seet/mono42.xml", atlasXml("追加：水", 21)},
    };
    std::shared_ptr<GpuMain> root;
    MasutaINI tables;

    Field()
    {
        GpuServices s;
        s.pictures = [](const std::string& name) -> rt::BitmapPtr {
            if (name.rfind("SP", 0) == 0) return std::make_shared<rt::BitmapData>(630, 30, 0xFF808080u);
            return std::make_shared<rt::BitmapData>(30, 30, 0xFF406040u);
        };
        s.loadText = [this](const std::string& path, TextDone done) { done(files.at(path), ""); };
        s.def1 = [](int no) { return no >= 3 && no <= 6 ? 2 : 0; };
        s.def2 = [](int no) { return no == 20 || no == 27 || no == 65 ? 3 : 0; };
        s.makePlayer = [](const MyClip::FrameList& f) { return std::make_shared<BenchPlayer>(f, 36); };
        root = std::make_shared<GpuMain>(std::move(s));
        root->addedToStage.emit();
    }

    // Every stored kind in turn; spawners carry their most parts.
    void buildDense()
    {
        StageGrid no = makeGrid(kStageCols, kStageRows, -1);
        StageGrid p1 = makeGrid(kStageCols, kStageRows, 0);
        StageGrid p2 = makeGrid(kStageCols, kStageRows, 0);
        int i = 0;
        for (int c = 0; c < kStageCols; ++c)
            for (int r = 0; r < kStageRows; ++r, ++i) {
                int kind = i % 76;
                if (kind == 38 || kind == 39) kind = 3 + i % 4;  // movers instead of empty numbers
                no[c][r] = kind;
                p1[c][r] = i % 4;
                p2[c][r] = kind == 20 || kind == 27 || kind == 65 ? 5 : i % 4 + 1;
            }
        root->_ini2();
        root->gameSakusei(nullptr, no, p1, p2, 1);
        root->gpuHaikei->mastaINI = &tables;
        // Set off what only the player starts, so that it runs too.
        for (const auto& m : *root->monoArray) {
            if (m->shurui == 52) m->bakudanFlg = 1;
            if (m->shurui == 75) m->sabotenFlg = 1;
            if (m->shurui == 46) m->ochiruBlockFlg = 1;
        }
    }
};

void BM_OneFrameOfObjectUpdates(benchmark::State& state)
{
    Field f;
    f.buildDense();
    FieldPlayer& sh = *f.root->sh;
    sh.x = 400;
    sh.y = 300;
    const MonoList& list = *f.root->monoArray;
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The player turns every 20 frames, so the ghosts follow half the time.
        sh.scaleX = (frames++ / 20) % 2 == 0 ? 1 : -1;
        for (const auto& m : list) m->play_loop(sh);
        benchmark::ClobberMemory();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(list.size());
    state.counters["us_per_frame"] = us;
    // Share of the 36 fps frame, and of the 1% target.
    state.counters["of_frame"] = us / kFrameUs;
    state.counters["of_target"] = us / kTargetUs;
}

} // namespace

BENCHMARK(BM_OneFrameOfObjectUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
