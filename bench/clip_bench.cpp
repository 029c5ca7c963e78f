// The clip library: reading a symbol of many children and showing its first
// frame, which must grow with the number of children and not faster; and a
// playing clip's frames landing one after another, with the allocations they
// make, counted by a global operator new.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/display/Clip.h"
#include "runtime/symbols/SymbolLibrary.h"
#include "tests/support/CountingNew.h"

namespace {

std::string symbolOfTexts(int children)
{
    std::string t = R"({"symbols": {"Big": {"frames": 2, "children": [)";
    for (int i = 0; i < children; ++i) {
        if (i) t += ',';
        t += R"({"name": "t)" + std::to_string(i) + R"(", "textField": {"text": "x"}, "x": )" +
             std::to_string(i % 900) + R"(, "y": )" + std::to_string(i % 600) + '}';
    }
    return t + "]}}}";
}

// Reading the clip file and building the symbol's first frame.
void BM_LoadSymbol(benchmark::State& state)
{
    const std::string text = symbolOfTexts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rt::SymbolLibrary lib;
        lib.loadText(text, "big.json");
        lib.validate();
        auto clip = lib.create("Big");
        benchmark::DoNotOptimize(clip);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadSymbol)->Arg(1000)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// A button-like clip of eight frames: a caption longer than a short text's
// inline room, an outline, a panel, and a flash on frames 3 to 5.
constexpr const char* kShapedClip = R"({"symbols": {"Lit": {"frames": 8, "shapes": [
    {"type": "roundrect", "x": 0, "y": 0, "w": 200, "h": 60, "r": 12, "fill": "#FF3080C0", "stroke": "#FF203040"},
    {"type": "polygon", "points": [0, 0, 200, 0, 200, 60, 0, 60, 100, 80], "fill": "#80FFFFFF"},
    {"type": "text", "x": 10, "y": 16, "w": 180, "text": "Play the stages other players built", "size": 18},
    {"type": "ellipse", "cx": 100, "cy": 30, "rx": 40, "frames": [3, 5], "fill": "#60FFFFFF"}]}}})";

// Every frame of the clip in turn, as its playhead lands on them.
void BM_LandOnShapedFrames(benchmark::State& state)
{
    rt::SymbolLibrary lib;
    lib.loadText(kShapedClip, "lit.json");
    lib.validate();
    auto clip = lib.create("Lit");
    auto* lit = dynamic_cast<rt::Clip*>(clip.get());
    if (!lit) {
        state.SkipWithError("the symbol is no clip");
        return;
    }
    for (int f = 1; f <= 8; ++f) lit->gotoAndStop(f); // each frame shown once
    int frame = 1;
    const long long before = counting_new::allocations.load();
    for (auto _ : state) {
        lit->gotoAndStop(frame);
        frame = frame % 8 + 1;
        benchmark::DoNotOptimize(lit->graphics.cmds.data());
    }
    const long long allocs = counting_new::allocations.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LandOnShapedFrames)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
