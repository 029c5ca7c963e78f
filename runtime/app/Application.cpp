#include "runtime/app/Application.h"

#include <cmath>

#include "runtime/core/StageSize.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/media/RecordingSoundSystem.h"
#include "runtime/os/BannerAdNetwork.h"
#include "runtime/os/PushService.h"
#include "runtime/os/Browser.h"

namespace rt {

Application::Application(std::unique_ptr<Clock> clock, std::unique_ptr<Platform> platform, Settings settings,
                         DeviceInfo device)
    : clock_(std::move(clock)),
      platform_(std::move(platform)),
      settings_(std::move(settings)),
      device_(std::move(device)),
      stage_(std::make_shared<Stage>(kStageWidth, kStageHeight)) {
    device_.screenWidth = platform_->drawableWidth();
    device_.screenHeight = platform_->drawableHeight();
    // Comes after the platform's size is stored, so that size cannot overwrite an override.
    device_.applyOverrides(settings_);
    stage_->touchEvents = device_.touchEvents;
    nextFrameMs_ = static_cast<double>(clock_->millis());
}

Application::~Application() {
    // Screens may hold timers and hooks; drop the trees before the services.
    if (gpu_) gpu_.reset();
    stage_->removeChildren();
}

TimerId Application::setTimeout(std::int64_t delayMs, std::function<void()> fn) {
    return timers_.setTimeout(clock_->millis(), delayMs, std::move(fn));
}

TimerId Application::setInterval(std::int64_t periodMs, std::function<void()> fn) {
    return timers_.setInterval(clock_->millis(), periodMs, std::move(fn));
}

SoundSystem& Application::soundSystem() {
    // Setting another system later destroys this one, so callers should not keep the reference
    // across setSoundSystem. The other services work the same way.
    if (!sound_) sound_ = std::make_unique<RecordingSoundSystem>(false);
    return *sound_;
}

void Application::setSoundSystem(std::unique_ptr<SoundSystem> s) { sound_ = std::move(s); }

BannerAdNetwork& Application::bannerAdNetwork() {
    if (!bannerAds_) bannerAds_ = std::make_unique<DesktopBannerAdNetwork>(device_.screenWidth, device_.screenHeight);
    return *bannerAds_;
}

void Application::setBannerAdNetwork(std::unique_ptr<BannerAdNetwork> network) { bannerAds_ = std::move(network); }

PushService& Application::pushService() {
    if (!push_) push_ = std::make_unique<DesktopPushService>();
    return *push_;
}

void Application::setPushService(std::unique_ptr<PushService> service) { push_ = std::move(service); }
Browser& Application::browser() {
    if (!browser_) browser_ = std::make_unique<RecordingBrowser>();
    return *browser_;
}

void Application::setBrowser(std::unique_ptr<Browser> b) { browser_ = std::move(b); }

void Application::setGpuStage(std::unique_ptr<gpu::GpuStage> g) { gpu_ = std::move(g); }

void Application::step() {
    platform_->pollEvents(*this);
    timers_.fireDue(clock_->millis());
    preFrame_.emit();
    // A stage with no frame rate is paused: events, timers and the preFrame_ hooks still run, but
    // nothing advances or is presented.
    if (stage_->frameRate <= 0) return;
    ++frames_;
    stage_->tick();
    if (gpu_) gpu_->advanceFrame(clock_->millis());
    postFrame_.emit();
    platform_->present(*this);
}

void Application::runFrames(int n) {
    for (int i = 0; i < n && !quit_; ++i) {
        // Sleeps before each step, unlike run. A paused stage is paced at 50 ms.
        const double fps = stage_->frameRate;
        const double interval = fps > 0 ? 1000.0 / fps : 50.0;
        // A clock moved past the frame (a slow frame) paces from now.
        const auto now = clock_->millis();
        if (now > std::llround(nextFrameMs_)) nextFrameMs_ = static_cast<double>(now);
        nextFrameMs_ += interval;
        // Only the wake-up time is rounded; the sum keeps its fraction. At 30 fps from 0 the
        // frames fall at 33, 67 and 100 ms, without drift.
        clock_->sleepUntil(static_cast<std::int64_t>(std::llround(nextFrameMs_)));
        step();
    }
}

int Application::run() {
    nextFrameMs_ = static_cast<double>(clock_->millis());
    while (!quit_) {
        const double fps = stage_->frameRate;
        if (fps <= 0) {
            platform_->waitEvents(50);
            step();
            // Moves the schedule along during the pause, so frames do not rush to catch up when
            // the rate returns.
            nextFrameMs_ = static_cast<double>(clock_->millis());
            continue;
        }
        step();
        nextFrameMs_ += 1000.0 / fps;
        // A delay of up to 250 ms is made up by shorter sleeps.
        const auto now = static_cast<double>(clock_->millis());
        // After a long stall, pace from now instead of racing to catch up.
        if (nextFrameMs_ < now - 250) nextFrameMs_ = now;
        clock_->sleepUntil(static_cast<std::int64_t>(std::llround(nextFrameMs_)));
    }
    sendExiting();
    return status_;
}

void Application::quit(int status) {
    // Only raises the flag: the step under way still finishes, and run then sends the exit notice
    // and returns the status.
    quit_ = true;
    status_ = status;
}

} // namespace rt
