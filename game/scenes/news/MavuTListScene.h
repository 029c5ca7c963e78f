#pragma once
#include <string>

#include "game/Scene.h"
#include "game/clips/ClipParts.h"

namespace rt {
class TextField;
}

// The maker's news posts, eight to a page, an overlay over the preview
// screen. Main keeps the posts for 30 minutes after a fetch; an opening
// without them fetches. A tapped post fetches its stage into the preview
// screen and the overlay closes.
class MavuTListScene final : public Scene {
public:
    static constexpr Screen kScreen = Screen::MavuTList;
    static constexpr int kRows = 8;
    // Held posts older than this are fetched again.
    static constexpr std::int64_t kKeepSeconds = 30 * 60;
    // Frames of send_pop (one popup for both languages).
    static constexpr int kPopLoading = 1, kPopFailed = 2;
    // The template's placeholders.
    static constexpr const char* kDateMark = "2014-01-01";
    static constexpr const char* kMessageMark = "AAAAA";

    MavuTListScene(int sceneNo, Main& main);

    void _start() override;
    void _remove() override;

    void _list(int i);
    void _mae();
    void _tugi();
    void _reload_btn();
    void _sokuhou_btn();
    void _close_btn();
    void _close();
    // The fetch failed: the popup says so and offers a reload.
    void fetchFailed();

    // The HTML of one row: the template with its first date mark replaced
    // by the date in bold and then its first message mark by the message,
    // both replaced as they are written.
    static std::string rowHtml(const std::string& templateHtml, const std::string& date, const std::string& msg);

    // Posts were held when the overlay was built.
    bool listing() const { return listing_; }
    int pageNow = 1;
    rt::Clip* send_pop = nullptr;

private:
    bool postsHeld() const;
    void fillRows();
    void turnPage(int by);

    bool listing_ = false;
    clipparts::PartHandlers handlers_;
};
