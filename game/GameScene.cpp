/*
 * Runs one play of a stage from building to teardown. The constructor takes the stage data from a
 * save slot or from Main's current choice, hands it to the GPU field and wraps the field's player
 * in a port. After _start the player reports deaths and goals back, and those calls drive the
 * lives, ads, stored results and popups. An ending comes in two steps: the _jizen call when it
 * happens, then the popup call after the pause. The GPU objects and the pad are borrowed through
 * raw pointers, so _remove detaches from them.
 */
#include "game/GameScene.h"

#include "game/BtnKernel3.h"
#include "game/Main.h"
#include "game/Sh.h"
#include "game/MyGpu/GpuMain.h"
#include "game/Singleton.h"
#include "game/common/MyUtil.h"
#include "game/clips/ClipParts.h"
#include "game/scenes/play/ShPort.h"
#include "runtime/app/Application.h"
#include "runtime/symbols/SymbolLibrary.h"

using namespace clipparts;

namespace {

// Places the content box by the object's own position and scale; rotation is not taken into
// account. An x of 10, a scaleX of 2 and a box at 3 with width 50 give a left edge of 16 and a
// width of 100. A missing part gives a default rectangle.
rt::Rect boundsOf(const rt::DisplayObject* o)
{
    if (!o) return {};
    const rt::Rect b = o->contentBounds();
    return rt::Rect{o->x + b.x * o->scaleX, o->y + b.y * o->scaleY, b.w * o->scaleX, b.h * o->scaleY};
}

std::string livesText(int n) { return "×" + std::to_string(n); }

} // namespace

// The order matters: readStage needs the language frames that lang_set shows, and buildField needs
// the grids and the skin that readStage fills in.
GameScene::GameScene(int no, Main& owner, PlayScreenLinks links)
    : Scene(owner.library.timeline("GameScene"), no, owner), so(owner.so), links_(std::move(links))
{
    back_btn = getChildByName("back_btn");
    time_txt = child<rt::TextField>("time_txt");
    coin_now_txt = child<rt::TextField>("coin_now_txt");
    coin_all_txt = child<rt::TextField>("coin_all_txt");
    zan_num_txt = child<rt::TextField>("zan_num_txt");
    amo_timer = child<AdCountdown>("amo_timer");
    clear_test_pop = child<ClearTestPop>("clear_test_pop");
    clear_user_pop = clipIn(this, "clear_user_pop");

    // 1. A fresh registry with the motion tables.
    gpuMain = Singleton::getInstance()->gpuMain;
    if (gpuMain) {
        gpuMain->_ini2();
        gpuHaikei = gpuMain->gpuHaikei.get();
        gpuHaikei->mastaINI = &main.mastaINI;
    }
    if (auto* dummy = getChildByName("dummy")) removeChild(dummy);
    // 2. The pad's buttons, their pressed looks hidden.
    if (BtnKernel3* p = pad()) {
        hidari_btn = p->btn1;
        migi_btn = p->btn2;
        ue_btn = p->btn3;
    }
    hideLooks();
    // 3. Quiet while the field is built.
    main.setMainSound(0);
    lang_set();
    // 4-5. The stage of the play mode.
    readStage();
    // 6-7. The field and the player.
    buildField();
}

// The handlers come off the pad's buttons with their lists.
GameScene::~GameScene() = default;

bool GameScene::testPlay() const { return main.gameMode == 1; }

BtnKernel3* GameScene::pad() const { return main.game_btn; }

void GameScene::readStage()
{
    // The mode's name: lang_set has shown the mark in the stored language,
    // so its `_in` is that language's, and its frame is the mode.
    rt::Clip* mode = clipIn(clipIn(this, "test_mc"), "_in");
    // Test play reads its saved slot and leaves the log alone; the other modes take the choice
    // held in Main and log it as played.
    if (testPlay()) {
        slotNo = main.testSlotNo;
        const SaveSlot slot = main.slot(slotNo);
        haitiNo = gridOf(slot.no());
        haitiPram1 = gridOf(slot.pram1());
        haitiPram2 = gridOf(slot.pram2());
        skin_no = slot.skin_no();
        showFrame(mode, 1);
    } else {
        haitiNo = main.nowDataArray;
        haitiPram1 = main.nowParam1Array;
        haitiPram2 = main.nowParam2Array;
        skin_no = main.nowSkinNo;
        showFrame(mode, 2);
        main.log_save(main.nowHash, main.nowDataArray, main.nowParam1Array, main.nowParam2Array, main.nowSkinNo);
    }
    // Skin 0 is the first skin; a number no skin has plays it as well.
    skin_no = skinOrFirst(skin_no);
}

