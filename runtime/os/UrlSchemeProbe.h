#pragma once
#include <string>

namespace rt {

// Whether the system can open an address of another app's URL scheme
// ("fb://", ...). A desktop has no such apps registered, so its probe says
// no; a probe may throw when the system cannot be asked.
class UrlSchemeProbe {
public:
    virtual ~UrlSchemeProbe() = default;
    virtual bool canOpenURL(const std::string& url) = 0;
};

class DesktopUrlSchemeProbe final : public UrlSchemeProbe {
public:
    bool canOpenURL(const std::string&) override { return false; }
};

} // namespace rt
