#pragma once
// The whole game with its real ads against a server on loopback.
#include <functional>
#include <string>

#include "game/Appjisha.h"
#include "game/Zengamen.h"
#include "game/common/AdWide.h"
#include "runtime/web/WebView.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LocalStageServer.h"
#include "tests/support/MisbehavingServer.h"
#include "tests/support/TempDir.h"

// Moves the clock by whole seconds, one loop pass a second, as the ads'
// one-second clock sees them.
void passSeconds(GameFixture& g, int seconds);

// Options for a game whose API host (ad pages, the ad-source check) is the
// given server, posing as a device of the given language. Unless `firstRun`,
// the push step of the first home start counts as done, so that start
// offers the full-screen ad.
GameOptions adGame(const std::string& apiHost, const std::string& language = "ja", bool firstRun = false);

// The game against our server, its data in a temporary folder.
struct WithOurServer {
    explicit WithOurServer(const std::string& language = "ja", bool firstRun = false)
        : server(data.path() / "server"), g(adGame(server.base(), language, firstRun)) {}
    Main& main() { return g.main(); }
    TempDir data;
    LocalStageServer server;
    GameFixture g;
};

// Main's real ad objects.
AdWide& banner(GameFixture& g);
AdWide& rectangle(GameFixture& g);
Zengamen& fullScreenAd(GameFixture& g);
Appjisha& ownApps(GameFixture& g);

// A web-view ad's page is shown in its rectangle (not parked above the stage).
bool shown(const AdWide& ad);
// An overlay's page is shown (its port is not empty).
bool shown(const AdOverlayPage& page);
// How many requests of the path the server has received.
std::size_t requestsFor(const MisbehavingServer& server, const std::string& path);
// A view's port as "x,y wxh".
std::string port(const rt::web::WebView& view);
