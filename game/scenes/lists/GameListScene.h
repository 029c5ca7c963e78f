#pragma once
#include "game/scenes/lists/StageListScene.h"

// The play history, an overlay over the preview screen: a tapped stage
// becomes the preview screen's stage at once, without a fetch, and the
// overlay closes.
class GameListScene final : public StageListScene {
public:
    static constexpr Screen kScreen = Screen::GameList;

    GameListScene(int sceneNo, Main& main);

    void _start() override;
    // Hides the overlay, gives the preview screen its frame rate back and
    // has Main drop the overlay.
    void _close();

private:
    void afterChoice() override;
    void rebuild() override;
    void leave() override;
};
