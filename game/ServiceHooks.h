#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {
class LocalStore;
}

// The services the screen manager and the start-up call into that live in
// their own parts of the game (ads, the stage-server client). Main holds them
// as pointers; a missing one is a service this build does not carry, and a
// test may put a recording double in its place.

// An overlay ad: the full-screen ad offered at the first home start of a
// run, or the own-apps overlay of the home screen.
class OverlayAdHook {
public:
    virtual ~OverlayAdHook() = default;
    virtual void _start() = 0;
    // True while the overlay wants its page shown (from _start() until it
    // closes); the banner and the rectangle stay parked meanwhile.
    virtual bool isStarted() const = 0;
    // A full screen switch: the page stops and the overlay moves off the
    // stage, and nothing is reported to Main.
    virtual void parkForSwitch() = 0;
};

// The banner or the rectangle as a web-view ad of our own, as Main's ad
// routing places, starts and stops it and the background and the overlay ads
// pause and resume it.
class WebViewAdHook {
public:
    virtual ~WebViewAdHook() = default;
    // The top-banner placement, reloading every `reload_sec` seconds.
    virtual void _setDisplayHeaderWidth(int reload_sec) = 0;
    // Places the ad hidden and loads its page when it was never loaded or failed.
    virtual void _set(int x, int y, int width, int height, int reload_sec) = 0;
    // Shows the ad (or loads it) and keeps it reloading.
    virtual void _start() = 0;
    virtual void _stop() = 0;
    // Hides the ad and stops its reload timer.
    virtual void _chudan() = 0;
    // Shows a started, loaded ad again, reloads a started, failed one and
    // restarts its timer.
    virtual void _onActive() = 0;
    // From _start() to _stop().
    virtual bool isStarted() const = 0;
    // Whether the ad may reload on its own timer (screens other than play).
    virtual void setAutoReload(bool on) = 0;
};

// The install ping of the stage-server client; it stores `install` = 1 in
// the main store once a reply has arrived.
class InstallPingHook {
public:
    virtual ~InstallPingHook() = default;
    virtual void _install(const std::string& domain, const std::string& appName, int osKind) = 0;
};

// The banner and the rectangle ad as the screens ask for them; where each
// request goes (own web-view ad or the other network) is Main's routing.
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

// How the upload of a save slot's stage ended.
enum class UploadOutcome {
    Uploaded,     // the server took it: the slot's server version and stage id are stored
    Refused,      // the server answered something else, or an answer that cannot be read
    NetworkError, // no answer: the network failed or the time ran out
};

// The upload of a save slot's stage by the stage-server client, as the
// editor asks for it: the three layers as the editor holds them (31 columns
// of 21 cells), the slot's stage id ("" for a first upload), its number and
// its skin (1 to 21). The client stores what the slot's keys need on success
// and then calls `done` once, at once or later; the screen that asked checks
// that it is still live before it shows anything.
class SlotUploadHook {
public:
    virtual ~SlotUploadHook() = default;
    virtual void _regist_data(const std::string& actionDomain, const nlohmann::json& haitiNo,
                              const nlohmann::json& haitiPram1, const nlohmann::json& haitiPram2,
                              const std::string& stageId, int slotNo, int skin_no,
                              std::function<void(UploadOutcome)> done) = 0;
};
