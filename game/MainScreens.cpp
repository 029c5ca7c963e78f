// The screen manager of Main: one switch per screen, the settle check that
// starts a new screen once frames arrive at its pace, and the overlays of the
// preview screen that replace only themselves.
#include <cstdio>

#include "game/BtnKernel3.h"
#include "game/Main.h"
#include "runtime/app/Application.h"

namespace {

struct ScreenRow {
    ScenePtr Main::*field;
    const char* name;
    const char* switchName; // the switch of Main that opens it
};

// sceneDel's order: home, play, save slots, editor, preview, play history,
// news, official list. Indexed by Screen.
constexpr ScreenRow kScreens[kScreenCount] = {
    {&Main::homeScene, "Home", "toHome"},
    {&Main::gameScene, "Game", "toGame"},
    {&Main::slotScene, "Slot", "toSlot"},
    {&Main::sakuseiScene, "Sakusei", "toSakusei"},
    {&Main::preScene, "Pre", "toPre"},
    {&Main::gameListScene, "GameList", "toGameList"},
    {&Main::mavuTListScene, "MavuTList", "toMavuTList"},
    {&Main::defListScene, "DefList", "toDefList"},
};

constexpr int kAutoReloadOff = 0, kAutoReloadOn = 1, kAutoReloadKeep = 2;

} // namespace

const char* screenName(Screen kind) { return kScreens[static_cast<int>(kind)].name; }

ScenePtr& Main::sceneField(Screen kind) { return this->*kScreens[static_cast<int>(kind)].field; }

const ScenePtr& Main::sceneField(Screen kind) const { return this->*kScreens[static_cast<int>(kind)].field; }

void Main::setSceneBuilder(Screen kind, SceneBuilder builder) { builders_[static_cast<int>(kind)] = std::move(builder); }

bool Main::hasScreen(Screen kind) const { return static_cast<bool>(builders_[static_cast<int>(kind)]); }

ScenePtr Main::build(Screen kind) { return builders_[static_cast<int>(kind)](nowSceneNo, *this); }

// A switch to a screen this build has none of stays where it is; the first
// such switch of each kind says so, so a button that does nothing is explained.
bool Main::canSwitchTo(Screen kind)
{
    if (hasScreen(kind)) return true;
    bool& reported = missingReported_[static_cast<int>(kind)];
    if (!reported) {
        reported = true;
        const ScreenRow& row = kScreens[static_cast<int>(kind)];
        std::fprintf(stderr, "zelvo: %s: this build has no %s screen; staying on the current screen\n", row.switchName,
                     row.name);
    }
    return false;
}

void Main::toHome() { fullSwitch(Screen::Home, 24, kAutoReloadOn); }
void Main::toSlot() { fullSwitch(Screen::Slot, 24, kAutoReloadOn); }
void Main::toSakusei() { fullSwitch(Screen::Sakusei, 24, kAutoReloadOn); }
void Main::toPre() { fullSwitch(Screen::Pre, 16, kAutoReloadKeep); }
void Main::toDefList() { fullSwitch(Screen::DefList, 12, kAutoReloadOn); }
void Main::toGameList() { overlaySwitch(Screen::GameList); }
void Main::toMavuTList() { overlaySwitch(Screen::MavuTList); }
void Main::toGameListDel() { overlayDel(Screen::GameList); }
void Main::toMavuTListDel() { overlayDel(Screen::MavuTList); }

void Main::fullSwitch(Screen kind, int rate, int autoReload)
{
    if (!canSwitchTo(kind)) return;
    setFps(rate);
    // A play still waiting for its screen is dropped with the pad it showed,
    // or the check would build it under the new screen and start both.
    if (gameCreateFlg == 1) {
        gameCreateFlg = 0;
        if (game_btn) game_btn->visible = false;
    }
    sceneDel();
    openScreen(kind);
    if (autoReload != kAutoReloadKeep) setAutoReload(autoReload == kAutoReloadOn);
}

// Builds the screen with (1, Main) on top of Main's children and waits for
// the frame rate to settle before starting it.
void Main::openScreen(Screen kind)
{
    nowSceneNo = 1;
    ScenePtr scene = build(kind);
    sceneField(kind) = scene;
    addChild(scene);
    startCheck();
}

