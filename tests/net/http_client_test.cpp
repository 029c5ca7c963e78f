// The web client against a loopback server that misbehaves on purpose.
#include <gtest/gtest.h>

#include "tests/net/NetFixture.h"
#include "tests/support/MisbehavingServer.h"

using namespace rt::net;
using Kind = MisbehavingServer::Kind;

namespace {

// Gives each test its own server beside the fixture's client and application. As a member of the
// derived class, the server is destroyed before ~NetFixture drops the client, so the client must
// cope with a server that has already gone.
class HttpClientTest : public NetFixture {
protected:
    MisbehavingServer server;
};

// Sets the kind alone; callers fill in the location, status or size that their case needs.
MisbehavingServer::Behaviour behave(Kind kind) {
    MisbehavingServer::Behaviour b;
    b.kind = kind;
    return b;
}

} // namespace

TEST_F(HttpClientTest, GetAndFormPostReachTheServerAndBringTheReplyBack) {
    server.on("/vars", MisbehavingServer::answer("ret=OK&hash=abc"));
    HttpRequest g = get(server.url("/vars?1234"));
    // On a GET the variables join the query. The address already has "?1234", so they are added
    // after "&" and not after a second "?".
    g.variables = {{"registration_id", "a b&c"}, {"apn_div", "production"}};
    const HttpReply got = fetch(g);
    EXPECT_EQ(got.outcome, HttpOutcome::Complete);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "ret=OK&hash=abc");
    EXPECT_EQ(got.contentType, "text/plain; charset=utf-8");
    EXPECT_EQ(got.url, server.url("/vars?1234&registration_id=a%20b%26c&apn_div=production"));

    // On a POST the variables travel in the body and the query stays as given. The plus, slash and
    // equals signs of the Base64 value must be escaped, or the server would read the plus as a
    // space.
    const HttpReply posted = fetch(post(server.url("/vars?77"), {{"img", "iVBOR+w/8=="}, {"hash", ""}}));
    EXPECT_TRUE(posted.ok());
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].query, "1234&registration_id=a%20b%26c&apn_div=production");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].query, "77");
    EXPECT_EQ(seen[1].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[1].body, "img=iVBOR%2Bw%2F8%3D%3D&hash=");
}

TEST_F(HttpClientTest, BinaryBodiesComeWithEveryByteAndTheirType) {
    // The length 16 is given because the text holds zero bytes, at which a plain literal would be
    // cut.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    auto b = MisbehavingServer::answer(png);
    b.contentType = "image/png";
    server.on("/pic.png", b);
    const HttpReply r = fetch(get(server.url("/pic.png")));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.body, png);
    EXPECT_EQ(r.contentType, "image/png");
}

TEST_F(HttpClientTest, NeverAnswersInsideSendAndAnswersAtFrameRateZero) {
    server.on("/ok", MisbehavingServer::answer("fine"));
    app_->setFrameRate(0);
    send(get(server.url("/ok")));
    send(get("/api_ver3/no_host.php")); // fails at once, but not inside send either
    // No loop pass has run yet, so neither request may have reported, not even the one that needs
    // no network.
    EXPECT_EQ(reports_, 0);
    // At rate 0 only events run, and the requests are among them.
    EXPECT_TRUE(realtime::until([this] { return reports_ == 2; }, [this] { app_->runFrames(1); }));
    EXPECT_EQ(reports_, 2);
    // Still zero frames: the replies came through the event part of the loop, not through a frame.
    EXPECT_EQ(app_->framesStepped(), 0);
    EXPECT_EQ(client_->pendingCount(), 0u);
}

TEST_F(HttpClientTest, TimesOutOnTheApplicationClockAndDropsTheLateReply) {
    server.on("/never", behave(Kind::Never));
    const RequestId id = send(get(server.url("/never"), 5000));
    // Real time for the request to reach the server; the manual clock does not move, so this uses
    // up none of the 5000 ms.
    passFor(std::chrono::milliseconds(50));
    // One millisecond short of the limit the request must still be pending; the step to exactly
    // 5000 ends it.
    clock_->advance(4999);
    app_->step();
    EXPECT_EQ(reports_, 0);
    EXPECT_TRUE(client_->pending(id));
    clock_->advance(1);
    app_->step();
    ASSERT_EQ(reports_, 1);
    EXPECT_EQ(reply_->outcome, HttpOutcome::TimedOut);
    EXPECT_FALSE(client_->pending(id));

    // A reply that comes in real time after the clock ran out is not reported.
    auto slow = MisbehavingServer::answer("late");
    slow.delayMs = 150;
    server.on("/slow", slow);
    reply_.reset();
    send(get(server.url("/slow"), 1000));
    // The clock jumps the whole second at once, well before the server's real delay of 150 ms is
    // over, so the time-out wins.
    clock_->advance(1000);
    app_->step();
    // settle() goes on stepping after nothing is pending, which gives the late reply a chance to
    // show up as a wrong third report.
    ASSERT_TRUE(settle());
    // Two in all: the time-out of the first request and that of this one.
    EXPECT_EQ(reports_, 2);
    EXPECT_EQ(reply_->outcome, HttpOutcome::TimedOut);
}

