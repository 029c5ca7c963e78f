#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/Main.h"
#include "runtime/app/Clock.h"

// Small screens that record what the screen manager does to them.
struct ScreenLog {
    std::vector<std::string> events; // "build Home", "start Home", "remove Home"
    int count(const std::string& e) const;
    void clear() { events.clear(); }
};

class ProbeScene final : public Scene {
public:
    ProbeScene(int sceneNo, Main& main, std::string label, std::shared_ptr<ScreenLog> log);
    void _start() override;
    void _remove() override;
    std::string label;
    std::shared_ptr<ScreenLog> log;
    bool started = false;
};

// Installs probe screens for the given kinds; `buildCostMs` moves the manual
// clock while a screen is built, as a slow constructor would.
void installProbes(Main& main, const std::vector<Screen>& kinds, std::shared_ptr<ScreenLog> log,
                   rt::ManualClock* clock = nullptr, int buildCostMs = 0);
std::vector<Screen> allScreens();
