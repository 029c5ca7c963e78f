/*
 * Shows a page of the news posts that Main holds, or fetches them when there are none. The
 * constructor decides between the two once: it either fills the rows or shows the loading popup
 * and sends the request, and _start binds the row and paging presses in the first case only. The
 * rows are not refilled in place; arriving posts and page turns lead to a newly built overlay. The
 * posts, their fetch time and the page therefore live in Main, not here.
 */
#include "game/scenes/news/MavuTListScene.h"

#include "game/Main.h"
#include "runtime/symbols/SymbolLibrary.h"
#include "game/MyDB.h"
#include "game/scenes/FetchPop.h"
#include "game/scenes/Paging.h"
#include "game/scenes/PreviewOverlay.h"
#include "game/scenes/pre/PreScene.h"
#include "runtime/app/Application.h"
#include "runtime/net/HtmlText.h"

using namespace clipparts;

namespace {

// Replaces the first occurrence only, and leaves the text alone when the mark is absent.
void replaceFirst(std::string& text, const std::string& mark, const std::string& with)
{
    const auto at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), with);
}

// A post that is no object, a missing key and a value that is no string all read as empty text.
std::string postField(const nlohmann::json& post, const char* key)
{
    if (!post.is_object()) return "";
    const auto it = post.find(key);
    return it != post.end() && it->is_string() ? it->get<std::string>() : "";
}

} // namespace

MavuTListScene::MavuTListScene(int no, Main& owner) : Scene(owner.library.timeline("MavuTListScene"), no, owner)
{
    send_pop = clipIn(this, "send_pop");
    // 1. Posts that are too old, or of unknown age, are dropped.
    const int fetched = main.storedInt("mavutterdate");
    // A fetch time of 0 means the age is unknown: the posts go but the page stays. Posts of known
    // age are kept at 1799 seconds and dropped at 1800, and then the page goes back to 1 too.
    if (fetched == 0) {
        main.mavutterDataArray = nullptr;
    } else if (main.app.clock().unixSeconds() - fetched >= kKeepSeconds) {
        main.mavutterDataArray = nullptr;
        main.mavuListPageKako = 1;
    }
    if (main.mavuListPageKako == 0) main.mavuListPageKako = 1;
    pageNow = main.mavuListPageKako;
    // 2. None held: fetch them; the rows wait for the overlay built on their arrival.
    if (!postsHeld()) {
        showFetchPop(send_pop, kPopLoading, false);
        for (const char* part : {"mae", "tugi"}) setShown(getChildByName(part), false);
        MyDB::_get_mavutter_data(main.actionDomain, main);
        // listing_ is still false here, which keeps _start from binding the rows and the paging.
        return;
    }
    // 3-5. The page of the posts held.
    listing_ = true;
    setShown(send_pop, false);
    fillRows();
}

bool MavuTListScene::postsHeld() const
{
    return main.mavutterDataArray.is_array() && !main.mavutterDataArray.empty();
}

// With the template "2014-01-01 AAAAA", the date "2015-03-02" and the message "Hi", the row reads
// "2015-03-02 Hi" with the date in bold. The message goes in as it is, so markup in it takes
// effect.
std::string MavuTListScene::rowHtml(const std::string& templateHtml, const std::string& date, const std::string& msg)
{
    std::string html = templateHtml;
    // The date is text shown in bold, not markup of its own.
    replaceFirst(html, kDateMark, "<B>" + rt::net::htmlEscape(date) + "</B>");
    replaceFirst(html, kMessageMark, msg);
    return html;
}

void MavuTListScene::fillRows()
{
    const nlohmann::json& posts = main.mavutterDataArray;
    const Paging paging{kRows, pageNow, static_cast<int>(posts.size())};
    const auto* masta = child<rt::TextField>("masta");
    // The row template is the text of the layout's own masta field. Without that field the two
    // marks with a space between them serve instead.
    const std::string templateHtml = masta ? masta->text : std::string(kDateMark) + " " + kMessageMark;
    for (int i = 1; i <= kRows; ++i) {
        rt::Clip* row = clipIn(this, ("list" + std::to_string(i)).c_str());
        if (!row) continue;
        const int n = paging.entryOfRow(i);
        row->visible = n != 0;
        if (n == 0) continue;
        const nlohmann::json& post = posts[static_cast<std::size_t>(n - 1)];
        if (auto* msg = row->child<rt::TextField>("msg")) {
            // The field has to read its text as HTML, or the tags around the date would show as
            // plain characters.
            msg->html = true;
            msg->text = rowHtml(templateHtml, postField(post, "date"), postField(post, "msg"));
        }
    }
    paging.show(*this);
}

