// The clip library: reading a symbol of many children and showing its first
// frame, which must grow with the number of children and not faster.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/display/Clip.h"
#include "runtime/symbols/SymbolLibrary.h"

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

} // namespace

BENCHMARK_MAIN();
