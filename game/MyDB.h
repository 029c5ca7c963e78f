#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ServiceHooks.h"

class Main;

// The game's requests to the maker's servers other than the ads' and push's:
// the install ping on the API host, and on the sharing host the official
// list, the news, the upload of a save slot and the fetch of one stage by its
// id or at random.
//
// Static operations. Each sends one request, settled by the first of reply,
// error and time-out. Its result lands in Main and the stores whichever
// screen is live then; the popups and rebuilds touch only the screens still
// live. A reply is checked whole before anything is written, and a failure
// writes nothing. Nothing is retried: the screens' popups and reload buttons
// are the only report.
class MyDB final {
public:
    MyDB() = delete;

    static constexpr std::int64_t kListTimeoutMs = 8000;
    static constexpr std::int64_t kStageTimeoutMs = 5000;
    // The ping waits for no answer of its own; a hung one is given up after
    // this long, so a later home start can send it again.
    static constexpr std::int64_t kInstallTimeoutMs = 30000;
    // The largest replies read: a list, the news, one stage, anything else.
    static constexpr std::size_t kListReplyMax = 4u << 20;
    static constexpr std::size_t kNewsReplyMax = 1u << 20;
    static constexpr std::size_t kStageReplyMax = 256u << 10;
    static constexpr std::size_t kSmallReplyMax = 16u << 10;

    using UploadDone = std::function<void(UploadOutcome)>;

    // The install ping; `install` = 1 once any reply has come. One at a time:
    // a ping still under way makes another call do nothing.
    static void _install(const std::string& domain, const std::string& appName, Main& main, int os);
    // The official list into the def store (merged with the clear marks and
    // best times kept there), then the official list screen rebuilt.
    static void _get_def_data(const std::string& domain, Main& main);
    // The news into Main, then the news overlay rebuilt.
    static void _get_mavutter_data(const std::string& domain, Main& main);
    // Uploads the stage of save slot `slotNo` (its layers as the store holds
    // them, or as a play holds them) with the slot's thumbnail. On "OK" the
    // slot's server version becomes the save version read now and its stage
    // id the one returned, unless the slot was erased or given another id
    // meanwhile. `done` is called once: when the reply settles, or at once
    // when the slot has no picture to send (nothing is sent then).
    static void _regist_data(const std::string& domain, const nlohmann::json& data, const nlohmann::json& param1,
                             const nlohmann::json& param2, const std::string& hash, Main& main, int slotNo,
                             int skin_no, UploadDone done);
    // Fetches a stage by its id, or at random when `hash` is "", into Main's
    // current stage. Only the latest choice of a stage lands: the reply of a
    // fetch overtaken by another fetch or another choice, or one that comes
    // while a stage is being played, changes nothing and shows nothing.
    static void _select_data(const std::string& domain, Main& main, const std::string& hash);

    // "?" and the sum of two draws of 1 to 9999, with no name: the end of
    // every sharing-host address.
    static std::string cacheBuster();
};

// MyDB as the services Main calls into: the install ping of a home start and
// the upload of a save slot (the editor's, and the play screen's after a
// test clear).
class MyDBServices final : public InstallPingHook, public SlotUploadHook {
public:
    explicit MyDBServices(Main& main) : main_(main) {}
    void _install(const std::string& domain, const std::string& appName, int osKind) override;
    void _regist_data(const std::string& actionDomain, const nlohmann::json& haitiNo, const nlohmann::json& haitiPram1,
                      const nlohmann::json& haitiPram2, const std::string& stageId, int slotNo, int skin_no,
                      std::function<void(UploadOutcome)> done) override;

private:
    Main& main_;
};
