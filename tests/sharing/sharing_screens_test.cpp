// The sharing screens on their own, with no server: the preview screen's
// buttons and launch id, the play history's pages and rows.
#include <gtest/gtest.h>

#include "game/scenes/HomeScene.h"
#include "game/scenes/lists/GameListScene.h"
#include "game/clips/SharedClips.h"
#include "game/scenes/pre/PreScene.h"
#include "tests/sharing/SharingSupport.h"
#include "tests/support/PlayStart.h"

namespace {

// Mixed case on purpose in effect: comparing it whole also notices a change of case. fillHistory
// overwrites its first two characters to tell entries apart.
const std::string kId = "0123456789abcdefABCDEF0123456789";

// Notes the banner calls in the order they come. The three rectangle calls do nothing, so a
// comparison with calls speaks of the banner alone.
struct AdLog final : AdRequestHook {
    std::vector<std::string> calls;
    void ad_banner_start() override { calls.push_back("banner start"); }
    void ad_banner_stop() override { calls.push_back("banner stop"); }
    void ad_rectan_set() override {}
    void ad_rectan_start() override {}
    void ad_rectan_stop() override {}
};

// The address carries a port because the pages opened must keep it, while the last share message
// in the button test must name the bare host.
GameOptions site()
{
    GameOptions o;
    o.settings["host.site"] = "https://site.example:8443";
    o.recordSounds = true;
    return o;
}

// Entries 1 to n of the play history, newest first, entry k cleared in k seconds when k is odd.
void fillHistory(Main& m, int n)
{
    // Counting down saves entry 1 last, which makes it the newest and so the first row of the
    // list.
    for (int k = n; k >= 1; --k) {
        // The number runs from 1 to 21 and differs between neighbours. Entry 7 gets 8, which the
        // row test later finds again as the chosen skin.
        const TestStage s = walkStage(1 + k % 21);
        std::string id = kId;
        // Two characters replace two, so the id keeps its 32 characters: entry 7 starts with "07".
        // This holds up to n = 99; a three-digit k would make the id longer.
        id.replace(0, 2, (k < 10 ? "0" : "") + std::to_string(k));
        m.log_save(id, s.no, s.p1, s.p2, s.skin);
        if (k % 2) m.log_clear_save(id, k);
    }
}

// Needs a started preview screen, whose button it taps. The outcome of the wait is not checked
// here, so callers assert the returned pointer before using it.
GameListScene* openHistory(GameFixture& g)
{
    tapOn(g, partAt(g.main().preScene.get(), "btn_all/toKako_btn"));
    g.framesUntil([&] { return screenStarted(g.main().gameListScene.get()); });
    return g.main().screen<GameListScene>();
}

} // namespace

