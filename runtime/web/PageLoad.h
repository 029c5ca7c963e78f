#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "runtime/app/Timers.h"
#include "runtime/web/Fetcher.h"
#include "runtime/web/Page.h"
#include "runtime/web/WebResources.h"

namespace rt {
class Application;
}

namespace rt::web {

// Why a page did not load.
struct WebError {
    enum class Kind {
        Transport,   // no whole answer: no connection, a TLS failure, a time-out, too large
        Status,      // an answer outside 2xx
        ContentType, // an answer that is not HTML
        Decode,      // a body that is not text in its charset
        Redirect,    // a redirect to nowhere fetchable, or too many of them
    };
    Kind kind = Kind::Transport;
    int status = 0;  // the HTTP status, when there was an answer
    std::string url; // the address that failed
    std::string message;
};

// One page on its way into a web view: the page's fetch and its redirects,
// the check and decoding of the answer, and the parse, done again as the
// stylesheets it names come in (a few rounds, for @import, and for a
// bounded time: a hung stylesheet is left out rather than holding the page).
// Pictures are not waited for.
//
// Each hook may destroy the load; the load touches nothing of its own after
// calling one (except after `redirecting` said yes).
class PageLoad {
public:
    struct Hooks {
        // A redirect to the address is about to be followed; false drops the
        // load, which then reports nothing more.
        std::function<bool(const std::string& url)> redirecting;
        std::function<void(std::unique_ptr<Page>)> loaded;
        std::function<void(const WebError&)> failed;
    };
    static constexpr std::size_t kMaxPageBytes = 4u << 20;
    static constexpr int kMaxRedirects = 10;
    static constexpr int kStylesheetWaitMs = 2000;
    static constexpr int kStylesheetRounds = 3;

    PageLoad(Application& app, Fetcher& fetcher, WebResources& resources, Hooks hooks);
    ~PageLoad();
    PageLoad(const PageLoad&) = delete;
    PageLoad& operator=(const PageLoad&) = delete;

    // Starts fetching the page; false when the address cannot be fetched.
    bool fetch(const std::string& url);
    // Takes the page's text as if fetched from `url`, parsed on a later pass of the loop.
    void parseLater(std::string html, std::string url);
    // A stylesheet has come or failed.
    void stylesheetSettled();

private:
    void answered(FetchResult r);
    void fail(WebError::Kind kind, int status, std::string message);
    void parse();
    void finish();

    Application& app_;
    Fetcher& fetcher_;
    WebResources& resources_;
    Hooks hooks_;
    std::string url_;
    std::string html_;
    std::unique_ptr<Page> page_;
    FetchId fetch_ = 0;
    TimerId timer_ = 0;
    int redirects_ = 0;
    int rounds_ = 0;
    bool waiting_ = false; // for stylesheets
};

} // namespace rt::web
