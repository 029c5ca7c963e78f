/*
 * Finds the push environment in the descriptor, subscribes, and reports the device token to the
 * push host. The constructor makes the notifier and connects its signals only when an environment
 * was found; _regist then subscribes through it. A token arriving on the signal starts the HTTP
 * request, whose id is kept in request_, with 0 for none pending. That id lets a newer token or
 * the destructor cancel the request.
 */
#include "game/VxPushIOS.h"

#include <fstream>
#include <sstream>

#include "runtime/app/Application.h"

namespace {

constexpr std::size_t kMaxDescriptorBytes = 1u << 20;

std::string readDescriptor(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    // One byte more than the limit is asked for, so a file of exactly 1048576 bytes is kept while
    // a longer one fills the buffer and is told apart.
    std::string text(kMaxDescriptorBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file this large is no descriptor of ours.
    return text.size() > kMaxDescriptorBytes ? "" : text;
}

void eraseFirst(std::string& text, std::string_view part)
{
    const std::size_t at = text.find(part);
    if (at != std::string::npos) text.erase(at, part.size());
}

// The search starts at index 1, so a match at the very start of the text does not count.
bool holdsAfterFirst(const std::string& text, std::string_view part) { return text.find(part, 1) != std::string::npos; }

} // namespace

std::string VxPushIOS::environmentOf(std::string_view descriptor)
{
    // 1-2. The text without line breaks, tabs, spaces and ideographic spaces.
    std::string text;
    text.reserve(descriptor.size());
    constexpr std::string_view ideographicSpace = "\xE3\x80\x80";
    for (std::size_t i = 0; i < descriptor.size(); ++i) {
        const char c = descriptor[i];
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') continue;
        if (descriptor.substr(i, ideographicSpace.size()) == ideographicSpace) {
            // Skips two of the character's three bytes; the loop's own step skips the third.
            i += ideographicSpace.size() - 1;
            continue;
        }
        text.push_back(c);
    }
    // 3. Entries that are commented out.
    eraseFirst(text, "<!--<string>development</string>-->");
    // Erased before the searches below, because a commented entry contains the same text as a live
    // one. The patterns hold no blanks, which works only since the text has lost its own. With
    // production commented out and development live, the result is "development".
    eraseFirst(text, "<!--<string>production</string>-->");
    // 4. Production wins when both are named.
    if (holdsAfterFirst(text, "<string>production</string>")) return "production";
    if (holdsAfterFirst(text, "<string>development</string>")) return "development";
    return "";
}

VxPushIOS::VxPushIOS(rt::Application& app, rt::net::HttpClient& http, const std::string& descriptorPath,
                     std::string appId, std::string clientId, std::string pushDomain)
    : app_id(std::move(appId)), client_id(std::move(clientId)), domain(std::move(pushDomain)), app_(app), http_(http)
{
    apn_div = environmentOf(readDescriptor(descriptorPath));
    // Without an environment the notifier stays null, and _regist tests for that before
    // subscribing.
    if (apn_div.empty()) {
        logAdd("ERROR:app.xml\n");
        return;
    }
    notifier = app.pushService().createNotifier();
    notifier->token.connect([this](const std::string& t) { onToken(t); });
    notifier->notification.connect([this](const rt::RemoteNotification& n) { onNotification(n); });
    notifier->status.connect([this](const rt::NotifierStatus& s) { onStatus(s); });
}

VxPushIOS::~VxPushIOS()
{
    // The reply handler captures this, so a pending request must not outlive the object.
    if (request_ != 0) http_.cancel(request_);
}

void VxPushIOS::_regist()
{
    const auto t = static_cast<double>(app_.clock().unixSeconds());
    // An accepted attempt at second 1000 refuses one at 1059 and lets one at 1060 through. A
    // refusal leaves regDate alone, so repeated calls do not lengthen the wait. The time is stored
    // before the notifier is checked, so an attempt that subscribes nothing counts as well.
    if (t - regDate < kMinSecondsBetween) {
        logAdd("regist refused: " + std::to_string(static_cast<long long>(t - regDate)) + " s since the last");
        return;
    }
    regDate = t;
    if (!notifier) return;
    if (!app_.pushService().supportedNotificationStyles().empty()) {
        notifier->subscribe();
        logAdd("subscribed to remote notifications");
    } else {
        logAdd("remote notifications are not supported");
    }
}

void VxPushIOS::logAdd(const std::string& msg)
{
    if (log) *log += msg + "\n";
}

void VxPushIOS::onToken(const std::string& token)
{
    logAdd("token: " + token);
    // One registration at a time; the reply is not read and nothing is retried.
    if (request_ != 0) http_.cancel(request_);
    rt::net::HttpRequest r;
    r.url = domain + "/APN/regist.php";
    r.variables = {{"registration_id", token}, {"app_id", app_id}, {"client_id", client_id}, {"apn_div", apn_div}};
    r.timeoutMs = kRegistTimeoutMs;
    request_ = http_.send(std::move(r), [this](rt::net::HttpReply reply) {
        // Cleared first: the request is over, and its id must not be cancelled later.
        request_ = 0;
        if (reply.ok()) {
            logAdd("registration complete: " + std::to_string(reply.status));
        } else {
            logAdd("registration failed: " + std::to_string(reply.status) + " " + reply.error);
        }
    });
}

void VxPushIOS::onNotification(const rt::RemoteNotification& n)
{
    // The text is for the log alone, so without one it is not put together.
    if (!log) return;
    std::ostringstream line;
    line << n.type << " " << (n.bubbles ? "true" : "false") << " " << (n.cancelable ? "true" : "false");
    for (const auto& [key, value] : n.data) line << "\n" << key << ":  " << value;
    logAdd(line.str());
}

void VxPushIOS::onStatus(const rt::NotifierStatus& s) { logAdd(s.level + " " + s.code + " " + s.target); }
