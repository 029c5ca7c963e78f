#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/MainCatalogue.h"
#include "game/MainSound.h"
#include "game/MainStores.h"
#include "game/MasutaINI.h"
#include "game/Scene.h"
#include "game/ServiceHooks.h"
#include "game/SharePages.h"
#include "game/StageGrid.h"
#include "game/common/AdPageRules.h"
#include "game/monono/MonoClasses.h"
#include "runtime/core/StageSize.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/os/BannerAdNetwork.h"

namespace rt {
class Application;
class SymbolLibrary;
class UrlSchemeProbe;
namespace gpu {
class PictureLibrary;
}
namespace net {
class HttpClient;
}
} // namespace rt

class AdCheck;
class AdWide;
class Appjisha;
class BtnKernel3;
class MyDBServices;
class Singleton;
class GpuMain;
class VxPushIOS;
class Zengamen;

// The name of a kind of screen ("Home", "Game", ...), for messages.
const char* screenName(Screen kind);

// The application object: root of the display tree and hub of shared state.
// Every screen gets it in its constructor; the GPU root finds it through
// Singleton. Start-up runs in the order of the field initialisers and then
// the constructor body; the screen manager lives in MainScreens.cpp.
class Main : public rt::Clip, public MainStores, public MainSound, public MainCatalogue, public AdRequestHook {
public:
    // Builds a screen of a kind with (screen number, Main). A kind without a
    // builder is a screen this build does not have; switching to it does
    // nothing but say so on stderr, once per kind.
    using SceneBuilder = std::function<ScenePtr(int sceneNo, Main& main)>;

    // `gpuRoot` makes the GPU layer's root object; the layer calls it itself
    // once it runs, after this constructor has returned.
    Main(rt::Application& app, const rt::SymbolLibrary& library, rt::gpu::PictureLibrary& pictures,
         std::shared_ptr<const rt::Timeline> timeline, rt::gpu::GpuStage::RootFactory gpuRoot);
    ~Main() override;

    rt::Application& app;
    const rt::SymbolLibrary& library;

    // --- configuration ---
    static constexpr unsigned STAGE_WIDTH = rt::kStageWidth;
    static constexpr unsigned STAGE_HEIGHT = rt::kStageHeight;
    int stageWidth = rt::kStageWidth;
    int stageHeight = rt::kStageHeight;
    std::string domain;
    std::string actionDomain;
    std::string siteDomain;
    std::string push_domain;
    int appID = 69;
    std::string appName = "zelvo";
    std::string vNo = "1.0.0";
    std::string push_app_id;
    std::string push_client_id = "1";
    std::string admob_banner_ios, admob_rectan_ios, admob_banner_and, admob_rectan_and;
    int blockMaxX = 31;
    int blockMaxY = 10;

    // --- display metrics ---
    int screenResolutionX = rt::kStageWidth;
    int screenResolutionY = rt::kStageHeight;
    int displayWidth = rt::kStageWidth;
    int displaynHeight = rt::kStageHeight;

    // --- start-up state ---
    Singleton* single = nullptr;
    GpuMain* gpuMain = nullptr;
    int gpuIniOk = 0;
    int autoLoadFlg = 0;
    std::string autoLoadGameID;

    // --- screens ---
    ScenePtr homeScene, gameScene, slotScene, sakuseiScene, preScene, gameListScene, mavuTListScene, defListScene;
    int nowSceneNo = 1;
    int fps = 24;
    int fpsCnt = 0;
    std::int64_t fpsCheckTime = 0;
    int gameCreateFlg = 0;
    int infoDialogFlg = 0;
    rt::Clip* loading = nullptr;         // Main's own loading clip
    BtnKernel3* game_btn = nullptr;      // the game pad, when the layout has one

    // --- current stage and play ---
    std::string nowHash;
    StageGrid nowDataArray, nowParam1Array, nowParam2Array;
    int nowSkinNo = 1;
    int gameMode = 0;
    int testSlotNo = 0;
    int selectSlotNo = 0;

    // --- screen memories ---
    int SlotForuda = 1, SlotkaiPageNow = 1, SlotkaiPageNow1 = 1, SlotkaiPageNow2 = 1, SlotkaiPageMax = 25;
    int gameListPageKako = 1, gameListPageIns = 1;
    int mavuListPageKako = 1;
    nlohmann::json mavutterDataArray = nlohmann::json::array();

    // --- language and share pages ---
    int ad_lang = 2;
    std::string gameUrl_jp, gameUrl_en, gameUrl;
    int tw_ins = 0, fb_ins = 0, line_ins = 0;
    // The game's own account on the short-message network (a setting).
    std::string snsAccount;

