#pragma once
#include "game/scenes/lists/StageListScene.h"

// The official stages, a full screen: the list kept in the def store, fetched
// from the stage server while none is kept; a tapped stage is played in
// mode 0. While it loads, and after a failed fetch, its popup covers the
// rows; a failed fetch offers a reload.
class DefListScene final : public StageListScene {
public:
    static constexpr Screen kScreen = Screen::DefList;
    // Frames of send_pop.
    static constexpr int kPopLoading = 1, kPopFailed = 2;

    DefListScene(int sceneNo, Main& main);

    void _start() override;
    void _remove() override;
    void _reload_btn();
    // The fetch failed: the popup says so and offers a reload.
    void fetchFailed();
    // The list must be fetched: never stored, or the store has lost it.
    bool needsFetch() const;

    rt::Clip* send_pop = nullptr;

private:
    void afterChoice() override;
    void rebuild() override;
    void leave() override;
};
