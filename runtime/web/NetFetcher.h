#pragma once
#include <cstdint>

#include "runtime/net/HttpClient.h"
#include "runtime/web/Fetcher.h"

namespace rt::web {

// The web view's fetches through the application's HTTP client: redirects
// come back unfollowed, and a fetch that has not answered within the time-out
// (on the application's clock) fails.
class NetFetcher final : public Fetcher {
public:
    static constexpr std::int64_t kDefaultTimeoutMs = 30000;

    explicit NetFetcher(net::HttpClient& client, std::int64_t timeoutMs = kDefaultTimeoutMs)
        : client_(client), timeoutMs_(timeoutMs) {}

    FetchId get(const std::string& url, std::size_t maxBytes, std::function<void(FetchResult)> done) override;
    void cancel(FetchId id) override;

    // The answer of the client as the web view reads it.
    static FetchResult resultOf(net::HttpReply reply);

private:
    net::HttpClient& client_;
    std::int64_t timeoutMs_;
};

} // namespace rt::web
