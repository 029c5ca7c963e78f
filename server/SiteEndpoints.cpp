// The site host: the site's home page in both languages, each stage's own
// page and picture, and the share pages the game opens in the browser. The
// share pages do not talk to any social network: they show the stage and its
// address for the player to pass on.
#include <httplib.h>

#include <sstream>

#include "server/FileBytes.h"
#include "server/OperatorFiles.h"
#include "server/Pages.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/StageRules.h"
#include "server/StageStore.h"

namespace stageserver {

namespace {

// Both languages fill this struct by position, so a new field needs its text at the same place in
// both tables; one left out at the end would be a null pointer. The strings lang, home and
// gamePage go into the markup as they stand, while the display texts pass through htmlEscape where
// they are used.
struct SiteTexts {
    const char* lang;
    const char* home;     // the site's home in this language
    const char* gamePage; // a stage's page, followed by its id
    const char* tagline;
    const char* welcome;
    const char* officialHeading;
    const char* newsHeading;
    const char* stage;
    const char* idLabel;
    const char* howToPlay;
    const char* noPicture;
    const char* unknownTitle;
    const char* unknownText;
    const char* shareTitle;
    const char* shareLead;
    const char* addressLabel;
    const char* noNews;
    const char* footer;
};

constexpr SiteTexts kJapanese{
    "ja",
    "/",
    "/game.php?id=",
    "ステージをつくって、あそんで、みんなとシェアしよう",
    "31×10マスのステージを自由につくれるアクションゲーム。ほかのプレイヤーのステージにも挑戦しよう。",
    "オフィシャルステージ",
    "お知らせ",
    "ステージ",
    "ステージID",
    "ゲームの「みんなのステージ」でこのIDを貼りつけると、このステージであそべます。",
    "画像なし",
    "ステージが見つかりません",
    "このIDのステージはサーバーにありません。IDをもう一度たしかめてください。",
    "ステージをシェア",
    "このステージのアドレスを友だちに送ろう。",
    "アドレス",
    "お知らせはまだありません。",
    "zelvo ステージサーバー",
};

constexpr SiteTexts kEnglish{
    "en",
    "/en/",
    "/en/game.php?id=",
    "Build stages, play them, share them",
    "An action game where you build your own 31 by 10 stages. Try the stages other players made, too.",
    "Featured stages",
    "News",
    "Stage",
    "Stage ID",
    "Paste this ID into Shared stages in the game to play this stage.",
    "no picture",
    "Stage unknown",
    "There is no stage with this ID on the server. Check the ID and try again.",
    "Share this stage",
    "Send your friends the address of this stage.",
    "Address",
    "No news yet.",
    "zelvo stage server",
};

// Looks only at the start of the header: "ja-JP,en;q=0.8" gives Japanese, "en,ja" gives English,
// and so does a missing header. Quality values are not weighed.
const SiteTexts& byBrowser(const httplib::Request& req) {
    return req.get_header_value("Accept-Language").rfind("ja", 0) == 0 ? kJapanese : kEnglish;
}

// `body` is inserted as finished markup, so callers must escape the plain text inside it. `title`
// is plain text and is escaped here; escaping it before the call would show the entities to the
// reader.
std::string layout(const ServerContext& ctx, const SiteTexts& t, const std::string& title, const std::string& body) {
    return ctx.pages.fill("site", {{"lang", t.lang},
                                   {"title", htmlEscape(title)},
                                   {"home", t.home},
                                   {"tagline", htmlEscape(t.tagline)},
                                   {"content", body},
                                   {"footer", htmlEscape(t.footer)}});
}

// Every HTML page of the site, the 404 page included, goes out through here, which is what puts
// the same policy on all of them.
void replyPage(const ServerContext& ctx, httplib::Response& res, const SiteTexts& t, const std::string& title,
               const std::string& body, int status = 200) {
    // The news posts carry the operator's markup: nothing but this host's own pictures and styles run here.
    res.set_header("Content-Security-Policy", "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'");
    replyHtml(res, layout(ctx, t, title, body), status);
}

// A stage the server knows, with what its pages show.
struct Known {
    // Has passed isStageId, so it is 32 letters and digits and can go into addresses and markup
    // without escaping.
    std::string id;
    // Plain text, not yet escaped; the code that prints it does that.
    std::string title;
    bool picture = false;
};

// Official stages are asked first, so they win over an upload with the same id. Nothing comes back
// for a malformed id, which never reaches the store, or for an id that neither side knows.
std::optional<Known> lookUp(ServerContext& ctx, const std::string& id, const SiteTexts& t) {
    if (!isStageId(id)) return std::nullopt;
    const auto content = ctx.files.current();
    if (const OfficialStage* s = content->officialStage(id))
        return Known{id, s->title.empty() ? std::string(t.stage) : s->title, !s->picture.empty()};
    if (!ctx.store.find(id)) return std::nullopt;
    // Uploads are shown without a title of their own, so the first 8 of the id's 32 characters
    // tell them apart, as in "Stage 1a2b3c4d".
    return Known{id, std::string(t.stage) + " " + id.substr(0, 8), ctx.store.hasPicture(id)};
}

// `below` is finished markup placed inside the card under the table. The share pages use it for
// the address; plain stage pages pass an empty string.
std::string stageCard(const SiteTexts& t, const Known& k, const std::string& below) {
    std::ostringstream h;
    h << "<div class=\"card\"><table><tr><td class=\"pic\">";
    if (k.picture) {
        // This address is answered by picture(), which expects exactly the id followed by ".png".
        h << "<img src=\"/img/" << k.id << ".png\" width=\"310\" height=\"310\" alt=\"\">";
    } else {
        h << "<div class=\"none\">" << htmlEscape(t.noPicture) << "</div>";
    }
    h << "</td><td class=\"meta\"><h2>" << htmlEscape(k.title) << "</h2><p class=\"label\">" << htmlEscape(t.idLabel)
      << "</p><p class=\"id\">" << k.id << "</p><p>" << htmlEscape(t.howToPlay) << "</p></td></tr></table>" << below
      << "</div>";
    return h.str();
}

std::string newsList(const SiteTexts& t, const OperatorContent& content) {
    std::ostringstream h;
    h << "<h2>" << htmlEscape(t.newsHeading) << "</h2>";
    if (content.news.empty()) h << "<p>" << htmlEscape(t.noNews) << "</p>";
    h << "<ul class=\"news\">";
    for (const auto& p : content.news) {
        // The message is the one part written unescaped, because it may contain markup. It sits
        // inside the link to the post's stage.
        h << "<li><span class=\"date\">" << htmlEscape(p.date) << "</span> <a href=\"" << t.gamePage << htmlEscape(p.stage)
          << "\">" << p.message << "</a></li>";
    }
    h << "</ul>";
    return h.str();
}

void home(ServerContext& ctx, httplib::Response& res, const SiteTexts& t) {
    // Fetched once and used for both the stage list and the news, so the page shows one state of
    // the operator's files.
    const auto content = ctx.files.current();
    std::ostringstream h;
    h << "<p class=\"lead\">" << htmlEscape(t.welcome) << "</p><h2>" << htmlEscape(t.officialHeading)
      << "</h2><ol class=\"stages\">";
    for (const auto& s : content->official) {
        h << "<li><a href=\"" << t.gamePage << s.stage.id << "\">"
          << htmlEscape(s.title.empty() ? std::string(t.stage) : s.title) << "</a></li>";
    }
    h << "</ol>" << newsList(t, *content);
    replyPage(ctx, res, t, "zelvo", h.str());
}

// Serves both the stage's own page and the share pages. `share` changes the heading and adds a
// lead and the address; the lookup, the card and the 404 answer are the same.
void stagePage(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, const SiteTexts& t,
               const std::string& id, bool share) {
    const auto known = lookUp(ctx, id, t);
    if (!known) {
        return replyPage(ctx, res, t, t.unknownTitle,
                         "<h1>" + htmlEscape(t.unknownTitle) + "</h1><p>" + htmlEscape(t.unknownText) + "</p>", 404);
    }
    std::string extra;
    if (share) {
        const std::string address = "http://" + req.get_header_value("Host") + t.gamePage + known->id;
        extra = "<p class=\"label\">" + htmlEscape(t.addressLabel) + "</p><p class=\"address\">" + htmlEscape(address) +
                "</p>";
    }
    const std::string heading = share ? t.shareTitle : known->title;
    const std::string lead = share ? "<p class=\"lead\">" + htmlEscape(t.shareLead) + "</p>" : "";
    replyPage(ctx, res, t, heading, "<h1>" + htmlEscape(heading) + "</h1>" + lead + stageCard(t, *known, extra));
}

void picture(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
    // "/img/<id>.png"
    const std::string name = req.path.substr(5);
    // The name must be exactly 36 characters, 32 of id and 4 of ".png". Anything else leaves the
    // id empty, which isStageId refuses, so the request ends in the 404 below.
    const std::string id = name.size() == kIdLength + 4 && name.ends_with(".png") ? name.substr(0, kIdLength) : "";
    std::optional<std::string> png;
    if (isStageId(id)) {
        const auto content = ctx.files.current();
        const OfficialStage* official = content->officialStage(id);
        // An official stage's picture is read from its file. Uploads, and official stages without
        // a picture, are looked up in the store.
        png = official && !official->picture.empty() ? readFileBytes(official->picture) : ctx.store.picture(id);
    }
    if (!png) return replyText(res, "no such picture", 404);
    // Set only once a picture was found. A replaced picture can take up to 300 seconds to show in
    // a browser that has the old one.
    res.set_header("Cache-Control", "public, max-age=300");
    res.set_content(*png, "image/png");
}

} // namespace

// The handlers keep a reference to `ctx`, so it must outlive the routes.
void addSiteEndpoints(Routes& routes, ServerContext& ctx) {
    routes.get("/", [&ctx](const httplib::Request&, httplib::Response& res) { home(ctx, res, kJapanese); });
    routes.get("/en/", [&ctx](const httplib::Request&, httplib::Response& res) { home(ctx, res, kEnglish); });
    routes.get("/en", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/en/"); });

    const std::pair<const char*, const SiteTexts*> stagePages[] = {{"/game.php", &kJapanese},
                                                                   {"/en/game.php", &kEnglish}};
    for (const auto& [path, texts] : stagePages) {
        // The pointer is copied into the handler because the array and the loop variables are gone
        // when requests arrive. The tables it points to have static storage and stay.
        routes.get(path, [&ctx, t = texts](const httplib::Request& req, httplib::Response& res) {
            stagePage(ctx, req, res, *t, req.get_param_value("id"), false);
        });
    }
    routes.getPrefix("/img/", [&ctx](const httplib::Request& req, httplib::Response& res) { picture(ctx, req, res); });

    // These paths differ only in language. They take the stage's id from "in_msg", where the stage
    // pages above read "id".
    const std::pair<const char*, const SiteTexts*> sharePages[] = {
        {"/line.php", &kJapanese}, {"/line_en.php", &kEnglish}, {"/tw.php", &kJapanese},
        {"/tw_en.php", &kEnglish}, {"/fb.php", &kJapanese},     {"/fb_en.php", &kEnglish},
    };
    for (const auto& [path, texts] : sharePages) {
        routes.get(path, [&ctx, t = texts](const httplib::Request& req, httplib::Response& res) {
            stagePage(ctx, req, res, *t, req.get_param_value("in_msg"), true);
        });
    }
    // The site's posts and the maker's account: both are the news posts here.
    for (const char* path : {"/tw_search.php", "/tw_user.php"}) {
        // These paths have no English twin, so the browser's language header decides.
        routes.get(path, [&ctx](const httplib::Request& req, httplib::Response& res) {
            const SiteTexts& t = byBrowser(req);
            // The content returned by current() lives until the end of this statement, long enough
            // for newsList to build its text.
            replyPage(ctx, res, t, t.newsHeading, newsList(t, *ctx.files.current()));
        });
    }
}

} // namespace stageserver
