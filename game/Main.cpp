#include "game/Main.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "game/BtnKernel3.h"
#include "game/MyDB.h"
#include "game/Singleton.h"
#include "game/Appjisha.h"
#include "game/VxPushIOS.h"
#include "game/Zengamen.h"
#include "game/common/AdCheck.h"
#include "game/common/AdWide.h"
#include "game/common/MyUtil.h"
#include "runtime/app/Application.h"
#include "runtime/gpu/PictureLibrary.h"
#include "runtime/net/HttpClient.h"
#include "runtime/os/UrlSchemeProbe.h"
#include "runtime/symbols/SymbolLibrary.h"

namespace {

// A launch argument is a short URL; anything else is refused before it can
// reach the preview screen.
bool launchArgumentProblem(const std::string& arg, std::string& problem)
{
    if (arg.size() > 2048) {
        problem = "longer than 2048 bytes";
        return true;
    }
    for (unsigned char c : arg) {
        if (c < 0x20 || c == 0x7F) {
            problem = "contains control characters";
            return true;
        }
    }
    return false;
}

} // namespace

DisplayMetrics displayMetricsFor(int screenW, int screenH, const std::string& osName)
{
    const int X = std::max(screenW, screenH);
    const int Y = std::min(screenW, screenH);
    DisplayMetrics m{X, Y, rt::kStageWidth, rt::kStageHeight};
    if (X > 0 && Y > 0) {
        const double ratio = static_cast<double>(Y) / static_cast<double>(X);
        const double base = rt::kStageRatio;
        if (ratio != base) {
            if (ratio < base) {
                // A very long, thin screen would give a width no int can hold.
                const double w = static_cast<double>(X) / Y * rt::kStageHeight;
                m.displayWidth = w < std::numeric_limits<int>::max() ? static_cast<int>(w)
                                                                     : std::numeric_limits<int>::max();
            } else {
                m.displaynHeight = static_cast<int>(static_cast<double>(Y) / X * rt::kStageWidth);
            }
        }
    }
    if (osName.find("Windows") != std::string::npos) {
        m.displayWidth = rt::kStageWidth;
        m.displaynHeight = rt::kStageHeight;
    }
    return m;
}

rt::Rect gpuViewportFor(int fullW, int fullH)
{
    const double W = std::max(fullW, fullH);
    const double H = std::min(fullW, fullH);
    constexpr double sw = rt::kStageWidth, sh = rt::kStageHeight;
    const double base = rt::kStageRatio;
    if (W <= 0 || H <= 0) return rt::Rect{0, 0, sw, sh};
    const double ratio = H / W;
    if (base < ratio) return rt::Rect{0, 0, W, static_cast<double>(static_cast<int>(W / sw * sh))};
    if (base > ratio) return rt::Rect{0, 0, static_cast<double>(static_cast<int>(H / sh * sw)), H};
    return rt::Rect{0, 0, W, H};
}