TEST_F(HttpClientTest, ASlowReplyWithinItsTimeOutCompletes) {
    auto slow = MisbehavingServer::answer("worth the wait");
    // The delay is real time while the clock stands still, so the 8000 ms never run down, however
    // slow the machine is.
    slow.delayMs = 200;
    server.on("/slow", slow);
    const HttpReply r = fetch(get(server.url("/slow"), 8000));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body, "worth the wait");
}

TEST_F(HttpClientTest, AnyStatusOutside2xxIsAnIoErrorThatKeepsItsStatusAndBody) {
    const std::pair<int, HttpOutcome> cases[] = {
        {200, HttpOutcome::Complete}, {204, HttpOutcome::Complete}, {299, HttpOutcome::Complete},
        {304, HttpOutcome::IoError},  {403, HttpOutcome::IoError},  {404, HttpOutcome::IoError},
        {500, HttpOutcome::IoError},  {503, HttpOutcome::IoError},
    };
    for (const auto& [status, outcome] : cases) {
        SCOPED_TRACE(status);
        const std::string path = "/status" + std::to_string(status);
        // HTTP allows no body with 204 and 304, so those two answer with an empty one.
        server.on(path, MisbehavingServer::answer(status == 204 || status == 304 ? "" : "ret=OK", status));
        const HttpReply r = fetch(get(server.url(path)));
        EXPECT_EQ(r.outcome, outcome);
        EXPECT_EQ(r.status, status);
        if (outcome == HttpOutcome::IoError) {
            EXPECT_NE(r.error.find(std::to_string(status)), std::string::npos);
        }
    }
}

TEST_F(HttpClientTest, TruncatedAndOversizedRepliesAreIoErrors) {
    auto cut = MisbehavingServer::answer("ret=OK&hash=0123456789");
    cut.kind = Kind::Truncated;
    server.on("/cut", cut);
    HttpReply r = fetch(get(server.url("/cut")));
    EXPECT_EQ(r.outcome, HttpOutcome::IoError);
    // The part that did arrive is dropped, so a caller can't take half a form for a whole one.
    EXPECT_TRUE(r.body.empty());

    auto big = behave(Kind::Oversized);
    big.bytes = 5000;
    server.on("/big", big);
    HttpRequest capped = get(server.url("/big"));
    // One byte less than the server sends, so the refusal is tested right at its edge.
    capped.maxReplyBytes = 4999;
    r = fetch(capped);
    EXPECT_EQ(r.outcome, HttpOutcome::IoError);
    EXPECT_NE(r.error.find("larger than 4999"), std::string::npos) << r.error;
    capped.maxReplyBytes = 5000; // exactly the cap is fine
    r = fetch(capped);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body.size(), 5000u);

    // The client's own limit holds when the request names none.
    HttpClient::Limits limits;
    // The request sets no cap of its own, so the 5000 bytes run into this 1024.
    limits.maxReplyBytes = 1024;
    HttpClient small(*app_, limits);
    std::optional<HttpReply> got;
    // A second client on the same application: stepping that application serves both, but the
    // fixture's reply_ and reports_ know nothing of this one.
    small.send(get(server.url("/big")), [&](HttpReply x) { got = std::move(x); });
    realtime::until([&] { return got.has_value(); }, [this] { app_->step(); });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->outcome, HttpOutcome::IoError);
}

TEST_F(HttpClientTest, GarbledBytesArriveAsTheyAreForTheCallerToJudge) {
    const std::string garbled = "ret=%ZZ&\xff\xfe<html>";
    server.on("/garbled", MisbehavingServer::answer(garbled));
    const HttpReply r = fetch(get(server.url("/garbled")));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body, garbled);
    // The transport counts as a success; refusing the text is the decoder's part, as %ZZ is no
    // escape.
    EXPECT_EQ(UrlVariables::decode(r.body), std::nullopt);
}

