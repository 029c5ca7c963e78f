#pragma once
#include <string>
#include <vector>

namespace rt {

// Opens web addresses outside the app. Only http and https addresses are
// handed on, and only whole ones (at most 4096 bytes, no spaces or control
// characters); anything else is refused here, whatever the browser is.
class Browser {
public:
    virtual ~Browser() = default;
    // False when the address was refused or could not be handed on.
    bool open(const std::string& url);
    static bool acceptable(const std::string& url);

protected:
    virtual bool launch(const std::string& url) = 0;
};

// The desktop's browser: the opener program (xdg-open) started with the
// address as its one argument, without a shell, in a process group of its
// own and with no input from the game's terminal. The caller never waits on
// it; a small thread of its own collects the opener when it ends.
class SystemBrowser final : public Browser {
public:
    explicit SystemBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

protected:
    bool launch(const std::string& url) override;

private:
    std::string opener_;
};

// A browser that opens nothing and keeps the addresses it was handed: the
// form of a machine without a desktop, and of tests.
class RecordingBrowser final : public Browser {
public:
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

protected:
    bool launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

private:
    std::vector<std::string> opened_;
};

} // namespace rt
