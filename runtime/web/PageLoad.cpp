/*
 * Takes a page from an address, or from text handed in, to a parsed Page or an error. An address
 * goes through fetch() and answered(), which loops back into fetch() for a redirect; handed-in
 * text goes through parseLater(). Both paths meet in parse(), which runs again as stylesheets
 * settle and ends in finish(). timer_ serves first the delayed parse and then the stylesheet wait,
 * so it has to be zeroed when it fires.
 */
#include "runtime/web/PageLoad.h"

#include "runtime/app/Application.h"
#include "runtime/web/Charset.h"
#include "runtime/web/Url.h"

namespace rt::web {

namespace {

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isHtml(const std::string& contentType) {
    const std::string type = mediaTypeOf(contentType);
    return type.empty() || type == "text/html" || type == "application/xhtml+xml";
}

// The engine reads C strings: a NUL in the page would cut it short.
void replaceNuls(std::string& s) {
    // The replacement is U+FFFD, three bytes in UTF-8, so the search goes on three further: "a\0b"
    // grows from 3 bytes to 5.
    for (std::size_t at = s.find('\0'); at != std::string::npos; at = s.find('\0', at + 3))
        s.replace(at, 1, "\xEF\xBF\xBD");
}

} // namespace

PageLoad::PageLoad(Application& app, Fetcher& fetcher, WebResources& resources, Hooks hooks)
    : app_(app), fetcher_(fetcher), resources_(resources), hooks_(std::move(hooks)) {}

PageLoad::~PageLoad() {
    // Both callbacks capture this, so neither may stay pending once the load is gone.
    if (fetch_) fetcher_.cancel(fetch_);
    if (timer_) app_.clearTimer(timer_);
}

bool PageLoad::fetch(const std::string& url) {
    url_ = url;
    if (!isWebUrl(url)) return false;
    fetch_ = fetcher_.get(withoutFragment(url), kMaxPageBytes, [this](FetchResult r) {
        // Cleared before answered(), which may store the id of the next hop here or run a hook
        // that destroys the load.
        fetch_ = 0;
        answered(std::move(r));
    });
    return fetch_ != 0;
}

void PageLoad::parseLater(std::string html, std::string url) {
    url_ = std::move(url);
    html_ = std::move(html);
    replaceNuls(html_);
    timer_ = app_.setTimeout(0, [this] {
        timer_ = 0;
        parse();
    });
}

void PageLoad::fail(WebError::Kind kind, int status, std::string message) {
    WebError e{kind, status, url_, std::move(message)};
    // Copied out first: the hook may destroy this load, and hooks_ with it, while it is still
    // running.
    auto hook = hooks_.failed;
    hook(e);
}

void PageLoad::answered(FetchResult r) {
    if (r.outcome == FetchResult::Outcome::Failed) return fail(WebError::Kind::Transport, 0, r.error);
    if (isRedirect(r.status) && !r.location.empty()) {
        const std::string target = resolveUrl(url_, r.location);
        if (!isWebUrl(target))
            return fail(WebError::Kind::Redirect, r.status, "redirected to an address that cannot be loaded");
        // Ten redirects are followed; the eleventh fails.
        if (++redirects_ > kMaxRedirects) return fail(WebError::Kind::Redirect, r.status, "too many redirects");
        auto hook = hooks_.redirecting;
        if (!hook(target)) return;
        if (!fetch(target)) fail(WebError::Kind::Redirect, r.status, "the redirect could not be followed");
        return;
    }
    if (r.status < 200 || r.status > 299)
        return fail(WebError::Kind::Status, r.status, "the server answered " + std::to_string(r.status));
    if (!isHtml(r.contentType))
        return fail(WebError::Kind::ContentType, r.status, "the answer is " + mediaTypeOf(r.contentType) + ", not HTML");
    DecodedText text = decodePage(r.body, r.contentType);
    if (!text.ok) return fail(WebError::Kind::Decode, r.status, text.error);
    html_ = std::move(text.text);
    replaceNuls(html_);
    parse();
}

void PageLoad::parse() {
    page_ = std::make_unique<Page>(resources_, url_, html_);
    const auto& missing = page_->missingStylesheets();
    // After three rounds of waiting the next parse is final, whatever is still missing.
    if (missing.empty() || rounds_ >= kStylesheetRounds) return finish();
    ++rounds_;
    waiting_ = true;
    // Started in the first round only and left running through the later ones, so the limit covers
    // the whole wait.
    if (!timer_) {
        timer_ = app_.setTimeout(kStylesheetWaitMs, [this] {
            timer_ = 0;
            if (!waiting_) return;
            // What has come by now is all the page gets.
            page_ = std::make_unique<Page>(resources_, url_, html_);
            finish();
        });
    }
    // A sheet that failed at once during the parse brings no later notice, so the check is made
    // here too.
    if (resources_.settled(missing)) stylesheetSettled();
}

void PageLoad::stylesheetSettled() {
    if (!waiting_ || !page_ || !resources_.settled(page_->missingStylesheets())) return;
    // Cleared before parse(), which sets it again if newly found sheets start another round.
    waiting_ = false;
    parse();
}

void PageLoad::finish() {
    waiting_ = false;
    if (timer_) app_.clearTimer(timer_);
    timer_ = 0;
    auto hook = hooks_.loaded;
    hook(std::move(page_));
}

} // namespace rt::web
