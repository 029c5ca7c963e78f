#include "game/scenes/sakusei/SakuseiScene.h"

#include <algorithm>
#include <string>

#include "game/Main.h"
#include "game/Pro.h"
#include "game/SaveSlot.h"
#include "game/StageGrid.h"
#include "game/monono/SkinMasta.h"
#include "game/scenes/sakusei/HaichiBtn.h"
#include "game/scenes/sakusei/SentakuPop.h"
#include "game/scenes/sakusei/SentakuPopNEW.h"
#include "game/scenes/slot/SlotMenu.h"
#include "game/scenes/slot/SlotScene.h"
#include "game/slots/EditorSlot.h"
#include "runtime/app/Application.h"
#include "runtime/symbols/SymbolLibrary.h"

using namespace clipparts;

namespace {

constexpr double kChooserX = 480, kChooserY = 320, kParkedX = -3000;
// The header's full size needs this much room above the stage.
constexpr double kHeaderRoom = 90, kHeaderLeast = 30;
// Frames of the upload popup.
constexpr int kSending = 1, kUploaded = 2, kRefused = 4, kNetworkError = 7;

std::string numbered(const char* stem, int n) { return stem + std::to_string(n); }

} // namespace

SakuseiScene::SakuseiScene(int no, Main& owner)
    : Scene(owner.library.timeline("SakuseiScene"), no, owner), so(owner.so)
{
    // The placement mode is kept as a whole number.
    main.storeInt(kModeKey, main.storedInt(kModeKey));
    sizeHeader();
    main.setMainSound(1);
    // A slot number from outside the 200 slots opens the nearest slot.
    slotNo = std::clamp(main.selectSlotNo, 1, SlotScene::kSlots);
    if (auto* field = getChildByName("haikei")) haikei = field->asContainer();
    ami = getChildByName("ami");
    haitimove = clipIn(this, "haitimove");
    skin = child<monono::SkinMasta>("skin");
    sentaku_pop = child<SentakuPop>("sentaku_pop");
    sentaku_pop_new = child<SentakuPopNEW>("sentaku_pop_new");
    for (SentakuPopBase* pop : {static_cast<SentakuPopBase*>(sentaku_pop), static_cast<SentakuPopBase*>(sentaku_pop_new)}) {
        if (!pop) continue;
        pop->main = &main;
        pop->sakuseiScene = this;
    }
    haichiBtnToMonoNo = Pro::GethaichiBtnToMonoNo();
    // The skin chooser, each button with its skin's picture.
    fillSkinChooser();
    setShown(getChildByName("skin_pop"), false, kParkedX);
    // Idle: no hint, no mask, the grid's lines unseen.
    setShown(getChildByName("misentaku"), false);
    setShown(getChildByName("haichiMask"), false);
    setShown(getChildByName("toGame_btn"), true);
    setShown(getChildByName("server_btn"), true);
    if (ami) ami->alpha = 0;
    // The cursor, the hint and the marks lie over the grid or beside the
    // buttons and let their presses through.
    if (haitimove) haitimove->takeNoPresses();
    for (const char* mark : {"misentaku", "mi_clear", "mi_clear2", "saishin_ok", "send_ok"}) {
        if (rt::Clip* c = clipIn(this, mark)) c->takeNoPresses();
    }
    setShown(haitimove, true, 3000);
    // The slot: its layers, skin and pictures.
    if (skin && haikei) grid = std::make_unique<EditorSlot>(main, slotNo, *skin, *haikei);
    if (auto* title = child<rt::TextField>("title")) title->text = slotTitle(slotNo);
    // The palette's icons.
    const std::vector<int> frames = Pro::GethaichiBtnToFrame();
    for (int i = 1; i <= kPalette; ++i) {
        HaichiBtn* button = child<HaichiBtn>(numbered("btn", i));
        palette[static_cast<std::size_t>(i - 1)] = button;
        if (button) showFrame(clipIn(button, "_in"), frames[static_cast<std::size_t>(i)]);
    }
    stat_check();
    kagi_check();
    lang_set();
}

SakuseiScene::~SakuseiScene()
{
    if (exiting_) main.app.exiting.disconnect(exiting_);
}

void SakuseiScene::sizeHeader()
{
    rt::DisplayObject* header = getChildByName("headerTitle");
    if (!header) return;
    const double margin = (static_cast<double>(main.displaynHeight) - main.stageHeight) / 2;
    if (margin < kHeaderLeast) {
        header->visible = false;
    } else if (margin < kHeaderRoom) {
        header->scaleX *= margin / kHeaderRoom;
        header->scaleY *= margin / kHeaderRoom;
    }
}

