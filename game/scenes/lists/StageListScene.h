#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Scene.h"
#include "game/clips/ClipParts.h"

namespace rt {
class LocalStore;
}
class MainStores;

// A list of stages six to a page, each row with the stage's picture, its
// number and its clear mark with the best time. The official list and the
// play history are this one design; their Kind holds every point where they
// part, and each adds its own row action and way out.
class StageListScene : public Scene {
public:
    static constexpr int kRows = 6;

    struct Kind {
        const char* timeline;
        const char* rowLabel;         // "STAGE " or "No.", followed by the number
        int Main::*page;              // the page kept by Main while the app runs
        rt::LocalStore MainStores::*store;
        std::vector<const char*> langParts; // the parts with a frame per language
        const char* leaveButton;      // the button that leaves the list
    };

    StageListScene(const Kind& kind, int sceneNo, Main& main);
    ~StageListScene() override;

    void lang_set();
    void _remove() override;

    // Row i (1 to 6) of the page was tapped.
    void _list(int i);
    void _mae();
    void _tugi();

    // A best time in whole seconds as minutes and seconds, each of at least
    // two digits: 65 gives "01:05".
    static std::string bestTime(int seconds);
    // The stored list of the store (a missing or damaged one reads empty).
    const nlohmann::json& entries() const;

    int pageNow = 1;

protected:
    // Fills the rows of the page from the entries, then the page text and
    // the paging buttons.
    void buildRows(const nlohmann::json& entries);
    // Binds the way out, the rows and the paging buttons.
    void bindCommon();
    // Entry n - 1 of the store, taken as Main's current stage.
    void chooseEntry(int n);
    // The screen's own step after a row's stage was taken.
    virtual void afterChoice() = 0;
    // The screen built again on its new page.
    virtual void rebuild() = 0;
    // The way out (click first).
    virtual void leave() = 0;
    rt::Clip* row(int i) const;

    const Kind& kind_;
    clipparts::PartHandlers handlers_;

private:
    void turnPage(int by);
};