void GameScene::buildField()
{
    setShown(clear_user_pop, false);
    setShown(clear_test_pop, false);
    FieldLayout layout;
    layout.block_haikei = boundsOf(getChildByName("block_haikei"));
    layout.haikei_black = boundsOf(getChildByName("haikei_black"));
    layout.haikei_black2 = boundsOf(getChildByName("haikei_black2"));
    layout.black1 = boundsOf(getChildByName("black1"));
    layout.black2 = boundsOf(getChildByName("black2"));
    layout.black3 = boundsOf(getChildByName("black3"));
    if (gpuMain) gpuMain->gameSakusei(this, haitiNo, haitiPram1, haitiPram2, skin_no, layout);
    // These parts only mark out the layout, so they leave the scene after their bounds have been
    // measured; removing them earlier would leave default rectangles.
    for (const char* part : {"block_haikei", "haikei_black", "haikei_black2", "haikei", "black1", "black2", "black3"}) {
        if (auto* o = getChildByName(part)) removeChild(o);
    }

    // Without a GPU root there is no player: the port stays empty and both coin counts show 0.
    sh = gpuMain ? gpuMain->sh.get() : nullptr;
    if (sh) port = links_.player ? links_.player(*sh) : shPort(*sh);
    if (coin_now_txt) coin_now_txt->text = std::to_string(port ? port->coin_get_now() : 0);
    if (coin_all_txt) coin_all_txt->text = std::to_string(sh ? sh->coin_all : 0);
    if (port) {
        port->link(gpuHaikei, &main, this);
        // With stdX at 15 and stdY at 140 the arguments are -500, 490, 15 and 945.
        port->setOuterWalls(-500, stdY + 300 + 50, stdX, stdX + 930);
    }
}

void GameScene::lang_set()
{
    // Any stored value other than 1 counts as 2, and the result serves directly as the frame
    // number of the parts below.
    const int lang = main.storedInt("lang") == 1 ? 1 : 2;
    for (const char* part : {"headerTitle", "back_btn", "time_label", "test_mc", "pad_hint"})
        showFrame(clipIn(this, part), lang);
    for (const char* part : {"msg4", "msg5", "url_open_btn", "back_jisakuSelect", "replay_btn"})
        showFrame(clipIn(clear_user_pop, part), lang);
    for (const char* part : {"msg4", "msg5", "url_open_btn", "backSakusei", "replay_btn", "msg3", "server_btn"})
        showFrame(clipIn(clear_test_pop, part), lang);
    // These two parts are separate clips per language instead of frames, so the popup is given
    // pointers to the pair it should use.
    if (clear_test_pop) {
        clear_test_pop->send_pop = clipIn(clear_test_pop, lang == 1 ? "send_pop_jp" : "send_pop_en");
        clear_test_pop->msg2 = clipIn(clear_test_pop, lang == 1 ? "msg2_jp" : "msg2_en");
        setShown(clear_test_pop->msg2, true);
    }
}

void GameScene::_start()
{
    if (auto* loading = getChildByName("loading")) removeChild(loading);
    // Tracks follow the skins with an offset of 2, so skin 1 plays sound 3; 0 is the silence set
    // while building.
    main.setMainSound(skin_no + 2);
    if (main.adRequests) main.adRequests->ad_banner_start();
    if (gpuMain) gpuMain->game_start();
    listen(handlers_, back_btn, rt::EventType::MouseDown, &GameScene::_back_btn);
    zan_num = testPlay() ? kEndlessLives : kLives;
    showLives();
    // Touch mode needs both a device that reports touch events and one of these three names;
    // everything else is played with the mouse.
    const std::string& maker = main.app.device().manufacturer;
    const bool touchDevice = maker.find("iOS") != std::string::npos || maker.find("Android") != std::string::npos ||
                             maker.find("Linux") != std::string::npos;
    if (main.app.device().touchEvents && touchDevice) {
        pcflg = 0;
    } else {
        pcflg = 1;
        useMouse();
    }
}

void GameScene::showLives()
{
    if (zan_num_txt) zan_num_txt->text = testPlay() ? "×∞" : livesText(zan_num);
}

