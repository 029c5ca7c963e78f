#include "runtime/web/NetFetcher.h"

namespace rt::web {

FetchResult NetFetcher::resultOf(net::HttpReply reply) {
    FetchResult r;
    r.status = reply.status;
    r.error = std::move(reply.error);
    // The client calls every status outside 2xx a failure; for a page it is an
    // answer to judge. A 2xx that failed was cut off or too large.
    const bool answered = reply.outcome == net::HttpOutcome::Complete ||
                          (reply.outcome == net::HttpOutcome::IoError && reply.status >= 300);
    if (!answered) return r;
    r.outcome = FetchResult::Outcome::Reply;
    r.contentType = std::move(reply.contentType);
    r.location = std::move(reply.location);
    r.body = std::move(reply.body);
    return r;
}

FetchId NetFetcher::get(const std::string& url, std::size_t maxBytes, std::function<void(FetchResult)> done) {
    net::HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs_;
    request.maxReplyBytes = maxBytes;
    request.followRedirects = false;
    return client_.send(std::move(request),
                        [done = std::move(done)](net::HttpReply reply) { done(resultOf(std::move(reply))); });
}

void NetFetcher::cancel(FetchId id) { client_.cancel(static_cast<net::RequestId>(id)); }

} // namespace rt::web
