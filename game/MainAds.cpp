// Main among the ads: the ad objects it makes once the GPU root is ready,
// the routing of the screens' banner and rectangle requests to our own
// web-view ads or the other network (by the device language `ad_lang` and the
// ad-source switch `adCheckFlg`), the other network's placement, and the
// one-time push registration.
#include <algorithm>

#include "game/Appjisha.h"
#include "game/Main.h"
#include "game/VxPushIOS.h"
#include "game/Zengamen.h"
#include "game/common/AdCheck.h"
#include "game/common/AdWide.h"
#include "runtime/app/Application.h"
#include "runtime/gpu/PictureLibrary.h"
#include "runtime/net/HttpClient.h"

namespace {

constexpr int kBannerNo = 10;
constexpr int kRectangleNo = 11;
constexpr int kReloadSeconds = 60;

// The banner and the rectangle come from our own web-view ads on Japanese
// devices, and everywhere while the ad-source switch says so.
bool ownAdsHere(const Main& m) { return m.ad_lang == 1 || m.adCheckFlg == 0; }

// The other network's banner or rectangle, when it is meant to show, is hidden
// and no longer meant to.
void hideOther(rt::BannerAdNetwork* network, int& startFlg)
{
    if (startFlg != 1) return;
    if (network) network->hideBanner();
    startFlg = 0;
}

// Our own banner or rectangle, when it runs, stops.
void stopOwn(WebViewAdHook* ad)
{
    if (ad && ad->isStarted()) ad->_stop();
}

} // namespace

void Main::createAds()
{
    const std::string query = "?app_id=" + std::to_string(appID) + "&v_no=" + vNo;
    if (!ad_appJisha) {
        appJisha_ = std::make_shared<Appjisha>(*this, domain, appID, vNo, 1, pictures_.bitmap("JishaH"),
                                               pictures_.bitmap("JishaC"), pictures_.bitmap("JishaM"));
        addChild(appJisha_);
        ad_appJisha = appJisha_.get();
    }
    if (!ad_zengamen) {
        zengamen_ = std::make_shared<Zengamen>(*this, domain, appID, vNo, storedInt("lang"));
        addChild(zengamen_);
        ad_zengamen = zengamen_.get();
    }
    if (!ad_fotter) {
        fotter_ = std::make_unique<AdWide>(*this, domain + "/ad/zelvO/zelvO_fotter.php" + query, kBannerNo);
        ad_fotter = fotter_.get();
    }
    if (!ad_600_500) {
        rectangle_ = std::make_unique<AdWide>(*this, domain + "/ad/zelvO/zelvO_600_500.php" + query, kRectangleNo);
        ad_600_500 = rectangle_.get();
    }
}

void Main::destroyAds()
{
    // The ads' views and requests go before the web client they use.
    for (rt::DisplayObject* overlay : {static_cast<rt::DisplayObject*>(appJisha_.get()),
                                       static_cast<rt::DisplayObject*>(zengamen_.get())}) {
        if (overlay && overlay->parent() == this) removeChild(overlay);
    }
    ad_appJisha = ad_zengamen = nullptr;
    ad_fotter = ad_600_500 = nullptr;
    appJisha_.reset();
    zengamen_.reset();
    fotter_.reset();
    rectangle_.reset();
    pushRegistration_.reset();
    adCheck.reset();
}

void Main::registerPush()
{
    pushRegistration_ = std::make_unique<VxPushIOS>(app, http(), app.settings().get("assets.dir") + "/app.xml",
                                                    push_app_id, push_client_id, push_domain);
    pushRegistration_->_regist();
}

void Main::setAutoReload(bool on)
{
    for (WebViewAdHook* ad : {ad_fotter, ad_600_500}) {
        if (ad) ad->setAutoReload(on);
    }
}

// --- routing ---

void Main::ad_banner_start()
{
    if (ownAdsHere(*this)) {
        if (ad_fotter) {
            ad_fotter->_setDisplayHeaderWidth(kReloadSeconds);
            ad_fotter->_start();
        }
        hideOther(admobAD_banner, amoadBannerStartFlg);
        return;
    }
    admob_banner_start();
    amoadBannerStartFlg = 1;
    stopOwn(ad_fotter);
}

void Main::ad_banner_stop()
{
    hideOther(admobAD_banner, amoadBannerStartFlg);
    stopOwn(ad_fotter);
}

void Main::ad_rectan_set()
{
    if ((ad_lang == 1 || adCheckFlg != 1) && ad_600_500) ad_600_500->_set(180, 8, 600, 500, kReloadSeconds);
}

void Main::ad_rectan_start()
{
    if (adCheckFlg == 2) return;
    if (ownAdsHere(*this)) {
        if (ad_600_500) ad_600_500->_start();
        hideOther(admobAD_recten, amoadRectanStartFlg);
        return;
    }
    admob_rectan_start();
    amoadRectanStartFlg = 1;
    stopOwn(ad_600_500);
}

void Main::ad_rectan_stop()
{
    hideOther(admobAD_recten, amoadRectanStartFlg);
    stopOwn(ad_600_500);
}

// --- the other network ---

void Main::admoadAD_init()
{
    if (admobInitFlg == 1) return;
    const bool iOS = onIOS();
    admob_banner = iOS ? admob_banner_ios : admob_banner_and;
    admob_rectan = iOS ? admob_rectan_ios : admob_rectan_and;
    if (!admobAD_banner) {
        admobAD_banner = &app.bannerAdNetwork();
        admobAD_banner->setAdUnitId(admob_banner);
    }
    if (!admobAD_recten) {
        admobAD_recten = &app.bannerAdNetwork();
        admobAD_recten->setAdUnitId(admob_rectan);
    }
    const rt::BannerAdNetwork::Size screen = admobAD_banner->screenSize();
    const double w = std::max(screen.width, screen.height), h = std::min(screen.width, screen.height);
    const double X = screenResolutionX, Y = screenResolutionY;
    if (X > 0 && Y / X < rt::kStageRatio) {
        adBairitu = iOS ? h / 320 : Y / rt::kStageHeight;
    } else {
        adBairitu = iOS ? w / 480 : X / rt::kStageWidth;
    }
    // The desktop does not tell the screen's dots per inch: the factor stays 1.
    admobInitFlg = 1;
}

void Main::admob_banner_start()
{
    admoadAD_init();
    if (!admobAD_banner || !admobAD_banner->isSupported()) return;
    if (displaynHeight == rt::kStageHeight) {
        admobAD_banner->showStandardBannerTopCentre();
        return;
    }
    showAdMob(admobAD_banner, 160, 0, 320, 50, admobSize2);
}

void Main::admob_rectan_start()
{
    admoadAD_init();
    if (!admobAD_recten || !admobAD_recten->isSupported()) return;
    showAdMob(admobAD_recten, 180, 8, 300, 250, admobSize);
}

void Main::showAdMob(rt::BannerAdNetwork* network, double stageX, double stageY, int w, int h,
                     rt::BannerAdNetwork::Size& size)
{
    const double k = adBairitu;
    int atX = static_cast<int>(stageX * k + (displayWidth - rt::kStageWidth) / 2.0 * k);
    int atY = static_cast<int>(stageY * k + (displaynHeight - rt::kStageHeight) / 2.0 * k);
    if (onIOS()) {
        atX /= 2;
        atY /= 2;
        size = {static_cast<int>(w * k), static_cast<int>(h * k)};
    } else {
        const double d = adBairituDpi > 0 ? adBairituDpi : 1;
        size = {static_cast<int>(w * k / d), static_cast<int>(h * k / d)};
    }
    network->showBanner(size, atX, atY);
}
