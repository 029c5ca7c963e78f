/*
 * Supplies the desktop's notifier, whose subscribe does nothing and so brings no token.
 */
#include "runtime/os/PushService.h"

namespace rt {

namespace {
class DesktopNotifier final : public RemoteNotifier {
public:
    void subscribe() override {}
};
} // namespace

std::unique_ptr<RemoteNotifier> DesktopPushService::createNotifier() { return std::make_unique<DesktopNotifier>(); }

} // namespace rt