// One fixture runs through the whole test, so the order of taps matters: four of the buttons open
// a page and are later read back by position, while copy_btn changes the clipboard instead.
TEST(PreScreen, ItsButtonsOpenTheStagesPagesAndRefusePlayWithoutAStage)
{
    GameFixture g(site());
    ASSERT_TRUE(openPreview(g));
    PreScene* pre = g.main().screen<PreScene>();
    EXPECT_TRUE(pre->play_ng->visible);
    EXPECT_EQ(static_cast<rt::Clip*>(pre->getChildByName("share_label"))->currentFrame(), 2);
    EXPECT_EQ(g.soundsOf([&] { tapOn(g, pre->getChildByName("toGameBtn")); }),
              std::vector<std::string>{"shoutotuSound"});
    // A few frames give a screen change the time to happen; checked right after the tap, the
    // comparison could hold merely because nothing had run yet.
    g.frames(5);
    EXPECT_EQ(g.main().screen<PreScene>(), pre) << "no stage held: it stays";

    // Before any stage, the page is the site's stage page with no id.
    tapOn(g, pre->getChildByName("url_open_btn"));
    tapOn(g, pre->getChildByName("copy_btn"));
    EXPECT_EQ(g.app().platform().clipboard().text(), "https://site.example:8443/en/game.php?id=");
    // With an id held, the same copy button must now end the address with it. The earlier copy
    // ended at "id=", so an unchanged clipboard would fail the next check.
    g.main().chooseStage(kId, makeGrid(31, 10, "-1"), {}, {}, 2);
    tapOn(g, pre->getChildByName("copy_btn"));
    EXPECT_EQ(g.app().platform().clipboard().text(), "https://site.example:8443/en/game.php?id=" + kId);
    EXPECT_TRUE(pre->child<PopMsg>("pop_msg")->visible);
    tapOn(g, pre->getChildByName("tw_btn"));
    tapOn(g, partAt(pre, "btn_all/toSite_btn"));
    tapOn(g, partAt(pre, "btn_all/copy_btn2"));
    // In tap order: url_open_btn before any stage, then tw_btn, toSite_btn and copy_btn2 with the
    // stage held.
    const auto& opened = g.browser().opened();
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], "https://site.example:8443/en/game.php?id=");
    EXPECT_NE(opened[1].find("in_msg=" + kId), std::string::npos) << opened[1];
    EXPECT_EQ(opened[2], "https://site.example:8443/en/");
    EXPECT_NE(opened[3].find("in_msg=site.example"), std::string::npos) << "the host's name alone: " << opened[3];

    // The same button as at the start, now accepted: it gives the click sound where the refusal
    // gave "shoutotuSound".
    EXPECT_TRUE(playFrom(g, [&] {
        EXPECT_EQ(g.soundsOf([&] { tapOn(g, pre->getChildByName("toGameBtn")); }),
                  std::vector<std::string>{"clickSound"});
    }));
    EXPECT_EQ(g.main().gameMode, 2);
}

TEST(PreScreen, TheBusyPopupTakesNoTapAndOthersCloseWithOne)
{
    GameFixture g(site());
    ASSERT_TRUE(openPreview(g));
    PreScene* pre = g.main().screen<PreScene>();
    // A tap on the busy popup must neither sound nor hide it; the network error shown next in the
    // same clip proves that the tap itself does reach the popup.
    pre->showPop(PreScene::kPopBusy);
    EXPECT_TRUE(g.soundsOf([&] { tapOn(g, pre->send_pop); }).empty());
    EXPECT_TRUE(pre->send_pop->visible);
    pre->showPop(PreScene::kPopNetworkError);
    EXPECT_EQ(g.soundsOf([&] { tapOn(g, pre->send_pop); }), std::vector<std::string>{"clickSound"});
    EXPECT_FALSE(pre->send_pop->visible);
    // Closing also moves the popup far off to the left, besides hiding it.
    EXPECT_EQ(pre->send_pop->x, -3000);
}

TEST(PreScreen, ALaunchTextWithoutAnIdShowsFrame8AndTheBannerStillStarts)
{
    // Declared before the fixture so that it is destroyed after it: Main holds a plain pointer to
    // this log.
    AdLog ads;
    GameOptions o = site();
    o.launch = {"zelvo://stage"};
    // The log has to be in place before the first frame, or a banner started while the screen
    // comes up would go unrecorded.
    o.beforeFirstFrame = [&](Main& m) { m.adRequests = &ads; };
    GameFixture g(o);
    ASSERT_TRUE(waitStarted<PreScene>(g));
    EXPECT_EQ(prePopupFrame(g), PreScene::kPopBadLength);
    EXPECT_EQ(g.main().autoLoadGameID, "");
    EXPECT_EQ(ads.calls, std::vector<std::string>{"banner start"});
}

TEST(PreScreen, JapaneseUsesItsOwnPopupAndPages)
{
    GameOptions o = site();
    o.settings["device.language"] = "ja";
    GameFixture g(o);
    ASSERT_TRUE(openPreview(g));
    PreScene* pre = g.main().screen<PreScene>();
    // send_pop is compared as a pointer: it must be the Japanese clip itself, so that showing and
    // closing popups through send_pop acts on that one.
    EXPECT_EQ(pre->send_pop, pre->getChildByName("send_pop_jp"));
    EXPECT_EQ(static_cast<rt::Clip*>(pre->getChildByName("toGameBtn"))->currentFrame(), 1);
    EXPECT_EQ(static_cast<rt::Clip*>(pre->getChildByName("share_label"))->currentFrame(), 1);
    tapOn(g, partAt(pre, "btn_all/toSite_btn"));
    // The Japanese front page is the site's root, where the English one in the button test has
    // "/en/".
    EXPECT_EQ(g.browser().opened().back(), "https://site.example:8443/");
}

