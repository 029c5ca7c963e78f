// The API, site and push hosts' paths of our server.
#include <gtest/gtest.h>

#include "server/StageStore.h"
#include "tests/server/StageServerFixture.h"

using rt::net::HttpRequest;
using rt::net::UrlVariables;

namespace {

// Asks a running stage server for its ad pages, ad switch, push registration, install pings, stage
// pages and shared links, and checks the answers. A test builds a request with the fixture's
// helpers, sends it through fetch or call, then reads the reply or looks into the server's store
// directly. Tests that need an uploaded stage make it first, since its id goes into the paths they
// ask for. titleOf yields an empty title when a tag is missing, so the caller's check for
// emptiness catches that too.
std::string titleOf(const std::string& html) {
    const auto open = html.find("<title>");
    const auto close = html.find("</title>");
    if (open == std::string::npos || close == std::string::npos) return "";
    // The 7 skips the opening tag: with it at 0 and the closing tag at 11, the 4 characters from
    // position 7 are the title.
    return html.substr(open + 7, close - open - 7);
}

const std::string kOfficial = "zelvoOfficialStage00000000000001";

} // namespace

TEST_F(StageServerTest, TheAdPagesArePlainPagesWithTitlesThatPassTheGamesTest) {
    const char* pages[] = {
        "/ad/zelvO/zelvO_fotter.php?app_id=69&v_no=1.0.0&xram=12",
        "/ad/zelvO/zelvO_600_500.php?app_id=69&v_no=1.0.0&xram=1000",
        "/app_cm/300x250_disp_ver2.php?app_id=69&v_no=1.0.0&xram=1",
        "/prof/index_width.php?app_id=69&v_no=1.0.0&width=930&height=520&xram=7",
        "/api_v1/review.php?app_id=69",
    };
    for (const char* path : pages) {
        SCOPED_TRACE(path);
        const rt::net::HttpReply r = fetch(get(server.url(path)));
        // A failed reply ends the whole test here, as its body would make the checks below
        // meaningless; the trace names the path.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.contentType, "text/html; charset=utf-8");
        const std::string title = titleOf(r.body);
        EXPECT_FALSE(title.empty());
        // The search is case-sensitive and matches anywhere, so a title such as "Notes" would fail
        // just like "Not Found".
        for (const char* failing : {"404", "Not", "ページが"}) EXPECT_EQ(title.find(failing), std::string::npos);
        EXPECT_EQ(r.body.find("<script"), std::string::npos);
        EXPECT_TRUE(rt::net::isUtf8(r.body));
    }
}

TEST_F(StageServerTest, TheAdSourceSwitchAnswersWhatTheOperatorSet) {
    // A body that does not decode becomes an empty set of variables and so ends in "absent", which
    // keeps a broken answer apart from 0, 1 and 2. EXPECT is used because gtest's ASSERT cannot
    // stand in a lambda that returns a value.
    const auto ask = [&] {
        const rt::net::HttpReply r = fetch(get(server.url("/api_v1/check_ad_stat_zelvO.php?app_id=69&v_no=1.0.0&xram=3")));
        EXPECT_TRUE(r.ok());
        return UrlVariables::decode(r.body).value_or(UrlVariables{}).get("other").value_or("absent");
    };
    EXPECT_EQ(ask(), "0"); // the shipped switch
    folder.write("server/ad_source.txt", "# rectangle off\n2\n");
    LocalStageServer::letReread();
    EXPECT_EQ(ask(), "2");
    folder.write("server/ad_source.txt", "maybe\n");
    LocalStageServer::letReread();
    EXPECT_EQ(ask(), "1"); // an unreadable switch: the value the game assumes until it hears one
}

TEST_F(StageServerTest, PushRegistrationsAndInstallPingsAreRecorded) {
    HttpRequest reg = get(server.url("/APN/regist.php"));
    reg.variables = {{"registration_id", "a1b2c3d4"}, {"app_id", ""}, {"client_id", "1"}, {"apn_div", "production"}};
    EXPECT_TRUE(fetch(reg).ok());
    EXPECT_TRUE(fetch(reg).ok()); // the same device again: one registration
    EXPECT_EQ(server.store().pushRegistrations(), 1);
    reg.variables.set("apn_div", "staging");
    EXPECT_EQ(fetch(reg).status, 400);
    // Replaces the refused "staging", which would otherwise explain the next 400 by itself and
    // leave the long id untested.
    reg.variables.set("apn_div", "development");
    reg.variables.set("registration_id", std::string(300, 'x'));
    EXPECT_EQ(fetch(reg).status, 400);
    EXPECT_EQ(server.store().pushRegistrations(), 1);

    EXPECT_TRUE(fetch(get(server.url("/install/zelvo_install.php?ram=512&os=1"))).ok());
    EXPECT_TRUE(fetch(get(server.url("/install/zelvo_install.php?ram=9&os=2"))).ok());
    EXPECT_EQ(fetch(get(server.url("/install/zelvo_install.php?ram=9&os=7"))).status, 400);
    // The argument is the os value of the ping, so one was counted for each system and the refused
    // os=7 added to neither.
    EXPECT_EQ(server.store().installs(1), 1);
    EXPECT_EQ(server.store().installs(2), 1);
}

