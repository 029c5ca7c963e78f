/*
 * Runs web requests on one curl multi handle, moved on from the application's loop. send() files a
 * transfer under its id and installs the hook; poll() lets curl work, and finish() turns each
 * result into a reply. Bad addresses, results and time-outs all meet in settle(), which frees the
 * curl side and queues the id. Only the second half of poll() calls back, so no outcome is
 * reported from inside send() or a timer.
 */
#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "runtime/app/Application.h"

namespace rt::net {

namespace {

CURLM* multiOf(void* m) { return static_cast<CURLM*>(m); }

// curl's global set-up must come before its other calls and is shared by every client in the
// process, hence the once flag.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Decides between SecurityError and IoError in finish(): a code not listed here is reported as an
// ordinary failure.
bool isTlsFailure(CURLcode code) {
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return true;
    default:
        return false;
    }
}

// Why an address is not sent, or "" when it may be: only http and https with a
// host, no spaces or control bytes, not longer than the limit. `scheme` gets
// the address's scheme in lower case.
std::string addressProblem(const std::string& url, std::size_t maxBytes, std::string& scheme) {
    if (url.empty()) return "no address";
    if (url.size() > maxBytes) return "address longer than " + std::to_string(maxBytes) + " bytes";
    for (const char ch : url) {
        // Where char is signed, a byte of 0x80 or more would be negative and count as a control
        // character without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return "address holds a space or a control character";
    }
    CURLU* u = curl_url();
    if (!u) return "out of memory";
    std::string problem;
    // The flag lets an unknown scheme parse, so that it gets the scheme message below and not
    // "malformed address".
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        problem = "malformed address";
    } else {
        char* name = nullptr;
        char* host = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &name, 0);
        scheme = name ? name : "";
        if (scheme != "http" && scheme != "https") {
            problem = "only http and https addresses are requested";
        } else if (curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
            problem = "address without a host";
        }
        curl_free(name);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return problem;
}

// Collects a reply body up to a limit.
struct BodySink {
    std::string* body = nullptr;
    std::size_t cap = 0;
    bool tooLarge = false;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t len = size * count;
    // Tested before appending, so the body never grows past the cap: with a cap of 10 and 8 bytes
    // held, 2 more fit and 3 end the transfer.
    if (sink->body->size() + len > sink->cap) {
        sink->tooLarge = true;
        return 0; // curl stops the transfer
    }
    sink->body->append(data, len);
    return len;
}

std::string shortAddress(const std::string& url) { return url.size() > 200 ? url.substr(0, 200) + "..." : url; }

} // namespace

// curl holds raw pointers to this object, its sink and its error buffer, so it must not move while
// the easy handle lives. The map therefore owns it through a unique_ptr. Once settled it stays in
// the map, still pending, until poll() reports it.
struct HttpClient::Transfer {
    RequestId id = 0;
    Done done;
    HttpReply reply;
    BodySink sink;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    TimerId timer = 0;
    std::int64_t timeoutMs = 0;
    bool secure = false; // an https address: it is never redirected to a plain one
    bool settled = false;
    char errbuf[CURL_ERROR_SIZE] = {};
};

HttpClient::HttpClient(Application& app) : HttpClient(app, Limits{}) {}

HttpClient::HttpClient(Application& app, Limits limits)
    : app_(app), limits_(limits), alive_(std::make_shared<bool>(true)) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

// The flag is cleared first for a poll() that may be further up the stack. Easy handles must leave
// the multi handle before that is cleaned up, and the hook must go because it captures this.
HttpClient::~HttpClient() {
    *alive_ = false;
    for (auto& [id, t] : transfers_) drop(*t);
    transfers_.clear();
    if (hook_ != 0) app_.removePreFrameHook(hook_);
    if (multi_) curl_multi_cleanup(multiOf(multi_));
}

