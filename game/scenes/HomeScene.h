#pragma once
#include "game/Scene.h"
#include "game/clips/ClipParts.h"

// The title screen: logo, title animation, the three ways into the game,
// the review and more-games buttons, and the language and sound switches.
class HomeScene final : public Scene {
public:
    static constexpr Screen kScreen = Screen::Home;

    HomeScene(int sceneNo, Main& main);
    void lang_set();
    void _start() override;
    void _remove() override;

private:
    void listen(const char* part, void (HomeScene::*action)());
    void onSlot();
    void onPre();
    void onDefList();
    void onReview();
    void onOsusume();
    void onSound();
    void onLang();

    clipparts::PartHandlers handlers_;
};