void SakuseiScene::fillSkinChooser()
{
    rt::Clip* chooser = clipIn(this, "skin_pop");
    for (int n = 1; n <= kSkinCount; ++n) {
        rt::Clip* in = clipIn(clipIn(chooser, numbered("skin", n).append("_btn").c_str()), "_in");
        rt::BitmapPtr picture = main.skinBitmap(n);
        if (!in || !picture) continue;
        // The picture fills the box the layout drew for it.
        auto shown = std::make_shared<rt::DisplayObject>();
        shown->name = "skinPicture";
        shown->mouseEnabled = false;
        shown->graphics.drawBitmap(std::move(picture), in->graphics.bounds());
        in->addChild(shown);
    }
}

void SakuseiScene::lang_set()
{
    const int lang = main.storedInt("lang");
    for (const char* part : {"headerTitle", "toSlot_btn", "toGame_btn", "server_btn", "misentaku", "skin_btn", "mi_clear",
                             "saishin_ok", "send_ok"})
        showFrame(clipIn(this, part), lang);
    rt::Clip* chooser = clipIn(this, "skin_pop");
    showFrame(clipIn(chooser, "close_btn"), lang);
    showFrame(clipIn(chooser, "title"), lang);
    for (const char* part : {"del_btn", "close_btn", "yes_btn"}) showFrame(clipIn(sentaku_pop, part), lang);
    for (const char* part : {"close_btn", "yes_btn", "haichi_mode_btn0", "haichi_mode_btn1"})
        showFrame(clipIn(sentaku_pop_new, part), lang);
    send_pop = clipIn(this, lang == 1 ? "send_pop_jp" : "send_pop_en");
    setShown(clipIn(this, lang == 1 ? "send_pop_en" : "send_pop_jp"), false, kParkedX);
    main.pickLanguage(lang);
}

// Only the covers keep test play and the upload from being pressed: an
// empty slot cannot be played, and only a cleared stage newer than the
// server's can be uploaded.
void SakuseiScene::stat_check()
{
    const SaveSlot slot = main.slot(slotNo);
    const int S = slot.save_ver(), C = slot.clear_ver(), V = slot.server_ver();
    const char* all[] = {"servar_dame", "play_dame", "mi_clear", "mi_clear2", "saishin_ok", "send_ok"};
    for (const char* part : all) setShown(getChildByName(part), false);
    auto show = [this](std::initializer_list<const char*> parts) {
        for (const char* part : parts) setShown(getChildByName(part), true);
    };
    if (S == 0) {
        show({"servar_dame", "play_dame"});
    } else if (S > C) {
        show({"servar_dame", "mi_clear", "mi_clear2"});
    } else if (V < C) {
        show({"send_ok"});
    } else {
        show({"servar_dame", "saishin_ok"});
    }
}

void SakuseiScene::kagi_check()
{
    if (grid) grid->kagi_check();
}

void SakuseiScene::_start()
{
    if (auto* loading = getChildByName("loading")) removeChild(loading);
    handlers_.onEvent(ami, rt::EventType::MouseDown, [this](rt::Event& e) { _ami_tap(e); });
    handlers_.onEvent(ami, rt::EventType::MouseMove, [this](rt::Event& e) { _ami_over(e); });
    handlers_.on(ami, rt::EventType::MouseUp, [this] { _ami_up(); });
    handlers_.on(ami, rt::EventType::RollOut, [this] { _ami_up(); });
    // A finger held when the game goes to the background ends its stroke as
    // a lift does.
    handlers_.on(ami, rt::EventType::PressCancel, [this] { _ami_up(); });
    const auto press = [this](rt::DisplayObject* part, void (SakuseiScene::*action)()) {
        handlers_.onPress(part, this, action);
    };
    press(getChildByName("toSlot_btn"), &SakuseiScene::_toSlot_btn);
    press(getChildByName("toGame_btn"), &SakuseiScene::_toGame_btn);
    press(getChildByName("server_btn"), &SakuseiScene::_server_btn);
    press(send_pop, &SakuseiScene::_send_pop);
    press(getChildByName("skin_btn"), &SakuseiScene::_skin_btn);
    rt::Clip* chooser = clipIn(this, "skin_pop");
    press(partIn(chooser, "close_btn"), &SakuseiScene::_skin_close);
    for (int n = 1; n <= kSkinCount; ++n)
        handlers_.on(partIn(chooser, numbered("skin", n) + "_btn"), rt::EventType::MouseDown, [this, n] { _skin(n); });
    // A stroke under way is kept when the game closes.
    exiting_ = main.app.exiting.connect([this] { saveStroke(); });
    if (main.adRequests) main.adRequests->ad_banner_start();
}

