#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {
class LocalStore;
}

// The services the screen manager and the start-up call into that live in
// their own parts of the game (ads, push, the stage-server client). Main holds
// them as pointers; a missing one is a service this build does not carry.

// The full-screen ad offered at the first home start of a run.
class FullScreenAdHook {
public:
    virtual ~FullScreenAdHook() = default;
    virtual void _start() = 0;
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

// The share pages of a stage: the chat app, the social network and the short
// message service, each given the stage id.
class ShareHook {
public:
    virtual ~ShareHook() = default;
    virtual void _line(const std::string& stageId) = 0;
    virtual void _fb(const std::string& stageId) = 0;
    virtual void _tw(const std::string& stageId) = 0;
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
