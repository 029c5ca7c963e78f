#include "game/scenes/slot/SlotMenu.h"

#include "game/Main.h"
#include "game/SaveSlot.h"
#include "game/common/MyFile.h"
#include "game/common/MyUtil.h"
#include "game/scenes/StagePage.h"
#include "game/scenes/slot/SlotScene.h"
#include "game/slots/SlotThumbnail.h"
#include "runtime/app/Application.h"
#include "runtime/app/PngLater.h"
#include "runtime/image/Png.h"

using namespace clipparts;

namespace {
// The field's band of a thumbnail starts this far down the picture; the
// card's window shows the picture from there.
constexpr double kFieldBandTop = 105;
} // namespace

std::string slotTitle(int slotNo)
{
    if (slotNo > SlotScene::kSlotsPerFolder) return "2-" + std::to_string(slotNo - SlotScene::kSlotsPerFolder);
    return "1-" + std::to_string(slotNo);
}

SlotMenu::SlotMenu(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    stop();
    // The explanation and the mark of a missing stage id lie over the
    // thumbnail and the share buttons and let their presses through.
    for (const char* mark : {"setumei_msg", "id_nashi"}) {
        if (auto* c = clipIn(this, mark)) c->takeNoPresses();
    }
    const auto press = [this](const char* part, void (SlotMenu::*action)()) {
        handlers_.onPress(getChildByName(part), this, action);
    };
    press("sam", &SlotMenu::_sam);
    press("copy_btn", &SlotMenu::_copy_btn);
    press("url_open_btn", &SlotMenu::_url_open_btn);
    press("line_btn", &SlotMenu::_line_btn);
    press("fb_btn", &SlotMenu::_fb_btn);
    press("tw_btn", &SlotMenu::_tw_btn);
    handlers_.on(getChildByName("del_all_btn"), rt::EventType::MouseUp, [this] { _del_all_btn(); });
}

SlotMenu::~SlotMenu()
{
    if (decode_ && main) main->app.clearTimer(decode_);
}

int SlotMenu::statFrame(int save_ver, int clear_ver, int server_ver)
{
    if (save_ver == 0) return 1;
    if (clear_ver == 0) return 2;
    if (server_ver >= clear_ver && clear_ver >= save_ver) return 3;
    return 4;
}

void SlotMenu::_set()
{
    if (auto* title = child<rt::TextField>("title")) title->text = slotTitle(slotNo);
    if (!main) return;
    // A missing or unreadable picture leaves the card without one.
    std::optional<rt::ByteArray> bytes;
    try {
        bytes = MyFile(SaveSlot::thumbnailName(slotNo)).read();
    } catch (const rt::FileError&) {
        return;
    }
    if (!bytes) return;
    // Only a picture of the thumbnail's own size is decoded: a forged file
    // declaring a huge one is refused from its header.
    std::weak_ptr<rt::DisplayObject> alive = weak_from_this();
    decode_ = rt::decodePngLater(
        main->app, std::move(*bytes),
        [this, alive](rt::PngResult r) {
            if (alive.expired()) return;
            decode_ = 0;
            if (r.ok()) showThumbnail(r.bitmap);
        },
        rt::PngLimits::exactly(SlotThumbnail::kSide, SlotThumbnail::kSide));
}

void SlotMenu::showThumbnail(const rt::BitmapPtr& picture)
{
    auto* sam = getChildByName("sam");
    auto* window = sam ? sam->asContainer() : nullptr;
    if (!window) return;
    cap = std::make_shared<rt::DisplayObject>();
    cap->graphics.drawBitmap(picture);
    cap->x = 0;
    cap->y = -kFieldBandTop;
    cap->mouseEnabled = false;
    window->addChild(cap);
}

void SlotMenu::stat_set()
{
    if (!so) return;
    const SaveSlot slot(*so, slotNo);
    const int frame = statFrame(slot.save_ver(), slot.clear_ver(), slot.server_ver());
    showFrame(clipIn(this, "stat_msg"), frame);
    setShown(getChildByName("setumei_msg"), frame == 1);
    // An empty slot has nothing to erase: its button is dimmed and inert.
    if (auto* del = getChildByName("del_all_btn")) del->alpha = frame == 1 ? 0.3 : 1;
    setShown(getChildByName("id_nashi"), slot.hash().empty());
}

void SlotMenu::lang_set(int lang)
{
    if (auto* stat = clipIn(this, "stat_msg")) showFrame(clipIn(stat, "_in"), lang);
    for (const char* part : {"id_nashi", "setumei_msg", "copy_btn", "url_open_btn", "frend_setumei"})
        showFrame(clipIn(this, part), lang);
}

void SlotMenu::_remove()
{
    handlers_.clear();
    if (decode_ && main) main->app.clearTimer(decode_);
    decode_ = 0;
    if (cap) {
        if (auto* holder = cap->parent()) holder->removeChild(cap.get());
        cap = nullptr;
    }
}

std::string SlotMenu::stageId() const { return so ? SaveSlot(*so, slotNo).hash() : std::string(); }

void SlotMenu::_sam()
{
    if (slotScene) slotScene->_tukuru(slotNo);
}

void SlotMenu::_copy_btn()
{
    if (!main) return;
    const std::string id = stageId();
    if (id.empty()) {
        main->playShoutotu(main->soundTransform150);
        return;
    }
    main->playClick();
    copyStagePage(*main, *this, id);
}

void SlotMenu::_url_open_btn()
{
    if (!main) return;
    main->playClick();
    const std::string id = stageId();
    if (!id.empty()) MyUtil::webOpen(main->gameUrl + id);
}

// The share buttons sound for every slot and open their page only for an
// uploaded one.
void SlotMenu::sharePage(void (ShareHook::*page)(const std::string&))
{
    if (!main) return;
    main->playClick();
    const std::string id = stageId();
    if (!id.empty() && main->share) (main->share->*page)(id);
}

void SlotMenu::_line_btn() { sharePage(&ShareHook::_line); }
void SlotMenu::_fb_btn() { sharePage(&ShareHook::_fb); }
void SlotMenu::_tw_btn() { sharePage(&ShareHook::_tw); }

void SlotMenu::_del_all_btn()
{
    auto* del = getChildByName("del_all_btn");
    if (!main || !slotScene || !del || del->alpha < 1) return;
    main->playClick();
    slotScene->del_pop_open(slotNo);
}