void MavuTListScene::_start()
{
    if (auto* loading = getChildByName("loading")) removeChild(loading);
    main.setMainSound(1);
    const auto press = [this](rt::DisplayObject* part, auto action) {
        handlers_.on(part, rt::EventType::MouseDown, action);
    };
    press(getChildByName("close_btn"), [this] { _close_btn(); });
    // While no posts are held the rows and the paging take no presses, so
    // the page never falls below 1.
    if (listing_) {
        for (int i = 1; i <= kRows; ++i) {
            rt::Clip* row = clipIn(this, ("list" + std::to_string(i)).c_str());
            // The press belongs to the _btn part inside the row, not to the whole row.
            press(row ? row->getChildByName("_btn") : nullptr, [this, i] { _list(i); });
        }
        press(getChildByName("mae"), [this] { _mae(); });
        press(getChildByName("tugi"), [this] { _tugi(); });
    }
    // The overlay and its popup each have a reload button. Both are bound whether or not posts are
    // held, as a reload is also the way on after a failed fetch.
    press(getChildByName("reload_btn"), [this] { _reload_btn(); });
    press(send_pop ? send_pop->getChildByName("reload_btn") : nullptr, [this] { _reload_btn(); });
    press(getChildByName("sokuhou_btn"), [this] { _sokuhou_btn(); });
}

void MavuTListScene::_remove() { handlers_.clear(); }

void MavuTListScene::fetchFailed() { showFetchPop(send_pop, kPopFailed, true); }

void MavuTListScene::_list(int i)
{
    const nlohmann::json& posts = main.mavutterDataArray;
    if (!posts.is_array()) return;
    const int n = Paging{kRows, pageNow, static_cast<int>(posts.size())}.entryOfRow(i);
    if (n == 0) return;
    // The id is sent as the post gives it.
    const std::string id = postField(posts[static_cast<std::size_t>(n - 1)], "hash");
    // The busy popup goes up before the request is sent, so it cannot cover the result of a quick
    // answer.
    if (auto* pre = main.screen<PreScene>()) pre->showPop(PreScene::kPopBusy);
    main.playClick();
    MyDB::_select_data(main.actionDomain, main, id);
    // Closing comes last, after the id has been copied out of the post and the request has been
    // sent.
    _close();
}

void MavuTListScene::turnPage(int by)
{
    main.playClick();
    pageNow += by;
    // Saved before the overlay is built again, because the new one takes its page from Main.
    main.mavuListPageKako = pageNow;
    main.toMavuTList();
}

void MavuTListScene::_mae() { turnPage(-1); }
void MavuTListScene::_tugi() { turnPage(1); }

void MavuTListScene::_reload_btn()
{
    // The overlay built when the posts arrive then opens on the first page.
    main.mavuListPageKako = 1;
    main.playClick();
    // The popup keeps the frame it shows: after a failure it says so while
    // the new request runs.
    if (send_pop) send_pop->visible = true;
    // Hidden while the request runs, so that the popup does not offer a second one meanwhile.
    setShown(send_pop ? send_pop->getChildByName("reload_btn") : nullptr, false);
    MyDB::_get_mavutter_data(main.actionDomain, main);
}

void MavuTListScene::_sokuhou_btn()
{
    main.playClick();
    if (main.share) main.share->_tw_user(main.snsAccount);
}

void MavuTListScene::_close_btn()
{
    main.playClick();
    _close();
}

// Plays no click itself, because _list and _close_btn have already played theirs.
void MavuTListScene::_close() { closePreviewOverlay(*this, &Main::toMavuTListDel); }
