#include "game/Zengamen.h"

#include "game/Main.h"
#include "runtime/app/Application.h"
#include "runtime/symbols/SymbolLibrary.h"

Zengamen::Zengamen(Main& owner, const std::string& domain, int appID, const std::string& vNo, int lang)
    : OverlayAdClip(owner.library.timeline("Zengamen"), owner), haikei(child<rt::Clip>("haikei"))
{
    // 1. The page part.
    adZengamen = std::make_unique<AdZengamen>(
        *this, owner, domain + "/app_cm/300x250_disp_ver2.php?app_id=" + std::to_string(appID) + "&v_no=" + vNo);
    // 2. The background in the stored language, hidden until the page shows;
    //    its close button closes without a click.
    if (haikei) {
        haikei->gotoAndStop(lang == 0 || lang == 1 ? 1 : 2);
        close_btn = haikei->getChildByName("close_btn");
        haikei->visible = false;
    }
    handlers_.on(close_btn, rt::EventType::MouseDown, [this] { call_zengamen_stop(0); });
    if (loading) loading->visible = false;
    // 3. Off the stage until started (Main adds it to its children).
    park();
    // 4. The page's place, and its one request.
    page()._set(225, 180);
}

Zengamen::~Zengamen() { cancelTimeout(); }

void Zengamen::_start()
{
    if (haikei) haikei->visible = false;
    raise();
    if (stat == 2) {
        moveOnStage();
        adZengamen->_start();
        return;
    }
    // A page that failed is not offered again in this run.
    if (stat == 9) return;
    moveOnStage();
    if (loading) loading->visible = true;
    adZengamen->_start();
    cancelTimeout();
    timer = main.app.setTimeout(kWaitMs, [this] {
        timer = 0;
        _abortLoading();
    });
    timerFlg = 1;
}

void Zengamen::_complete()
{
    if (haikei) haikei->visible = true;
    cancelTimeout();
    if (loading) loading->visible = false;
    stat = 2;
    moveOnStage();
    main.call_zengamen_ok();
}

void Zengamen::_error()
{
    stat = 9;
    cancelTimeout();
    park();
    adZengamen->_stop();
    main.call_zengamen_ng();
}

void Zengamen::_abortLoading()
{
    if (stat == 2 || stat == 9) return;
    cancelTimeout();
    park();
    // The page is stopped; the next start asks for it again (stat stays 0).
    adZengamen->_stop();
    main.call_zengamen_ng();
}

void Zengamen::call_zengamen_stop(int flag)
{
    park();
    adZengamen->_stop();
    main.call_zengamen_stop(flag);
}

void Zengamen::cancelTimeout()
{
    if (timer != 0) main.app.clearTimer(timer);
    timer = 0;
    timerFlg = 0;
}
