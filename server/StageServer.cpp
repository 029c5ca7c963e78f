#include "server/StageServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <stdexcept>

#include "server/OperatorFiles.h"
#include "server/Pages.h"
#include "server/Routes.h"
#include "server/StageStore.h"

namespace stageserver {

namespace {
constexpr int kListenBacklog = 512;
}

StageServer::StageServer(Options options, Log log) : options_(std::move(options)), log_(std::move(log)) {
    std::filesystem::create_directories(options_.data);
    store_ = std::make_unique<StageStore>(options_.data / "stages.db");
    files_ = std::make_unique<OperatorFiles>(options_.data, options_.share / "seed", log_);
    pages_ = std::make_unique<Pages>(options_.share / "pages");
    context_ = std::make_unique<ServerContext>(ServerContext{*store_, *files_, *pages_, options_.limits, log_});
    routes_ = std::make_unique<Routes>();
    addStageEndpoints(*routes_, *context_);
    addSiteEndpoints(*routes_, *context_);
    addAdEndpoints(*routes_, *context_);

    http_ = std::make_unique<httplib::Server>();
    const int threads = options_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http_->set_payload_max_length(options_.limits.maxBodyBytes);
    // The library's default shares the port (SO_REUSEPORT), so a second server
    // would silently take half of the first one's requests: only reuse an
    // address whose old connections are closing.
    http_->set_socket_options([this](int fd) {
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenFd_ = fd;
    });
    http_->set_tcp_nodelay(true); // headers and body go out at once, not 40 ms apart
    http_->set_keep_alive_max_count(100);
    http_->set_keep_alive_timeout(2);
    http_->set_read_timeout(10);
    http_->set_write_timeout(10);
    http_->set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        log_(req.method + " " + req.path + " failed: " + what);
        replyText(res, "ret=NG", 500);
    });
    routes_->attach(*http_, options_.limits.maxBodyBytes);
}

StageServer::~StageServer() {
    stop();
    http_.reset(); // its threads go before the store they use
}

int StageServer::bind(const std::string& address, int port) {
    const int got = port == 0 ? http_->bind_to_any_port(address) : (http_->bind_to_port(address, port) ? port : -1);
    if (got <= 0) throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
    // The library listens with a queue of 5 connections: a burst of clients
    // would wait a second for the retry of their dropped handshakes.
    if (listenFd_ >= 0) ::listen(listenFd_, kListenBacklog);
    bound_ = true;
    return got;
}

void StageServer::run() {
    if (bound_ && !stopping_) http_->listen_after_bind();
}

void StageServer::stop() {
    stopping_ = true;
    http_->stop();
}

bool StageServer::running() const { return http_->is_running(); }

} // namespace stageserver
