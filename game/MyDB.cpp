#include "game/MyDB.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "game/Main.h"
#include "game/SaveSlot.h"
#include "game/common/MyFile.h"
#include "game/common/MyUtil.h"
#include "game/scenes/lists/DefListScene.h"
#include "game/scenes/news/MavuTListScene.h"
#include "game/scenes/pre/PreScene.h"
#include "game/scenes/sakusei/SakuseiScene.h"
#include "game/sharing/ServerReplies.h"
#include "runtime/app/Application.h"
#include "runtime/net/Base64.h"
#include "runtime/net/HttpClient.h"

namespace {

using rt::net::HttpOutcome;
using rt::net::HttpReply;
using rt::net::HttpRequest;
using rt::net::UrlVariables;

HttpRequest sharingPost(const std::string& domain, const std::string& path, UrlVariables variables,
                        std::int64_t timeoutMs, std::size_t maxReply)
{
    HttpRequest r;
    r.method = rt::net::HttpMethod::Post;
    r.url = domain + path + MyDB::cacheBuster();
    r.variables = std::move(variables);
    r.timeoutMs = timeoutMs;
    r.maxReplyBytes = maxReply;
    return r;
}

// A step of a reply's handling that touches a screen: a fault there is the
// screen's, so it is reported and the stored result stands.
template <class Step>
void onScreen(const char* what, Step&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvo: %s: the screen could not show it: %s\n", what, e.what());
    }
}

// Reads and checks a reply and writes what it holds; false when the reply was
// refused or bad, or anything went wrong on the way (nothing is then written
// unless the write itself failed half-way).
template <class Apply>
bool applied(const char* what, Apply&& apply)
{
    try {
        return apply();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvo: %s: reply not taken: %s\n", what, e.what());
        return false;
    }
}

// A list screen still live when its fetch settles: built again from what
// arrived, or told of the failure.
template <class ListScreen>
void showListOutcome(Main& main, const char* what, bool ok, void (Main::*rebuild)())
{
    ListScreen* s = main.screen<ListScreen>();
    if (!s) return;
    onScreen(what, [&] {
        if (ok) {
            (main.*rebuild)();
        } else {
            s->fetchFailed();
        }
    });
}

// The stored entry of the stage with this id, if the stored list holds one.
const nlohmann::json* storedEntry(const nlohmann::json& stored, const std::string& hash)
{
    if (!stored.is_array()) return nullptr;
    for (const auto& e : stored) {
        if (!e.is_object()) continue;
        const auto h = e.find("hash");
        if (h != e.end() && h->is_string() && h->get_ref<const std::string&>() == hash) return &e;
    }
    return nullptr;
}

// The official list of a reply merged with the stored one: a stage the
// store already holds keeps its entry whole (grids, skin, clear mark, best
// time), a new one starts uncleared; stages the reply no longer names go.
nlohmann::json mergedOfficialList(const std::vector<sharing::OfficialRecord>& records, const nlohmann::json& stored)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : records) {
        if (const nlohmann::json* kept = storedEntry(stored, r.hash)) {
            list.push_back(*kept);
            continue;
        }
        list.push_back({{"hash", r.hash},
                        {"data", MainStores::strToArray(r.data)},
                        {"param1", MainStores::strToArray(r.param1)},
                        {"param2", MainStores::strToArray(r.param2)},
                        {"skin_no", r.skin_no},
                        {"clear", 0},
                        {"time", 0}});
    }
    return list;
}

// The slot still holds the stage that was sent: it was not erased (its
// layers are there and its save version did not fall back) and its stage id
// is still the one sent.
bool slotStillSent(const SaveSlot& slot, const std::string& sentId, int sentSaveVer)
{
    return !slot.no().is_null() && slot.save_ver() >= sentSaveVer && slot.hash() == sentId;
}

} // namespace

std::string MyDB::cacheBuster()
{
    return "?" + std::to_string(MyUtil::xGetRandom(1, 9999) + MyUtil::xGetRandom(1, 9999));
}

void MyDB::_install(const std::string& domain, const std::string& appName, Main& main, int os)
{
    if (main.installPingId != 0 && main.http().pending(main.installPingId)) return;
    HttpRequest r;
    r.url = domain + "/install/" + appName + "_install.php?ram=" + std::to_string(MyUtil::xGetRandom(1, 99999)) +
            "&os=" + std::to_string(os);
    r.timeoutMs = kInstallTimeoutMs;
    r.maxReplyBytes = kSmallReplyMax;
    main.installPingId = main.http().send(std::move(r), [&main](HttpReply reply) {
        main.installPingId = 0;
        // Whatever the reply holds, it counts; a failure leaves the ping for a later home start.
        if (!reply.ok()) return;
        main.storeInt("install", 1);
        main.flushMainStore();
    });
}

void MyDB::_get_def_data(const std::string& domain, Main& main)
{
    auto request = sharingPost(domain, "/api_ver3/get_def_data_ver3.php", {}, kListTimeoutMs, kListReplyMax);
    main.http().send(std::move(request), [&main](HttpReply reply) {
        const bool ok = reply.ok() && applied("official list", [&] {
            const auto records = sharing::readOfficialList(reply.body);
            if (!records) return false;
            main.so_def.set("log_array", mergedOfficialList(*records, main.so_def.value("log_array")));
            main.so_def.flush();
            main.storeInt("ins_data", 3);
            main.flushMainStore();
            return true;
        });
        showListOutcome<DefListScene>(main, "official list", ok, &Main::toDefList);
    });
}

