// The push registration: on a Japanese-language iOS device the first home
// start subscribes, and the token the platform hands back reaches our push
// host; the subscription is throttled per object, and a descriptor without
// an environment or a device without notification styles subscribes nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "game/VxPushIOS.h"
#include "runtime/net/UrlVariables.h"
#include "server/StageStore.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LocalStageServer.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/MisbehavingServer.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"

namespace {

// A Japanese-language iOS device at its first home start after installation.
GameOptions iosDevice(const std::string& pushHost, RecordingPushService*& push)
{
    GameOptions o;
    o.settings["host.push"] = pushHost;
    o.settings["push.app_id"] = "zelvo-push";
    o.settings["device.language"] = "ja";
    o.settings["device.manufacturer"] = "Apple iOS";
    // The caller's pointer is captured by reference and filled when a game starts, so it must
    // outlive the options and is null until then. Each game started from the same options makes a
    // new service and points push at it.
    o.beforeFirstFrame = [&push](Main& m) {
        auto s = std::make_unique<RecordingPushService>();
        push = s.get();
        m.app.setPushService(std::move(s));
    };
    return o;
}

TEST(PushRegistration, AJapaneseIOSDeviceRegistersOnceWithOurPushHost)
{
    TempDir data;
    LocalStageServer server(data.path() / "server");
    RecordingPushService* push = nullptr;
    GameOptions o = iosDevice(server.base(), push);
    // Both games below use this folder, so the pushFlg stored by the first is what the second one
    // finds.
    o.storage = data.path() / "game";
    {
        // The inner block ends the first game completely before the second opens the same storage.
        GameFixture g(o);
        ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
        EXPECT_EQ(push->subscriptions, 1);
        EXPECT_EQ(g.main().storedInt("pushFlg"), 1);
        push->deliverToken("a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90");
        ASSERT_TRUE(g.passesUntil([&] { return server.store().pushRegistrations() == 1; }));
    }
    // The next start on the same installation registers no more.
    GameFixture g(o);
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    // push now points at the second game's service, whose counters began at zero, so these numbers
    // belong to this start alone.
    EXPECT_EQ(push->subscriptions, 0);
    EXPECT_EQ(push->notifiersMade, 0);
}

TEST(PushRegistration, TheRequestCarriesTheTokenAndTheAppsIdentifiers)
{
    MisbehavingServer server;
    server.on("/APN/regist.php", MisbehavingServer::answer("OK"));
    RecordingPushService* push = nullptr;
    GameFixture g(iosDevice(server.base(), push));
    ASSERT_GT(g.framesUntil([&] { return homeStarted(g); }), 0);
    // A space, an ampersand and an equals sign would break an unescaped query: the part after the
    // ampersand would turn into a variable of its own. Decoding gives the token back whole because
    // it was escaped when sent.
    push->deliverToken("tok en&=1");
    ASSERT_TRUE(g.passesUntil([&] { return server.requestCount() == 1; }));
    const auto seen = server.requests().front();
    EXPECT_EQ(seen.method, "GET");
    const auto vars = rt::net::UrlVariables::decode(seen.query);
    ASSERT_TRUE(vars);
    EXPECT_EQ(vars->get("registration_id"), "tok en&=1");
    EXPECT_EQ(vars->get("app_id"), "zelvo-push");
    EXPECT_EQ(vars->get("client_id"), "1");
    EXPECT_EQ(vars->get("apn_div"), "production");
}

// One registration object on its own application.
struct Registration {
    explicit Registration(const std::string& descriptor)
        : app(std::make_unique<rt::ManualClock>(), std::make_unique<rt::HeadlessPlatform>(), rt::Settings("T", {}),
              rt::DeviceInfo{})
    {
        // The descriptor must be on disk before make() is called, as the environment is already
        // known on the new object.
        std::ofstream(dir.path() / "app.xml") << descriptor;
        auto s = std::make_unique<RecordingPushService>();
        push = s.get();
        app.setPushService(std::move(s));
        // Far from zero, so a last-subscription time that begins at 0 could not hold back the
        // first call.
        clock().advance(1'700'000'000'000);
    }
    rt::ManualClock& clock() { return static_cast<rt::ManualClock&>(app.clock()); }
    // The object is given references to app and http and a pointer to log, so it must be destroyed
    // before this Registration. The tests ensure that by declaring it later.
    std::unique_ptr<VxPushIOS> make()
    {
        auto p = std::make_unique<VxPushIOS>(app, http, (dir.path() / "app.xml").string(), "id", "1", "");
        p->log = &log;
        return p;
    }
    // The order matters: http is built from app and has to follow it, and members are destroyed in
    // reverse, so http goes before app and the folder goes last.
    TempDir dir;
    rt::Application app;
    rt::net::HttpClient http{app};
    RecordingPushService* push = nullptr;
    std::string log;
};

TEST(PushRegistration, ASecondRegistWithinAMinuteSubscribesOnce)
{
    Registration r("<a><string>development</string></a>");
    auto p = r.make();
    EXPECT_EQ(p->apn_div, "development");
    p->_regist();
    // The calls come at 0, 59 and 60 seconds. The one at 59 is dropped and does not restart the
    // minute, since the one at 60 is measured from the first and goes through; exactly 60 seconds
    // is enough.
    r.clock().advance(59'000);
    p->_regist();
    EXPECT_EQ(r.push->subscriptions, 1);
    r.clock().advance(1'000);
    p->_regist();
    EXPECT_EQ(r.push->subscriptions, 2);
}

TEST(PushRegistration, NothingIsSubscribedWithoutAnEnvironmentOrNotificationStyles)
{
    // The sole entry is commented out, so the environment is empty. No notifier is made, and
    // _regist must cope with its absence.
    Registration none("<a><!--<string>production</string>--></a>");
    auto p = none.make();
    EXPECT_EQ(p->apn_div, "");
    EXPECT_FALSE(p->notifier);
    p->_regist();
    EXPECT_EQ(none.push->notifiersMade, 0);
    EXPECT_EQ(none.push->subscriptions, 0);

    Registration styleless("<a><string>production</string></a>");
    // Emptied before make(), so the object never sees a style. The environment is valid here,
    // which leaves the missing styles as the one reason not to subscribe.
    styleless.push->styles.clear();
    auto q = styleless.make();
    q->_regist();
    EXPECT_EQ(styleless.push->subscriptions, 0);

    // A notification with data and no log attached changes nothing.
    q->log = nullptr;
    styleless.push->deliver(rt::RemoteNotification{"notification", false, false, {{"msg", "hi"}}});
}

} // namespace