void GameScene::showTime(std::string_view text)
{
    if (time_txt) time_txt->text = std::string(text);
}

void GameScene::showCoinsTaken(int coins)
{
    if (coin_now_txt) coin_now_txt->text = std::to_string(coins);
}

// Counts one death. Starting from 5, the fifth death reaches 0 and starts the ad countdown; the
// test is for exactly 0, so the countdown starts once. Test play returns early and never runs out.
void GameScene::gameOver_jizen()
{
    if (testPlay()) return;
    zan_num -= 1;
    showLives();
    if (zan_num == 0) {
        if (main.adRequests) main.adRequests->ad_rectan_set();
        setShown(back_btn, false);
        if (amo_timer) amo_timer->gotoAndPlay(2);
    }
}

void GameScene::gameOver()
{
    setPadVisible(false);
    bindPopupButtons();
    if (!testPlay()) userpop::open(clear_user_pop, 2);
    switchAdsForPopup();
    hideLooks();
}

void GameScene::gameClear_jizen()
{
    if (main.adRequests) main.adRequests->ad_rectan_set();
    if (amo_timer) amo_timer->gotoAndPlay(2);
    // Without a port the clear is logged with a time of 1.
    if (!testPlay()) main.log_clear_save(main.nowHash, port ? port->time() : 1);
    setShown(back_btn, false);
}

void GameScene::gameClear()
{
    setPadVisible(false);
    unbindPopupButtons();
    bindPopupButtons();
    if (testPlay()) {
        // Stored at once: a cleared test play is what opens the upload, and
        // a close of the game right after it must not take it back.
        SaveSlot slot = main.slot(slotNo);
        // The clear is recorded against the version that was saved. With save version 4, a server
        // version of 3 passes false to the popup and a server version of 4 passes true.
        const int clearVer = slot.save_ver();
        slot.set_clear_ver(clearVer);
        main.so.flush();
        if (clear_test_pop) clear_test_pop->open(clearVer <= slot.server_ver());
    } else {
        userpop::open(clear_user_pop, 1);
    }
    hideLooks();
    switchAdsForPopup();
}

// Swaps the banner for the rectangle ad as the popup opens. amo_timer_ok does the same when the
// countdown ends, and the two conditions split the cases: Japanese devices and a flag of 0 swap
// here, other devices with a flag of 1 swap there. Any other flag value on a non-Japanese device
// passes both tests.
void GameScene::switchAdsForPopup()
{
    if (!main.adRequests) return;
    if (MyUtil::checkJP() || main.adCheckFlg != 1) {
        main.adRequests->ad_banner_stop();
        main.adRequests->ad_rectan_start();
    }
}

void GameScene::amo_timer_ok()
{
    if (!main.adRequests) return;
    if (!MyUtil::checkJP() && main.adCheckFlg != 0) {
        main.adRequests->ad_banner_stop();
        main.adRequests->ad_rectan_start();
    }
}

void GameScene::setPadVisible(bool on) { setShown(main.game_btn, on); }

void GameScene::_remove()
{
    if (main.delChannel) main.delChannel->stop();
    if (main.clearChannel) main.clearChannel->stop();
    handlers_.clear();
    unbindPopupButtons();
    if (main.adRequests) {
        main.adRequests->ad_banner_stop();
        main.adRequests->ad_rectan_stop();
    }
    setPadVisible(false);
    if (amo_timer) amo_timer->stop();
    if (gpuMain) gpuMain->_remove();
    // The port was built on *sh, and sh is only borrowed from gpuMain, so both are dropped here
    // and nothing can reach the player through them afterwards.
    port.reset();
    sh = nullptr;
}

void usePlayScreen(GpuServices& services, Main& main)
{
    services.makePlayer = [](const MyClip::FrameList& frames) { return std::make_shared<Sh>(frames); };
    Main* m = &main;
    // The scene is looked up on every tick instead of being captured, so ticks do nothing while no
    // play screen is there. Main itself is captured as a raw pointer and must outlive the
    // services.
    services.playTick = [m] {
        if (GameScene* scene = m->screen<GameScene>()) scene->play_loop();
    };
}

// Game calls this before it creates Main, so the classes are bound before the constructor above
// asks for its children by these types.
void bindPlayClips(rt::SymbolLibrary& library)
{
    bindPadClips(library);
    library.bindClip<AdCountdown>("シンボル113_226");
    library.bindClip<ClearTestPop>("ClearTestPop");
}
