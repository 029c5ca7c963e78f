#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Main.h"
#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/media/RecordingSoundSystem.h"
#include "runtime/os/Browser.h"
#include "tests/support/TempDir.h"

class Game;
class KeyboardPlatform;

// How a test starts the game.
struct GameOptions {
    std::map<std::string, std::string> settings; // on top of the defaults
    std::vector<std::string> launch;             // launch arguments
    int screenWidth = 960;                       // the drawable size of the window
    int screenHeight = 640;
    std::filesystem::path storage;               // empty: a fresh temporary folder
    bool recordSounds = false;                   // keep every sound played (sounds())
    bool keyboard = false;                       // a machine with keys the test presses (keyboard())
    // Runs after Main exists and before the first frame (install test screens here).
    std::function<void(Main&)> beforeFirstFrame;
};

// The whole game, headless, on a manual clock: it only moves when the test
// steps frames, so every count and time is exact.
class GameFixture {
public:
    explicit GameFixture(GameOptions options = {});
    ~GameFixture();
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    rt::Application& app() { return *app_; }
    // The sounds played since the start, when the options asked to record them.
    rt::RecordingSoundSystem* sounds() { return sounds_; }
    // The names of the sounds `act` plays, in order (the options must ask to record them).
    std::vector<std::string> soundsOf(const std::function<void()>& act);
    // Every address the game handed to the browser (nothing is opened).
    rt::RecordingBrowser& browser() { return *browser_; }
    Main& main();
    rt::ManualClock& clock() { return *clock_; }
    // The keyboard, when the options asked for one (null otherwise).
    KeyboardPlatform* keyboard() { return keyboard_; }
    const std::filesystem::path& storage() const { return storage_; }

    // Steps n frames at the current frame rate.
    void frames(int n = 1) { app_->runFrames(n); }
    // Steps frames until the condition holds; returns the frames taken, or -1
    // when it did not hold within `limit`.
    int framesUntil(const std::function<bool()>& condition, int limit = 200);
    // Loop passes, the clock standing still, until the game's web client has
    // nothing in flight (its pages and requests answered), then a few more
    // for what those passes set off at once; false only for a test that would
    // hang (realtime::kHangLimit).
    bool settleNet();
    // Loop passes, the clock standing still and real time passing for the
    // replies, until the condition holds (false only for a test that would
    // hang: realtime::kHangLimit).
    bool passesUntil(const std::function<bool()>& condition);
    // Loop passes, the clock standing still, for a span of real time: where a
    // request hangs on purpose and settleNet() cannot end, so checks after it
    // can only miss a late arrival.
    void passesFor(std::chrono::milliseconds span);
    // A press and release of the primary pointer at a stage point.
    void press(double x, double y) { app_->stage().pointerDown(0, x, y); }
    void release(double x, double y) { app_->stage().pointerUp(0, x, y); }
    void tap(double x, double y);
    // The game goes to the background for a few frames and comes back (a
    // short absence: the screen stays).
    void awayAndBack(int frames = 3)
    {
        app_->sendDeactivate();
        app_->runFrames(frames);
        app_->sendActivate();
    }
    // Centre of a named child of a container, in stage coordinates.
    static rt::Point centreOf(const rt::DisplayObject& o);

    // Closes the game as the window does when it ends (Main and its screens
    // go) and keeps the application, so a test can see what the game left
    // in it. main() is gone after this.
    void closeGame();

    // While held, the GPU layer's game tick runs no play frame (the frames
    // still run, the field's animations with them), so a test can stop at a
    // play screen that has started but not yet played its first frame.
    void holdPlay(bool held) { playHeld_ = held; }

private:
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path storage_;
    rt::ManualClock* clock_ = nullptr;
    rt::RecordingSoundSystem* sounds_ = nullptr;
    rt::RecordingBrowser* browser_ = nullptr;
    KeyboardPlatform* keyboard_ = nullptr;
    std::unique_ptr<rt::Application> app_;
    std::unique_ptr<Game> game_;
    bool playHeld_ = false;
};
