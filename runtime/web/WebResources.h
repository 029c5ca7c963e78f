#pragma once
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "runtime/web/Fetcher.h"
#include "runtime/web/PageResources.h"

namespace rt::web {

// The pictures and stylesheets of a web view's pages, fetched once per
// address and kept while a page shown uses them (so a page loaded again shows
// its pictures at once). Each fetch is capped in size, follows a few
// redirects on its own, and only http and https addresses are fetched; past a
// fixed number of each kind held at once, further addresses are not fetched.
class WebResources final : public PageResources {
public:
    static constexpr std::size_t kMaxImageBytes = 8u << 20;
    static constexpr std::size_t kMaxStylesheetBytes = 1u << 20;
    static constexpr std::size_t kMaxImages = 128;
    static constexpr std::size_t kMaxStylesheets = 32;
    static constexpr int kMaxRedirects = 5;

    explicit WebResources(Fetcher& fetcher) : fetcher_(fetcher) {}
    ~WebResources() override;
    WebResources(const WebResources&) = delete;
    WebResources& operator=(const WebResources&) = delete;

    void requestImage(const std::string& url) override;
    const BitmapData* image(const std::string& url) const override;
    const std::string* stylesheet(const std::string& url) override;

    // True when none of the stylesheets is still on its way.
    bool settled(const std::vector<std::string>& stylesheets) const;
    // Drops (and stops fetching) everything but these addresses.
    void keepOnly(const std::set<std::string>& addresses);

    // Told when a picture has decoded, and when a stylesheet has come or failed.
    std::function<void(const std::string& url)> imageArrived;
    std::function<void()> stylesheetSettled;

    std::size_t fetchesStarted() const { return fetches_; }

private:
    enum class State { Loading, Ready, Failed };
    struct Entry {
        State state = State::Loading;
        FetchId fetch = 0;
        BitmapPtr image;
        std::string text;
    };
    using Table = std::unordered_map<std::string, Entry>;
    void start(Table& table, const std::string& key, const std::string& url, std::size_t maxBytes, int hops);
    void arrived(Table& table, const std::string& key, const std::string& url, std::size_t maxBytes, int hops,
                 FetchResult result);
    void finishImage(Entry& e, const FetchResult& r);
    void finishStylesheet(Entry& e, const FetchResult& r);

    Fetcher& fetcher_;
    Table images_;
    Table sheets_;
    std::size_t fetches_ = 0;
};

} // namespace rt::web
