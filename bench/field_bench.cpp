// Building the play field of a dense stage (every one of the 310 cells
// filled) against the 5 ms budget of a build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/MyGpu/GpuMain.h"

namespace {

constexpr double kBudgetMs = 5.0;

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

struct Bench {
    std::map<std::string, std::string> files = {
        {"Seet/mono18.xml", atlasXml("動く床：左向き", 8)}, {"Seet/mono19.xml", atlasXml("動く床：右向き", 8)},
        {"Seet/mono21.xml", atlasXml("マグマ", 13)},        {"Seet/mono40.xml", atlasXml("追加：ワープ", 8)},
        {"Seet/mono42.xml", atlasXml("追加：水", 21)},
    };
    std::shared_ptr<GpuMain> root;
    FieldLayout layout{{15, 140, 930, 300}, {0, 0, 960, 140}, {0, 440, 960, 200},
                       {0, 140, 15, 300},   {945, 140, 15, 300}, {0, 0, 960, 5}};

    Bench()
    {
        GpuServices s;
        s.pictures = [](const std::string& name) -> rt::BitmapPtr {
            if (name.rfind("SP", 0) == 0) return std::make_shared<rt::BitmapData>(630, 30, 0xFF808080u);
            return std::make_shared<rt::BitmapData>(30, 30, 0xFF406040u);
        };
        s.loadText = [this](const std::string& path, TextDone done) { done(files.at(path), ""); };
        s.skinBitmap = [](int) { return std::make_shared<rt::BitmapData>(930, 300, 0xFF203040u); };
        s.def1 = [](int no) { return no >= 3 && no <= 6 ? 2 : 0; };
        s.def2 = [](int no) { return no == 20 || no == 27 || no == 65 ? 3 : 0; };
        s.makePlayer = [](const MyClip::FrameList& f) { return std::make_shared<BenchPlayer>(f, 36); };
        root = std::make_shared<GpuMain>(std::move(s));
        root->addedToStage.emit();
    }
};

struct DenseStage {
    StageGrid no = makeGrid(kStageCols, kStageRows, -1);
    StageGrid p1 = makeGrid(kStageCols, kStageRows, 0);
    StageGrid p2 = makeGrid(kStageCols, kStageRows, 0);
};

// Every stored kind in turn, spawners with their parameters, one start cell.
DenseStage mixedStage()
{
    const int kinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 13, 17, 18, 20, 21, 22, 23, 27, 32,
                         33, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 53, 62, 63, 64, 65, 68, 69,
                         70, 71, 72, 73, 75};
    DenseStage s;
    int i = 0;
    for (int c = 0; c < kStageCols; ++c)
        for (int r = 0; r < kStageRows; ++r, ++i) {
            s.no[c][r] = kinds[i % std::size(kinds)];
            s.p1[c][r] = i % 4;
            s.p2[c][r] = i % 4 + 2;
        }
    s.no[0][9] = 99;
    return s;
}

// The heaviest field a stage can ask for: double fire bars of five flames in
// every cell, eleven objects each.
DenseStage fireBarStage()
{
    DenseStage s;
    for (int c = 0; c < kStageCols; ++c)
        for (int r = 0; r < kStageRows; ++r) {
            s.no[c][r] = 27;
            s.p2[c][r] = 5;
        }
    return s;
}

void buildField(benchmark::State& state, const DenseStage& stage)
{
    Bench b;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        b.root->_ini2();
        b.root->gameSakusei(nullptr, stage.no, stage.p1, stage.p2, 3, b.layout);
        benchmark::DoNotOptimize(b.root->monoArray->size());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["objects"] = static_cast<double>(b.root->monoArray->size());
    // Share of the 5 ms build budget taken by one build.
    state.counters["of_budget"] = ms / static_cast<double>(state.iterations()) / kBudgetMs;
}

void BM_BuildDenseMixedStage(benchmark::State& state) { buildField(state, mixedStage()); }
void BM_BuildDenseFireBarStage(benchmark::State& state) { buildField(state, fireBarStage()); }

} // namespace

BENCHMARK(BM_BuildDenseMixedStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDenseFireBarStage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
