#pragma once
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SelfSignedCertificate;

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// A loopback HTTP server for tests that answers each path the way the test
// says: well, slowly, never, with an HTTP error, garbled, truncated, too
// large, or with a redirect. It records every request it receives. Paths not
// scripted answer 404. Runs on its own thread until destroyed.
class MisbehavingServer final {
public:
    enum class Kind {
        Answer,    // status, content type and body as given, after delayMs
        Never,     // holds the request until the server stops
        Truncated, // announces twice the body's length, sends the body, hangs up
        Oversized, // a body of `bytes` bytes
        Redirect,  // status (302 unless set) with Location `location`
    };
    struct Behaviour {
        Kind kind = Kind::Answer;
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        int delayMs = 0;
        std::size_t bytes = 0;
        std::string location;
    };
    struct Seen {
        std::string method;
        std::string path;
        std::string query; // the raw text after "?"
        std::string body;
        std::string contentType;
    };

    // Tls serves https with a certificate of its own (see certificatePem()).
    enum class Transport { Plain, Tls };

    explicit MisbehavingServer(Transport transport = Transport::Plain);
    ~MisbehavingServer();
    MisbehavingServer(const MisbehavingServer&) = delete;
    MisbehavingServer& operator=(const MisbehavingServer&) = delete;

    // Scripts a path (GET and POST alike); a later call replaces it.
    void on(const std::string& path, Behaviour behaviour);
    static Behaviour answer(std::string body, int status = 200);
    static Behaviour never(); // holds the request until the server stops

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (https for Tls): what a host setting of the game holds.
    std::string base() const;
    // The PEM certificate a Tls server shows, for a client to trust ("" for Plain).
    std::string certificatePem() const;
    std::string url(const std::string& pathAndQuery) const { return base() + pathAndQuery; }

    std::vector<Seen> requests() const;
    std::size_t requestCount() const;

    // A loopback port with nothing listening: a connection there is refused.
    static int refusingPort();

private:
    void handle(const httplib::Request& req, const std::string& body, httplib::Response& res);

    std::unique_ptr<SelfSignedCertificate> certificate_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, Behaviour> script_;
    std::vector<Seen> seen_;
};
