/*
 * Gives a handful of shared layout clips their behaviour and ties them to their symbols. A clip's
 * class installs frame scripts when the clip is built, and these set visibility, alpha and press
 * handling as playback reaches their frames. bindSharedClips registers the factories. The
 * decoration names come from the same table that a decoration's constructor searches, so a new row
 * is both bound and scripted.
 */
#include "game/clips/SharedClips.h"

#include <functional>
#include <vector>

#include "game/Main.h"
#include "runtime/symbols/SymbolLibrary.h"

LoadingClip::LoadingClip(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    addFrameScript(1, [this] { takeNoPresses(); });
    // Presses before the first frame has run pass through as well.
    takeNoPresses();
}

PopMsg::PopMsg(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    addFrameScript(1, [this] {
        takeNoPresses();
        visible = false;
        // Without the stop, playback would run on into frame 2, whose script shows the label
        // again.
        stop();
    });
    addFrameScript(2, [this] { visible = true; });
    // The same state as frame 1's script sets, needed until that script has run.
    takeNoPresses();
    visible = false;
}

void PopMsg::popup(const std::string& text, double px, double py)
{
    // In a layout without "_in" or "msg" the text is skipped, but the clip still moves and plays.
    if (auto* in = child<rt::Clip>("_in")) {
        if (auto* msg = in->child<rt::TextField>("msg")) msg->text = text;
    }
    x = px;
    y = py;
    gotoAndPlay(2);
}

namespace {

using Script = void (*)(rt::Clip&);

struct DecorationRow {
    const char* className;
    std::vector<int> frames;
    Script script;
};

void hide(rt::Clip& c) { c.visible = false; }
void hideAndPassThrough(rt::Clip& c)
{
    c.visible = false;
    c.takeNoPresses();
}
void seeThrough(rt::Clip& c) { c.alpha = 0; }
void passThrough(rt::Clip& c) { c.takeNoPresses(); }
void removePlaceholder(rt::Clip& c)
{
    if (auto* dummy = c.getChildByName("dummy")) c.removeChild(dummy);
}
void passThroughAndStop(rt::Clip& c)
{
    c.takeNoPresses();
    c.stop();
}

const std::vector<DecorationRow>& decorations()
{
    // Built on the first call and left unchanged, so the row pointers handed out by findDecoration
    // stay valid.
    static const std::vector<DecorationRow> rows = {
        {"アイコン合わせ_214", {1}, hide},
        {"シンボル101_177", {1}, hide},
        {"背景合わせ完成_14", {1}, hideAndPassThrough},
        {"シンボル25_39", {1}, seeThrough}, // still takes presses
        {"シンボル4_12", {1}, passThrough},
        {"シンボル3_69", {1, 2}, passThrough},
        {"シンボル56_19", {1}, passThroughAndStop},
        {"SakuseiBack", {1}, removePlaceholder}, // the editor's background
    };
    return rows;
}

const DecorationRow* findDecoration(const std::string& className)
{
    for (const auto& row : decorations())
        if (className == row.className) return &row;
    return nullptr;
}

} // namespace

DecorationClip::DecorationClip(std::shared_ptr<const rt::Timeline> timeline, const std::string& className)
    : rt::Clip(std::move(timeline))
{
    if (const DecorationRow* row = findDecoration(className)) {
        // A row listing frames 1 and 2 registers its script twice, once per frame.
        for (int f : row->frames) addFrameScript(f, [this, s = row->script] { s(*this); });
    }
}

bool DecorationClip::isDecoration(const std::string& className) { return findDecoration(className) != nullptr; }

TitleAnimation::TitleAnimation(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline)) {}

void TitleAnimation::onFrameHook(const std::string& hook)
{
    if (hook != "jump") return;
    // Counted before Main is looked up, so a jump counts even when no Main is found and no sound
    // plays.
    ++jumpsPlayed;
    rt::Container* scene = parent();
    auto* main = scene ? dynamic_cast<Main*>(scene->parent()) : nullptr;
    if (main) main->playTitleJump();
}

void bindSharedClips(rt::SymbolLibrary& library)
{
    for (const char* cls : {"Loading", "ローディングコピー", "ローディングコピー2"}) library.bindClip<LoadingClip>(cls);
    library.bindClip<PopMsg>("PopMsg");
    library.bindClip<TitleAnimation>("新タイトルＥＸ_127");
    for (const auto& row : decorations()) {
        // The factory keeps its own copy of the name, because the constructor needs it to find the
        // row.
        const std::string cls = row.className;
        library.bindClass(cls, [cls](std::shared_ptr<const rt::Timeline> tl) {
            return std::make_shared<DecorationClip>(std::move(tl), cls);
        });
    }
}
