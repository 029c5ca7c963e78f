#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/Signal.h"

namespace rt {

// A remote notification that arrived while the app runs.
struct RemoteNotification {
    std::string type;
    bool bubbles = false;
    bool cancelable = false;
    std::vector<std::pair<std::string, std::string>> data;
};

// A status report of a notifier (a failed subscription, ...).
struct NotifierStatus {
    std::string level;
    std::string code;
    std::string target;
};

// One subscription to the platform's remote notifications. After subscribe()
// the platform hands over the device token on a later event (`token`), which
// the app sends to its push host; notifications and status reports come the
// same way. Events arrive on the application's loop.
class RemoteNotifier {
public:
    virtual ~RemoteNotifier() = default;
    // Subscribes with the platform's default options.
    virtual void subscribe() = 0;

    Signal<const std::string&> token;
    Signal<const RemoteNotification&> notification;
    Signal<const NotifierStatus&> status;
};

// The platform's push notifications.
class PushService {
public:
    virtual ~PushService() = default;
    // The notification styles the device offers ("alert", "badge", "sound");
    // none where remote notifications are not supported.
    virtual std::vector<std::string> supportedNotificationStyles() const = 0;
    virtual std::unique_ptr<RemoteNotifier> createNotifier() = 0;
};

// The desktop has no remote notifications: it offers no style, and its
// notifiers never hand over a token.
class DesktopPushService final : public PushService {
public:
    std::vector<std::string> supportedNotificationStyles() const override { return {}; }
    std::unique_ptr<RemoteNotifier> createNotifier() override;
};

} // namespace rt
