/*
 * Carries one line from a later launch to the running copy over a Unix stream socket. On the
 * listening side poll() accepts the waiting peers, reads each as far as its bytes go without
 * blocking, closes those that are done and then hands the gathered lines on; attach() runs it from
 * the application's pre-frame hook. On the sending side sendLaunchLine() blocks, bounded by socket
 * timeouts. Both sides build the address with addressOf() and check the other end with sameUser().
 */
#include "runtime/app/LaunchSocket.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include "runtime/app/Application.h"

namespace rt {

namespace {

constexpr std::size_t kMaxPeers = 8;
// A peer that connects and says nothing is let go after this long.
constexpr auto kPeerPatience = std::chrono::seconds(2);
// The array also holds a terminating zero, so its users take sizeof - 1: three bytes travel.
const char kAnswer[] = "OK\n";

bool addressOf(const std::filesystem::path& path, sockaddr_un& addr, std::string& error)
{
    const std::string p = path.string();
    if (p.empty() || p.size() > LaunchListener::kMaxPath) {
        error = "the socket's path " + p + " is longer than " + std::to_string(LaunchListener::kMaxPath) + " bytes";
        return false;
    }
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The zeroed address leaves a terminator after the path, even at the full kMaxPath bytes.
    std::memcpy(addr.sun_path, p.data(), p.size());
    return true;
}

bool sameUser(int fd)
{
    // The kernel fills in these credentials, not the peer; a failed lookup counts as another user.
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

} // namespace

LaunchListener::LaunchListener(std::filesystem::path path, std::size_t maxLine)
    : path_(std::move(path)), maxLine_(maxLine)
{
    sockaddr_un addr{};
    std::string error;
    if (!addressOf(path_, addr, error)) throw std::runtime_error(error);
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link is refused even when it points to a
    // socket.
    if (::lstat(path_.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) throw std::runtime_error(path_.string() + " is there and is no socket");
        // Left by a copy that ended: the caller's lock says none runs.
        ::unlink(path_.c_str());
    }
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error(systemError("cannot make a socket"));
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(path_.c_str(), 0600) != 0 ||
        ::listen(fd_, static_cast<int>(kMaxPeers)) != 0) {
        // The error text is taken before close and unlink, which may change errno. Both are done
        // here because a throwing constructor never reaches the destructor.
        const std::string why = systemError("cannot listen at " + path_.string());
        ::close(fd_);
        ::unlink(path_.c_str());
        throw std::runtime_error(why);
    }
}

LaunchListener::~LaunchListener()
{
    // The hook captures this, so it must go before the listener does; the application has to
    // outlive an attached listener.
    if (app_) app_->removePreFrameHook(hook_);
    for (const Peer& p : peers_) ::close(p.fd);
    ::close(fd_);
    ::unlink(path_.c_str());
}

void LaunchListener::attach(Application& app, Receive receive)
{
    // Attaching again replaces the earlier hook, so a pass never polls twice.
    if (app_) app_->removePreFrameHook(hook_);
    app_ = &app;
    hook_ = app.addPreFrameHook([this, receive = std::move(receive)] { poll(receive); });
}

void LaunchListener::acceptPeers()
{
    for (;;) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // The socket does not block, so an empty queue ends the loop here; other errors also wait
        // for the next poll.
        if (fd < 0) return;
        if (peers_.size() >= kMaxPeers || !sameUser(fd)) {
            ::close(fd);
            continue;
        }
        // The deadline is set once, on accepting; bytes that trickle in do not extend it.
        peers_.push_back(Peer{fd, {}, std::chrono::steady_clock::now() + kPeerPatience});
    }
}

bool LaunchListener::readPeer(Peer& peer, std::vector<std::string>& lines)
{
    char buf[512];
    for (;;) {
        const ssize_t n = ::recv(peer.fd, buf, sizeof buf, 0);
        if (n > 0) {
            peer.text.append(buf, static_cast<std::size_t>(n));
            const auto end = peer.text.find('\n');
            if (end != std::string::npos) {
                // end is the line's length without the newline: at a limit of 2048, 2048 bytes
                // pass and 2049 do not. Text after the first newline is dropped.
                if (end > maxLine_) return false;
                ::send(peer.fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
                lines.push_back(peer.text.substr(0, end));
                return false;
            }
            // Bounds what a peer can pile up without ever sending a newline.
            if (peer.text.size() > maxLine_) return false;
            continue;
        }
        if (n == 0) return false; // gone without a whole line
        if (errno == EINTR) continue;
        // Nothing more to read for now: the peer stays, with its partial text, until its deadline.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return std::chrono::steady_clock::now() < peer.until;
        return false;
    }
}

void LaunchListener::poll(const Receive& receive)
{
    acceptPeers();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < peers_.size();) {
        if (readPeer(peers_[i], lines)) {
            // Advances only past a peer that stays; erasing one moves the next into the same
            // index.
            ++i;
            continue;
        }
        ::close(peers_[i].fd);
        peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Handed on only now: what a receiver does may end this listener.
    for (const std::string& line : lines) receive(line);
}

bool sendLaunchLine(const std::filesystem::path& path, const std::string& line, int timeoutMs, std::string& error)
{
    sockaddr_un addr{};
    if (!addressOf(path, addr, error)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = systemError("cannot make a socket");
        return false;
    }
    // 1500 ms becomes 1 s and 500,000 µs. The limit holds for each blocking call, not for the
    // whole exchange.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    bool ok = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        error = systemError("no running copy answers at " + path.string());
    } else if (!sameUser(fd)) {
        error = "the socket at " + path.string() + " belongs to another user";
    } else {
        const std::string text = line + "\n";
        std::size_t sent = 0;
        // A send may take only part of the text, so the rest is offered again from where it
        // stopped.
        while (sent < text.size()) {
            const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        std::string answer;
        char buf[8];
        // Waits for an answer only when the whole line went out, and gathers it in pieces if it
        // arrives so.
        while (sent == text.size() && answer.size() < sizeof kAnswer - 1) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            answer.append(buf, static_cast<std::size_t>(n));
        }
        ok = answer == kAnswer;
        if (!ok) error = "the running copy did not take the launch";
    }
    ::close(fd);
    return ok;
}

} // namespace rt