void SakuseiScene::_remove()
{
    // A stroke under way when the screen goes is kept.
    saveStroke();
    handlers_.clear();
    if (exiting_) main.app.exiting.disconnect(exiting_);
    exiting_ = 0;
    for (HaichiBtn* button : palette) {
        if (button) button->_remove();
    }
    if (haikei) main.del_preview(*haikei);
    if (sentaku_pop) sentaku_pop->_remove();
    if (sentaku_pop_new) sentaku_pop_new->_remove();
    if (main.adRequests) main.adRequests->ad_banner_stop();
}

// --- skin chooser ---

void SakuseiScene::_skin_btn()
{
    // Not while a placed object is edited: its hidden picture would be
    // missing from the thumbnail of the skin's save.
    if (selectFlg == kEditing) return;
    main.playClick();
    if (rt::Clip* chooser = clipIn(this, "skin_pop")) {
        chooser->x = kChooserX;
        chooser->y = kChooserY;
        chooser->visible = true;
    }
}

void SakuseiScene::_skin_close()
{
    main.playClick();
    setShown(getChildByName("skin_pop"), false, kParkedX);
}

void SakuseiScene::_skin(int n)
{
    main.playClick();
    // The skin in use again: the chooser stays open.
    if (!skin || n == skin->skin_no) return;
    skin->setSkin(n, main.skinBitmap(n));
    _save_skin();
    setShown(getChildByName("skin_pop"), false, kParkedX);
}

// --- test play, upload, back ---

void SakuseiScene::_toGame_btn()
{
    main.playClick();
    main.gameMode = 1;
    main.testSlotNo = slotNo;
    main.toGame();
}

void SakuseiScene::_server_btn()
{
    main.playClick();
    const SaveSlot slot = main.slot(slotNo);
    const std::string id = slot.hash();
    // Sent as the editor shows it: a damaged skin number is the first skin.
    const int skinNo = skinOrFirst(slot.skin_no());
    // The busy frame shows first, so an answer that comes at once (or none,
    // in a build without the stage-server client) cannot leave it stuck.
    showUploadFrame(kSending);
    if (!main.slotUpload || !grid) {
        showUploadFrame(kNetworkError);
        return;
    }
    std::weak_ptr<rt::DisplayObject> alive = weak_from_this();
    main.slotUpload->_regist_data(main.actionDomain, *grid->haitiNo, *grid->haitiPram1, *grid->haitiPram2, id, slotNo,
                                  skinNo, [this, alive](UploadOutcome outcome) {
                                      // An answer after the editor has gone changed the slot's keys only.
                                      if (alive.expired() || main.screen<SakuseiScene>() != this) return;
                                      switch (outcome) {
                                      case UploadOutcome::Uploaded:
                                          stat_check();
                                          showUploadFrame(kUploaded);
                                          break;
                                      case UploadOutcome::Refused: showUploadFrame(kRefused); break;
                                      case UploadOutcome::NetworkError: showUploadFrame(kNetworkError); break;
                                      }
                                  });
}

void SakuseiScene::showUploadFrame(int frame) { showFrameAt(send_pop, frame, kChooserX, kChooserY); }

void SakuseiScene::_send_pop()
{
    if (!send_pop || send_pop->currentFrame() == kSending) return;
    main.playClick();
    send_pop->x = kParkedX;
}

void SakuseiScene::_toSlot_btn()
{
    main.playClick();
    main.toSlot();
}

// --- saving ---

void SakuseiScene::_save()
{
    if (grid) grid->_save();
}

void SakuseiScene::_save_skin()
{
    if (grid) grid->_save_skin();
    stat_check();
}

void SakuseiScene::createImg()
{
    if (grid) grid->createImg();
}

int SakuseiScene::haichi_mode() const { return main.storedInt(kModeKey); }

void bindSakuseiClips(rt::SymbolLibrary& library)
{
    library.bindClip<HaichiBtn>("HaichiBtn");
    library.bindClip<SentakuPopNEW>("SentakuPopNEW");
    library.bindClip<SentakuPop>("SentakuPop");
}
