#include "game/GameScene.h"

#include "game/BtnKernel3.h"
#include "game/Main.h"
#include "game/Sh.h"
#include "game/MyGpu/GpuMain.h"
#include "game/Singleton.h"
#include "game/common/MyUtil.h"
#include "runtime/app/Application.h"
#include "runtime/symbols/SymbolLibrary.h"

namespace {

constexpr int kLives = 5;
constexpr int kEndlessLives = 9999;
constexpr int kSkinCount = 21;
constexpr double kParked = 3000;

rt::Clip* clipIn(const rt::Container* c, const char* name) { return c ? c->child<rt::Clip>(name) : nullptr; }

void showFrame(rt::Clip* c, int frame)
{
    if (c) c->gotoAndStop(frame);
}

void setShown(rt::DisplayObject* o, bool on)
{
    if (o) o->visible = on;
}

// A slot layer as the main store keeps it: a list of columns of cells. Any
// other value gives an empty layer, so a damaged slot plays as an empty field.
StageGrid gridOf(const nlohmann::json& v)
{
    StageGrid g;
    if (!v.is_array()) return g;
    for (const auto& col : v) {
        StageColumn c;
        if (col.is_array()) c.assign(col.begin(), col.end());
        g.push_back(std::move(c));
    }
    return g;
}

rt::Rect boundsOf(const rt::DisplayObject* o)
{
    if (!o) return {};
    const rt::Rect b = o->contentBounds();
    return rt::Rect{o->x + b.x * o->scaleX, o->y + b.y * o->scaleY, b.w * o->scaleX, b.h * o->scaleY};
}

std::string livesText(int n) { return "×" + std::to_string(n); }

// The game's own player as the play screen sees it.
class ShPort final : public PlayerPort {
public:
    explicit ShPort(Sh& player) : sh_(player) {}
    FieldPlayer& player() override { return sh_; }
    int& btnUeStat() override { return sh_.btnUeStat; }
    int& btnHidariStat() override { return sh_.btnHidariStat; }
    int& btnMigiStat() override { return sh_.btnMigiStat; }
    int& jampPlayNum() override { return sh_.jampPlayNum; }
    int coin_get_now() const override { return sh_.coin_get_now; }
    int time() const override { return sh_.time; }
    void link(GpuHaikei* haikei, Main* main, GameScene* scene) override
    {
        sh_.haikei = haikei;
        sh_.main = main;
        sh_.gameScene = scene;
        sh_.playScreen = scene;
    }
    void setOuterWalls(int ue, int shita, int hidari, int migi) override
    {
        sh_.kabeUeDef = ue;
        sh_.kabeShitaDef = shita;
        sh_.kabeHidariDef = hidari;
        sh_.kabeMigiDef = migi;
    }
    void _ini() override { sh_._ini(); }
    void play_loop() override { sh_.play_loop(); }

private:
    Sh& sh_;
};

std::unique_ptr<PlayerPort> ownPlayer(FieldPlayer& player)
{
    auto* sh = dynamic_cast<Sh*>(&player);
    return sh ? std::make_unique<ShPort>(*sh) : nullptr;
}

} // namespace

AdCountdown::AdCountdown(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    takeNoPresses();
    stop();
}

void AdCountdown::onFrameHook(const std::string& hook)
{
    if (hook != "amo_timer_ok") return;
    if (auto* scene = dynamic_cast<GameScene*>(parent())) scene->amo_timer_ok();
}

ClearTestPop::ClearTestPop(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    for (const char* part : {"send_pop_jp", "send_pop_en", "msg2_jp", "msg2_en"}) setShown(getChildByName(part), false);
    stop();
}

void ClearTestPop::showUploadState(bool uploaded)
{
    showFrame(msg2, uploaded ? 2 : 1);
    setShown(getChildByName("server_btn"), !uploaded);
    setShown(getChildByName("msg3"), !uploaded);
    for (const char* part : {"msg4", "msg5", "url_open_btn", "line_btn", "fb_btn", "tw_btn"})
        setShown(getChildByName(part), uploaded);
}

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

GameScene::~GameScene()
{
    unbind(handlers_);
    unbindPopupButtons();
}

void GameScene::unbind(std::vector<Handler>& handlers)
{
    for (auto& h : handlers) {
        if (auto part = h.part.lock()) part->removeEventListener(h.id);
    }
    handlers.clear();
}

bool GameScene::testPlay() const { return main.gameMode == 1; }

