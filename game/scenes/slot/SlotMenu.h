#pragma once
#include <memory>
#include <string>

#include "game/clips/ClipParts.h"
#include "runtime/app/Timers.h"
#include "runtime/display/Clip.h"

namespace rt {
class LocalStore;
}
class Main;
class ShareHook;
class SlotScene;

// One card of the save-slot browser: the slot's title, its thumbnail (a press
// on it opens the slot in the editor), its state, and for an uploaded stage
// the copy, page and share buttons; its erase button opens the browser's
// erase dialog. Placed four times in the browser's layout; the browser fills
// in the links and the slot number and then calls _set().
class SlotMenu final : public rt::Clip {
public:
    explicit SlotMenu(std::shared_ptr<const rt::Timeline> timeline);
    ~SlotMenu() override;

    // The state frame of `stat_msg` (1 to 4) for the slot's counters: empty,
    // never cleared, on the server, anything else.
    static int statFrame(int save_ver, int clear_ver, int server_ver);

    // Title and thumbnail; the thumbnail is decoded later and shows when done.
    void _set();
    // The state frame, the explanation, the inert erase button of an empty
    // slot and the mark of a slot without a stage id, from the slot's keys.
    void stat_set();
    void lang_set(int lang);
    // Detaches the handlers, stops a thumbnail decode still under way and
    // drops the picture.
    void _remove();

    SlotScene* slotScene = nullptr;
    Main* main = nullptr;
    rt::LocalStore* so = nullptr;
    int slotNo = 0;
    std::shared_ptr<rt::DisplayObject> cap; // the thumbnail once decoded

    // Button handlers.
    void _sam();
    void _copy_btn();
    void _url_open_btn();
    void _line_btn();
    void _fb_btn();
    void _tw_btn();
    void _del_all_btn();

private:
    std::string stageId() const;
    void sharePage(void (ShareHook::*page)(const std::string&));
    void showThumbnail(const rt::BitmapPtr& picture);

    clipparts::PartHandlers handlers_;
    rt::TimerId decode_ = 0;
};

// A slot's title as the cards and the editor show it: "1-" and the slot
// number for slots 1 to 100, "2-" and the number less 100 for 101 to 200.
std::string slotTitle(int slotNo);