void MyDB::_get_mavutter_data(const std::string& domain, Main& main)
{
    auto request = sharingPost(domain, "/api_ver3/get_mavutter_ver3.php", {}, kListTimeoutMs, kNewsReplyMax);
    main.http().send(std::move(request), [&main](HttpReply reply) {
        const bool ok = reply.ok() && applied("news", [&] {
            const auto posts = sharing::readNewsList(reply.body);
            if (!posts) return false;
            nlohmann::json list = nlohmann::json::array();
            for (const auto& p : *posts) list.push_back({{"date", p.date}, {"hash", p.hash}, {"msg", p.msg}});
            main.mavutterDataArray = std::move(list);
            main.so.set("mavutterdate", main.app.clock().unixSeconds());
            main.flushMainStore();
            return true;
        });
        showListOutcome<MavuTListScene>(main, "news", ok, &Main::toMavuTList);
    });
}

void MyDB::_regist_data(const std::string& domain, const nlohmann::json& data, const nlohmann::json& param1,
                        const nlohmann::json& param2, const std::string& hash, Main& main, int slotNo, int skin_no,
                        UploadDone done)
{
    // Without its picture the stage is not sent: the network-error report
    // comes at once.
    std::optional<rt::ByteArray> png;
    try {
        png = MyFile(SaveSlot::thumbnailName(slotNo)).read();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvo: upload of slot %d: its picture cannot be read: %s\n", slotNo, e.what());
    }
    if (!png) {
        if (done) done(UploadOutcome::NetworkError);
        return;
    }
    UrlVariables v{{"data", MainStores::arrayToStr(data)},
                   {"param1", MainStores::arrayToStr(param1)},
                   {"param2", MainStores::arrayToStr(param2)},
                   {"hash", hash},
                   {"skin_no", std::to_string(skin_no)},
                   {"img", rt::net::base64Encode(std::string_view(
                               reinterpret_cast<const char*>(png->data()), png->size()))}};
    // The version this upload carries: a save made while it is under way is
    // not on the server.
    const int sentSaveVer = main.slot(slotNo).save_ver();
    auto request = sharingPost(domain, "/api_ver3/send_game_data_ver3.php", std::move(v), kStageTimeoutMs,
                               kSmallReplyMax);
    main.http().send(std::move(request), [&main, slotNo, hash, sentSaveVer, done = std::move(done)](HttpReply reply) {
        UploadOutcome outcome = UploadOutcome::NetworkError;
        if (reply.ok()) {
            outcome = applied("upload", [&] {
                          const auto id = sharing::readUploadReply(reply.body);
                          if (!id) return false;
                          SaveSlot slot = main.slot(slotNo);
                          if (slotStillSent(slot, hash, sentSaveVer)) {
                              slot.set_server_ver(sentSaveVer);
                              slot.set_hash(*id);
                              main.flushMainStore();
                          } else {
                              std::fprintf(stderr,
                                           "zelvo: upload of slot %d: the slot changed meanwhile; nothing stored\n",
                                           slotNo);
                          }
                          return true;
                      })
                          ? UploadOutcome::Uploaded
                          : UploadOutcome::Refused;
        }
        // A live editor shows the slot's marks as now stored, whichever
        // screen sent the upload (a test play left for the editor, say).
        if (outcome == UploadOutcome::Uploaded) {
            if (SakuseiScene* editor = main.screen<SakuseiScene>()) onScreen("upload", [&] { editor->stat_check(); });
        }
        if (done) onScreen("upload", [&] { done(outcome); });
    });
}

void MyDB::_select_data(const std::string& domain, Main& main, const std::string& hash)
{
    const std::uint64_t choice = ++main.stageChoiceNo;
    const char* path = hash.empty() ? "/api_ver3/select_ram_data_ver3.php" : "/api_ver3/select_data_ver3.php";
    auto request = sharingPost(domain, path, UrlVariables{{"hash", hash}}, kStageTimeoutMs, kStageReplyMax);
    main.http().send(std::move(request), [&main, choice](HttpReply reply) {
        // Overtaken by a later choice, or a stage is being played: this reply
        // is no longer what the player asked for.
        if (choice != main.stageChoiceNo || main.playUnderWay()) return;
        int frame = PreScene::kPopNetworkError;
        if (reply.ok()) {
            const bool ok = applied("stage fetch", [&] {
                auto stage = sharing::readStageReply(reply.body);
                if (!stage) return false;
                main.chooseStage(stage->hash, std::move(stage->data), std::move(stage->param1),
                                 std::move(stage->param2), stage->skin_no);
                return true;
            });
            frame = ok ? PreScene::kPopLoaded : PreScene::kPopRefused;
        }
        if (PreScene* s = main.screen<PreScene>()) {
            onScreen("stage fetch", [&] {
                if (frame == PreScene::kPopLoaded) {
                    s->stageArrived();
                } else {
                    s->showPop(frame);
                }
            });
        }
    });
}

void MyDBServices::_install(const std::string& domain, const std::string& appName, int osKind)
{
    MyDB::_install(domain, appName, main_, osKind);
}

void MyDBServices::_regist_data(const std::string& actionDomain, const nlohmann::json& haitiNo,
                                const nlohmann::json& haitiPram1, const nlohmann::json& haitiPram2,
                                const std::string& stageId, int slotNo, int skin_no,
                                std::function<void(UploadOutcome)> done)
{
    MyDB::_regist_data(actionDomain, haitiNo, haitiPram1, haitiPram2, stageId, main_, slotNo, skin_no, std::move(done));
}
