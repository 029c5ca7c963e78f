// The places the ads take on the screens: the banner's band across the top
// (160, 0, 640 by 100) on every screen that shows it, and the rectangle
// (180, 8, 600 by 500) over the panels that end a play. The web view takes
// every press inside its port, so nothing a player must press or read may
// lie there; a screen's own header may lie wholly under the banner, which
// then hides it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "game/GameScene.h"
#include "game/SaveSlot.h"
#include "game/scenes/sakusei/SentakuPopNEW.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/lists/DefListScene.h"
#include "game/scenes/lists/GameListScene.h"
#include "game/scenes/news/MavuTListScene.h"
#include "game/scenes/pre/PreScene.h"
#include "runtime/render/TextLayout.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/PlayStart.h"

namespace {

const rt::Rect kBand{160, 0, 640, 100};
// The first test of a play's end compares the web view's real port with these same numbers.
const rt::Rect kRectangle{180, 8, 600, 500};

// Edges that only touch do not overlap: a part starting at y 100 is clear of the band, which ends
// there. An empty `a` overlaps nothing; `b` is taken to have a size.
bool overlaps(const rt::Rect& a, const rt::Rect& b)
{
    return a.w > 0 && a.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Shared edges count as inside, so a box equal to `b` is inside it.
bool inside(const rt::Rect& a, const rt::Rect& b)
{
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

// The stage box around a local box of a node.
rt::Rect onStage(const rt::DisplayObject& o, const rt::Rect& local)
{
    const rt::Matrix m = o.globalMatrix();
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    // All four corners are needed, as a turned node can have any of them outermost. Under a
    // quarter turn the box 0,0 20x10 becomes -10,0 10x20.
    for (const rt::Point p : {rt::Point{local.x, local.y}, rt::Point{local.x + local.w, local.y},
                              rt::Point{local.x, local.y + local.h}, rt::Point{local.x + local.w, local.y + local.h}}) {
        const rt::Point s = m.apply(p);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return rt::Rect{x0, y0, x1 - x0, y1 - y0};
}

// An empty box adds nothing, so a union can start from a default Rect without being drawn towards
// 0,0. For example, 100,50 20x10 with 110,40 30x10 gives 100,40 40x20.
rt::Rect unite(const rt::Rect& a, const rt::Rect& b)
{
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return rt::Rect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Looks at the node's own listeners only; walk() asks each child in turn.
bool takesPresses(const rt::DisplayObject& o)
{
    for (rt::EventType t : {rt::EventType::MouseDown, rt::EventType::MouseUp, rt::EventType::Click,
                            rt::EventType::TouchBegin})
        if (o.hasEventListener(t)) return true;
    return false;
}

// Finds the shown parts under a root that take presses or show text and
// overlap a place of an ad.
class PlaceCheck {
public:
    // `headers`: names of parts that may lie wholly under the place.
    PlaceCheck(rt::Rect place, std::vector<std::string> headers = {"headerTitle"})
        : place_(place), headers_(std::move(headers))
    {
    }

    // "what at x,y wxh" of each part in the way.
    std::vector<std::string> inTheWay(const rt::DisplayObject& root)
    {
        found_.clear();
        // The root counts as seen whatever its parents' alpha, since the walk starts at it.
        walk(root, "", true);
        return found_;
    }

private:
    // The stage box of everything shown of a node (the ink of its texts).
    rt::Rect shownBox(const rt::DisplayObject& o)
    {
        // Alpha is not looked at here, because walk() also checks the presses of nodes that are
        // fully transparent.
        if (!o.visible) return {};
        rt::Rect box;
        for (const rt::DrawCmd& cmd : o.graphics.cmds) {
            // Each command gets a Graphics of its own so that its bounds can be told apart from
            // the others'. Texts are measured by their ink instead.
            rt::Graphics one;
            one.cmds.push_back(cmd);
            box = unite(box, onStage(o, cmd.kind == rt::DrawCmd::Kind::Text ? inkOf(cmd) : one.bounds()));
        }
        // A field counts with its full width and height here, as this box stands for the area that
        // is pressed; for reading, walk() measures only the ink.
        if (const auto* field = dynamic_cast<const rt::TextField*>(&o))
            box = unite(box, onStage(o, rt::Rect{0, 0, field->width, field->height}));
        if (const rt::Container* c = o.asContainer())
            for (const auto& child : c->children()) box = unite(box, shownBox(*child));
        return box;
    }

    rt::Rect inkOf(const std::string& text, const rt::TextStyle& style, double x, double y)
    {
        const rt::TextLayout& laid = texts_.get(text, style);
        // The layout's ink offsets are relative to the text's origin: a text at x 10 whose ink
        // starts 3 further in has its box at x 13.
        return rt::Rect{x + laid.inkX, y + laid.inkY, laid.inkW, laid.inkH};
    }
    rt::Rect inkOf(const rt::DrawCmd& cmd)
    {
        return inkOf(cmd.text, {cmd.fontSize, cmd.bold, cmd.align, cmd.w}, cmd.x, cmd.y);
    }

    void note(const std::string& what, const rt::Rect& at)
    {
        std::ostringstream s;
        s << what << " at " << at.x << "," << at.y << " " << at.w << "x" << at.h;
        found_.push_back(s.str());
    }

    // Goes down the tree, carrying the path for the messages and `seen`, which tells whether the
    // node and its parents up to the root have alpha above 0. Presses are checked either way,
    // texts only when seen.
    void walk(const rt::DisplayObject& o, const std::string& path, bool seen)
    {
        // A hidden node hides its children too, so the whole branch is left out.
        if (!o.visible) return;
        const std::string here = path + "/" + (o.name.empty() ? "?" : o.name);
        // A header wholly under the banner is hidden whole by it.
        const bool header = std::find(headers_.begin(), headers_.end(), o.name) != headers_.end();
        // This also skips the header's children, which shownBox() has already taken into account.
        // A header that sticks out of the place, even a little, is checked like any other part.
        if (header && inside(shownBox(o), place_)) return;
        // Once a parent is transparent it stays false for everything below.
        seen = seen && o.alpha > 0;
        if (takesPresses(o) && o.mouseEnabled) {
            // A surface over the whole stage that closes on a press anywhere is
            // pressed as well beside the ad.
            const rt::Rect box = shownBox(o);
            // The second test asks whether the stage lies inside the part, not the reverse. A part
            // of 0,0 960x640 or larger is let through, while one of 0,0 960x600 is noted.
            if (overlaps(box, place_) && !inside(rt::Rect{0, 0, 960, 640}, box)) note("pressed " + here, box);
        }
        if (seen) {
            for (const rt::DrawCmd& cmd : o.graphics.cmds) {
                // A fill whose top byte, its alpha, is 0 draws nothing readable, so its text
                // cannot be in the way.
                if (cmd.kind != rt::DrawCmd::Kind::Text || cmd.text.empty() || (cmd.fill >> 24) == 0) continue;
                const rt::Rect ink = onStage(o, inkOf(cmd));
                if (overlaps(ink, place_)) note("text \"" + cmd.text + "\" of " + here, ink);
            }
            if (const auto* field = dynamic_cast<const rt::TextField*>(&o); field && !field->text.empty()) {
                const rt::TextStyle style{field->fontSize, field->bold, field->align, field->width, field->html};
                // A field may reach under the ad as long as its letters do not. The origin is 0,0
                // because onStage() adds the field's own position.
                const rt::Rect ink = onStage(o, inkOf(field->text, style, 0, 0));
                if (overlaps(ink, place_)) note("text \"" + field->text + "\" of " + here, ink);
            }
        }
        if (const rt::Container* c = o.asContainer())
            for (const auto& child : c->children()) walk(*child, here, seen);
    }

    rt::Rect place_;
    std::vector<std::string> headers_;
    // Kept between calls, so a text checked again with the same style need not be laid out anew.
    rt::TextLayoutCache texts_;
    std::vector<std::string> found_;
};

std::string listed(const std::vector<std::string>& parts)
{
    std::string s;
    for (const auto& p : parts) s += "\n  " + p;
    return s;
}

// The game with every host on our server, so the lists have their rows.
struct Everything {
    explicit Everything(const std::string& language)
        : server(data.path() / "server"), g([&] {
              // With firstRun the push step is not marked as done, so the full-screen ad is not
              // offered over the screens under test.
              GameOptions o = adGame(server.base(), language, /*firstRun=*/true);
              for (const char* host : {"host.action", "host.site", "host.push"}) o.settings[host] = server.base();
              return o;
          }())
    {
    }
    // The order matters: the server needs the folder and the game needs the server's address. They
    // are destroyed the other way round, the game first.
    TempDir data;
    LocalStageServer server;
    GameFixture g;
};

template <class T>
bool startedAfter(GameFixture& g, const std::function<void()>& open)
{
    // Waits for the home screen only when neither it nor the preview is there, so a second call
    // can open a list over a preview that is already up.
    if (!g.main().homeScene && !g.main().preScene && !waitStarted<HomeScene>(g)) return false;
    open();
    // A list asks the server first and is built again with what came.
    return g.settleNet() && waitStarted<T>(g) && g.settleNet() && waitStarted<T>(g);
}

} // namespace

TEST(AdPlaces, NothingToPressOrReadLiesUnderTheBannersBand)
{
    // The play and history cases capture this by reference, so it must outlive the table below.
    const TestStage stage = stageFromText({"S...G", "#####"});
    struct Case {
        const char* screen;
        // Brings the game to the screen and returns its root, or null when a step on the way
        // failed, which the test reports as a failure.
        std::function<const rt::DisplayObject*(GameFixture&)> open;
        // The overlays' titles are their headers.
        std::vector<std::string> headers = {"headerTitle"};
    };
    const Case cases[] = {
        {"save slots", [](GameFixture& g) -> const rt::DisplayObject* { return openSlots(g) ? slotScreen(g) : nullptr; }},
        {"editor", [](GameFixture& g) -> const rt::DisplayObject* { return openEditor(g) ? editorScreen(g) : nullptr; }},
        {"editor choosing a new object", [](GameFixture& g) -> const rt::DisplayObject* {
             if (!openEditor(g)) return nullptr;
             tapOn(g, paletteButtonOf(*editorScreen(g), 0));
             // The chooser counts as open only at x 480, the middle of the 960 wide stage;
             // otherwise the case fails instead of checking the bare editor.
             return editorScreen(g)->sentaku_pop_new->x == 480 ? editorScreen(g) : nullptr;
         }},
        {"editor's skin chooser", [](GameFixture& g) -> const rt::DisplayObject* {
             if (!openEditor(g)) return nullptr;
             tapOn(g, editorScreen(g)->getChildByName("skin_btn"));
             return editorScreen(g)->getChildByName("skin_pop")->x == 480 ? editorScreen(g) : nullptr;
         }},
        {"save slots' erase dialog", [](GameFixture& g) -> const rt::DisplayObject* {
             // The slot is filled before the slots open, so that its card has something to erase.
             SaveSlot slot = g.main().slot(1);
             slot.setLayers(nlohmann::json::array({nlohmann::json::array({0})}), nlohmann::json::array(),
                            nlohmann::json::array());
             slot.set_save_ver(1);
             if (!openSlots(g)) return nullptr;
             tapOn(g, partAt(slotScreen(g)->cards[0], "del_all_btn"));
             return slotScreen(g)->del_pop->visible ? slotScreen(g) : nullptr;
         }},
        {"play", [&stage](GameFixture& g) -> const rt::DisplayObject* {
             return startPlay(g, stage, 2) ? playScreen(g) : nullptr;
         }},
        {"preview", [](GameFixture& g) -> const rt::DisplayObject* {
             return startedAfter<PreScene>(g, [&g] { g.main().toPre(); }) ? g.main().preScene.get() : nullptr;
         }},
        {"preview with its popup", [](GameFixture& g) -> const rt::DisplayObject* {
             if (!startedAfter<PreScene>(g, [&g] { g.main().toPre(); })) return nullptr;
             tapOn(g, partAt(g.main().preScene.get(), "btn_all/rand_btn"));
             // Asked for again after the tap instead of keeping the earlier pointer, and checked
             // for null in case another screen has taken over.
             auto* pre = g.main().screen<PreScene>();
             return pre && pre->send_pop->visible ? pre : nullptr;
         }},
        {"official list", [](GameFixture& g) -> const rt::DisplayObject* {
             return startedAfter<DefListScene>(g, [&g] { g.main().toDefList(); }) ? g.main().defListScene.get() : nullptr;
         }},
        {"play history over the preview", [&stage](GameFixture& g) -> const rt::DisplayObject* {
             // Six plays are logged first, so the history has rows to check.
             for (int i = 0; i < 6; ++i)
                 g.main().log_save("h" + std::to_string(i), stage.no, stage.p1, stage.p2, 3);
             if (!startedAfter<PreScene>(g, [&g] { g.main().toPre(); })) return nullptr;
             return startedAfter<GameListScene>(g, [&g] { g.main().toGameList(); }) ? g.main().gameListScene.get()
                                                                                   : nullptr;
         },
         {"title"}},
        {"news over the preview", [](GameFixture& g) -> const rt::DisplayObject* {
             if (!startedAfter<PreScene>(g, [&g] { g.main().toPre(); })) return nullptr;
             return startedAfter<MavuTListScene>(g, [&g] { g.main().toMavuTList(); })
                        ? g.main().mavuTListScene.get()
                        : nullptr;
         },
         {"title"}},
    };
    for (const char* language : {"ja", "en"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.screen) + " " + language);
            // Each case and language gets a new server, folder and game, so nothing that one case
            // saves or opens reaches the next.
            Everything e(language);
            const rt::DisplayObject* screen = c.open(e.g);
            ASSERT_TRUE(screen);
            PlaceCheck band(kBand, c.headers);
            std::vector<std::string> found = band.inTheWay(*screen);
            // Comparing with a std::string compares the letters, not the pointers. The pad is
            // walked from its own root, and what it has in the way joins the same list.
            if (c.screen == std::string("play")) {
                const auto pad = band.inTheWay(*padOf(e.g));
                found.insert(found.end(), pad.begin(), pad.end());
            }
            EXPECT_TRUE(found.empty()) << listed(found);
        }
    }
}

namespace {

const TestStage kShort = stageFromText({"S..G", "#####"});

// How a play ended, and which panel shows for it.
enum class End { Clear, GameOver, TestClearToUpload, TestClearUploaded };

const char* nameOf(End e)
{
    switch (e) {
    case End::Clear: return "clear";
    case End::GameOver: return "game over";
    case End::TestClearToUpload: return "test clear, not yet uploaded";
    case End::TestClearUploaded: return "test clear, on the server";
    }
    return "";
}

// A play of our server's own ads (a Japanese device: the rectangle is ours)
// ended as asked, with the rectangle shown on its panel.
struct EndedPlay {
    // Fills a slot when a test play is wanted, starts the play, ends it through the scene's own
    // methods and waits until the rectangle shows. The tests must check `started` before they use
    // the rest.
    explicit EndedPlay(End end) : e("ja")
    {
        Main& m = e.g.main();
        const bool test = end == End::TestClearToUpload || end == End::TestClearUploaded;
        if (test) {
            m.testSlotNo = 12;
            SaveSlot slot = m.slot(12);
            slot.setLayers(kShort.no, kShort.p1, kShort.p2);
            slot.set_save_ver(3);
            // With both versions at 3 the stage counts as already uploaded; 3 against 0 leaves it
            // to be uploaded. This is what sets the two test clears apart.
            slot.set_server_ver(end == End::TestClearUploaded ? 3 : 0);
            slot.set_hash("0123abcd0123abcd0123abcd0123abcd");
        }
        // A test play is given an empty stage, since its layers were put in slot 12 above.
        started = startPlay(e.g, test ? TestStage{} : kShort, test ? 1 : 2, "4567efgh4567efgh4567efgh4567efgh");
        // Leaves `s` and `panel` null, so button() and press() must not be called after a failed
        // start.
        if (!started) return;
        s = playScreen(e.g);
        if (end == End::GameOver) {
            // Called once for each life before the game over itself.
            for (int i = 0; i < GameScene::kLives; ++i) s->gameOver_jizen();
            s->gameOver();
        } else {
            s->gameClear_jizen();
            s->gameClear();
        }
        // A game over of a normal play shows on the same panel as its clear. The cast gives both
        // branches one type.
        panel = test ? static_cast<rt::Container*>(s->clear_test_pop) : s->clear_user_pop;
        // From here on `started` also means that the rectangle came up, so a test never checks a
        // panel without its ad.
        started = e.g.passesUntil([&] { return shown(rectangle(e.g)); });
    }
    // Gives null for a name the panel does not have; press() does not check for it.
    rt::DisplayObject* button(const char* name) const { return panel->getChildByName(name); }
    // A press and release on the middle of a button, as a finger makes it.
    void press(const char* name) { tapOn(e.g, button(name)); }

    Everything e;
    bool started = false;
    // Neither pointer owns anything: both point into the game held by `e`. A button that leaves
    // the play may end the scene, so such cases ask playScreen() instead of using `s`.
    GameScene* s = nullptr;
    rt::Container* panel = nullptr;
};

} // namespace

TEST(AdPlaces, NothingToPressOrReadLiesUnderTheRectangleOfAPlaysEnd)
{
    for (End end : {End::Clear, End::GameOver, End::TestClearToUpload, End::TestClearUploaded}) {
        SCOPED_TRACE(nameOf(end));
        EndedPlay p(end);
        ASSERT_TRUE(p.started);
        EXPECT_EQ(port(*rectangle(p.e.g).webView), "180,8 600x500");
        PlaceCheck rect(kRectangle);
        // The second call runs only when the check fails, to fill the message. inTheWay() starts
        // from an empty list each time, so nothing is listed twice.
        EXPECT_TRUE(rect.inTheWay(*p.panel).empty()) << listed(rect.inTheWay(*p.panel));
        if (end == End::TestClearToUpload) {
            // The upload's progress, each of its messages.
            for (int frame = 1; frame <= 3; ++frame) {
                // The walk skips hidden parts, so the progress popup is shown by hand and then put
                // on each of its three frames.
                p.s->clear_test_pop->send_pop->visible = true;
                p.s->clear_test_pop->send_pop->gotoAndStop(frame);
                EXPECT_TRUE(rect.inTheWay(*p.panel).empty()) << frame << listed(rect.inTheWay(*p.panel));
            }
        }
    }
}

TEST(AdPlaces, EveryButtonOfAPlaysEndActsWithTheRectangleShown)
{
    struct Case {
        End end;
        std::vector<const char*> buttons; // pressed in turn
        std::function<bool(EndedPlay&)> acted;
    };
    // The page and share buttons open their pages in the browser.
    const auto fourPages = [](EndedPlay& p) { return p.e.g.browser().opened().size() == 4; };
    const Case cases[] = {
        {End::Clear, {"url_open_btn", "line_btn", "fb_btn", "tw_btn"}, fourPages},
        {End::GameOver, {"url_open_btn", "line_btn", "fb_btn", "tw_btn"}, fourPages},
        {End::TestClearUploaded, {"url_open_btn", "line_btn", "fb_btn", "tw_btn"}, fourPages},
        {End::Clear, {"camera_btn"},
         [](EndedPlay& p) {
             // The camera button must both move the panel to its second frame and leave the
             // rectangle's StartFlg at 0.
             return static_cast<rt::Clip*>(p.panel)->currentFrame() == 2 && rectangle(p.e.g).StartFlg == 0;
         }},
        {End::GameOver, {"replay_btn"}, [](EndedPlay& p) { return !p.panel->visible && p.s->zan_num == 5; }},
        {End::Clear, {"back_jisakuSelect"}, [](EndedPlay& p) { return playScreen(p.e.g) == nullptr; }},
        {End::TestClearToUpload, {"server_btn"},
         [](EndedPlay& p) { return p.s->clear_test_pop->send_pop->visible; }},
        {End::TestClearToUpload, {"replay_btn"}, [](EndedPlay& p) { return !p.panel->visible; }},
        {End::TestClearToUpload, {"backSakusei"}, [](EndedPlay& p) { return playScreen(p.e.g) == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.end)) + ", " + c.buttons.front());
        // A new play for each case, because a button may hide the panel or leave the play.
        EndedPlay p(c.end);
        ASSERT_TRUE(p.started);
        // Forgets pages opened before the presses, so the count of four stands for the four
        // buttons alone.
        p.e.g.browser().clear();
        for (const char* b : c.buttons) {
            // Checked before each press, so a missing button, or one hidden by the press before
            // it, fails by name.
            ASSERT_TRUE(p.button(b) && p.button(b)->visible) << b;
            p.press(b);
        }
        // Asked once, after the last press, so it judges the buttons of the case together.
        EXPECT_TRUE(c.acted(p));
    }
}
