#pragma once
#include <string>

namespace rt {
class LocalStore;
}

// The services the screen manager and the start-up call into that live in
// their own parts of the game (ads, push, the stage-server client). Main holds
// them as pointers; a missing one is a service this build does not carry.

// An overlay ad: the full-screen ad offered at the first home start of a
// run, or the own-apps overlay of the home screen.
class OverlayAdHook {
public:
    virtual ~OverlayAdHook() = default;
    virtual void _start() = 0;
    // True while the overlay wants its page shown (from _start() until it
    // closes); the banner and the rectangle stay parked meanwhile.
    virtual bool isStarted() const = 0;
};

// The banner or the rectangle as a web-view ad of our own, as the background
// and the overlay ads pause and resume it.
class WebViewAdHook {
public:
    virtual ~WebViewAdHook() = default;
    // Hides the ad and stops its reload timer.
    virtual void _chudan() = 0;
    // Shows a started, loaded ad again, reloads a started, failed one and
    // restarts its timer.
    virtual void _onActive() = 0;
};

// The banner or the rectangle of the other ad network.
class AdMobAdHook {
public:
    virtual ~AdMobAdHook() = default;
    virtual void hideBanner() = 0;
};

// The one-time push registration of the first home start.
class PushHook {
public:
    virtual ~PushHook() = default;
    virtual void _regist(const std::string& pushAppId, const std::string& pushClientId,
                         const std::string& pushDomain) = 0;
};

// The install ping of the stage-server client; it stores `install` = 1 in
// the main store once a reply has arrived.
class InstallPingHook {
public:
    virtual ~InstallPingHook() = default;
    virtual void _install(const std::string& domain, const std::string& appName, int osKind) = 0;
};

// The overlay ads and web-view ads that the screen manager parks and whose
// auto reload it switches.
class AdRoutingHook {
public:
    virtual ~AdRoutingHook() = default;
    // Both web-view ads' auto reload (true: reload on their own timer).
    virtual void setAutoReload(bool on) = 0;
    // Stops and parks a started full-screen ad and own-apps overlay.
    virtual void parkOverlayAds() = 0;
};

// The banner and the rectangle ad as the screens ask for them; where each
// request goes (own web-view ad or the other network) is the ads' own rule.
class AdRequestHook {
public:
    virtual ~AdRequestHook() = default;
    virtual void ad_banner_start() = 0;
    virtual void ad_banner_stop() = 0;
    // Gets the rectangle ready before a play's closing panel is shown.
    virtual void ad_rectan_set() = 0;
    virtual void ad_rectan_start() = 0;
    virtual void ad_rectan_stop() = 0;
};

// The pages of the game's web site opened in the browser: the share pages of
// a stage (chat app, social network, short messages), the two pages of
// short-message posts (a search, an account) and the review page.
class ShareHook {
public:
    virtual ~ShareHook() = default;
    virtual void _line(const std::string& stageId) = 0;
    virtual void _fb(const std::string& stageId) = 0;
    virtual void _tw(const std::string& stageId) = 0;
    // The posts that mention a text (the site host's name).
    virtual void _tw_search(const std::string& text) = 0;
    // The posts of an account (the game's own account name).
    virtual void _tw_user(const std::string& account) = 0;
    virtual void _review() = 0;
};
