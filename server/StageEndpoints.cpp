// The stage protocol: every request is a form POST answered with form
// variables ("ret" and the stage's fields), or with records joined by "@"
// (official list) or "@%@" (news). A request the protocol refuses gets
// "ret=NG" with status 200, as the game expects of a refusal; a body that is
// not a form at all gets status 400.
#include <httplib.h>

#include <ctime>
#include <random>

#include "runtime/net/Base64.h"
#include "runtime/net/UrlVariables.h"
#include "server/OperatorFiles.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/StageRules.h"
#include "server/StageStore.h"

namespace stageserver {

using rt::net::UrlVariables;

namespace {

const std::string kRefused = "ret=NG";

// A stage's fields, as an official list's record carries them.
std::string officialRecord(const Stage& s) {
    return UrlVariables{{"hash", s.id},
                        {"data", s.data},
                        {"param1", s.param1},
                        {"param2", s.param2},
                        {"skin_no", std::to_string(s.skin)}}
        .encode();
}

// A fetch's answer: "ret=OK", then the stage's fields as in the official list.
std::string stageReply(const Stage& s) { return "ret=OK&" + officialRecord(s); }

// The message goes out percent-encoded once more: the game decodes it twice.
std::string newsRecord(const NewsPost& p) {
    return UrlVariables{{"date", p.date}, {"hash", p.stage}, {"msg", rt::net::percentEncode(p.message)}}.encode();
}

std::uint64_t draw(std::uint64_t below) {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_int_distribution<std::uint64_t>(0, below - 1)(engine);
}

// An upload's fields, checked whole; nothing when any of them is wrong.
struct Upload {
    std::string knownId;
    Stage stage;
    std::string png;
};

std::optional<Upload> readUpload(const UrlVariables& form, const Limits& limits, std::string& why) {
    Upload up;
    up.knownId = form.get("hash").value_or("");
    if (!up.knownId.empty() && !isStageId(up.knownId)) return why = "hash is not a stage id", std::nullopt;
    const auto data = form.get("data");
    const auto param1 = form.get("param1");
    const auto param2 = form.get("param2");
    if (!data || !param1 || !param2 || !isStageText(*data) || !isStageText(*param1) || !isStageText(*param2))
        return why = "a layer is not 31 columns of 10 cells", std::nullopt;
    const auto skin = parseSkin(form.get("skin_no").value_or(""));
    if (!skin) return why = "skin_no is not 0 to 21", std::nullopt;
    const std::string img = form.get("img").value_or("");
    if (img.size() > (limits.maxPictureBytes + 2) / 3 * 4) return why = "picture too large", std::nullopt;
    if (!img.empty()) {
        auto png = rt::net::base64Decode(img);
        if (!png || !isPng(*png)) return why = "img is not the Base64 of a PNG", std::nullopt;
        up.png = std::move(*png);
    }
    up.stage = Stage{"", *data, *param1, *param2, *skin};
    return up;
}

} // namespace

void addStageEndpoints(Routes& routes, ServerContext& ctx) {
    routes.post("/api_ver3/get_def_data_ver3.php", [&ctx](const httplib::Request&, httplib::Response& res,
                                                          const std::string&) {
        const auto content = ctx.files.current();
        std::string out;
        for (const auto& s : content->official) {
            if (!out.empty()) out.push_back('@');
            out += officialRecord(s.stage);
        }
        replyText(res, out);
    });

    routes.post("/api_ver3/get_mavutter_ver3.php", [&ctx](const httplib::Request&, httplib::Response& res,
                                                          const std::string&) {
        const auto content = ctx.files.current();
        std::string out;
        for (const auto& p : content->news) {
            if (!out.empty()) out += "@%@";
            out += newsRecord(p);
        }
        replyText(res, out);
    });

    routes.post("/api_ver3/send_game_data_ver3.php", [&ctx](const httplib::Request& req, httplib::Response& res,
                                                            const std::string& body) {
        const auto form = UrlVariables::decode(body);
        if (!form) return replyText(res, kRefused, 400);
        std::string why;
        const auto up = readUpload(*form, ctx.limits, why);
        if (!up) {
            ctx.log("upload from " + req.remote_addr + " refused: " + why);
            return replyText(res, kRefused);
        }
        // Stored and committed before the answer: an "OK" is never taken back.
        const std::string id = ctx.store.save(up->knownId, up->stage, up->png);
        replyText(res, UrlVariables{{"ret", "OK"}, {"hash", id}}.encode());
    });

    routes.post("/api_ver3/select_data_ver3.php", [&ctx](const httplib::Request&, httplib::Response& res,
                                                         const std::string& body) {
        const auto form = UrlVariables::decode(body);
        if (!form) return replyText(res, kRefused, 400);
        const std::string id = form->get("hash").value_or("");
        if (!isStageId(id)) return replyText(res, kRefused);
        const auto content = ctx.files.current();
        if (const OfficialStage* s = content->officialStage(id)) return replyText(res, stageReply(s->stage));
        const auto stored = ctx.store.find(id);
        replyText(res, stored ? stageReply(*stored) : kRefused);
    });

    routes.post("/api_ver3/select_ram_data_ver3.php", [&ctx](const httplib::Request&, httplib::Response& res,
                                                             const std::string& body) {
        if (!UrlVariables::decode(body)) return replyText(res, kRefused, 400);
        // Every stage, official or uploaded, is as likely as any other.
        const auto content = ctx.files.current();
        const auto official = static_cast<std::uint64_t>(content->official.size());
        const auto uploaded = static_cast<std::uint64_t>(ctx.store.count());
        if (official + uploaded == 0) return replyText(res, kRefused);
        const std::uint64_t pick = draw(official + uploaded);
        if (pick < official) return replyText(res, stageReply(content->official[pick].stage));
        const auto stored = ctx.store.at(static_cast<std::int64_t>(pick - official));
        replyText(res, stored ? stageReply(*stored) : kRefused);
    });

    routes.get("/install/zelvo_install.php", [&ctx](const httplib::Request& req, httplib::Response& res) {
        const std::string os = req.get_param_value("os");
        if (os != "1" && os != "2") return replyText(res, "NG", 400);
        ctx.store.recordInstall(os[0] - '0', static_cast<std::int64_t>(std::time(nullptr)) / 86400);
        replyText(res, "OK");
    });
}

} // namespace stageserver