TEST_F(HttpClientTest, RedirectsAreFollowedWithinHttpAndHttpsOnly) {
    server.on("/final", MisbehavingServer::answer("arrived"));
    auto hop = behave(Kind::Redirect);
    hop.location = server.url("/final");
    server.on("/hop", hop);
    HttpReply r = fetch(get(server.url("/hop")));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body, "arrived");
    // The reply names the address that answered, not the one that was asked.
    EXPECT_EQ(r.url, server.url("/final"));

    const char* elsewhere[] = {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"};
    for (const char* to : elsewhere) {
        SCOPED_TRACE(to);
        auto away = behave(Kind::Redirect);
        away.location = to;
        server.on("/away", away);
        r = fetch(get(server.url("/away")));
        EXPECT_EQ(r.outcome, HttpOutcome::IoError);
        // The error text is checked too, because a failed connection would also be an IoError and
        // would not show that the scheme was refused.
        EXPECT_NE(r.error.find("not http or https"), std::string::npos) << r.error;
        EXPECT_TRUE(r.body.empty());
    }

    // This address redirects to itself, so the client must give up after some number of hops for
    // fetch() to get its report at all.
    auto loop = behave(Kind::Redirect);
    loop.location = server.url("/loop");
    server.on("/loop", loop);
    r = fetch(get(server.url("/loop")));
    EXPECT_EQ(r.outcome, HttpOutcome::IoError);
}

TEST_F(HttpClientTest, WhatWasAskedOverTlsIsNeverRedirectedToPlainHttp) {
    MisbehavingServer secure(MisbehavingServer::Transport::Tls);
    // The test server's own certificate is the trusted root here. The fixture's client_ was built
    // without it, so this test sends through its own client.
    HttpClient client(*app_, HttpClient::Limits{.trustedRootsPem = secure.certificatePem()});
    // Does for this client what fetch() does for the fixture's: sends, steps the application until
    // the report comes, and returns a default reply if none did.
    auto over = [&](HttpRequest request) {
        std::optional<HttpReply> got;
        client.send(std::move(request), [&](HttpReply r) { got = std::move(r); });
        realtime::until([&] { return got.has_value(); }, [this] { app_->step(); });
        return got.value_or(HttpReply{});
    };
    secure.on("/final", MisbehavingServer::answer("arrived over tls"));
    server.on("/final", MisbehavingServer::answer("arrived in the clear"));
    auto hop = behave(Kind::Redirect);

    hop.location = secure.url("/final"); // https to https
    secure.on("/hop", hop);
    HttpReply r = over(get(secure.url("/hop")));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "arrived over tls");

    // Both kinds are tried because a 302 is commonly followed with a GET and no body, while a 307
    // keeps the method and the body.
    for (const int status : {302, 307}) { // 307 would send a POST's body on
        SCOPED_TRACE(status);
        hop.status = status;
        hop.location = server.url("/final"); // https to http
        secure.on("/down", hop);
        r = over(post(secure.url("/down"), {{"hash", "0123456789abcdef0123456789abcdef"}}));
        // A step down from TLS is a SecurityError, unlike the IoError for a redirect to a foreign
        // scheme.
        EXPECT_EQ(r.outcome, HttpOutcome::SecurityError) << r.error;
        EXPECT_TRUE(r.body.empty());
    }
    // This must be checked before the next case, which uses the plain server on purpose.
    EXPECT_EQ(server.requestCount(), 0u) << "nothing went out in the clear";

    // The loop above left 307 in the shared behaviour.
    hop.status = 302;
    hop.location = secure.url("/final"); // http to https is fine
    server.on("/up", hop);
    r = over(get(server.url("/up")));
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "arrived over tls");
}

TEST_F(HttpClientTest, ARedirectNotFollowedComesBackWithItsTarget) {
    server.on("/final", MisbehavingServer::answer("arrived"));
    auto hop = behave(Kind::Redirect);
    hop.status = 301;
    hop.location = "../final?x=1";
    server.on("/a/hop", hop);
    HttpRequest request = get(server.url("/a/hop"));
    request.followRedirects = false;
    const HttpReply r = fetch(request);
    // Left unfollowed, a redirect is one more status outside 2xx, so it is an IoError that keeps
    // its status.
    EXPECT_EQ(r.outcome, HttpOutcome::IoError);
    EXPECT_EQ(r.status, 301);
    // The relative target is resolved against the address asked: from "/a/hop", "../final?x=1"
    // leads to "/final?x=1" on the same server.
    EXPECT_EQ(r.location, server.url("/final?x=1"));
    EXPECT_EQ(server.requestCount(), 1u) << "the target is not fetched";
}