    // --- ads (MainAds.cpp) ---
    // The ad objects, made by gpu_init_ok (null before it). A test may put a
    // double into one of these fields first; gpu_init_ok then keeps it.
    OverlayAdHook* ad_zengamen = nullptr;  // the full-screen ad
    OverlayAdHook* ad_appJisha = nullptr;  // the own-apps overlay
    WebViewAdHook* ad_fotter = nullptr;    // our own banner, ad number 10
    WebViewAdHook* ad_600_500 = nullptr;   // our own 600 by 500 rectangle, ad number 11
    // The ad-source switch (0 own ads everywhere, 1 own ads on Japanese
    // devices, 2 as 1 without the rectangle); the check writes it.
    int adCheckFlg = 1;
    std::unique_ptr<AdCheck> adCheck;
    // The ad networks whose pages stay inside an ad's view (settings).
    AdNetworks adNetworks;
    // The other ad network's banner and rectangle: the platform's extension,
    // taken on their first use.
    rt::BannerAdNetwork* admobAD_banner = nullptr;
    rt::BannerAdNetwork* admobAD_recten = nullptr;
    std::string admob_banner, admob_rectan; // the unit identifiers of this system
    double adBairitu = 1;    // device pixels per stage point for placing them
    double adBairituDpi = 1; // the screen's dots per inch / 326 (1 where the system does not say)
    int admobInitFlg = 0;
    rt::BannerAdNetwork::Size admobSize2, admobSize; // the banner's and the rectangle's last size
    // 1 while the other network's banner or rectangle is meant to show; the
    // ad routing sets them, the background keeps them.
    int amoadBannerStartFlg = 0, amoadRectanStartFlg = 0;
    // Where the screens' ad requests go: Main's own routing, or a test's recorder.
    AdRequestHook* adRequests = this;
    // The banner and the rectangle as the screens ask for them, routed by
    // `ad_lang` and `adCheckFlg` to our own web-view ads or the other network.
    void ad_banner_start() override;
    void ad_banner_stop() override;
    void ad_rectan_set() override;
    void ad_rectan_start() override;
    void ad_rectan_stop() override;
    void admoadAD_init();
    void admob_banner_start();
    void admob_rectan_start();
    // The web requests of the app (ads, the ad-source check, push, the stage server).
    rt::net::HttpClient& http() { return *http_; }

    // --- services of other parts (null when this build has none) ---
    InstallPingHook* installPing = nullptr;
    ShareHook* share = &sharePages_; // the site's pages; a test may put a double here
    // The upload of a save slot: the editor's, and the play screen's after a test clear.
    SlotUploadHook* slotUpload = nullptr;

    // --- stage-server client (MyDB) ---
    // The install ping under way (0: none): one at a time.
    std::uint32_t installPingId = 0;
    // Counts the choices of the current stage (each fetch sent, each stage
    // taken from a list): a fetch lands only while it is the latest choice.
    std::uint64_t stageChoiceNo = 0;
    // The given stage becomes the current stage (nowHash, the three layers,
    // nowSkinNo): a choice of its own.
    void chooseStage(std::string hash, StageGrid data, StageGrid param1, StageGrid param2, int skinNo);
    // A play is being built or played.
    bool playUnderWay() const { return gameScene != nullptr || gameCreateFlg == 1; }

    // --- start-up ---
    // Asks which social apps are installed (constructor step 16).
    void probeSocialApps(rt::UrlSchemeProbe& probe);
    void gpu_init_ok();
    void _url_skim_check(const std::vector<std::string>& arguments);

    // --- background and activation (MainBackground.cpp) ---
    // 1 while the app is in the background.
    int chudanFlg = 0;
    // Away this many seconds or more, the app comes back to the home screen.
    static constexpr std::int64_t kLongAbsenceSeconds = 900;
    void _onDeactivateHandler();
    void _onActivate();
    void _exitHandler();
    // Pause and resume of the banner and the rectangle, and the callbacks
    // through which the overlay ads and the web-view ads report.
    void ad_chudan_all();
    void ad_active_all();
    void call_zengamen_ok();
    void call_zengamen_ng();
    void call_zengamen_stop(int flg);
    void call_appJisha_start();
    void call_appJisha_stop(int flg);
    void callBackAdOK(int AdNo);
    void callBackAdNG(int AdNo);

    // --- screen manager ---
    // A screen's frame rate: `fps` and the stage's rate. In the background
    // only `fps` is recorded; the stage stays at 0 until the app is back.
    void setFps(int rate);
    void toHome();
    void toSlot();
    void toSakusei();
    void toGame();
    void toPre();
    void toDefList();
    void toGameList();
    void toMavuTList();
    void toGameListDel();
    void toMavuTListDel();
    void sceneDel();
    void fpsCheck();

    void setSceneBuilder(Screen kind, SceneBuilder builder);
    bool hasScreen(Screen kind) const;
    ScenePtr& sceneField(Screen kind);
    const ScenePtr& sceneField(Screen kind) const;
    // The live screen of class T (of kind T::kScreen); null when none is live
    // or the live one is of another class (a stand-in of a test).
    template <class T>
    T* screen() const
    {
        return dynamic_cast<T*>(sceneField(T::kScreen).get());
    }