TEST_F(StageServerTest, AStagePageShowsThePictureOnlyWhenTheStageHasOne) {
    const std::string pictured = upload("", layer(-1, {{0, 8, 99}}));
    const UrlVariables bareForm = uploadForm("", layer(-1, {{1, 8, 99}}), 3, "");
    // Sent through call, as this form differs from the one upload makes. A refused upload gives no
    // hash and stops at the assertion below instead of asking for a page without an id.
    const std::string bare = call("/api_ver3/send_game_data_ver3.php?1234", bareForm).get("hash").value_or("");
    ASSERT_FALSE(bare.empty());
    EXPECT_TRUE(server.store().hasPicture(pictured));
    EXPECT_FALSE(server.store().hasPicture(bare));
    EXPECT_FALSE(server.store().hasPicture(std::string(32, 'z'))) << "an unknown stage has none";
    struct Case {
        std::string id;
        bool picture;
    };
    for (const Case& c : {Case{pictured, true}, Case{bare, false}}) {
        SCOPED_TRACE(c.id);
        const rt::net::HttpReply page = fetch(get(server.url("/en/game.php?id=" + c.id)));
        ASSERT_EQ(page.status, 200) << page.error;
        // Comparing two booleans tests both directions: a pictured stage must have the image link
        // and lack the "no picture" text, a bare one the reverse.
        EXPECT_EQ(page.body.find("/img/" + c.id + ".png") != std::string::npos, c.picture);
        EXPECT_EQ(page.body.find("no picture") != std::string::npos, !c.picture);
    }
}

TEST_F(StageServerTest, EveryLinkOfTheGameLeadsToAPage) {
    const std::string uploaded = upload("", layer(-1, {{0, 8, 99}}));
    struct Case {
        std::string path;
        int status;
        std::string shows;
    };
    const Case cases[] = {
        {"/", 200, "オフィシャルステージ"},
        {"/en/", 200, "Featured stages"},
        {"/game.php?id=" + kOfficial, 200, "はじめの一歩"},
        {"/en/game.php?id=" + uploaded, 200, uploaded},
        {"/en/game.php?id=" + uploaded, 200, "/img/" + uploaded + ".png"},
        {"/game.php?id=" + std::string(32, 'z'), 404, "ステージが見つかりません"},
        {"/en/game.php?id=", 404, "Stage unknown"},
        {"/line.php?app_id=69&line_ins=0&in_msg=" + uploaded, 200, "/game.php?id=" + uploaded},
        {"/line_en.php?app_id=69&line_ins=1&in_msg=" + uploaded, 200, "Share this stage"},
        {"/tw.php?app_id=69&tw_ins=0&in_msg=" + kOfficial, 200, kOfficial},
        {"/tw_en.php?app_id=69&tw_ins=0&in_msg=" + kOfficial, 200, kOfficial},
        {"/fb.php?app_id=69&fb_ins=1&in_msg=" + kOfficial, 200, kOfficial},
        {"/fb_en.php?app_id=69&fb_ins=1&in_msg=" + kOfficial, 200, kOfficial},
        {"/tw_search.php?app_id=69&tw_ins=0&in_msg=127.0.0.1", 200, "News"},
        {"/tw_user.php?app_id=69&tw_ins=0&in_msg=zelvo", 200, "Coin hill"},
        {"/line.php?app_id=69&line_ins=0&in_msg=%3Cscript%3Ealert(1)%3C%2Fscript%3E", 404, "ステージ"},
        {"/img/" + kOfficial + ".png", 200, "PNG"}, // the picture shipped beside the stage file
        {"/img/" + std::string(32, 'z') + ".png", 404, ""},
        {"/img/../stages.db", 404, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const rt::net::HttpReply r = fetch(get(server.url(c.path)));
        EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_NE(r.body.find(c.shows), std::string::npos);
        // One case above sends a percent-encoded script tag as the id, so a page that echoed it
        // raw would be caught here.
        EXPECT_EQ(r.body.find("<script"), std::string::npos);
    }
}
