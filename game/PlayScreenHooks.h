#pragma once
#include <string_view>

// What the player needs from the play screen: its four end-of-life calls, the
// lives left and the skin (for the stage music), the two head-up texts it
// writes, whether the up button shows its pressed look, and the pad's latched
// up state that the top of a full jump clears. The play screen implements it
// and hands itself to the player as `Sh::playScreen`.
class PlayScreenHooks {
public:
    virtual ~PlayScreenHooks() = default;

    // At each death, before the death pause (counts a life off in play).
    virtual void gameOver_jizen() = 0;
    // When the death pause after the last life ends.
    virtual void gameOver() = 0;
    // At the goal.
    virtual void gameClear_jizen() = 0;
    // When the clear pause ends.
    virtual void gameClear() = 0;

    // `zan_num`: lives left (0 after the death that took the last one).
    virtual int livesLeft() const = 0;
    // `skin_no`: the stage's skin; the stage music is skin + 2.
    virtual int skinNo() const = 0;

    // `time_txt` shows the clock ("00:01" .. "99:59").
    virtual void showTime(std::string_view text) = 0;
    // `coin_now_txt` shows the coins taken in this life.
    virtual void showCoinsTaken(int coins) = 0;

    // The pressed look `down` of `ue_btn` is showing (up is held).
    virtual bool upLookShown() const = 0;
    // The pad's latched up state (`statsArray` index 3 of `game_btn`) becomes 0.
    virtual void releaseLatchedUp() = 0;
};
