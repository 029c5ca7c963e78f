/*
 * Draws one page of a stored stage list and turns a tapped row into Main's current stage. The
 * constructor settles the page number, and the derived screen then calls buildRows and bindCommon.
 * Drawing and tapping both go from row to entry through Paging, so a tap takes the entry that was
 * drawn as long as page and store are unchanged. A page turn does not refill the rows: it saves
 * the page in Main and leaves the rest to rebuild.
 */
#include "game/scenes/lists/StageListScene.h"

#include <cstdio>

#include "game/Main.h"
#include "game/scenes/Paging.h"
#include "runtime/symbols/SymbolLibrary.h"
#include "runtime/store/LocalStore.h"

using namespace clipparts;

namespace {

// A missing key reads as 0, so an entry without "clear" is shown as not cleared.
int entryInt(const nlohmann::json& entry, const char* key)
{
    const auto it = entry.find(key);
    return it == entry.end() ? 0 : cellInt(*it, 0);
}

// The null value is static because a reference to it is returned.
const nlohmann::json& entryField(const nlohmann::json& entry, const char* key)
{
    static const nlohmann::json none;
    const auto it = entry.find(key);
    return it == entry.end() ? none : *it;
}

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

} // namespace

StageListScene::StageListScene(const Kind& kind, int no, Main& owner)
    : Scene(owner.library.timeline(kind.timeline), no, owner), kind_(kind)
{
    // The page is taken by reference: a 0, meaning no page yet, is turned into 1 in Main as well.
    int& page = main.*kind_.page;
    if (page == 0) page = 1;
    pageNow = page;
}

StageListScene::~StageListScene() = default;

const nlohmann::json& StageListScene::entries() const
{
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& list = (main.*kind_.store).value("log_array");
    return list.is_array() ? list : empty;
}

rt::Clip* StageListScene::row(int i) const { return clipIn(this, ("list" + std::to_string(i)).c_str()); }

std::string StageListScene::bestTime(int seconds)
{
    // A negative time counts as 0. Minutes are not carried into hours, so 3600 gives "60:00".
    if (seconds < 0) seconds = 0;
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

void StageListScene::buildRows(const nlohmann::json& list)
{
    const Paging paging{kRows, pageNow, static_cast<int>(list.size())};
    for (int i = 1; i <= kRows; ++i) {
        rt::Clip* r = row(i);
        if (!r) continue;
        // Entry numbers count from 1, and 0 means that the row has no entry. Entry n lies at index
        // n - 1.
        const int n = paging.entryOfRow(i);
        r->visible = n != 0;
        if (n == 0) continue;
        const nlohmann::json& entry = list[static_cast<std::size_t>(n - 1)];
        if (!entry.is_object()) continue;
        if (auto* picture = clipIn(r, "preview")) {
            main.create_preview(*picture, entryField(entry, "data"), entryField(entry, "param1"),
                                entryField(entry, "param2"), entryInt(entry, "skin_no"));
        }
        if (auto* label = r->child<rt::TextField>("stage_name")) label->text = kind_.rowLabel + std::to_string(n);
        rt::Clip* mark = clipIn(r, "clear_mc");
        if (entryInt(entry, "clear") == 1) {
            // The frame is switched before time_txt is looked up, in case the field exists on that
            // frame only.
            showFrame(mark, 2);
            if (auto* time = mark ? mark->child<rt::TextField>("time_txt") : nullptr)
                time->text = bestTime(entryInt(entry, "time"));
        } else {
            showFrame(mark, 1);
        }
    }
    paging.show(*this);
    // Comes last because it sets the language inside clear_mc, whose own frame was chosen in the
    // loop above.
    lang_set();
}

void StageListScene::lang_set()
{
    // Only a stored 1 picks frame 1; every other value gives frame 2.
    const int lang = main.storedInt("lang") == 1 ? 1 : 2;
    for (const char* part : kind_.langParts) showFrame(clipIn(this, part), lang);
    for (int i = 1; i <= kRows; ++i) showFrame(clipIn(clipIn(row(i), "clear_mc"), "_in"), lang);
}

void StageListScene::bindCommon()
{
    const auto press = [this](rt::DisplayObject* part, auto action) {
        handlers_.on(part, rt::EventType::MouseDown, action);
    };
    press(getChildByName(kind_.leaveButton), [this] {
        main.playClick();
        leave();
    });
    for (int i = 1; i <= kRows; ++i) press(row(i), [this, i] { _list(i); });
    press(getChildByName("mae"), [this] { _mae(); });
    press(getChildByName("tugi"), [this] { _tugi(); });
}

// The handlers capture this screen, so they must not outlive its removal.
void StageListScene::_remove() { handlers_.clear(); }

void StageListScene::chooseEntry(int n)
{
    const nlohmann::json& list = entries();
    // Checked against the store as it is now. An unusable entry leaves Main's current stage as it
    // was.
    if (n < 1 || n > static_cast<int>(list.size()) || !list[static_cast<std::size_t>(n - 1)].is_object()) return;
    const nlohmann::json& e = list[static_cast<std::size_t>(n - 1)];
    const nlohmann::json& hash = entryField(e, "hash");
    main.chooseStage(hash.is_string() ? hash.get<std::string>() : std::string(), gridOf(entryField(e, "data")),
                     gridOf(entryField(e, "param1")), gridOf(entryField(e, "param2")), entryInt(e, "skin_no"));
}

void StageListScene::_list(int i)
{
    // A hidden row is past the end of the list.
    rt::Clip* r = row(i);
    if (r && !r->visible) return;
    const int n = Paging{kRows, pageNow, static_cast<int>(entries().size())}.entryOfRow(i);
    if (n == 0) return;
    // The stage must be in Main before afterChoice runs, since that step may draw Main's current
    // stage.
    chooseEntry(n);
    main.playClick();
    afterChoice();
}

void StageListScene::turnPage(int by)
{
    main.playClick();
    pageNow += by;
    // Main's copy is written before rebuild, because a newly built list reads its page from there.
    main.*kind_.page = pageNow;
    rebuild();
}

void StageListScene::_mae() { turnPage(-1); }
void StageListScene::_tugi() { turnPage(1); }
