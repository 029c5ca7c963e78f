#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace rt {

using TimerId = std::uint32_t;

// One-shot and repeating timers on the application clock, fired by the loop.
class Timers {
public:
    TimerId setTimeout(std::int64_t nowMs, std::int64_t delayMs, std::function<void()> fn);
    TimerId setInterval(std::int64_t nowMs, std::int64_t periodMs, std::function<void()> fn);
    void clear(TimerId id);
    bool active(TimerId id) const;
    // Fires every timer due at nowMs, earliest first; a repeating timer fires
    // at most once per call so a long stall does not replay a burst.
    void fireDue(std::int64_t nowMs);
    std::size_t size() const { return timers_.size(); }

private:
    struct Timer {
        TimerId id;
        std::int64_t due;
        std::int64_t period; // 0: one-shot
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    TimerId next_ = 1;
};

} // namespace rt
