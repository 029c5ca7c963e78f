/*
 * Runs each request on a thread of its own and hands the result back on the application's loop.
 * get() keeps the callback under a new id, the thread queues its result under the mutex, and
 * deliver(), hooked in before each frame, calls the callback. The workers never touch the
 * callbacks, which therefore have no lock: get() and cancel() belong on the loop's thread.
 */
#include "tests/web/LoopbackFetcher.h"

#include <httplib.h>

#include "runtime/web/Url.h"

using rt::web::FetchId;
using rt::web::FetchResult;

LoopbackFetcher::LoopbackFetcher(rt::Application& app) : app_(app) {
    hook_ = app_.addPreFrameHook([this] { deliver(); });
}

LoopbackFetcher::~LoopbackFetcher() {
    // The hook goes first, so no pass can reach a dying object; the joins follow because the
    // workers still use the mutex and the queue.
    app_.removePreFrameHook(hook_);
    for (auto& t : threads_) t.join();
}

FetchId LoopbackFetcher::get(const std::string& url, std::size_t maxBytes, std::function<void(FetchResult)> done) {
    const auto u = rt::web::Url::parse(url);
    // Ids start at 1, so 0 can mean refused. A refused address is not recorded as requested.
    if (!rt::web::isWebUrl(url) || !u || u->scheme != "http") return 0;
    const FetchId id = next_++;
    waiting_[id] = std::move(done);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requested_.push_back(url);
    }
    std::string target = u->path.empty() ? "/" : u->path;
    if (u->hasQuery) target += "?" + u->query;
    threads_.emplace_back([this, id, host = "http://" + u->authority, target, maxBytes] {
        httplib::Client client(host);
        client.set_connection_timeout(2);
        client.set_read_timeout(3);
        FetchResult r;
        if (auto res = client.Get(target)) {
            r.outcome = res->body.size() > maxBytes ? FetchResult::Outcome::TooLarge : FetchResult::Outcome::Reply;
            r.status = res->status;
            r.contentType = res->get_header_value("Content-Type");
            r.location = res->get_header_value("Location");
            if (r.outcome == FetchResult::Outcome::Reply) r.body = std::move(res->body);
        } else {
            r.error = httplib::to_string(res.error());
        }
        std::lock_guard<std::mutex> lock(mutex_);
        done_.emplace_back(id, std::move(r));
    });
    return id;
}

void LoopbackFetcher::cancel(FetchId id) { waiting_.erase(id); }

std::vector<std::string> LoopbackFetcher::requested() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
}

void LoopbackFetcher::deliver() {
    std::deque<std::pair<FetchId, FetchResult>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The callbacks run without the lock: one that calls get() would otherwise lock the same
        // mutex twice.
        ready.swap(done_);
    }
    for (auto& [id, result] : ready) {
        auto it = waiting_.find(id);
        if (it == waiting_.end()) continue; // cancelled
        auto done = std::move(it->second);
        // Erased before the call, since the callback may itself change the map.
        waiting_.erase(it);
        done(std::move(result));
    }
}
