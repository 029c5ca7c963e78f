#pragma once
#include <cstdint>

namespace rt {

// Time source of the application. The real clock reads the system; the manual
// clock only moves when a test tells it to, so frame pacing is deterministic.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the application started.
    virtual std::int64_t millis() const = 0;
    // Wall clock in whole Unix seconds.
    virtual std::int64_t unixSeconds() const = 0;
    // Blocks until millis() reaches the given value (the manual clock jumps there).
    virtual void sleepUntil(std::int64_t ms) = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    std::int64_t millis() const override;
    std::int64_t unixSeconds() const override;
    void sleepUntil(std::int64_t ms) override;

private:
    std::int64_t startNs_;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t unixStart = 1'800'000'000) : unix0_(unixStart) {}
    std::int64_t millis() const override { return ms_; }
    std::int64_t unixSeconds() const override { return unix0_ + ms_ / 1000; }
    void sleepUntil(std::int64_t ms) override { if (ms > ms_) ms_ = ms; }
    void advance(std::int64_t ms) { ms_ += ms; }
    void setUnixStart(std::int64_t s) { unix0_ = s; }

private:
    std::int64_t ms_ = 0;
    std::int64_t unix0_;
};

} // namespace rt
