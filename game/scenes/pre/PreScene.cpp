/*
 * Takes a stage id from a launch text or the clipboard, checks it in game_load and asks MyDB for
 * the stage, with the popup showing how far it got. The constructor finds the clips and draws what
 * Main already holds; _start then binds the buttons and takes up a waiting launch id, and _remove
 * drops the handlers and the preview. The stage itself lives in Main, so the buttons read its hash
 * and arrays at the moment of the press.
 */
#include "game/scenes/pre/PreScene.h"

#include "game/Main.h"
#include "runtime/symbols/SymbolLibrary.h"
#include "game/MyDB.h"
#include "game/SharePages.h"
#include "game/common/MyUtil.h"
#include "game/scenes/StagePage.h"
#include "game/sharing/ServerReplies.h"
#include "runtime/app/Application.h"

using namespace clipparts;

namespace {

// The x a dismissed popup is parked at, far off the screen; showPop brings it back to kPopX.
constexpr double kParked = -3000;

// The id box takes letters and digits only, up to an id's length, as it
// was laid out: what else an id brings is left out of it.
std::string fieldText(std::string_view id)
{
    std::string out;
    for (char c : id) {
        if (sharing::isStageIdChar(c) && out.size() < sharing::kStageIdLength) out.push_back(c);
    }
    return out;
}

} // namespace

PreScene::PreScene(int no, Main& owner) : Scene(owner.library.timeline("PreScene"), no, owner), so(owner.so)
{
    // The clips are looked up first because drawCurrentStage works on preview and play_ng.
    preview = clipIn(this, "preview");
    play_ng = clipIn(this, "play_ng");
    if (auto* box = clipIn(this, "gameID_MC")) gameID_txt = box->child<rt::TextField>("gameID_txt");
    drawCurrentStage();
    lang_set();
}

PreScene::~PreScene() = default;

// Either the hash or the data is enough to count as a stage.
bool PreScene::stageHeld() const { return !main.nowHash.empty() || !main.nowDataArray.empty(); }

void PreScene::drawCurrentStage()
{
    if (!preview) {
        setShown(play_ng, !stageHeld());
        return;
    }
    if (stageHeld()) {
        main.create_preview(*preview, main.nowDataArray, main.nowParam1Array, main.nowParam2Array, main.nowSkinNo);
        setShown(play_ng, false);
    } else {
        main.del_preview(*preview);
        setShown(play_ng, true);
    }
}

void PreScene::lang_set()
{
    // A stored value other than 1, unset or damaged ones included, counts as 2.
    const int lang = main.storedInt("lang") == 1 ? 1 : 2;
    for (const char* part : {"headerTitle", "title", "toHomeBtn", "btn_all", "play_ng", "harituke_btn", "gameID_MC",
                             "url_open_btn", "copy_btn", "frend_setumei", "toGameBtn", "title_sub"})
        showFrame(clipIn(this, part), lang);
    // The share buttons' label speaks the player's language too.
    showFrame(clipIn(this, "share_label"), lang);
    // showPop and _send_pop work on this pointer, so it must follow the language.
    send_pop = clipIn(this, lang == 1 ? "send_pop_jp" : "send_pop_en");
}

void PreScene::_start()
{
    if (auto* loading = getChildByName("loading")) removeChild(loading);
    main.setMainSound(1);
    bindButtons();
    if (!main.autoLoadGameID.empty()) {
        // The id is copied out before the launch text is emptied, so a later visit does not load
        // it again. A launch text without "=" gives an empty id, which game_load answers with
        // kPopBadLength.
        const std::string id = launchId(main.autoLoadGameID);
        main.autoLoadGameID = "";
        game_load(id);
    }
    if (main.adRequests) main.adRequests->ad_banner_start();
}

void PreScene::bindButtons()
{
    // Old bindings go first, so a repeated call does not make one press act twice.
    handlers_.clear();
    const auto press = [this](rt::DisplayObject* part, void (PreScene::*action)()) {
        handlers_.onPress(part, this, action);
    };
    press(getChildByName("harituke_btn"), &PreScene::_harituke_btn);
    if (rt::Container* all = clipIn(this, "btn_all")) {
        press(all->getChildByName("rand_btn"), &PreScene::_rand_btn);
        press(all->getChildByName("toKako_btn"), &PreScene::_toKako_btn);
        press(all->getChildByName("mavutter_btn"), &PreScene::_mavutter_btn);
        press(all->getChildByName("toSite_btn"), &PreScene::_toSite_btn);
        press(all->getChildByName("copy_btn2"), &PreScene::_copy_btn2);
    }
    press(getChildByName("copy_btn"), &PreScene::_copy_btn);
    press(getChildByName("url_open_btn"), &PreScene::_url_open_btn);
    press(getChildByName("line_btn"), &PreScene::_line_btn);
    press(getChildByName("fb_btn"), &PreScene::_fb_btn);
    press(getChildByName("tw_btn"), &PreScene::_tw_btn);
    press(getChildByName("toGameBtn"), &PreScene::_toGameBtn);
    press(getChildByName("toHomeBtn"), &PreScene::_toHomeBtn);
    // Both popups, so a change of language between builds needs nothing more.
    press(getChildByName("send_pop_jp"), &PreScene::_send_pop);
    press(getChildByName("send_pop_en"), &PreScene::_send_pop);
}