Main::Main(rt::Application& application, const rt::SymbolLibrary& lib, rt::gpu::PictureLibrary& pictures,
           std::shared_ptr<const rt::Timeline> timeline, rt::gpu::GpuStage::RootFactory gpuRoot)
    : rt::Clip(std::move(timeline)),
      // 2. The three local stores, in the private storage folder.
      MainStores(application.settings().folder("storage.dir")),
      // 3. The click, the volumes and the effects; music is made when first played.
      MainSound(application.soundSystem(), cellInt(so.value("soundNg"), 0),
                [this](int v) {
                    so.set("soundNg", v);
                    so.flush();
                }),
      app(application),
      library(lib),
      // 1. Configuration: the hosts and service identifiers are settings.
      domain(app.settings().get("host.api")),
      actionDomain(app.settings().get("host.action")),
      siteDomain(app.settings().get("host.site")),
      push_domain(app.settings().get("host.push")),
      push_app_id(app.settings().get("push.app_id")),
      push_client_id(app.settings().get("push.client_id")),
      admob_banner_ios(app.settings().get("admob.banner_ios")),
      admob_rectan_ios(app.settings().get("admob.rectan_ios")),
      admob_banner_and(app.settings().get("admob.banner_and")),
      admob_rectan_and(app.settings().get("admob.rectan_and")),
      // 4. Stage-page bases on the site host.
      gameUrl_jp(siteDomain + "/game.php?id="),
      gameUrl_en(siteDomain + "/en/game.php?id="),
      snsAccount(app.settings().get("share.account")),
      adNetworks(AdNetworks::fromSettings(app.settings())),
      // 8. The table of picture classes is filled by the constructor.
      pictureClasses(lib),
      // 7. The skin pictures, decoded when first shown.
      pictures_(pictures)
{
    name = "Main";
    loading = child<rt::Clip>("loading");
    game_btn = child<BtnKernel3>("game_btn");

    // 1. Record this object in the Singleton.
    single = Singleton::getInstance();
    single->main = this;
    // 2. Hidden until the GPU root is ready.
    visible = false;
    // 3. Display metrics.
    computeDisplayMetrics();
    // 4. No scaling until the GPU layer has started.
    app.stage().scaleMode = rt::Stage::ScaleMode::NoScale;
    // 5-6. The GPU layer on a 960x640 stage; it builds its root itself later.
    auto gpu = std::make_unique<rt::gpu::GpuStage>(app, std::move(gpuRoot), gpuViewport());
    gpu->stageWidth = rt::kStageWidth;
    gpu->stageHeight = rt::kStageHeight;
    gpu->start();
    app.setGpuStage(std::move(gpu));
    // 7. The stored language is settled from the device on the first start.
    if (storedInt("lang") == 0) {
        storeInt("lang", MyUtil::checkJP() ? 1 : 2);
        so.flush();
    }
    // 8. The ad language follows the device at every start.
    ad_lang = MyUtil::checkJP() ? 1 : 2;
    // 9. Stage-page base of the stored language.
    gameUrl = storedInt("lang") == 1 ? gameUrl_jp : gameUrl_en;
    // 10. The ad-source check sends its first request at once.
    http_ = std::make_unique<rt::net::HttpClient>(app);
    adCheck = std::make_unique<AdCheck>(*this, domain + "/api_v1/check_ad_stat_zelvO.php?app_id=" +
                                                   std::to_string(appID) + "&v_no=" + vNo);
    // The stage-server client's services on the same web client.
    myDB_ = std::make_unique<MyDBServices>(*this);
    installPing = myDB_.get();
    slotUpload = myDB_.get();
    // 11. The picture class of every object number (none for the numbers
    //     without a picture).
    for (int i = 0; i < monono::MonoClasses::kSize; ++i)
        classArray[static_cast<std::size_t>(i)] = pictureClasses.find(i);
    // 12. Launch arguments.
    invokeConnection_ = app.invoke.connect([this](const std::vector<std::string>& args) { _url_skim_check(args); });
    // 13. The frame rate in force before the first switch.
    fps = static_cast<int>(app.frameRate());
    // 14. Keep the screen awake; single touch points.
    app.keepAwake = true;
    // 15. Leaving and re-entering the foreground, and the close of the app.
    activateConnection_ = app.activate.connect([this] { _onActivate(); });
    deactivateConnection_ = app.deactivate.connect([this] { _onDeactivateHandler(); });
    exitingConnection_ = app.exiting.connect([this] { _exitHandler(); });
    // 16. Which social apps can take a share.
    rt::DesktopUrlSchemeProbe probe;
    probeSocialApps(probe);
    // 17. The stored sound switch.
    soundStart(storedInt("soundNg") == 1 ? 1 : 0);
    // 18. iOS mixes with other apps' sound.
    if (onIOS()) soundSystem().setAmbientPlayback();
    // 19. The pad spreads out on wide displays; its pressed looks start hidden.
    if (BtnKernel3* pad = game_btn) {
        spreadPad(*pad, displayWidth);
        for (int i = 1; i <= BtnKernel3::kButtons; ++i) {
            if (rt::DisplayObject* down = pad->downOf(i)) down->visible = false;
        }
        pad->_ini();
        pad->_ini2();
    }
}

