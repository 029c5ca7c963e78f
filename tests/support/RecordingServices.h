#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/os/BannerAdNetwork.h"
#include "runtime/os/PushService.h"

// Stand-ins for the platform's banner-ad network and push notifications that
// record what the game asks of them.

// Every call as a line ("unit <id>", "top centre", "show WxH at X,Y",
// "hide"), each prefixed with the network's name when it has one; into its
// own list and, when given, a list shared with other doubles.
class RecordingBannerAdNetwork final : public rt::BannerAdNetwork {
public:
    explicit RecordingBannerAdNetwork(std::string name = "", std::vector<std::string>* shared = nullptr)
        : name_(std::move(name)), shared_(shared) {}

    bool supported = true;
    Size screen{960, 640};
    std::vector<std::string> calls;

    void setAdUnitId(const std::string& id) override { record("unit " + id); }
    Size screenSize() const override { return screen; }
    bool isSupported() const override { return supported; }
    void showStandardBannerTopCentre() override { record("top centre"); }
    void showBanner(Size size, int x, int y) override {
        record("show " + std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
               std::to_string(x) + "," + std::to_string(y));
    }
    void hideBanner() override { record("hide"); }

private:
    void record(const std::string& what) {
        const std::string line = name_.empty() ? what : what + " " + name_;
        calls.push_back(line);
        if (shared_) shared_->push_back(line);
    }
    std::string name_;
    std::vector<std::string>* shared_;
};

// A device with remote notifications: it offers the usual styles, counts the
// notifiers made and their subscriptions, and hands a token over when the test
// says the platform has sent one.
class RecordingPushService final : public rt::PushService {
public:
    std::vector<std::string> styles{"alert", "badge", "sound"};
    int notifiersMade = 0;
    int subscriptions = 0;

    std::vector<std::string> supportedNotificationStyles() const override { return styles; }
    std::unique_ptr<rt::RemoteNotifier> createNotifier() override {
        ++notifiersMade;
        return std::make_unique<Notifier>(*this);
    }
    // The platform's answer to every subscription made so far: the device token.
    void deliverToken(const std::string& token) {
        for (Notifier* n : std::vector<Notifier*>(subscribed_)) n->token.emit(token);
    }
    void deliver(const rt::RemoteNotification& note) {
        for (Notifier* n : std::vector<Notifier*>(subscribed_)) n->notification.emit(note);
    }

private:
    class Notifier final : public rt::RemoteNotifier {
    public:
        explicit Notifier(RecordingPushService& s) : service_(s) {}
        ~Notifier() override {
            auto& list = service_.subscribed_;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        void subscribe() override {
            ++service_.subscriptions;
            service_.subscribed_.push_back(this);
        }

    private:
        RecordingPushService& service_;
    };
    std::vector<Notifier*> subscribed_;
};
