#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/web/Fetcher.h"

// Fetches plain http addresses with cpp-httplib on worker threads and hands
// each answer over on a pass of the application's loop, as the runtime's
// HTTP client does. It counts what it was asked for, so tests can tell what
// a page fetched.
class LoopbackFetcher final : public rt::web::Fetcher {
public:
    explicit LoopbackFetcher(rt::Application& app);
    ~LoopbackFetcher() override;

    rt::web::FetchId get(const std::string& url, std::size_t maxBytes,
                         std::function<void(rt::web::FetchResult)> done) override;
    void cancel(rt::web::FetchId id) override;

    std::vector<std::string> requested() const;
    std::size_t inFlight() const { return waiting_.size(); }

private:
    void deliver();

    rt::Application& app_;
    std::uint32_t hook_ = 0;
    rt::web::FetchId next_ = 1;
    std::map<rt::web::FetchId, std::function<void(rt::web::FetchResult)>> waiting_;
    mutable std::mutex mutex_;
    std::deque<std::pair<rt::web::FetchId, rt::web::FetchResult>> done_;
    std::vector<std::string> requested_;
    std::vector<std::thread> threads_;
};
