/*
 * Ties the shared stage list to the play history's store and its own page counter in Main. The
 * rows are filled in the constructor and their presses bound in _start. Choosing a stage and
 * leaving both end in _close, while a page turn has Main open the list again.
 */
#include "game/scenes/lists/GameListScene.h"

#include "game/Main.h"
#include "game/scenes/PreviewOverlay.h"
#include "game/scenes/pre/PreScene.h"

namespace {

const StageListScene::Kind kHistory{
    "GameListScene", "No.", &Main::gameListPageKako, &MainStores::so_log, {"title", "close_btn"}, "close_btn"};

} // namespace

GameListScene::GameListScene(int no, Main& owner) : StageListScene(kHistory, no, owner) { buildRows(entries()); }

void GameListScene::_start()
{
    if (auto* loading = getChildByName("loading")) removeChild(loading);
    main.setMainSound(1);
    bindCommon();
}

void GameListScene::afterChoice()
{
    if (auto* pre = main.screen<PreScene>()) pre->drawCurrentStage();
    _close();
}

void GameListScene::rebuild() { main.toGameList(); }

void GameListScene::leave() { _close(); }

void GameListScene::_close() { closePreviewOverlay(*this, &Main::toGameListDel); }