void Main::toGame()
{
    if (!canSwitchTo(Screen::Game)) return;
    if (loading) {
        loading->x = 0;
        loading->y = 0;
        loading->visible = true;
        setChildIndex(loading, numChildren() - 1);
    }
    // The game pad rises above the loading clip, fresh for the new play.
    if (game_btn) {
        setChildIndex(game_btn, numChildren() - 1);
        game_btn->_ini2();
        game_btn->lang_set(storedInt("lang"));
        game_btn->visible = true;
    }
    setFps(36);
    gameCreateFlg = 1;
    sceneDel();
    nowSceneNo = 1;
    startCheck();
    setAutoReload(false);
}

void Main::overlaySwitch(Screen kind)
{
    if (!canSwitchTo(kind)) return;
    overlayDel(kind);
    setFps(12);
    openScreen(kind);
}

void Main::overlayDel(Screen kind)
{
    ScenePtr& field = sceneField(kind);
    if (!field) return;
    ScenePtr scene = field;
    removeChild(scene.get());
    scene->_remove();
    field = nullptr;
}

void Main::dropScreens()
{
    for (int i = 0; i < kScreenCount; ++i) {
        const ScenePtr scene = std::move(sceneField(static_cast<Screen>(i)));
        if (scene && scene->parent() == this) removeChild(scene.get());
    }
}

void Main::sceneDel()
{
    for (int i = 0; i < kScreenCount; ++i) overlayDel(static_cast<Screen>(i));
    // A started overlay ad goes off the stage with the screens it covered.
    for (OverlayAdHook* overlay : {ad_zengamen, ad_appJisha}) {
        if (overlay && overlay->isStarted()) overlay->parkForSwitch();
    }
}

void Main::startCheck()
{
    fpsCheckTime = app.getTimer();
    fpsCnt = 0;
    if (fpsCheckListener_ == 0)
        fpsCheckListener_ = addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { fpsCheck(); });
}

void Main::fpsCheck()
{
    fpsCnt += 1;
    if (gameCreateFlg == 1) {
        if (fpsCnt < 2) return;
        fpsCnt = 0;
        gameCreateFlg = 0;
        ScenePtr scene = build(Screen::Game);
        gameScene = scene;
        const int at = loading ? getChildIndex(loading) - 1 : numChildren();
        addChildAt(scene, std::max(0, at));
    }
    if (static_cast<double>(fpsCnt) >= static_cast<double>(fps) / 4.0 * 0.6) {
        if (app.getTimer() - fpsCheckTime <= 250) {
            settle();
        } else {
            fpsCnt = 0;
            fpsCheckTime = app.getTimer();
        }
    }
}

void Main::settle()
{
    removeEventListener(fpsCheckListener_);
    fpsCheckListener_ = 0;
    if (loading) {
        loading->visible = false;
        loading->x = -3000;
        setChildIndex(loading, numChildren() - 1);
    }
    // Each start may switch screens again; hold the screens live now.
    if (homeScene) {
        ScenePtr s = homeScene;
        s->_start();
        firstHomeSteps();
    }
    if (ScenePtr s = gameScene) s->_start();
    if (ScenePtr s = slotScene) s->_start();
    if (ScenePtr s = sakuseiScene) s->_start();
    if (preScene && !gameListScene && !mavuTListScene) {
        ScenePtr s = preScene;
        s->_start();
    }
    if (ScenePtr s = gameListScene) s->_start();
    if (ScenePtr s = mavuTListScene) s->_start();
    if (ScenePtr s = defListScene) s->_start();
    // Start-up is over once a screen has started: the skins are decoded
    // from now on, off the loop.
    decodeSkinsAhead();
}

void Main::firstHomeSteps()
{
    const bool iOS = onIOS();
    if (storedInt("pushFlg") == 0) {
        if (ad_lang == 1 && iOS) registerPush();
        storeInt("pushFlg", 1);
        so.flush();
        infoDialogFlg += 1;
    } else {
        if (infoDialogFlg == 0 && ad_zengamen) ad_zengamen->_start();
        infoDialogFlg += 1;
    }
    if (storedInt("install") == 0 && installPing) installPing->_install(domain, appName, iOS ? 1 : 2);
}