RequestId HttpClient::send(HttpRequest request, Done done) {
    const RequestId id = next_++;
    auto owned = std::make_unique<Transfer>();
    Transfer& t = *owned;
    t.id = id;
    t.done = std::move(done);
    t.timeoutMs = request.timeoutMs;
    std::string url = std::move(request.url);
    // With the variable b=2, "/a" becomes "/a?b=2" and "/a?x=1" becomes "/a?x=1&b=2". The length
    // limit is checked on the result.
    if (request.method == HttpMethod::Get && !request.variables.empty())
        url += (url.find('?') == std::string::npos ? "?" : "&") + request.variables.encode();
    t.reply.url = url;
    // Filed before the address is checked, so a refused one takes the same way out as a failed
    // transfer. The reference t stays good because only the pointer moves.
    transfers_.emplace(id, std::move(owned));
    watch();

    std::string scheme;
    std::string problem = addressProblem(url, limits_.maxUrlBytes, scheme);
    CURL* e = problem.empty() ? curl_easy_init() : nullptr;
    if (problem.empty() && !e) problem = "cannot start a transfer";
    if (!problem.empty()) {
        // Nothing is sent; the failure is reported on the next pass like any other.
        t.reply.error = problem + ": " + shortAddress(url);
        settle(t);
        return id;
    }
    t.easy = e;
    t.secure = scheme == "https";
    t.sink.body = &t.reply.body;
    t.sink.cap = request.maxReplyBytes > 0 ? request.maxReplyBytes : limits_.maxReplyBytes;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // What came over TLS is not followed to where it would travel in the clear.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, t.secure ? "https" : "http,https");
    // The system's certificates are taken from its one bundle file alone, not
    // also from the folder beside it: curl then reads the bundle once for the
    // client and keeps it, where reading it again for each connection would
    // cost a frame and more.
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    if (!limits_.trustedRootsPem.empty()) {
        // The copy flag makes curl keep its own bytes, so the blob need not outlive this block.
        curl_blob roots{limits_.trustedRootsPem.data(), limits_.trustedRootsPem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &roots);
    }
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // This stops a reply whose declared length is too large before its body arrives; onBody
    // catches one that declares none or grows when decompressed.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.sink.cap));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t.sink);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
    if (request.method == HttpMethod::Post) {
        const std::string body = request.variables.encode();
        // The size must be set before the copy, which takes that many bytes. The copy is needed
        // because body ends with this block.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
        t.headers = curl_slist_append(t.headers, "Content-Type: application/x-www-form-urlencoded");
        // No "Expect: 100-continue" round trip before a larger body.
        t.headers = curl_slist_append(t.headers, "Expect:");
        // curl does not copy the list, so it is kept in the transfer and freed in drop() after the
        // easy handle.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }
    curl_multi_add_handle(multiOf(multi_), e);
    // The timer captures the id and not the transfer, so timeOut() can look up whether the request
    // still exists.
    if (t.timeoutMs > 0) t.timer = app_.setTimeout(t.timeoutMs, [this, id] { timeOut(id); });
    return id;
}

// An id already queued in settled_ may stay there: poll() finds no transfer for it and skips it.
void HttpClient::cancel(RequestId id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    drop(*it->second);
    transfers_.erase(it);
}

bool HttpClient::pending(RequestId id) const { return transfers_.count(id) != 0; }

void HttpClient::poll() {
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multiOf(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // finish() removes the easy handle, which makes msg invalid; the result is passed by value
        // and msg is not used afterwards.
        if (t) finish(*t, msg->data.result);
    }
    if (!settled_.empty()) {
        std::vector<RequestId> now;
        // Callbacks may send requests that settle at once. Those go into the emptied member and
        // wait for the next pass, while this loop walks a list that cannot change.
        now.swap(settled_);
        // A local share of the flag can still be read after a callback has destroyed the client.
        const auto alive = alive_;
        for (const RequestId id : now) {
            const auto it = transfers_.find(id);
            if (it == transfers_.end()) continue; // cancelled meanwhile
            // Taken out of the map before the call, so inside the callback the id is no longer
            // pending, and destroying the client does not destroy the function being run.
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            if (t->done) t->done(std::move(t->reply));
            if (!*alive) return; // the client was destroyed by the callback
        }
    }
    // A callback that sent a new request leaves the map filled, so the hook stays; otherwise
    // watch() installs it again on the next send.
    if (transfers_.empty() && hook_ != 0) {
        app_.removePreFrameHook(hook_);
        hook_ = 0;
    }
}

// Everything is read from the easy handle before settle() frees it, and curl's strings are copied
// since they belong to the handle. A 204 is Complete; a 404 is an IoError that keeps its body; a
// transfer curl gave up loses its partial body.
void HttpClient::finish(Transfer& t, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    HttpReply& r = t.reply;
    long status = 0;
    char* type = nullptr;
    char* where = nullptr;
    long redirects = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type);
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &where);
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
    char* next = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next);
    if (next) r.location = next;
    r.status = static_cast<int>(status);
    r.contentType = type ? type : "";
    if (where) r.url = where;
    const std::string detail = t.errbuf[0] ? t.errbuf : curl_easy_strerror(code);
    if (code == CURLE_OK && status >= 200 && status <= 299) {
        r.outcome = HttpOutcome::Complete;
    } else if (code == CURLE_OK) {
        r.outcome = HttpOutcome::IoError;
        r.error = "HTTP status " + std::to_string(status) + " from " + shortAddress(r.url);
    } else {
        r.body.clear();
        // Asked first, because a stop made by onBody reaches here as a plain write error that does
        // not tell of the size.
        if (t.sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.outcome = HttpOutcome::IoError;
            r.error = "reply larger than " + std::to_string(t.sink.cap) + " bytes from " + shortAddress(r.url);
        } else if (isTlsFailure(code)) {
            r.outcome = HttpOutcome::SecurityError;
            r.error = "secure connection failed: " + detail;
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL && redirects > 0 && t.secure) {
            // send() allowed only https as a redirect target for this request, so curl refuses
            // plain http with the same code as an unknown scheme.
            r.outcome = HttpOutcome::SecurityError;
            r.error = "a secure address redirected to one that is not https: " + detail;
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL && redirects > 0) {
            r.outcome = HttpOutcome::IoError;
            r.error = "redirected to an address that is not http or https: " + detail;
        } else {
            r.outcome = HttpOutcome::IoError;
            r.error = detail;
        }
    }
    settle(t);
}

// The first outcome stands, so a settled request is left alone. The timer id is zeroed because
// drop() would otherwise clear a timer that has already run.
void HttpClient::timeOut(RequestId id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end() || it->second->settled) return;
    Transfer& t = *it->second;
    t.timer = 0; // it fired
    t.reply.outcome = HttpOutcome::TimedOut;
    t.reply.body.clear();
    t.reply.error = "no reply within " + std::to_string(t.timeoutMs) + " ms from " + shortAddress(t.reply.url);
    settle(t);
}

// Dropping first means that neither curl nor the timer can bring a second outcome, so the id is
// queued once.
void HttpClient::settle(Transfer& t) {
    drop(t);
    t.settled = true;
    settled_.push_back(t.id);
}

// Each part is cleared after it is freed, so a second call, as from the destructor on a settled
// transfer, does nothing.
void HttpClient::drop(Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(multiOf(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers) {
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }
    if (t.timer != 0) {
        app_.clearTimer(t.timer);
        t.timer = 0;
    }
}

void HttpClient::watch() {
    if (hook_ == 0) hook_ = app_.addPreFrameHook([this] { poll(); });
}

} // namespace rt::net