void PreScene::_remove()
{
    handlers_.clear();
    if (preview) main.del_preview(*preview);
    if (main.adRequests) main.adRequests->ad_banner_stop();
}

std::string PreScene::deleteBR(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only line breaks go; a space pasted after a 32-character id stays and makes it 33, which
        // game_load refuses.
        if (c != '\n' && c != '\r') out.push_back(c);
    }
    return out;
}

std::string PreScene::launchId(std::string_view launchText)
{
    const auto first = launchText.find('=');
    if (first == std::string_view::npos) return "";
    const auto rest = launchText.substr(first + 1);
    // Without a second "=", find gives npos and substr takes all the rest: "a=b=c" and "a=b" both
    // give "b".
    return std::string(rest.substr(0, rest.find('=')));
}

std::size_t PreScene::characters(std::string_view text)
{
    std::size_t n = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a three-byte
        // character counts once.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

void PreScene::showPop(int frame) { showFrameAt(send_pop, frame, kPopX, kPopY); }

void PreScene::stageArrived()
{
    // Main must hold the new stage before this runs, since the drawing reads it from there.
    drawCurrentStage();
    showPop(kPopLoaded);
}

void PreScene::game_load(const std::string& id)
{
    // The raw text is measured before fieldText can cut it, so 33 letters are refused here and not
    // shortened to a different id.
    if (characters(id) != sharing::kStageIdLength) {
        showPop(kPopBadLength);
        return;
    }
    const std::string text = fieldText(id);
    // The box takes the filtered text even when it is then refused. An id of 31 letters and one
    // hyphen passes the first check, leaves 31 characters here and ends in kPopBadField.
    if (gameID_txt) gameID_txt->text = text;
    if (characters(text) != sharing::kStageIdLength) {
        showPop(kPopBadField);
        return;
    }
    // Busy is shown before the request goes out, so an answer that came at once would not be
    // covered by it.
    showPop(kPopBusy);
    MyDB::_select_data(main.actionDomain, main, text);
}

void PreScene::_harituke_btn()
{
    main.playClick();
    // An empty clipboard gives a text that is no id.
    game_load(deleteBR(main.app.platform().clipboard().text()));
}

void PreScene::_rand_btn()
{
    main.playClick();
    showPop(kPopBusy);
    MyDB::_select_data(main.actionDomain, main, "");
}

void PreScene::_toKako_btn()
{
    main.playClick();
    main.toGameList();
}

void PreScene::_mavutter_btn()
{
    main.playClick();
    main.toMavuTList();
}

void PreScene::_toSite_btn()
{
    main.playClick();
    MyUtil::webOpen(main.siteDomain + (main.storedInt("lang") == 1 ? "/" : "/en/"));
}

void PreScene::_copy_btn2()
{
    main.playClick();
    if (main.share) main.share->_tw_search(hostNameOf(main.siteDomain));
}

void PreScene::_copy_btn()
{
    main.playClick();
    copyStagePage(main, *this, main.nowHash);
}

void PreScene::_url_open_btn()
{
    main.playClick();
    // With no hash held, this opens gameUrl alone.
    MyUtil::webOpen(main.gameUrl + main.nowHash);
}

void PreScene::_line_btn()
{
    main.playClick();
    if (main.share) main.share->_line(main.nowHash);
}

void PreScene::_fb_btn()
{
    main.playClick();
    if (main.share) main.share->_fb(main.nowHash);
}

void PreScene::_tw_btn()
{
    main.playClick();
    if (main.share) main.share->_tw(main.nowHash);
}

void PreScene::_toGameBtn()
{
    // Without a stage the press gives only a sound and the screen stays.
    if (!stageHeld()) {
        main.playShoutotu(main.soundTransform150);
        return;
    }
    main.playClick();
    // The mode is set before the change of screen; the editor's test play sets 1 in the same
    // place.
    main.gameMode = 2;
    main.toGame();
}

void PreScene::_toHomeBtn()
{
    main.playClick();
    main.toHome();
}

void PreScene::_send_pop()
{
    // The busy popup cannot be tapped away; it stays until another frame is shown.
    if (!send_pop || send_pop->currentFrame() == kPopBusy) return;
    main.playClick();
    setShown(send_pop, false, kParked);
}