BtnKernel3* GameScene::pad() const { return dynamic_cast<BtnKernel3*>(main.game_btn); }

void GameScene::readStage()
{
    rt::Clip* mode = clipIn(clipIn(this, "test_mc"), "_in");
    if (testPlay()) {
        slotNo = main.testSlotNo;
        const std::string slot = "slot" + std::to_string(slotNo);
        haitiNo = gridOf(so.value(slot + "no"));
        haitiPram1 = gridOf(so.value(slot + "pram1"));
        haitiPram2 = gridOf(so.value(slot + "pram2"));
        skin_no = cellInt(so.value(slot + "skin_no"), 0);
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
    if (skin_no < 1 || skin_no > kSkinCount) skin_no = 1;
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
    for (const char* part : {"block_haikei", "haikei_black", "haikei_black2", "haikei", "black1", "black2", "black3"}) {
        if (auto* o = getChildByName(part)) removeChild(o);
    }

    sh = gpuMain ? gpuMain->sh.get() : nullptr;
    if (sh) port = links_.player ? links_.player(*sh) : ownPlayer(*sh);
    if (coin_now_txt) coin_now_txt->text = std::to_string(port ? port->coin_get_now() : 0);
    if (coin_all_txt) coin_all_txt->text = std::to_string(sh ? sh->coin_all : 0);
    if (port) {
        port->link(gpuHaikei, &main, this);
        port->setOuterWalls(-500, stdY + 300 + 50, stdX, stdX + 930);
    }
}

void GameScene::lang_set()
{
    const int lang = main.storedInt("lang") == 1 ? 1 : 2;
    for (const char* part : {"headerTitle", "back_btn", "time_label", "test_mc"}) showFrame(clipIn(this, part), lang);
    for (const char* part : {"msg4", "msg5", "url_open_btn", "back_jisakuSelect", "replay_btn"})
        showFrame(clipIn(clear_user_pop, part), lang);
    for (const char* part : {"msg4", "msg5", "url_open_btn", "backSakusei", "replay_btn", "msg3", "server_btn"})
        showFrame(clipIn(clear_test_pop, part), lang);
    if (clear_test_pop) {
        clear_test_pop->send_pop = clipIn(clear_test_pop, lang == 1 ? "send_pop_jp" : "send_pop_en");
        clear_test_pop->msg2 = clipIn(clear_test_pop, lang == 1 ? "msg2_jp" : "msg2_en");
        setShown(clear_test_pop->msg2, true);
    }
}

void GameScene::_start()
{
    if (auto* loading = getChildByName("loading")) removeChild(loading);
    main.setMainSound(skin_no + 2);
    if (main.adRequests) main.adRequests->ad_banner_start();
    if (gpuMain) gpuMain->game_start();
    listen(handlers_, back_btn, rt::EventType::MouseDown, &GameScene::_back_btn);
    zan_num = testPlay() ? kEndlessLives : kLives;
    showLives();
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

rt::DisplayObject* GameScene::look(rt::Clip* button) const
{
    return button ? button->getChildByName("down") : nullptr;
}

void GameScene::useMouse()
{
    BtnKernel3* p = pad();
    if (!p) return;
    p->_remove();
    p->mouseEnabled = true;
    p->mouseChildren = true;
    for (rt::Clip* b : {hidari_btn, migi_btn, ue_btn}) {
        if (b) b->mouseEnabled = true;
    }
    const auto on = [this](rt::DisplayObject* part, rt::EventType type, std::function<void()> fn) {
        if (!part) return;
        handlers_.push_back({part->weak_from_this(), part->addEventListener(type, [fn](rt::Event&) { fn(); })});
    };
    // A roll-over counts only with the button held: a finger or a held mouse
    // sliding onto it, not a mouse passing over it.
    const auto held = [this] { return main.app.stage().isDown(0); };

    const auto upPress = [this] {
        setShown(look(ue_btn), true);
        if (!port) return;
        port->jampPlayNum() += 1;
        port->btnUeStat() = 1;
    };
    const auto upLift = [this] {
        setShown(look(ue_btn), false);
        if (port) port->btnUeStat() = 0;
    };
    on(ue_btn, rt::EventType::MouseDown, upPress);
    on(ue_btn, rt::EventType::MouseUp, upLift);
    on(ue_btn, rt::EventType::RollOut, upLift);

    struct Side {
        rt::Clip* self;
        rt::Clip* other;
        int& (PlayerPort::*flag)();
        int& (PlayerPort::*otherFlag)();
    };
    const Side sides[] = {{hidari_btn, migi_btn, &PlayerPort::btnHidariStat, &PlayerPort::btnMigiStat},
                          {migi_btn, hidari_btn, &PlayerPort::btnMigiStat, &PlayerPort::btnHidariStat}};
    for (const Side& s : sides) {
        const auto press = [this, s] {
            showFrame(s.self, 2);
            if (!port) return;
            ((*port).*s.flag)() = 1;
            if (((*port).*s.otherFlag)() == 1) {
                showFrame(s.other, 1);
                ((*port).*s.otherFlag)() = 0;
            }
        };
        const auto lift = [this, s] {
            showFrame(s.self, 1);
            if (port) ((*port).*s.flag)() = 0;
        };
        on(s.self, rt::EventType::MouseDown, press);
        on(s.self, rt::EventType::RollOver, [press, held] {
            if (held()) press();
        });
        on(s.self, rt::EventType::MouseUp, lift);
        on(s.self, rt::EventType::RollOut, lift);
    }
}

void GameScene::play_loop()
{
    BtnKernel3* p = pad();
    if (pcflg == 0 && p && port) {
        const auto& latched = p->statsArray;
        struct Side {
            int index;
            int& (PlayerPort::*flag)();
            rt::Clip* button;
        };
        for (const Side& s : {Side{1, &PlayerPort::btnHidariStat, hidari_btn}, Side{2, &PlayerPort::btnMigiStat, migi_btn}}) {
            int& flag = ((*port).*s.flag)();
            if (latched[s.index] == 0 && flag == 1) {
                flag = 0;
                setShown(look(s.button), false);
            } else if (latched[s.index] != 0 && flag == 0) {
                flag = 1;
                setShown(look(s.button), true);
            }
        }
        setShown(look(ue_btn), p->myStatsArray[3] != 0);
        int& up = port->btnUeStat();
        if (latched[3] == 0 && up == 1) {
            up = 0;
        } else if (latched[3] != 0 && up == 0) {
            port->jampPlayNum() += 1;
            up = 1;
        }
        // Right wins when both sides are held.
        if (port->btnHidariStat() == 1 && port->btnMigiStat() == 1) {
            port->btnHidariStat() = 0;
            setShown(look(hidari_btn), false);
        }
    }
    if (port) port->play_loop();
}

void GameScene::showTime(std::string_view text)
{
    if (time_txt) time_txt->text = std::string(text);
}

void GameScene::showCoinsTaken(int coins)
{
    if (coin_now_txt) coin_now_txt->text = std::to_string(coins);
}

bool GameScene::upLookShown() const
{
    const rt::DisplayObject* down = look(ue_btn);
    return down && down->visible;
}

void GameScene::releaseLatchedUp()
{
    if (BtnKernel3* p = pad()) p->statsArray[3] = 0;
}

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
    if (!testPlay()) showPopupOfMode(2);
    switchAdsForPopup();
    hideLooks();
}

void GameScene::gameClear_jizen()
{
    if (main.adRequests) main.adRequests->ad_rectan_set();
    if (amo_timer) amo_timer->gotoAndPlay(2);
    if (!testPlay()) main.log_clear_save(main.nowHash, port ? port->time() : 1);
    setShown(back_btn, false);
}

void GameScene::gameClear()
{
    setPadVisible(false);
    unbindPopupButtons();
    bindPopupButtons();
    if (testPlay()) {
        const std::string slot = "slot" + std::to_string(slotNo);
        const int clearVer = cellInt(so.value(slot + "save_ver"), 0);
        so.set(slot + "clear_ver", clearVer);
        const int serverVer = cellInt(so.value(slot + "server_ver"), 0);
        if (clear_test_pop) {
            clear_test_pop->showUploadState(clearVer <= serverVer);
            setShown(clear_test_pop->send_pop, false);
            clear_test_pop->x = 0;
            clear_test_pop->y = 0;
            clear_test_pop->visible = true;
        }
    } else {
        showPopupOfMode(1);
    }
    hideLooks();
    switchAdsForPopup();
}

void GameScene::showPopupOfMode(int titleFrame)
{
    if (!clear_user_pop) return;
    clear_user_pop->gotoAndStop(1);
    rt::Clip* title1 = clipIn(clear_user_pop, "title1");
    rt::Clip* title2 = clipIn(clear_user_pop, "title2");
    showFrame(title1, titleFrame);
    showFrame(title2, titleFrame);
    setShown(clipIn(clear_user_pop, "camera_btn"), true);
    setShown(title1, true);
    setShown(title2, false);
    clear_user_pop->x = 0;
    clear_user_pop->y = 0;
    clear_user_pop->visible = true;
}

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

void GameScene::hideLooks()
{
    for (rt::Clip* b : {hidari_btn, migi_btn, ue_btn}) setShown(look(b), false);
}

void GameScene::setPadVisible(bool on) { setShown(main.game_btn, on); }

void GameScene::listen(std::vector<Handler>& into, rt::DisplayObject* part, rt::EventType type,
                       void (GameScene::*action)())
{
    if (!part) return;
    const auto id = part->addEventListener(type, [this, action](rt::Event&) {
        main.playClick();
        (this->*action)();
    });
    into.push_back({part->weak_from_this(), id});
}

void GameScene::bindPopupButtons()
{
    if (!popupHandlers_.empty()) return;
    rt::Container* pop = testPlay() ? static_cast<rt::Container*>(clear_test_pop) : clear_user_pop;
    if (!pop) return;
    const auto part = [pop](const char* partName) { return pop->getChildByName(partName); };
    listen(popupHandlers_, part("replay_btn"), rt::EventType::MouseUp, &GameScene::_replay_btn);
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

void GameScene::unbindPopupButtons()
{
    unbind(popupHandlers_);
}

void GameScene::_back_btn()
{
    switch (main.gameMode) {
    case 1: main.toSakusei(); break;
    case 2: main.toPre(); break;
    default: main.toDefList(); break;
    }
}

void GameScene::_replay_btn()
{
    if (main.delChannel) main.delChannel->stop();
    if (main.clearChannel) main.clearChannel->stop();
    main.setMainSound(skin_no + 2);
    if (port) port->_ini();
    if (gpuHaikei) gpuHaikei->_ini2();
    if (gpuMain) {
        for (const auto& mono : *gpuMain->monoArray) mono->_ini2();
    }
    rt::Clip* pop = testPlay() ? static_cast<rt::Clip*>(clear_test_pop) : clear_user_pop;
    if (pop) {
        pop->visible = false;
        pop->x = kParked;
    }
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
        port->btnHidariStat() = 0;
        port->btnMigiStat() = 0;
        port->btnUeStat() = 0;
    }
    showFrame(hidari_btn, 1);
    showFrame(migi_btn, 1);
    hideLooks();
    setPadVisible(true);
}

std::string GameScene::stageId() const
{
    if (!testPlay()) return main.nowHash;
    const auto v = so.value("slot" + std::to_string(slotNo) + "hash");
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return "";
}

void GameScene::_server_btn()
{
    if (!clear_test_pop) return;
    if (clear_test_pop->send_pop) {
        clear_test_pop->send_pop->gotoAndStop(1);
        clear_test_pop->send_pop->visible = true;
    }
    const std::string id = stageId();
    if (links_.upload)
        links_.upload->_regist_data(main.actionDomain, haitiNo, haitiPram1, haitiPram2, id, main, slotNo, skin_no);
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
    if (!clear_user_pop) return;
    clear_user_pop->gotoAndStop(2);
    setShown(clipIn(clear_user_pop, "camera_btn"), false);
    setShown(clipIn(clear_user_pop, "title1"), false);
    setShown(clipIn(clear_user_pop, "title2"), true);
}

void GameScene::_remove()
{
    if (main.delChannel) main.delChannel->stop();
    if (main.clearChannel) main.clearChannel->stop();
    unbind(handlers_);
    unbindPopupButtons();
    if (main.adRequests) {
        main.adRequests->ad_banner_stop();
        main.adRequests->ad_rectan_stop();
    }
    setPadVisible(false);
    if (amo_timer) amo_timer->stop();
    if (gpuMain) gpuMain->_remove();
    port.reset();
    sh = nullptr;
}

void usePlayScreen(GpuServices& services, Main& main)
{
    services.makePlayer = [](const MyClip::FrameList& frames) { return std::make_shared<Sh>(frames); };
    Main* m = &main;
    services.playTick = [m] {
        if (auto* scene = dynamic_cast<GameScene*>(m->gameScene.get())) scene->play_loop();
    };
}

void bindPlayClips(rt::SymbolLibrary& library)
{
    bindPadClips(library);
    library.bindClip<AdCountdown>("シンボル113_226");
    library.bindClip<ClearTestPop>("ClearTestPop");
}
