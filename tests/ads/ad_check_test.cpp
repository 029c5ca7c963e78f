// The ad-source check of the whole game against a loopback server: its first
// answer, the retry every 10 seconds after a failure, and a server that never
// answers.
#include <gtest/gtest.h>

#include "game/common/AdCheck.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LocalStageServer.h"
#include "tests/support/MisbehavingServer.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kSwitch = "/api_v1/check_ad_stat_zelvO.php";

std::size_t checks(const MisbehavingServer& s) { return requestsFor(s, kSwitch); }

// Moves the clock in steps of `stepMs`, taking in at each step every reply
// on its way; against a server that holds its requests, a moment of real
// time at each step instead.
void advance(GameFixture& g, std::int64_t ms, std::int64_t stepMs = 500, bool serverHolds = false)
{
    for (std::int64_t t = 0; t < ms; t += stepMs) {
        g.clock().advance(std::min(stepMs, ms - t));
        if (serverHolds) {
            g.passesFor(std::chrono::milliseconds(5));
        } else {
            ASSERT_TRUE(g.settleNet());
        }
    }
}

TEST(AdSourceCheck, TheFirstAnswerIsTheSwitchAndEndsTheCheck)
{
    struct Case {
        const char* reply;
        int flag;
    };
    for (const Case c : {Case{"other=0", 0}, Case{"other=2", 2}, Case{"other=3", 1}, Case{"ad=0", 1},
                         Case{"garbled%", 1}}) {
        SCOPED_TRACE(c.reply);
        MisbehavingServer server;
        server.on(kSwitch, MisbehavingServer::answer(c.reply));
        GameFixture g(adGame(server.base(), "en", true));
        ASSERT_TRUE(g.passesUntil([&] { return g.main().adCheck && checks(server) == 1; }));
        ASSERT_TRUE(g.settleNet());
        EXPECT_EQ(g.main().adCheckFlg, c.flag);
        advance(g, 35000, 5000);
        EXPECT_EQ(checks(server), 1u) << "any reply ends the check";
        const std::string q = server.requests().front().query;
        EXPECT_EQ(q.rfind("app_id=69&v_no=1.0.0&xram=", 0), 0u) << "[" << q << "]";
    }
}

TEST(AdSourceCheck, AFailedFirstRequestIsRetriedEveryTenSecondsUntilAnswered)
{
    MisbehavingServer server;
    server.on(kSwitch, MisbehavingServer::answer("busy", 503));
    GameFixture g(adGame(server.base(), "en", true));
    ASSERT_TRUE(g.passesUntil([&] { return checks(server) == 1; }));
    ASSERT_TRUE(g.settleNet());
    EXPECT_EQ(g.main().adCheckFlg, 1);

    // Ten seconds from the failure, not from the send.
    advance(g, 9500);
    EXPECT_EQ(checks(server), 1u);
    advance(g, 500);
    ASSERT_TRUE(g.passesUntil([&] { return checks(server) == 2; }));
    ASSERT_TRUE(g.settleNet());
    advance(g, 10000);
    ASSERT_TRUE(g.passesUntil([&] { return checks(server) == 3; }));

    // A retry's answer of 2 reads as 1, and ends the retries.
    server.on(kSwitch, MisbehavingServer::answer("other=2"));
    advance(g, 10000);
    ASSERT_TRUE(g.passesUntil([&] { return checks(server) == 4; }));
    ASSERT_TRUE(g.settleNet());
    EXPECT_EQ(g.main().adCheckFlg, 1);
    server.on(kSwitch, MisbehavingServer::answer("other=0"));
    advance(g, 30000, 5000);
    EXPECT_EQ(checks(server), 4u);
    EXPECT_EQ(g.main().adCheckFlg, 1);
}

TEST(AdSourceCheck, AServerThatNeverAnswersIsAskedEveryTenSecondsEachGivenUpAfterSix)
{
    MisbehavingServer server;
    server.on(kSwitch, MisbehavingServer::never());
    GameFixture g(adGame(server.base(), "en", true));
    ASSERT_TRUE(g.passesUntil([&] { return checks(server) == 1; }));
    // Given up at 6 s; the retries come at 16 s, 26 s, ...
    advance(g, 15500, 500, /*serverHolds=*/true);
    EXPECT_EQ(checks(server), 1u);
    advance(g, 500, 500, /*serverHolds=*/true);
    ASSERT_TRUE(g.passesUntil([&] { return checks(server) == 2; }));
    advance(g, 9500, 500, /*serverHolds=*/true);
    EXPECT_EQ(checks(server), 2u);
    advance(g, 500, 500, /*serverHolds=*/true);
    ASSERT_TRUE(g.passesUntil([&] { return checks(server) == 3; }));
    EXPECT_LE(g.main().http().pendingCount(), 1u) << "at most one request in flight";
    EXPECT_EQ(g.main().adCheckFlg, 1);
}

TEST(AdSourceCheck, OurServersSwitchReachesTheGame)
{
    TempDir data;
    LocalStageServer server(data.path() / "server");
    GameFixture g(adGame(server.base(), "en", true));
    ASSERT_TRUE(g.passesUntil([&] { return g.main().adCheckFlg == 0; })) << "the shipped switch reads 0";
}

} // namespace
