/*
 * Fetches and keeps pictures and stylesheets in two tables keyed by the address the page asked
 * for. start() marks an entry as loading; arrived() either starts the next redirect hop under the
 * same key or decodes the body, leaving the entry ready or failed. Failed entries stay, so an
 * address is not tried again until keepOnly() drops it.
 */
#include "runtime/web/WebResources.h"

#include <vector>

#include "runtime/web/Charset.h"
#include "runtime/web/ImageDecode.h"
#include "runtime/web/Url.h"

namespace rt::web {

namespace {

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSuccess(int status) { return status >= 200 && status <= 299; }

} // namespace

WebResources::~WebResources() {
    for (Table* t : {&images_, &sheets_}) {
        for (auto& [url, e] : *t) {
            // The fetch callbacks hold this and a reference to a table, so none may stay pending.
            if (e.state == State::Loading && e.fetch) fetcher_.cancel(e.fetch);
        }
    }
}

void WebResources::start(Table& table, const std::string& key, const std::string& url, std::size_t maxBytes,
                         int hops) {
    Entry& e = table[key];
    e.state = State::Loading;
    // Runs for redirect targets too, so each hop must pass isWebUrl(). An id of 0 means no fetch
    // began: the entry fails here without calling a hook.
    e.fetch = isWebUrl(url) ? fetcher_.get(url, maxBytes,
                                           [this, &table, key, url, maxBytes, hops](FetchResult r) {
                                               arrived(table, key, url, maxBytes, hops, std::move(r));
                                           })
                            : 0;
    if (e.fetch) ++fetches_;
    else e.state = State::Failed;
}

void WebResources::arrived(Table& table, const std::string& key, const std::string& url, std::size_t maxBytes,
                           int hops, FetchResult r) {
    auto it = table.find(key);
    if (it == table.end()) return;
    Entry& e = it->second;
    e.fetch = 0;
    if (r.outcome == FetchResult::Outcome::Reply && isRedirect(r.status) && !r.location.empty() &&
        hops < kMaxRedirects) {
        // Resolved against the address that answered, which after a first hop is no longer the
        // key. Once the hops are used up, the redirect status falls to the finish methods, which
        // count it as a failure.
        start(table, key, withoutFragment(resolveUrl(url, r.location)), maxBytes, hops + 1);
        // If the next hop could not start, the entry has failed and the notice below is still due.
        if (table[key].state == State::Loading) return;
    } else if (&table == &images_) {
        finishImage(e, r);
    } else {
        finishStylesheet(e, r);
    }
    if (&table == &images_) {
        // Pictures report success only; stylesheets report failure as well, because a page load
        // waits for them to settle either way.
        if (e.state == State::Ready && imageArrived) imageArrived(key);
    } else if (stylesheetSettled) {
        stylesheetSettled();
    }
}

void WebResources::finishImage(Entry& e, const FetchResult& r) {
    // Set first, so an early return leaves the entry failed.
    e.state = State::Failed;
    if (r.outcome != FetchResult::Outcome::Reply || !isSuccess(r.status)) return;
    e.image = decodeWebImage(r.body, nullptr);
    if (e.image) e.state = State::Ready;
}

void WebResources::finishStylesheet(Entry& e, const FetchResult& r) {
    e.state = State::Failed;
    e.text.clear();
    if (r.outcome != FetchResult::Outcome::Reply || !isSuccess(r.status)) return;
    DecodedText d = decodeStylesheet(r.body, r.contentType);
    if (!d.ok) return;
    e.text = std::move(d.text);
    e.state = State::Ready;
}

void WebResources::requestImage(const std::string& url) {
    // Failed and loading entries count as present, so repeated requests start no second fetch.
    if (images_.count(url) || images_.size() >= kMaxImages) return;
    start(images_, url, url, kMaxImageBytes, 0);
}

const BitmapData* WebResources::image(const std::string& url) const {
    auto it = images_.find(url);
    return it != images_.end() && it->second.state == State::Ready ? it->second.image.get() : nullptr;
}

const std::string* WebResources::stylesheet(const std::string& url) {
    auto it = sheets_.find(url);
    if (it == sheets_.end()) {
        // At the limit the answer is an empty text, since nullptr would mean the sheet is still to
        // come.
        if (sheets_.size() >= kMaxStylesheets) {
            static const std::string none;
            return &none;
        }
        start(sheets_, url, url, kMaxStylesheetBytes, 0);
        it = sheets_.find(url);
    }
    return it->second.state == State::Loading ? nullptr : &it->second.text;
}

bool WebResources::settled(const std::vector<std::string>& stylesheets) const {
    for (const auto& url : stylesheets) {
        auto it = sheets_.find(url);
        // An address with no entry counts as settled, so it cannot hold a page up.
        if (it != sheets_.end() && it->second.state == State::Loading) return false;
    }
    return true;
}

void WebResources::keepOnly(const std::set<std::string>& addresses) {
    for (Table* t : {&images_, &sheets_}) {
        for (auto it = t->begin(); it != t->end();) {
            if (addresses.count(it->first)) {
                ++it;
                continue;
            }
            // Cancelled before the erase, which discards the id.
            if (it->second.state == State::Loading && it->second.fetch) fetcher_.cancel(it->second.fetch);
            it = t->erase(it);
        }
    }
}

} // namespace rt::web
