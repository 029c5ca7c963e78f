#pragma once
// A small stage played frame by frame: the real field builder and registry,
// the real player, a silent sound recorder, and a play screen stand-in that
// maps a three-button pad into the player's flags the way the play screen does.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/MainSound.h"
#include "game/MyGpu/GpuMain.h"
#include "game/PlayScreenHooks.h"
#include "game/Sh.h"
#include "runtime/media/RecordingSoundSystem.h"
#include "tests/gpu/field_support.h"

namespace playtest {

// Cell centre and edges of the grid (column c, row r).
constexpr int cellX(int c) { return 30 * c + 30; }
constexpr int cellY(int r) { return 30 * r + 155; }
constexpr int cellTop(int r) { return 30 * r + 140; }
// Where the player stands at home on a start cell.
constexpr int homeY(int r) { return 30 * r + 160; }

// The three buttons of the pad: a finger on each or not, and the latched
// states that change only when a finger state changes.
struct Pad {
    int raw[4] = {0, 0, 0, 0};
    int latched[4] = {0, 0, 0, 0};
    void set(int button, bool down);
};
inline constexpr int kLeft = 1, kRight = 2, kUp = 3;

// The play screen's side of the player.
class Screen final : public PlayScreenHooks {
public:
    explicit Screen(int lives) : zan_num(lives), testPlay(lives >= 9999) {}
    int zan_num;
    bool testPlay;
    int skin_no = 1;
    Pad pad;
    std::string time_txt;
    int coin_now = 0;
    int overJizen = 0, over = 0, clearJizen = 0, clears = 0;
    int clearTimeSeen = 0;
    Sh* sh = nullptr;

    void gameOver_jizen() override;
    void gameOver() override { ++over; }
    void gameClear_jizen() override;
    void gameClear() override { ++clears; }
    int livesLeft() const override { return zan_num; }
    int skinNo() const override { return skin_no; }
    void showTime(std::string_view text) override { time_txt.assign(text); }
    void showCoinsTaken(int coins) override { coin_now = coins; }
    bool upLookShown() const override { return pad.raw[kUp] != 0; }
    void releaseLatchedUp() override { pad.latched[kUp] = 0; }

    // The touch-mode mapping of one frame, then the player's frame.
    void frame();
};

// A built stage with its player linked to the screen, sounds and registry.
struct Play {
    explicit Play(const TestStage& stage, int lives = 9999);
    ~Play();
    fieldtest::FakePackage package;
    std::shared_ptr<GpuMain> root;
    rt::RecordingSoundSystem sounds;
    std::unique_ptr<MainSound> mainSound;
    Screen screen;
    Sh* sh = nullptr;
    // The player outlives a field dropped under it.
    std::shared_ptr<FieldPlayer> keep;
    int frameNo = 0;

    // Runs frames until frame number `to` (counted from 1) has run.
    void runTo(int to);
    void hold(int button, bool down) { screen.pad.set(button, down); }
    monoGpu::Mono* at(int c, int r) const;
    // How many times an effect was played.
    int played(const std::string& soundName) const;
};

} // namespace playtest
