// The API and push hosts: the ad-source switch the operator sets in a file,
// the house-ad pages (plain HTML, no scripts), the own-apps and review pages,
// and the push registration, which records what a device sends.
#include <httplib.h>

#include <ctime>

#include "runtime/net/UrlVariables.h"
#include "server/OperatorFiles.h"
#include "server/Pages.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/StageStore.h"

namespace stageserver {

namespace {

// A query value of printable ASCII within the cap (empty when allowed).
bool plainValue(const std::string& v, std::size_t cap, bool mayBeEmpty = false) {
    if ((v.empty() && !mayBeEmpty) || v.size() > cap) return false;
    for (const char c : v)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

} // namespace

void addAdEndpoints(Routes& routes, ServerContext& ctx) {
    routes.get("/api_v1/check_ad_stat_zelvO.php", [&ctx](const httplib::Request&, httplib::Response& res) {
        replyText(res, rt::net::UrlVariables{{"other", std::to_string(ctx.files.current()->adSource)}}.encode());
    });

    const std::pair<const char*, const char*> staticPages[] = {
        {"/ad/zelvO/zelvO_fotter.php", "banner"},
        {"/ad/zelvO/zelvO_600_500.php", "rectangle"},
        {"/app_cm/300x250_disp_ver2.php", "fullscreen"},
        {"/prof/index_width.php", "ownapps"},
        {"/api_v1/review.php", "review"},
    };
    for (const auto& [path, page] : staticPages) {
        routes.get(path, [&ctx, name = std::string(page)](const httplib::Request&, httplib::Response& res) {
            res.set_header("Cache-Control", "no-cache");
            replyHtml(res, ctx.pages.page(name));
        });
    }

    routes.get("/APN/regist.php", [&ctx](const httplib::Request& req, httplib::Response& res) {
        // The app's push identifier is a setting of the game and may be left empty there.
        const std::size_t cap = ctx.limits.maxQueryValueBytes;
        PushRegistration reg{req.get_param_value("registration_id"), req.get_param_value("app_id"),
                             req.get_param_value("client_id"), req.get_param_value("apn_div")};
        const bool ok = plainValue(reg.registrationId, cap) && plainValue(reg.appId, cap, true) &&
                        plainValue(reg.clientId, cap) && (reg.apnDiv == "production" || reg.apnDiv == "development");
        if (!ok) return replyText(res, "NG", 400);
        ctx.store.recordPush(reg, static_cast<std::int64_t>(std::time(nullptr)));
        replyText(res, "OK");
    });
}

} // namespace stageserver
