#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/app/Timers.h"

using namespace rt;

TEST(TimersAfterAStall, ARepeatingTimerFiresOnceAndKeepsItsBeat) {
    Timers timers;
    int fired = 0;
    timers.setInterval(0, 100, [&] { ++fired; });
    timers.fireDue(99);
    EXPECT_EQ(fired, 0);
    timers.fireDue(105); // slightly late: the next beat stays at 200
    EXPECT_EQ(fired, 1);
    timers.fireDue(199);
    EXPECT_EQ(fired, 1);
    timers.fireDue(200);
    EXPECT_EQ(fired, 2);
    timers.fireDue(1000); // a long stall (beats 300 to 1000 missed): one firing, no burst
    EXPECT_EQ(fired, 3);
    timers.fireDue(1028); // the next frame comes before the next beat at 1100
    EXPECT_EQ(fired, 3);
    timers.fireDue(1099);
    EXPECT_EQ(fired, 3);
    timers.fireDue(1100);
    EXPECT_EQ(fired, 4);
}

TEST(TimersReentrancy, TimersClearedOrAddedWhileFiring) {
    Timers timers;
    std::vector<int> order;
    TimerId late = 0;
    timers.setTimeout(0, 20, [&] { order.push_back(2); });
    timers.setTimeout(0, 10, [&] {
        order.push_back(1);
        timers.clear(late);                                  // a timer due in this same pass
        timers.setTimeout(10, 0, [&] { order.push_back(4); }); // due now, but waits for the next pass
    });
    late = timers.setTimeout(0, 30, [&] { order.push_back(3); });
    timers.fireDue(50);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    timers.fireDue(50);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(timers.size(), 0u);
}

TEST(FrameHooks, AHookTakenOffByAnEarlierOneDoesNotRun) {
    // Two loads finish in the same pass; the first one's owner drops the second.
    auto clock = std::make_unique<ManualClock>();
    Application app(std::move(clock), std::make_unique<HeadlessPlatform>(), Settings("TEST", {}), DeviceInfo{});
    std::vector<int> ran;
    std::uint32_t second = 0;
    app.addPreFrameHook([&] {
        ran.push_back(1);
        app.removePreFrameHook(second);
    });
    second = app.addPreFrameHook([&] { ran.push_back(2); });
    app.runFrames(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 1}));
}

TEST(SettingsNumbers, WholeNumbersAnIntHoldsOrTheFallback) {
    Settings s("TEST", {{"n", ""}});
    const std::pair<const char*, int> cases[] = {
        {"1280", 1280}, {"-3", -3}, {"", 7}, {"12px", 7}, {"4294968256", 7}, {"-99999999999", 7}, {"2147483647", 2147483647},
    };
    for (const auto& [text, want] : cases) {
        s.set("n", text);
        EXPECT_EQ(s.getInt("n", 7), want) << text;
    }
}
