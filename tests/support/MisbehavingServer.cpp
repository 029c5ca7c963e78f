#include "tests/support/MisbehavingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <httplib.h>
#include <stdexcept>

#include "tests/support/SelfSignedCertificate.h"

MisbehavingServer::MisbehavingServer(Transport transport) {
    if (transport == Transport::Tls) {
        certificate_ = std::make_unique<SelfSignedCertificate>();
        server_ = std::make_unique<httplib::SSLServer>(certificate_->certificate(), certificate_->key());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, req.body, res); });
    // The body is read here, so a form of any size arrives (the library's
    // own form reading stops at 8 KiB).
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) {
        std::string body;
        reader([&](const char* data, std::size_t len) {
            body.append(data, len);
            return true;
        });
        handle(req, body, res);
    });
    // Each connection ends with its reply, so stopping never waits on an idle client.
    // The wait for a connection's request stays the library's long one: with
    // none, a request that reaches the server more than 10 ms after its
    // connection (a loaded machine, a sanitizer build) is hung up on unanswered.
    server_->set_keep_alive_max_count(1);
    server_->set_tcp_nodelay(true);
    // Not the library's shared port (SO_REUSEPORT): two test servers never answer on one port.
    server_->set_socket_options([](int fd) {
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("misbehaving server: cannot bind a loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing to a server that is not listening yet.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

MisbehavingServer::~MisbehavingServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void MisbehavingServer::on(const std::string& path, Behaviour behaviour) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_[path] = std::move(behaviour);
}

MisbehavingServer::Behaviour MisbehavingServer::answer(std::string body, int status) {
    Behaviour b;
    b.body = std::move(body);
    b.status = status;
    return b;
}

MisbehavingServer::Behaviour MisbehavingServer::never() {
    Behaviour b;
    b.kind = Kind::Never;
    return b;
}

std::string MisbehavingServer::base() const {
    return (certificate_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::string MisbehavingServer::certificatePem() const { return certificate_ ? certificate_->pem() : ""; }

std::vector<MisbehavingServer::Seen> MisbehavingServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

std::size_t MisbehavingServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_.size();
}

int MisbehavingServer::refusingPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot pick a port");
    }
    // Bound but never listening: connections to it are refused while it stays open,
    // so no other test takes the port meanwhile. (The socket is kept for the run.)
    static std::vector<int> held;
    held.push_back(fd);
    return ntohs(addr.sin_port);
}

void MisbehavingServer::handle(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    Behaviour b;
    bool scripted = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto q = req.target.find('?');
        seen_.push_back(Seen{req.method, req.path, q == std::string::npos ? "" : req.target.substr(q + 1), body,
                             req.get_header_value("Content-Type")});
        const auto it = script_.find(req.path);
        if (it != script_.end()) {
            b = it->second;
            scripted = true;
        }
    }
    if (!scripted) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
        return;
    }
    if (b.delayMs > 0 || b.kind == Kind::Never) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (b.kind == Kind::Never) {
            released_.wait(lock, [this] { return stopping_; });
            return;
        }
        released_.wait_for(lock, std::chrono::milliseconds(b.delayMs), [this] { return stopping_; });
    }
    switch (b.kind) {
    case Kind::Answer:
    case Kind::Never:
        res.status = b.status;
        res.set_content(b.body, b.contentType.c_str());
        break;
    case Kind::Truncated: {
        auto sent = std::make_shared<std::string>(b.body);
        res.status = b.status;
        res.set_content_provider(sent->size() * 2, b.contentType.c_str(),
                                 [sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset >= sent->size()) return false; // hang up mid-body
                                     sink.write(sent->data() + offset, sent->size() - offset);
                                     return true;
                                 });
        break;
    }
    case Kind::Oversized:
        res.status = b.status;
        res.set_content(std::string(b.bytes, 'x'), b.contentType.c_str());
        break;
    case Kind::Redirect:
        res.status = b.status == 200 ? 302 : b.status;
        res.set_header("Location", b.location);
        break;
    }
}
