#pragma once
#include <string>

namespace rt {

// A third-party banner-ad network's extension, as a phone platform offers it:
// one instance for the app, given an ad unit identifier, that shows one
// banner at a time either as the network's standard banner at the top centre
// of the screen or at a size and position of the app's choosing (device
// pixels). A device the network does not serve says so and shows nothing.
class BannerAdNetwork {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };

    virtual ~BannerAdNetwork() = default;
    virtual void setAdUnitId(const std::string& id) = 0;
    // The screen as the network measures it, in device pixels.
    virtual Size screenSize() const = 0;
    virtual bool isSupported() const = 0;
    virtual void showStandardBannerTopCentre() = 0;
    virtual void showBanner(Size size, int x, int y) = 0;
    virtual void hideBanner() = 0;
};

// The desktop has no such network: a device it does not serve. It takes every
// call and shows nothing.
class DesktopBannerAdNetwork final : public BannerAdNetwork {
public:
    DesktopBannerAdNetwork(int screenWidth, int screenHeight) : screen_{screenWidth, screenHeight} {}
    void setAdUnitId(const std::string&) override {}
    Size screenSize() const override { return screen_; }
    bool isSupported() const override { return false; }
    void showStandardBannerTopCentre() override {}
    void showBanner(Size, int, int) override {}
    void hideBanner() override {}

private:
    Size screen_;
};

} // namespace rt
