#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace rt::web {

// What a GET of one address brought back. A reply is any answer of the
// server, whatever its status; a failure is no whole answer (no connection,
// a broken TLS handshake, a time-out, a body cut off or past the size cap).
struct FetchResult {
    enum class Outcome { Reply, Failed };
    Outcome outcome = Outcome::Failed;
    int status = 0;
    std::string contentType; // the Content-Type header as sent
    std::string location;    // where a redirect leads
    std::string body;        // raw bytes
    std::string error;       // why there is no reply
};

using FetchId = std::uint64_t;

// Where the web view gets its bytes: one GET per call, on the application's
// loop. Redirects are not followed (the web view follows them itself, so each
// hop can be announced); a body longer than maxBytes ends the transfer as a
// failure. `done` runs on a later pass of the loop, never inside get(), and
// never after cancel(); it may cancel or start other fetches.
class Fetcher {
public:
    virtual ~Fetcher() = default;
    // 0 when the transfer cannot start (the address is not http or https, say).
    virtual FetchId get(const std::string& url, std::size_t maxBytes, std::function<void(FetchResult)> done) = 0;
    virtual void cancel(FetchId id) = 0;
};

} // namespace rt::web
