// Handlers that change the list while it is being called.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/Signal.h"

using rt::Signal;

// Each test connects handlers that alter or destroy their own signal, emits, and compares what ran
// with the expected list. Handlers run in the order they were connected. A handler taken off
// during an emit is not called again, one added during an emit waits for the next emit, and
// destroying the signal or throwing ends the pass.
TEST(SignalDuringEmit, ConnectAndDisconnectTakeEffectAsTheContractSays) {
    Signal<int> s;
    std::vector<std::string> ran;
    std::uint32_t self = 0, later = 0, added = 0;
    s.connect([&](int) { ran.push_back("first"); });
    self = s.connect([&](int) {
        ran.push_back("self");
        s.disconnect(self);  // its own std::function is still running
        s.disconnect(later); // a later one, taken off before its turn
        // The id is stored for the check after the emit. The handler goes to the end of the list,
        // so the second emit gives "last2" before "added2".
        added = s.connect([&](int v) { ran.push_back("added" + std::to_string(v)); });
    });
    later = s.connect([&](int) { ran.push_back("later"); });
    s.connect([&](int v) { ran.push_back("last" + std::to_string(v)); });

    s.emit(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "self", "last1"}));
    EXPECT_FALSE(s.connected(self));
    EXPECT_FALSE(s.connected(later));
    EXPECT_TRUE(s.connected(added));

    ran.clear();
    s.emit(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "last2", "added2"}));
}

TEST(SignalDuringEmit, ANestedEmitSeesTheListAsItIsThen) {
    Signal<> s;
    std::vector<int> ran;
    std::uint32_t second = 0;
    int depth = 0;
    s.connect([&] {
        ran.push_back(1);
        // Lets the first call alone change the list and emit again; without it the nested emit
        // would recurse without end.
        if (depth++ == 0) {
            s.disconnect(second);
            s.connect([&] { ran.push_back(3); });
            s.emit(); // inside: 1 again, not 2, and the new 3
        }
    });
    second = s.connect([&] { ran.push_back(2); });
    s.emit();
    // The outer pass adds the first 1, the nested one adds 1 and 3. Back in the outer pass, 2 is
    // gone and 3 is too new to be called.
    EXPECT_EQ(ran, (std::vector<int>{1, 1, 3}));
    EXPECT_FALSE(s.empty());
}

TEST(SignalDuringEmit, AHandlerMayDestroyTheSignal) {
    auto owner = std::make_unique<Signal<const std::string&>>();
    std::vector<std::string> ran;
    owner->connect([&](const std::string& what) {
        ran.push_back(what);
        // This destroys the signal whose emit is still on the stack, so emit may not touch its
        // members once the handler returns.
        owner.reset(); // its owner closes from inside its own event
    });
    owner->connect([&](const std::string&) { ran.push_back("after"); });
    owner->emit("closing");
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"closing"}));

    // The same from inside a nested emit: both passes stop.
    auto nested = std::make_unique<Signal<>>();
    int outerCalls = 0;
    nested->connect([&] {
        if (++outerCalls == 1) nested->emit();
        else nested.reset();
    });
    nested->connect([&] { ADD_FAILURE() << "ran after its signal was destroyed"; });
    nested->emit();
    EXPECT_EQ(nested, nullptr);
    EXPECT_EQ(outerCalls, 2);
}

TEST(SignalDuringEmit, AHandlerThatThrowsLeavesTheSignalUsable) {
    Signal<> s;
    int calls = 0;
    std::uint32_t gone = 0;
    s.connect([&] {
        ++calls;
        s.disconnect(gone);
        if (calls == 1) throw std::runtime_error("handler failed");
    });
    gone = s.connect([&] { ADD_FAILURE() << "taken off, still called"; });
    // The exception reaches the caller of emit, and the removal made before the throw still holds.
    // The second emit shows that the broken pass left nothing behind to block later calls.
    EXPECT_THROW(s.emit(), std::runtime_error);
    EXPECT_FALSE(s.connected(gone));
    s.emit();
    EXPECT_EQ(calls, 2);
    s.disconnect(s.connect([] {})); // outside an emit, taken off at once
    EXPECT_FALSE(s.empty());
}
