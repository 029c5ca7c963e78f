// The play screen's buttons: the back button of the head-up display and the
// buttons of the two popups that end a play. Every handler plays the click
// first.
#include "game/BtnKernel3.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/MyGpu/GpuMain.h"
#include "game/common/MyUtil.h"
#include "game/clips/ClipParts.h"

using namespace clipparts;

namespace {
// Handed to setShown when a popup is put away for a replay. Opening a popup sets its x and y back
// to 0.
constexpr double kParked = 3000;
// Frames of the test popup's upload progress.
constexpr int kUploadSending = 1, kUploadDone = 2, kUploadFailed = 3;
} // namespace

// Wraps an action so that the click sounds before it. The caller picks the handler set, which lets
// the popup's bindings be cleared apart from the others.
void GameScene::listen(PartHandlers& into, rt::DisplayObject* part, rt::EventType type, void (GameScene::*action)())
{
    into.on(part, type, [this, action] {
        main.playClick();
        (this->*action)();
    });
}

void GameScene::bindPopupButtons()
{
    // Handlers already present mean the popup is bound. Binding it again would run each action
    // twice for one press.
    if (!popupHandlers_.empty()) return;
    // The popups have different pointer types, so one is cast to give both branches a common base.
    rt::Container* pop = testPlay() ? static_cast<rt::Container*>(clear_test_pop) : clear_user_pop;
    if (!pop) return;
    const auto part = [pop](const char* partName) { return pop->getChildByName(partName); };
    listen(popupHandlers_, part("replay_btn"), rt::EventType::MouseUp, &GameScene::_replay_btn);
    // The button's name differs between the popups but the action is the same; _back_btn picks the
    // destination from the game mode.
    listen(popupHandlers_, part(testPlay() ? "backSakusei" : "back_jisakuSelect"), rt::EventType::MouseUp,
           &GameScene::_back_btn);
    listen(popupHandlers_, part("url_open_btn"), rt::EventType::MouseDown, &GameScene::_url_open_btn);
    listen(popupHandlers_, part("line_btn"), rt::EventType::MouseDown, &GameScene::_line_btn);
    listen(popupHandlers_, part("fb_btn"), rt::EventType::MouseDown, &GameScene::_fb_btn);
    listen(popupHandlers_, part("tw_btn"), rt::EventType::MouseDown, &GameScene::_tw_btn);
    if (testPlay()) {
        listen(popupHandlers_, part("server_btn"), rt::EventType::MouseDown, &GameScene::_server_btn);
    } else {
        listen(popupHandlers_, part("camera_btn"), rt::EventType::MouseDown, &GameScene::_camera_btn);
    }
}

void GameScene::unbindPopupButtons() { popupHandlers_.clear(); }

void GameScene::_back_btn()
{
    switch (main.gameMode) {
    case 1: main.toSakusei(); break;
    case 2: main.toPre(); break;
    default: main.toDefList(); break;
    }
}

// Starts the same stage over without building a new screen: the sounds stop, the player, the
// background and the pieces go back to their start, and then the popup, the lives and the pad are
// put right.
void GameScene::_replay_btn()
{
    if (main.delChannel) main.delChannel->stop();
    if (main.clearChannel) main.clearChannel->stop();
    // Skin 0 plays sound 2, which stays clear of the sound 1 that the list screens set.
    main.setMainSound(skin_no + 2);
    if (port) port->_ini();
    if (gpuHaikei) gpuHaikei->_ini2();
    if (gpuMain) {
        // monoArray is dereferenced unchecked, so it must be set whenever gpuMain is.
        for (const auto& mono : *gpuMain->monoArray) mono->_ini2();
    }
    setShown(testPlay() ? static_cast<rt::Clip*>(clear_test_pop) : clear_user_pop, false, kParked);
    // Lives are counted outside test play only.
    if (!testPlay()) {
        zan_num = kLives;
        showLives();
    }
    setShown(back_btn, true);
    if (main.adRequests) {
        main.adRequests->ad_rectan_stop();
        main.adRequests->ad_banner_start();
    }
    // Fingers lifted while the pad was hidden never reached it: the new
    // play starts with every button up.
    if (BtnKernel3* p = pad()) p->releaseAll();
    if (port) {
        // These flags are separate from the pad's own state. In mouse mode play_loop does not
        // update them, so one left at 1 would act as a held button in the new play.
        port->btnHidariStat() = 0;
        port->btnMigiStat() = 0;
        port->btnUeStat() = 0;
    }
    showFrame(hidari_btn, 1);
    showFrame(migi_btn, 1);
    hideLooks();
    setPadVisible(true);
}

// A test play is identified by its slot's hash, the other modes by that of Main's current stage.
std::string GameScene::stageId() const { return testPlay() ? main.slot(slotNo).hash() : main.nowHash; }

void GameScene::_server_btn()
{
    if (!clear_test_pop) return;
    rt::Clip* progress = clear_test_pop->send_pop;
    // One upload at a time: a press while one is under way sends nothing more.
    if (progress && progress->visible && progress->currentFrame() == kUploadSending) return;
    if (progress) {
        // Set before the upload starts, so that an answer given at once is not overwritten by
        // "sending".
        progress->gotoAndStop(kUploadSending);
        progress->visible = true;
    }
    // An upload hook in links_ goes before Main's. With neither, the press ends as a failed
    // upload.
    SlotUploadHook* upload = links_.upload ? links_.upload : main.slotUpload;
    if (!upload) {
        uploadSettled(false);
        return;
    }
    std::weak_ptr<rt::DisplayObject> alive = weak_from_this();
    upload->_regist_data(main.actionDomain, nlohmann::json(haitiNo), nlohmann::json(haitiPram1),
                         nlohmann::json(haitiPram2), stageId(), slotNo, skin_no, [this, alive](UploadOutcome outcome) {
                             // An answer after the play screen has gone changed the slot's keys only.
                             if (alive.expired() || main.screen<GameScene>() != this) return;
                             uploadSettled(outcome == UploadOutcome::Uploaded);
                         });
}

void GameScene::uploadSettled(bool uploaded)
{
    if (!clear_test_pop) return;
    if (rt::Clip* progress = clear_test_pop->send_pop) {
        progress->gotoAndStop(uploaded ? kUploadDone : kUploadFailed);
        progress->visible = true;
    }
    // After a failure the upload button stays. The progress is then on frame 3 and no longer on
    // "sending", so _server_btn accepts another press.
    if (uploaded) clear_test_pop->showUploadState(true);
}

void GameScene::_url_open_btn() { MyUtil::webOpen(main.gameUrl + stageId()); }

void GameScene::_line_btn()
{
    if (main.share) main.share->_line(stageId());
}

void GameScene::_fb_btn()
{
    if (main.share) main.share->_fb(stageId());
}

void GameScene::_tw_btn()
{
    if (main.share) main.share->_tw(stageId());
}

void GameScene::_camera_btn()
{
    if (main.adRequests) main.adRequests->ad_rectan_stop();
    userpop::cameraView(clear_user_pop);
}
