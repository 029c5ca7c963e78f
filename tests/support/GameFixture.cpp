/*
 * Builds a complete game for a test and drives it by hand. The constructor assembles settings,
 * clock, platform and application, then the game on top of them, and runs no frame itself. After
 * that, time moves only through frames, while the passes methods step the loop in real time so
 * that replies can arrive. Raw pointers to the clock, keyboard, sounds and browser are views of
 * objects the application owns, so they are valid only as long as it is.
 */
#include "tests/support/GameFixture.h"

#include <cstdlib>
#include <stdexcept>

#include "game/Config.h"
#include "game/Game.h"
#include "game/MyGpu/GpuMain.h"
#include "runtime/net/HttpClient.h"
#include "tests/support/RealTime.h"
#include "tests/support/KeyboardPlatform.h"

GameFixture::GameFixture(GameOptions options)
{
    if (options.storage.empty()) {
        temp_ = std::make_unique<TempDir>();
        storage_ = temp_->path();
    } else {
        storage_ = options.storage;
    }
    rt::Settings settings = config::defaults();
    settings.set("storage.dir", storage_.string());
    settings.set("device.language", "en");
    // No test talks to a stage server on this machine (the player's own, say)
    // unless it names one: without hosts every request fails at once, unsent.
    for (const char* host : {"host.api", "host.action", "host.site", "host.push"}) settings.set(host, "");
    // The pictures a test shows are decoded when shown; a test of the decode
    // ahead (and a benchmark of the game's frames) asks for it.
    settings.set("pictures.decode_ahead", "0");
    // Applied last, so a test's own settings win over everything set above, hosts included.
    for (const auto& [k, v] : options.settings) settings.set(k, v);
    rt::DeviceInfo device;
    auto clock = std::make_unique<rt::ManualClock>();
    // Taken before the move below hands ownership over; the keyboard, sounds and browser are kept
    // the same way.
    clock_ = clock.get();
    std::unique_ptr<rt::Platform> platform;
    if (options.keyboard) {
        auto keys = std::make_unique<KeyboardPlatform>(options.screenWidth, options.screenHeight);
        keyboard_ = keys.get();
        platform = std::move(keys);
    } else {
        platform = std::make_unique<rt::HeadlessPlatform>(options.screenWidth, options.screenHeight);
    }
    app_ = std::make_unique<rt::Application>(std::move(clock), std::move(platform), std::move(settings), device);
    if (options.recordSounds) {
        auto sounds = std::make_unique<rt::RecordingSoundSystem>(true);
        sounds_ = sounds.get();
        app_->setSoundSystem(std::move(sounds));
    }
    auto browser = std::make_unique<rt::RecordingBrowser>();
    browser_ = browser.get();
    app_->setBrowser(std::move(browser));
    game_ = std::make_unique<Game>(*app_, options.launch, [this](GpuServices& s) {
        // Wraps the original tick, which moves into the closure before playTick is overwritten.
        // playHeld_ is looked up on each call, so holdPlay takes effect at the next tick.
        s.playTick = [this, tick = std::move(s.playTick)] {
            if (!playHeld_ && tick) tick();
        };
    });
    if (options.beforeFirstFrame) options.beforeFirstFrame(game_->main());
}

GameFixture::~GameFixture()
{
    // The game holds a reference to the application and has to go first. After closeGame() this
    // does nothing.
    game_.reset();
    app_.reset();
}

Main& GameFixture::main() { return game_->main(); }

void GameFixture::closeGame() { game_.reset(); }

bool GameFixture::settleNet()
{
    return realtime::settle([this] { return main().http().pendingCount() == 0; }, [this] { app_->step(); });
}

std::vector<std::string> GameFixture::soundsOf(const std::function<void()>& act)
{
    // Drops what was recorded earlier, so sounds() afterwards starts from this act. sounds_ is
    // null unless recordSounds was set.
    sounds_->clear();
    act();
    std::vector<std::string> names;
    for (const auto& p : sounds_->plays()) names.push_back(p.sound);
    return names;
}

bool GameFixture::passesUntil(const std::function<bool()>& condition)
{
    return realtime::until(condition, [this] { app_->step(); });
}

void GameFixture::passesFor(std::chrono::milliseconds span)
{
    // The condition never holds, so the loop ends only when the span is over.
    realtime::until([] { return false; }, [this] { app_->step(); }, span);
}

int GameFixture::framesUntil(const std::function<bool()>& condition, int limit)
{
    // The condition is checked after each frame, so one that already holds still costs a frame and
    // returns 1; 0 is never returned.
    for (int i = 1; i <= limit; ++i) {
        frames(1);
        if (condition()) return i;
    }
    return -1;
}

void GameFixture::tap(double x, double y)
{
    // No frame runs between the press and the release.
    press(x, y);
    release(x, y);
}

rt::Point GameFixture::centreOf(const rt::DisplayObject& o)
{
    // The bounds are in the object's own coordinates: x 10, w 100 gives 60 before the conversion
    // to the stage.
    const rt::Rect b = o.contentBounds();
    return o.localToGlobal(rt::Point{b.x + b.w / 2, b.y + b.h / 2});
}
