#include "runtime/app/Timers.h"

#include <algorithm>

namespace rt {

TimerId Timers::setTimeout(std::int64_t nowMs, std::int64_t delayMs, std::function<void()> fn) {
    timers_.push_back(Timer{next_, nowMs + std::max<std::int64_t>(0, delayMs), 0, std::move(fn)});
    return next_++;
}

TimerId Timers::setInterval(std::int64_t nowMs, std::int64_t periodMs, std::function<void()> fn) {
    periodMs = std::max<std::int64_t>(1, periodMs);
    timers_.push_back(Timer{next_, nowMs + periodMs, periodMs, std::move(fn)});
    return next_++;
}

void Timers::clear(TimerId id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
                  timers_.end());
}

bool Timers::active(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

void Timers::fireDue(std::int64_t nowMs) {
    std::vector<std::pair<std::int64_t, TimerId>> due;
    for (const auto& t : timers_) {
        if (t.due <= nowMs) due.emplace_back(t.due, t.id);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(), [id = id](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) continue; // cleared by an earlier timer
        std::function<void()> fn = it->fn;
        if (it->period > 0) {
            // Beats missed in a stall are skipped, not replayed: the next one
            // stays on the timer's own beat, a whole period or less from now.
            it->due += it->period * ((nowMs - it->due) / it->period + 1);
        } else {
            timers_.erase(it);
        }
        fn();
    }
}

} // namespace rt
