#pragma once
#include <string>
#include <string_view>

#include "game/Scene.h"
#include "game/clips/ClipParts.h"

namespace rt {
class LocalStore;
class TextField;
} // namespace rt

// The screen of one shared stage before it is played: the preview of Main's
// current stage, the stage id box fed from the clipboard or a launch URL, a
// stage at random, the stage's web page (copied, opened, shared), the play
// history and news overlays, and play in mode 2. The popup on numbered
// frames reports each request.
class PreScene final : public Scene {
public:
    static constexpr Screen kScreen = Screen::Pre;

    // Frames of send_pop.
    static constexpr int kPopBusy = 1;         // a request is under way; taps do nothing
    static constexpr int kPopLoaded = 3;       // the stage was loaded
    static constexpr int kPopRefused = 5;      // the server refused the id, or its reply was bad
    static constexpr int kPopBadField = 6;     // the id box did not hold 32 characters after taking the id
    static constexpr int kPopNetworkError = 7; // network error or time-out
    static constexpr int kPopBadLength = 8;    // the id given was not 32 characters long
    // Where the popup shows.
    static constexpr double kPopX = 480, kPopY = 320;

    PreScene(int sceneNo, Main& main);
    ~PreScene() override;

    void _start() override;
    void _remove() override;
    void lang_set();

    // Takes an id and fetches its stage.
    void game_load(const std::string& id);
    // The text without any line feed or carriage return.
    static std::string deleteBR(std::string_view text);
    // The stage id a launch URL carries: its text between the first and the
    // second "=" (or the end); nothing when it has no "=".
    static std::string launchId(std::string_view launchText);
    // The length of a text in characters (UTF-8 code points).
    static std::size_t characters(std::string_view text);

    // The popup on a frame, shown at its place.
    void showPop(int frame);
    // A fetched stage has become Main's current stage: it is drawn, the
    // no-stage notice goes, and the popup says so.
    void stageArrived();
    // Draws Main's current stage into `preview` and hides `play_ng`; with
    // none held, clears `preview` and shows `play_ng`.
    void drawCurrentStage();
    // Main holds a stage to play.
    bool stageHeld() const;

    // Buttons.
    void _harituke_btn();
    void _rand_btn();
    void _toKako_btn();
    void _mavutter_btn();
    void _toSite_btn();
    void _copy_btn2();
    void _copy_btn();
    void _url_open_btn();
    void _line_btn();
    void _fb_btn();
    void _tw_btn();
    void _toGameBtn();
    void _toHomeBtn();
    void _send_pop();

    rt::LocalStore& so;
    rt::Clip* preview = nullptr;
    rt::Clip* play_ng = nullptr;
    rt::Clip* send_pop = nullptr;
    rt::TextField* gameID_txt = nullptr;

private:
    void bindButtons();

    clipparts::PartHandlers handlers_;
};
