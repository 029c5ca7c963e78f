/*
 * Runs the title screen's buttons and its language and sound switches. The constructor sets the
 * clips to the stored language and sound state, _start() attaches the button handlers, and
 * _remove() drops them again. Button presses go through listen(), which plays the click and then
 * runs the member function given for that part. Parts looked up as clips may be absent and are
 * then skipped.
 */
#include "game/scenes/HomeScene.h"

#include "game/Main.h"
#include "runtime/symbols/SymbolLibrary.h"

namespace {
rt::Clip* clipOf(rt::Container& c, const char* name) { return c.child<rt::Clip>(name); }
} // namespace

HomeScene::HomeScene(int no, Main& owner) : Scene(owner.library.timeline("HomeScene"), no, owner)
{
    lang_set();
    if (auto* haikei = clipOf(*this, "haikei")) haikei->stop();
    if (auto* sound = clipOf(*this, "soundMC")) sound->gotoAndStop(main.soundNg == 0 ? 1 : 2);
}

void HomeScene::lang_set()
{
    const int lang = main.storedInt("lang");
    for (const char* part : {"lang_btn", "title", "toDefListBtn", "toPreBtn", "toSlotBtn", "osusume_btn"}) {
        if (auto* c = clipOf(*this, part)) c->gotoAndStop(lang);
    }
    if (auto* review = clipOf(*this, "review_btn")) {
        if (auto* label = clipOf(*review, "review_name")) label->gotoAndStop(lang);
    }
}

void HomeScene::_start()
{
    if (auto* loading = getChildByName("loading")) removeChild(loading);
    main.setMainSound(1);
    listen("review_btn", &HomeScene::onReview);
    listen("soundMC", &HomeScene::onSound);
    listen("toSlotBtn", &HomeScene::onSlot);
    listen("toPreBtn", &HomeScene::onPre);
    listen("toDefListBtn", &HomeScene::onDefList);
    listen("osusume_btn", &HomeScene::onOsusume);
    listen("lang_btn", &HomeScene::onLang);
    if (auto* haikei = clipOf(*this, "haikei")) haikei->play();
}

void HomeScene::_remove()
{
    if (auto* haikei = clipOf(*this, "haikei")) haikei->stop();
    handlers_.clear();
}

void HomeScene::listen(const char* part, void (HomeScene::*action)())
{
    // The handler captures this, so it must not outlive the scene; _remove() clears handlers_ for
    // that reason.
    handlers_.on(getChildByName(part), rt::EventType::MouseDown, [this, action] {
        main.playClick();
        (this->*action)();
    });
}

void HomeScene::onSlot() { main.toSlot(); }
void HomeScene::onPre() { main.toPre(); }
void HomeScene::onDefList() { main.toDefList(); }
void HomeScene::onReview()
{
    if (main.share) main.share->_review();
}
void HomeScene::onOsusume()
{
    main.call_appJisha_start();
    if (main.ad_appJisha) main.ad_appJisha->_start();
}

void HomeScene::onSound()
{
    auto* sound = clipOf(*this, "soundMC");
    if (main.soundNg == 0) {
        main.soundNg = 1;
        if (sound) sound->gotoAndStop(2);
    } else {
        main.soundNg = 0;
        if (sound) sound->gotoAndStop(1);
    }
    // Called after the flag has been switched, so that it finds the new value.
    main.soundSet();
}

void HomeScene::onLang()
{
    // A stored 2 becomes 1, and anything else becomes 2, so an unexpected value also ends up as a
    // valid language.
    main.storeInt("lang", main.storedInt("lang") == 2 ? 1 : 2);
    main.flushMainStore();
    // Reads back the value just stored, so the store above has to come first: 1 selects
    // gameUrl_jp, 2 gameUrl_en.
    main.gameUrl = main.storedInt("lang") == 1 ? main.gameUrl_jp : main.gameUrl_en;
    // The labels are not switched here; lang_set() does that when a HomeScene is constructed.
    main.toHome();
}
