/*
 * Shows the official stage list, from stored entries when they are usable and otherwise by
 * requesting them. While a request runs, the popup shows its loading frame over an empty list;
 * fetchFailed() switches it to the failure frame with a reload button, which starts the request
 * again. Choosing a stage sets the game mode and moves on to the game.
 */
#include "game/scenes/lists/DefListScene.h"

#include "game/Main.h"
#include "game/MyDB.h"
#include "game/scenes/FetchPop.h"

using namespace clipparts;

namespace {

const StageListScene::Kind kOfficial{
    "DefListScene", "STAGE ", &Main::gameListPageIns, &MainStores::so_def, {"headerTitle", "title", "toHomeBtn"},
    "toHomeBtn"};

} // namespace

DefListScene::DefListScene(int no, Main& owner) : StageListScene(kOfficial, no, owner)
{
    main.setMainSound(1);
    // Both language popups are hidden below, and only the one kept in send_pop is shown again by
    // showFetchPop().
    send_pop = clipIn(this, main.storedInt("lang") == 1 ? "send_pop_jp" : "send_pop_en");
    setShown(getChildByName("send_pop_jp"), false);
    setShown(getChildByName("send_pop_en"), false);
    if (needsFetch()) {
        showFetchPop(send_pop, kPopLoading, false);
        MyDB::_get_def_data(main.actionDomain, main);
        // The rows are built even with no entries yet, from an empty array.
        buildRows(nlohmann::json::array());
    } else {
        buildRows(entries());
    }
}

// A store set aside as damaged starts empty while `ins_data` still says 3:
// an empty list is fetched again rather than shown empty for good.
bool DefListScene::needsFetch() const { return main.storedInt("ins_data") != 3 || entries().empty(); }

void DefListScene::_start()
{
    if (auto* loading = getChildByName("loading")) removeChild(loading);
    bindCommon();
    handlers_.on(send_pop ? send_pop->getChildByName("reload_btn") : nullptr, rt::EventType::MouseDown,
                 [this] { _reload_btn(); });
    if (main.adRequests) main.adRequests->ad_banner_start();
}

void DefListScene::_remove()
{
    handlers_.clear();
    if (main.adRequests) main.adRequests->ad_banner_stop();
}

void DefListScene::fetchFailed() { showFetchPop(send_pop, kPopFailed, true); }

void DefListScene::_reload_btn()
{
    main.playClick();
    // Passing false withdraws the reload button while the new request runs.
    showFetchPop(send_pop, kPopLoading, false);
    MyDB::_get_def_data(main.actionDomain, main);
}

void DefListScene::afterChoice()
{
    // Set before toGame(), so the mode is already in place when the game screen is requested.
    main.gameMode = 0;
    main.toGame();
}

void DefListScene::rebuild() { main.toDefList(); }

void DefListScene::leave() { main.toHome(); }
