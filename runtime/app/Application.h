#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/app/Clock.h"
#include "runtime/app/Device.h"
#include "runtime/app/Platform.h"
#include "runtime/app/Settings.h"
#include "runtime/core/Signal.h"
#include "runtime/app/Timers.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace gpu {
class GpuStage;
}
class SoundSystem;
class BannerAdNetwork;
class PushService;
class Browser;

// The single-threaded application: owns the stage, the clock, the timers and
// the platform, and runs one frame at a time in a fixed order: input, timers,
// frame hooks (replies of requests), the display tree's frame, the GPU layer,
// then the picture.
class Application {
public:
    Application(std::unique_ptr<Clock> clock, std::unique_ptr<Platform> platform, Settings settings,
                DeviceInfo device);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    Clock& clock() { return *clock_; }
    Settings& settings() { return settings_; }
    const DeviceInfo& device() const { return device_; }
    DeviceInfo& device() { return device_; }
    Platform& platform() { return *platform_; }

    // Milliseconds since start.
    std::int64_t getTimer() const { return clock_->millis(); }

    double frameRate() const { return stage_->frameRate; }
    void setFrameRate(double fps) { stage_->frameRate = fps < 0 ? 0 : fps; }

    TimerId setTimeout(std::int64_t delayMs, std::function<void()> fn);
    TimerId setInterval(std::int64_t periodMs, std::function<void()> fn);
    void clearTimer(TimerId id) { timers_.clear(id); }
    Timers& timers() { return timers_; }

    // Hooks run every loop pass before the display tree's frame (request
    // replies) and after it (the GPU layer). Returns an id for removal.
    std::uint32_t addPreFrameHook(std::function<void()> fn) { return preFrame_.connect(std::move(fn)); }
    std::uint32_t addPostFrameHook(std::function<void()> fn) { return postFrame_.connect(std::move(fn)); }
    void removePreFrameHook(std::uint32_t id) { preFrame_.disconnect(id); }
    void removePostFrameHook(std::uint32_t id) { postFrame_.disconnect(id); }

    // Lifecycle. invoke carries the launch arguments (URL-scheme launch).
    Signal<const std::vector<std::string>&> invoke;
    Signal<> activate;
    Signal<> deactivate;
    Signal<> exiting;
    void sendInvoke(const std::vector<std::string>& args) { invoke.emit(args); }
    void sendActivate() { activate.emit(); }
    // Whatever is held is cancelled first: a press the player never let go of
    // must not act as a release.
    void sendDeactivate() {
        stage_->cancelPresses();
        deactivate.emit();
    }
    // The app is closing: exiting is sent once, whether the window's close or
    // the end of run() comes first.
    void sendExiting() {
        if (exitingSent_) return;
        exitingSent_ = true;
        exiting.emit();
    }

    bool keepAwake = false;

    // Where sounds are made: a silent recorder until a real one is given.
    SoundSystem& soundSystem();
    void setSoundSystem(std::unique_ptr<SoundSystem> s);

    // The banner-ad network's extension and the push notifications: the
    // desktop's forms (a device neither serves) until others are given.
    BannerAdNetwork& bannerAdNetwork();
    void setBannerAdNetwork(std::unique_ptr<BannerAdNetwork> network);
    PushService& pushService();
    void setPushService(std::unique_ptr<PushService> service);
    // Where web addresses are opened outside the app: a recorder that opens
    // nothing until a real browser is given.
    Browser& browser();
    void setBrowser(std::unique_ptr<Browser> b);

    // The GPU layer beneath the display tree (null until started).
    gpu::GpuStage* gpuStage() const { return gpu_.get(); }
    void setGpuStage(std::unique_ptr<gpu::GpuStage> g);

    // One loop pass at the clock's current time.
    void step();
    // Manual clock: advance by one frame interval and step, n times. Frames at
    // rate 0 do not exist, so the clock moves by 50 ms and only events run.
    void runFrames(int n);
    // Runs until quit(); returns the exit status.
    int run();
    void quit(int status = 0);
    bool quitting() const { return quit_; }
    std::int64_t framesStepped() const { return frames_; }

private:
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Platform> platform_;
    Settings settings_;
    DeviceInfo device_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<gpu::GpuStage> gpu_;
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<BannerAdNetwork> bannerAds_;
    std::unique_ptr<PushService> push_;
    std::unique_ptr<Browser> browser_;
    Timers timers_;
    Signal<> preFrame_;
    Signal<> postFrame_;
    double nextFrameMs_ = 0;
    std::int64_t frames_ = 0;
    bool quit_ = false;
    bool exitingSent_ = false;
    int status_ = 0;
};

} // namespace rt
