#include "tests/support/CountingNew.h"

#include <gtest/gtest.h>

#include "runtime/app/Application.h"
#include "runtime/core/Signal.h"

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
