/*
 * Counts elapsed time on the steady clock from the moment of construction, so setting the system's
 * date moves unixSeconds() but not millis().
 */
#include "runtime/app/Clock.h"

#include <chrono>
#include <thread>

namespace rt {

namespace {
std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

RealClock::RealClock() : startNs_(steadyNs()) {}

// Rounded down to whole milliseconds: 1,999,999 ns after the start still gives 1.
std::int64_t RealClock::millis() const { return (steadyNs() - startNs_) / 1'000'000; }

std::int64_t RealClock::unixSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void RealClock::sleepUntil(std::int64_t ms) {
    const std::int64_t now = millis();
    if (ms > now) std::this_thread::sleep_for(std::chrono::milliseconds(ms - now));
}

} // namespace rt
