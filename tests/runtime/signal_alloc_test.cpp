#include "tests/support/CountingNew.h"

#include <gtest/gtest.h>

#include "runtime/app/Application.h"
#include "runtime/core/Signal.h"
#include "runtime/display/Clip.h"
#include "runtime/symbols/SymbolLibrary.h"

// The frame hooks and the per-frame signals are emitted at every loop pass.
TEST(SignalAllocations, EmitAndALoopPassWithHooksAllocateNothing) {
    ASSERT_TRUE(counting_new::active());
    rt::Signal<int> s;
    int sum = 0;
    std::string big(64, 'x'); // a capture too large for the handler's inner buffer
    s.connect([&sum](int v) { sum += v; });
    s.connect([&sum, big](int v) { sum += v + static_cast<int>(big.size()); });

    rt::Application app(std::make_unique<rt::ManualClock>(), std::make_unique<rt::HeadlessPlatform>(),
                        rt::Settings("TEST", {}), rt::DeviceInfo{});
    app.setFrameRate(36);
    int hooks = 0;
    app.addPreFrameHook([&hooks] { ++hooks; });
    app.addPostFrameHook([&hooks] { ++hooks; });
    app.step();

    const long long before = counting_new::allocations.load();
    for (int i = 0; i < 100; ++i) s.emit(1);
    for (int i = 0; i < 100; ++i) app.step();
    EXPECT_EQ(counting_new::allocations.load() - before, 0);
    EXPECT_EQ(sum, 100 * 66);
    EXPECT_EQ(hooks, 202);
}

// A playing clip lands on a frame at every pass; once each frame has been
// shown, landing again reuses the storage of its shapes' texts and points.
TEST(ClipAllocations, LandingOnFramesAlreadyShownAllocatesNothing) {
    ASSERT_TRUE(counting_new::active());
    rt::SymbolLibrary lib;
    lib.loadText(R"({"symbols": {"Lit": {"frames": 3, "shapes": [
      {"type": "polygon", "points": [0, 0, 9, 0, 9, 9, 0, 9], "fill": "#FF00FF00"},
      {"type": "text", "text": "a caption longer than a short text", "fill": "#FF000000"},
      {"type": "rect", "w": 5, "h": 5, "frames": 2, "fill": "#FFFF0000"}]}}})",
                 "lit.json");
    rt::Clip clip(lib.timeline("Lit"));
    for (int f = 1; f <= 3; ++f) clip.gotoAndStop(f);

    const long long before = counting_new::allocations.load();
    for (int i = 0; i < 30; ++i) clip.gotoAndStop(i % 3 + 1);
    EXPECT_EQ(counting_new::allocations.load() - before, 0);
    EXPECT_EQ(clip.graphics.cmds.size(), 2u) << "frame 3 has no rectangle";
}
