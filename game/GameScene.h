#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/PlayScreenHooks.h"
#include "game/Scene.h"
#include "game/StageGrid.h"
#include "game/ServiceHooks.h"
#include "game/clips/ClipParts.h"
#include "game/scenes/play/PlayPopups.h"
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

// What the play screen is built with besides Main: how it sees the player of
// the field, and the upload (null: Main's, the stage-server client's).
struct PlayScreenLinks {
    // Empty: the game's own player.
    PlayerPortFactory player;
    SlotUploadHook* upload = nullptr;
};

// The screen over the play field: it builds the field of the stage that the
// play mode names, hands the pad to the player once per frame, keeps the
// lives, the clock and the coins on show, and ends a play in its popup, from
// which the stage is replayed, left, uploaded, opened or shared.
// Its parts live beside it in scenes/play/: the pad mapping (PlayInput.cpp),
// the button handlers (PlayButtons.cpp), the popups (PlayPopups) and the port
// onto the game's own player (ShPort).
class GameScene final : public Scene, public PlayScreenHooks {
public:
    static constexpr Screen kScreen = Screen::Game;
    // Lives of a play in modes 0 and 2; test play never counts its lives.
    static constexpr int kLives = 5;
    static constexpr int kEndlessLives = 9999;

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

    // The upload has settled: the progress message shows it, and an upload
    // taken switches the popup to its uploaded state.
    void uploadSettled(bool uploaded);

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
    // GameScene.cpp: building, the life cycle, the end of a play.
    void readStage();
    void buildField();
    void switchAdsForPopup();
    void showLives();
    void setPadVisible(bool on);

    // PlayInput.cpp: the pad in touch mode and in mouse mode.
    void useMouse();
    void hideLooks();
    rt::DisplayObject* look(rt::Clip* button) const;

    // PlayButtons.cpp: binding the buttons to their handlers.
    void listen(clipparts::PartHandlers& into, rt::DisplayObject* part, rt::EventType type,
                void (GameScene::*action)());
    void bindPopupButtons();
    void unbindPopupButtons();

    PlayScreenLinks links_;
    // The pad's buttons belong to Main and may go before the screen does.
    clipparts::PartHandlers handlers_;      // back button and mouse play
    clipparts::PartHandlers popupHandlers_; // popup buttons
};

struct GpuServices;
// The field's player is the game's own, and its game tick runs the live play
// screen's frame.
void usePlayScreen(GpuServices& services, Main& main);

// Binds the clip classes of the play screen and its pad.
void bindPlayClips(rt::SymbolLibrary& library);
