#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "runtime/net/HttpClient.h"
#include "runtime/os/PushService.h"

namespace rt {
class Application;
}

// The push registration of an iOS device: reads from the app's descriptor
// whether the app runs against the production or the development push
// environment, subscribes to remote notifications and sends the device token
// the platform hands back to the push host. Nothing else is done with
// notifications. Main makes one at the first home start after installation on
// Japanese-language iOS devices and calls _regist() once.
class VxPushIOS final {
public:
    // Reads the descriptor file; without an environment in it nothing is
    // subscribed later.
    VxPushIOS(rt::Application& app, rt::net::HttpClient& http, const std::string& descriptorPath,
              std::string app_id, std::string client_id, std::string domain);
    ~VxPushIOS();
    VxPushIOS(const VxPushIOS&) = delete;
    VxPushIOS& operator=(const VxPushIOS&) = delete;

    // Subscribes, at most once a minute for this object.
    void _regist();
    // Appends the message and a line break to the attached log, if any.
    void logAdd(const std::string& msg);

    std::string app_id;
    std::string client_id;
    std::string domain;
    std::string apn_div; // "production" or "development"; empty when the descriptor names neither
    double regDate = 0;  // Unix seconds of the last subscription attempt
    std::unique_ptr<rt::RemoteNotifier> notifier;
    std::string* log = nullptr; // an optional log; the game attaches none

    // The push environment a descriptor's text names ("" for none): entries
    // commented out do not count, and white space inside an entry is ignored.
    static std::string environmentOf(std::string_view descriptor);

    static constexpr double kMinSecondsBetween = 60;
    static constexpr std::int64_t kRegistTimeoutMs = 30000;

private:
    void onToken(const std::string& token);
    void onNotification(const rt::RemoteNotification& n);
    void onStatus(const rt::NotifierStatus& s);

    rt::Application& app_;
    rt::net::HttpClient& http_;
    rt::net::RequestId request_ = 0;
};