TEST_F(HttpClientTest, ARefusedConnectionIsAnIoErrorAndTlsToAPlainPortASecurityError) {
    const HttpReply refused = fetch(get("http://127.0.0.1:" + std::to_string(MisbehavingServer::refusingPort()) + "/"));
    EXPECT_EQ(refused.outcome, HttpOutcome::IoError);
    // No reply came, so there is no status to tell; 0 stands for that.
    EXPECT_EQ(refused.status, 0);

    server.on("/", MisbehavingServer::answer("plain"));
    // The port is open but answers without TLS, so the connection succeeds and the handshake
    // fails, which sets this apart from the refused connection above.
    const HttpReply tls = fetch(get("https://127.0.0.1:" + std::to_string(server.port()) + "/"));
    EXPECT_EQ(tls.outcome, HttpOutcome::SecurityError) << tls.error;
}

TEST_F(HttpClientTest, AddressesThatAreNotHttpFailWithoutSendingAnything) {
    const std::string port = std::to_string(server.port());
    // The fixture's application has empty settings, so a bare path has no host to go to. The line
    // break would end the request line and let the rest pass as a header; the last address is over
    // 9000 characters long.
    const std::string cases[] = {
        "",                                    // no host configured and no path
        "/api_ver3/select_data_ver3.php?42",   // no host configured
        "ftp://127.0.0.1:" + port + "/",       // another scheme
        "file:///etc/passwd",
        "javascript:alert(1)",
        "http:///nohost",
        "http://127.0.0.1:" + port + "/a b",   // a space
        "http://127.0.0.1:" + port + "/\r\nX: y", // header injection
        "http://127.0.0.1:" + port + "/" + std::string(9000, 'a'),
    };
    for (const auto& url : cases) {
        SCOPED_TRACE(url.substr(0, 60));
        const HttpReply r = fetch(get(url));
        EXPECT_EQ(r.outcome, HttpOutcome::IoError);
        EXPECT_FALSE(r.error.empty());
    }
    // Checked once after the loop, since the count covers all the cases: four of them name this
    // very server, and none may reach it.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, ACancelledRequestNeverReports) {
    server.on("/never", behave(Kind::Never));
    server.on("/ok", MisbehavingServer::answer("fine"));
    const RequestId waiting = send(get(server.url("/never"), 3000));
    const RequestId quick = send(get(server.url("/ok")));
    // Cancelled before any loop pass, so even a reply that is already on its way must be dropped.
    client_->cancel(quick);
    client_->cancel(waiting);
    EXPECT_FALSE(client_->pending(waiting));
    ASSERT_TRUE(settle());
    // Past the 3000 ms of the first request, so a time-out left behind by cancel() would fire here
    // and be counted.
    clock_->advance(5000);
    app_->step();
    EXPECT_EQ(reports_, 0);

    // Two requests settled in one pass: the first one's handler cancels the second.
    RequestId second = 0;
    int secondReports = 0;
    // The handler takes "second" by reference because its value is known only after the next
    // send(). That works since send() never reports from inside itself.
    client_->send(get("/no/host/1"), [&](HttpReply) {
        ++reports_;
        client_->cancel(second);
    });
    second = client_->send(get("/no/host/2"), [&](HttpReply) { ++secondReports; });
    app_->step();
    // A further pass, in case the cancelled report was merely put off.
    app_->step();
    EXPECT_EQ(reports_, 1);
    EXPECT_EQ(secondReports, 0);
    EXPECT_EQ(client_->pendingCount(), 0u);
}

TEST_F(HttpClientTest, TheClientMayBeDestroyedByItsOwnHandler) {
    int later = 0;
    // The handler destroys the client that is calling it, so the client must not touch its own
    // members once a handler returns.
    client_->send(get("/no/host"), [&](HttpReply) { client_.reset(); });
    client_->send(get("/no/host/either"), [&](HttpReply) { ++later; });
    app_->step();
    EXPECT_EQ(client_, nullptr);
    app_->step();
    // The second request goes with its client: it must report neither in the same pass nor in the
    // next one.
    EXPECT_EQ(later, 0);
}
