#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/PlayScreenHooks.h"
#include "game/Scene.h"
#include "game/StageGrid.h"
#include "game/scenes/play/PlayHooks.h"
#include "game/scenes/play/PlayerPort.h"
#include "runtime/display/Clip.h"

namespace rt {
class LocalStore;
class SymbolLibrary;
} // namespace rt
class BtnKernel3;
class FieldPlayer;
class GpuHaikei;
class GpuMain;

// The countdown that times the rectangle ad after the last death or the goal:
// it rests on frame 1 and, played from frame 2, reaches frame 48 in about
// 1.3 s at 36 fps, where it stops and tells the play screen.
class AdCountdown final : public rt::Clip {
public:
    explicit AdCountdown(std::shared_ptr<const rt::Timeline> timeline);
    void onFrameHook(const std::string& hook) override;
};

// The popup of a cleared test play: upload, page and share, replay and the
// way back to the editor. send_pop and msg2 are the members of the language
// pairs that the play screen chose.
class ClearTestPop final : public rt::Clip {
public:
    explicit ClearTestPop(std::shared_ptr<const rt::Timeline> timeline);
    rt::Clip* send_pop = nullptr; // 1 sending, 2 uploaded, 3 failed
    rt::Clip* msg2 = nullptr;     // 1 cleared and not yet uploaded, 2 uploaded
    // Shows the upload button and its hint, or the page and share buttons.
    void showUploadState(bool uploaded);
};

// What the play screen is built with besides Main: how it sees the player of
// the field, and the upload of the stage-server client (null: none yet).
struct PlayScreenLinks {
    // Empty: the game's own player.
    PlayerPortFactory player;
    StageUploadHook* upload = nullptr;
};

// The screen over the play field: it builds the field of the stage that the
// play mode names, hands the pad to the player once per frame, keeps the
// lives, the clock and the coins on show, and ends a play in its popup, from
// which the stage is replayed, left, uploaded, opened or shared.
class GameScene final : public Scene, public PlayScreenHooks {
public:
    GameScene(int sceneNo, Main& main, PlayScreenLinks links = {});
    ~GameScene() override;
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    void lang_set();
    void _start() override;
    void _remove() override;
    // One frame: the pad into the player's flags, then the player's frame.
    void play_loop();

    // The player's calls at a death, at the end of the last death pause, at
    // the goal and at the end of the clear pause.
    void gameOver_jizen() override;
    void gameOver() override;
    void gameClear_jizen() override;
    void gameClear() override;
    int livesLeft() const override { return zan_num; }
    int skinNo() const override { return skin_no; }
    void showTime(std::string_view text) override;
    void showCoinsTaken(int coins) override;
    bool upLookShown() const override;
    void releaseLatchedUp() override;
    // The countdown has run out.
    void amo_timer_ok();

    // Buttons.
    void _back_btn();
    void _replay_btn();
    void _server_btn();
    void _url_open_btn();
    void _line_btn();
    void _fb_btn();
    void _tw_btn();
    void _camera_btn();

    // The stage id of the page and share buttons.
    std::string stageId() const;

    rt::LocalStore& so;
    int slotNo = 0;
    StageGrid haitiNo, haitiPram1, haitiPram2;
    int skin_no = 1;
    int zan_num = 5;
    int pcflg = 0;
    GpuMain* gpuMain = nullptr;
    GpuHaikei* gpuHaikei = nullptr;
    FieldPlayer* sh = nullptr;
    std::unique_ptr<PlayerPort> port;
    rt::Clip* ue_btn = nullptr;
    rt::Clip* migi_btn = nullptr;
    rt::Clip* hidari_btn = nullptr;
    int stdX = 15;
    int stdY = 140;

    rt::DisplayObject* back_btn = nullptr;
    rt::TextField* time_txt = nullptr;
    rt::TextField* coin_now_txt = nullptr;
    rt::TextField* coin_all_txt = nullptr;
    rt::TextField* zan_num_txt = nullptr;
    AdCountdown* amo_timer = nullptr;
    ClearTestPop* clear_test_pop = nullptr;
    rt::Clip* clear_user_pop = nullptr;

    bool testPlay() const;
    BtnKernel3* pad() const;

private:
    // The pad's buttons belong to Main and may go before the screen does.
    struct Handler {
        std::weak_ptr<rt::DisplayObject> part;
        rt::ListenerId id;
    };
    static void unbind(std::vector<Handler>& handlers);
    void readStage();
    void buildField();
    void useMouse();
    void listen(std::vector<Handler>& into, rt::DisplayObject* part, rt::EventType type, void (GameScene::*action)());
    void bindPopupButtons();
    void unbindPopupButtons();
    void hideLooks();
    void showPopupOfMode(int titleFrame);
    void switchAdsForPopup();
    void showLives();
    void setPadVisible(bool on);
    rt::DisplayObject* look(rt::Clip* button) const;

    PlayScreenLinks links_;
    std::vector<Handler> handlers_;      // back button and mouse play
    std::vector<Handler> popupHandlers_; // popup buttons
};

struct GpuServices;
// The field's player is the game's own, and its game tick runs the live play
// screen's frame.
void usePlayScreen(GpuServices& services, Main& main);

// Binds the clip classes of the play screen and its pad.
void bindPlayClips(rt::SymbolLibrary& library);