    // --- sound ---
    // The click of every control, through its own volume.
    void playClick();
    // The jump of the title animation, through the 30% volume.
    void playTitleJump();
    // The collision sound of a refused control, through the given volume
    // (soundTransform70, or soundTransform150 for the louder refusals).
    void playShoutotu(const std::shared_ptr<rt::SoundTransform>& volume);

    // --- motion tables ---
    MasutaINI mastaINI;

    // --- skin pictures ---
    // The picture of skin n (1 to 21); skin 0 shows skin 1. Null outside
    // 0 to 21. No skin is decoded during start-up; once the first screen has
    // started they are all decoded ahead off the loop (unless the setting
    // "pictures.decode_ahead" is "0"), so the frame that first shows one (a
    // list's previews, a play) finds it ready. One asked for before the
    // worker has reached it is decoded at once.
    rt::BitmapPtr skinBitmap(int skinNo);
    // The app's pictures, skins among them.
    const rt::gpu::PictureLibrary& pictures() const { return pictures_; }

    // --- object pictures and stage previews ---
    // The picture classes of the clip library, by object number and by name.
    const monono::MonoClasses pictureClasses;
    // Object number to picture class; empty for 38, 39 and 76 to 98.
    std::array<const monono::MonoClass*, monono::MonoClasses::kSize> classArray{};

    // Draws a stage, still, into `targetMC`: the skin into its child `skin`
    // (a monono::SkinMasta; skin 0, and any number no skin has, shows skin
    // 1), then one picture per object of rows 0 to 9 at (30 i + 15, 30 k + 15)
    // in the target's coordinates with the previews' look, over everything
    // the target already holds. Replaces the pictures of an earlier call.
    // Cells are read as whole numbers whatever their form (numbers, or texts
    // from a server reply); a cell that reads as no number, or whose object
    // has no picture, is skipped; layers of any shape are read as far as
    // they go.
    void create_preview(rt::Container& targetMC, const StageGrid& dataArray, const StageGrid& param1,
                        const StageGrid& param2, int skin_no);
    // The same for layers as the stores hold them (lists of lists).
    void create_preview(rt::Container& targetMC, const nlohmann::json& dataArray, const nlohmann::json& param1,
                        const nlohmann::json& param2, int skin_no);
    // Takes every stage picture off the target; its other children stay.
    void del_preview(rt::Container& targetMC);

    // Stored integers of the main store ("lang", "pushFlg", "install", ...):
    // a missing key reads 0.
    int storedInt(const std::string& key) const;
    // A device that poses as iOS (its manufacturer text has "iOS").
    bool onIOS() const;
    void storeInt(const std::string& key, int value);
    void flushMainStore() { so.flush(); }

private:
    void computeDisplayMetrics();
    rt::Rect gpuViewport() const;
    bool canSwitchTo(Screen kind);
    void fullSwitch(Screen kind, int rate, int autoReload);
    void overlaySwitch(Screen kind);
    void overlayDel(Screen kind);
    // Lets every screen go, in sceneDel's order, without its _remove().
    void dropScreens();
    void openScreen(Screen kind);
    void startCheck();
    void settle();
    void firstHomeSteps();
    void decodeSkinsAhead();
    ScenePtr build(Screen kind);
    // gpu_init_ok step 4, in the order of the ads' dependencies.
    void createAds();
    void registerPush();
    void destroyAds();
    // Both web-view ads' reloads on their own timer (the screen switches).
    void setAutoReload(bool on);
    // A banner or rectangle of the other network placed at a stage point.
    void showAdMob(rt::BannerAdNetwork* network, double stageX, double stageY, int w, int h,
                   rt::BannerAdNetwork::Size& size);

    SharePages sharePages_{*this};
    std::array<SceneBuilder, kScreenCount> builders_;
    std::array<bool, kScreenCount> missingReported_{};
    rt::gpu::PictureLibrary& pictures_;
    std::array<rt::BitmapPtr, kSkinCount + 1> skinBitData_{};
    bool skinsAhead_ = false;
    rt::ListenerId fpsCheckListener_ = 0;
    // What gpu_init_ok made; destroyed before the web client they use.
    std::unique_ptr<rt::net::HttpClient> http_;
    std::shared_ptr<Appjisha> appJisha_;
    std::shared_ptr<Zengamen> zengamen_;
    std::unique_ptr<AdWide> fotter_, rectangle_;
    // The push registration of the first home start, kept until it is done.
    std::unique_ptr<VxPushIOS> pushRegistration_;
    std::unique_ptr<MyDBServices> myDB_;
    std::uint32_t invokeConnection_ = 0;
    std::uint32_t activateConnection_ = 0, deactivateConnection_ = 0, exitingConnection_ = 0;
};

// Display metrics and GPU viewport of a device screen, for start-up and tests.
struct DisplayMetrics {
    int screenResolutionX, screenResolutionY, displayWidth, displaynHeight;
};
DisplayMetrics displayMetricsFor(int screenW, int screenH, const std::string& osName);
rt::Rect gpuViewportFor(int fullW, int fullH);
