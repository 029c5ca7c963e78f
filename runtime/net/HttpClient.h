#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/app/Timers.h"
#include "runtime/net/UrlVariables.h"

namespace rt {
class Application;
}

namespace rt::net {

enum class HttpMethod { Get, Post };

// One request. A GET carries its variables in the address's query; a POST
// sends them as an application/x-www-form-urlencoded body.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url; // http:// or https:// address
    UrlVariables variables;
    // Given up after this long on the application's clock; 0 waits for ever.
    std::int64_t timeoutMs = 0;
    // A reply body larger than this is a failure; 0 takes the client's limit.
    std::size_t maxReplyBytes = 0;
    // False: a redirect is not followed but reported as the answer it is (an
    // IoError with its 3xx status), its target in HttpReply::location. A web
    // view follows redirects itself, so it can announce each one.
    bool followRedirects = true;
};

enum class HttpOutcome {
    Complete,      // a reply with a 2xx status; body holds it
    IoError,       // no usable reply: refused, broken off, too large, a status outside 2xx, a bad address
    SecurityError, // the TLS handshake or the server's certificate failed, or an https address redirected to a plain one
    TimedOut,      // no reply within the request's time-out
};

struct HttpReply {
    HttpOutcome outcome = HttpOutcome::IoError;
    int status = 0;          // the HTTP status, 0 when no reply came
    std::string body;        // the reply's bytes (text or binary)
    std::string contentType; // as the server named it ("" when it did not)
    std::string url;         // the address that answered, after redirects
    std::string location;    // where a redirect not followed leads, made absolute ("" otherwise)
    std::string error;       // what went wrong, for failures
    bool ok() const { return outcome == HttpOutcome::Complete; }
};

using RequestId = std::uint32_t;

// The application's web requests, on libcurl's multi interface. Transfers run
// without threads or blocking: while any is pending, a pre-frame hook of the
// application moves them on at every loop pass (also at frame rate 0), so a
// frame never waits on the network.
//
// Contract:
//  - send() never answers inside the call: every outcome, even a refused
//    address, reaches `done` on a later loop pass, exactly once.
//  - The first of reply, failure and time-out settles a request; the others
//    are dropped. A time-out runs on the application's timers, so a manual
//    clock drives it in tests.
//  - cancel() drops a request: its `done` is never called.
//  - Only http and https are spoken; redirects are followed (up to a limit)
//    and a redirect to any other scheme is an IoError. A request to an https
//    address follows redirects to https only: one to plain http (which would
//    send on in the clear) is a SecurityError. TLS certificates are checked
//    as the system's trust store says.
//  - Any status outside 200-299 is an IoError (the reply's status and body
//    are kept for whoever wants to look).
//
// The client must outlive nothing of the application: destroy it before the
// Application. Destroying it drops every pending request without reports; it
// may be destroyed from inside one of its own callbacks.
class HttpClient {
public:
    struct Limits {
        std::size_t maxReplyBytes = 8u << 20;
        std::size_t maxUrlBytes = 8192;
        long maxRedirects = 10;
        // PEM certificates trusted instead of the system's store ("" keeps
        // the system's): for a server with a certificate of its own.
        std::string trustedRootsPem;
    };
    using Done = std::function<void(HttpReply)>;

    explicit HttpClient(Application& app);
    HttpClient(Application& app, Limits limits);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestId send(HttpRequest request, Done done);
    void cancel(RequestId id);
    // Sent and not yet reported.
    bool pending(RequestId id) const;
    std::size_t pendingCount() const { return transfers_.size(); }

    // One pass: moves the transfers on and reports what has settled. The
    // loop calls it through the hook; tests and tools may call it directly.
    void poll();

private:
    struct Transfer;
    void settle(Transfer& t);
    void drop(Transfer& t);
    void timeOut(RequestId id);
    void finish(Transfer& t, int curlCode);
    void watch();

    Application& app_;
    Limits limits_;
    void* multi_ = nullptr; // CURLM*
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    std::vector<RequestId> settled_;
    std::shared_ptr<bool> alive_;
    std::uint32_t hook_ = 0;
    RequestId next_ = 1;
};

} // namespace rt::net
