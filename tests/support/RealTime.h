#pragma once
// Waiting in real time for what no test clock moves: replies over loopback,
// another process, the sound device. A wait ends as soon as its condition
// holds, so its limit never decides a result: it only stops a test that
// would otherwise hang, and is long enough for a loaded machine running the
// sanitizer build.
#include <chrono>
#include <functional>
#include <thread>

namespace realtime {

inline constexpr std::chrono::milliseconds kHangLimit{60000};

// Runs `pass` (one loop pass, say) until `condition` holds, resting a
// millisecond between passes; false when it still did not after `limit`.
inline bool until(const std::function<bool()>& condition, const std::function<void()>& pass = {},
                  std::chrono::milliseconds limit = kHangLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (pass) pass();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Loop passes until `idle` holds (nothing on its way: no request in
// flight), then a few more for what those passes set off at once. After it,
// an answer that something still waited for has come and been taken in, so a
// check that nothing more arrives holds however loaded the machine is.
inline bool settle(const std::function<bool()>& idle, const std::function<void()>& pass)
{
    const bool settled = until(idle, pass);
    for (int i = 0; i < 5; ++i) pass();
    return settled;
}

} // namespace realtime