TEST(PlayHistory, AnEmptyHistoryShowsNoRowsAndNoPaging)
{
    GameFixture g;
    ASSERT_TRUE(openPreview(g));
    GameListScene* list = openHistory(g);
    ASSERT_TRUE(list);
    // The page number stays at 1 even though the count of pages is 0.
    EXPECT_EQ(list->child<rt::TextField>("page_txt")->text, "1/0");
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(list->getChildByName("list" + std::to_string(i))->visible) << i;
    EXPECT_FALSE(list->getChildByName("mae")->visible);
    EXPECT_FALSE(list->getChildByName("tugi")->visible);
    // The frame rate drops to 12 while the list is open and must return to 16 once it closes.
    EXPECT_EQ(g.main().fps, 12);
    tapOn(g, list->getChildByName("close_btn"));
    EXPECT_EQ(g.main().gameListScene, nullptr);
    EXPECT_EQ(g.main().fps, 16);
    EXPECT_NE(g.main().preScene, nullptr) << "the preview screen stays";
}

// A page has six rows, so seven entries leave a single one, entry 7, for the second page.
TEST(PlayHistory, SevenEntriesMakeTwoPagesAndARowBecomesThePreviewsStage)
{
    GameFixture g;
    fillHistory(g.main(), 7);
    ASSERT_TRUE(openPreview(g));
    GameListScene* list = openHistory(g);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->child<rt::TextField>("page_txt")->text, "1/2");
    EXPECT_FALSE(list->getChildByName("mae")->visible);
    EXPECT_TRUE(list->getChildByName("tugi")->visible);
    // Frame 2 marks a cleared entry and frame 1 one that is not: entry 1 is odd and was cleared in
    // one second, entry 2 has no clear saved.
    EXPECT_EQ(static_cast<rt::Clip*>(partAt(list, "list1/clear_mc"))->currentFrame(), 2);
    EXPECT_EQ(static_cast<rt::TextField*>(partAt(list, "list1/clear_mc/time_txt"))->text, "00:01");
    EXPECT_EQ(static_cast<rt::Clip*>(partAt(list, "list2/clear_mc"))->currentFrame(), 1);

    tapOn(g, list->getChildByName("tugi"));
    // Turning the page starts a list screen anew, so the pointer is fetched again after the wait
    // instead of using the one from page 1.
    ASSERT_TRUE(g.framesUntil([&] { return screenStarted(g.main().gameListScene.get()); }) > 0);
    list = g.main().screen<GameListScene>();
    EXPECT_EQ(g.main().gameListPageKako, 2);
    EXPECT_EQ(list->child<rt::TextField>("page_txt")->text, "2/2");
    EXPECT_TRUE(list->getChildByName("list1")->visible);
    EXPECT_FALSE(list->getChildByName("list2")->visible);
    EXPECT_TRUE(list->getChildByName("mae")->visible);
    EXPECT_FALSE(list->getChildByName("tugi")->visible);
    // Rows are numbered through the whole history: the first row of page 2 reads 7, not 1.
    EXPECT_EQ(static_cast<rt::TextField*>(partAt(list, "list1/stage_name"))->text, "No.7");
    EXPECT_EQ(static_cast<rt::TextField*>(partAt(list, "list1/clear_mc/time_txt"))->text, "00:07");

    // A row needs no fetch: the preview shows its stage and the overlay closes.
    PreScene* pre = g.main().screen<PreScene>();
    tapOn(g, list->getChildByName("list1"));
    EXPECT_EQ(g.main().gameListScene, nullptr);
    EXPECT_EQ(g.main().nowHash.substr(0, 2), "07");
    EXPECT_EQ(g.main().nowSkinNo, 8);
    EXPECT_FALSE(pre->play_ng->visible);
    EXPECT_GT(pre->preview->numChildren(), 1);
    EXPECT_EQ(prePopupFrame(g), 0) << "no request, no popup";
}