Main::~Main()
{
    // Screens and their cards reach Main as they go (the editor leaves the
    // application's signals, a card stops its picture's decode): they go
    // first, while every member of Main is still there.
    dropScreens();
    removeChildren();
    destroyAds();
    app.invoke.disconnect(invokeConnection_);
    app.activate.disconnect(activateConnection_);
    app.deactivate.disconnect(deactivateConnection_);
    app.exiting.disconnect(exitingConnection_);
    if (single && single->main == this) single->main = nullptr;
}

void Main::computeDisplayMetrics()
{
    const auto m = displayMetricsFor(app.device().screenWidth, app.device().screenHeight, app.device().os);
    screenResolutionX = m.screenResolutionX;
    screenResolutionY = m.screenResolutionY;
    displayWidth = m.displayWidth;
    displaynHeight = m.displaynHeight;
}

rt::Rect Main::gpuViewport() const { return gpuViewportFor(app.device().screenWidth, app.device().screenHeight); }

rt::BitmapPtr Main::skinBitmap(int skinNo)
{
    if (skinNo < 0 || skinNo > kSkinCount) return nullptr;
    const int n = skinNo == 0 ? 1 : skinNo;
    auto& slot = skinBitData_[static_cast<std::size_t>(n)];
    if (!slot) slot = pictures_.bitmap("Skin" + std::to_string(n));
    return slot;
}

void Main::decodeSkinsAhead()
{
    if (skinsAhead_ || app.settings().get("pictures.decode_ahead") == "0") return;
    skinsAhead_ = true;
    std::vector<std::string> names;
    for (int n = 1; n <= kSkinCount; ++n) names.push_back("Skin" + std::to_string(n));
    pictures_.decodeAhead(names);
}

void Main::probeSocialApps(rt::UrlSchemeProbe& probe)
{
    try {
        tw_ins = probe.canOpenURL("twitter://post?message=testtest") ? 1 : tw_ins;
        fb_ins = probe.canOpenURL("fb://") ? 1 : fb_ins;
        line_ins = probe.canOpenURL("line://") ? 1 : line_ins;
    } catch (...) {
        // When the system cannot be asked, the share pages are told the apps are there.
        tw_ins = fb_ins = line_ins = 1;
    }
}

void Main::gpu_init_ok()
{
    gpuIniOk = 1;
    app.stage().alignCentre = true;
    app.stage().scaleMode = rt::Stage::ScaleMode::ShowAll;
    visible = true;
    createAds();
    // A build without the preview screen opens the home screen instead of
    // leaving the launch with no screen at all.
    if (autoLoadFlg == 1 && hasScreen(Screen::Pre)) {
        toPre();
    } else if (!preScene) {
        toHome();
    }
    if (auto* gpu = app.gpuStage(); gpu && gpu->root()) gpu->root()->visible = true;
}

void Main::_url_skim_check(const std::vector<std::string>& arguments)
{
    autoLoadGameID = "";
    if (!arguments.empty()) {
        std::string problem;
        if (launchArgumentProblem(arguments.front(), problem)) {
            std::fprintf(stderr, "zelvo: launch argument ignored: %s\n", problem.c_str());
        } else {
            autoLoadGameID = arguments.front();
        }
    }
    if (!autoLoadGameID.empty()) {
        autoLoadFlg = 1;
        if (gpuIniOk == 1) {
            autoLoadFlg = 0;
            toPre();
        }
    }
}

void Main::chooseStage(std::string hash, StageGrid data, StageGrid param1, StageGrid param2, int skinNo)
{
    ++stageChoiceNo;
    nowHash = std::move(hash);
    nowDataArray = std::move(data);
    nowParam1Array = std::move(param1);
    nowParam2Array = std::move(param2);
    nowSkinNo = skinNo;
}

int Main::storedInt(const std::string& key) const { return cellInt(so.value(key), 0); }

bool Main::onIOS() const { return app.device().manufacturer.find("iOS") != std::string::npos; }

void Main::storeInt(const std::string& key, int value) { so.set(key, value); }

void Main::playClick()
{
    if (clickSound) clickSound->play(0, 0, clickSoundTransform);
}

void Main::playTitleJump()
{
    if (jumpSound) jumpSound->play(0, 0, soundTransform30);
}

void Main::playShoutotu(const std::shared_ptr<rt::SoundTransform>& volume)
{
    if (shoutotuSound) shoutotuSound->play(0, 0, volume);
}
