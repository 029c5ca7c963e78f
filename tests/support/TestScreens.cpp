/*
 * Fills Main with probe screens that append a line to one shared log when they are built, started
 * or removed, so a test can read back, in order, what happened to them.
 */
#include "tests/support/TestScreens.h"

#include <algorithm>

int ScreenLog::count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

ProbeScene::ProbeScene(int no, Main& owner, std::string lbl, std::shared_ptr<ScreenLog> lg)
    : Scene(nullptr, no, owner), label(std::move(lbl)), log(std::move(lg))
{
    log->events.push_back("build " + label);
}

void ProbeScene::_start()
{
    started = true;
    log->events.push_back("start " + label);
}

void ProbeScene::_remove()
{
    log->events.push_back("remove " + label);
}

void installProbes(Main& main, const std::vector<Screen>& kinds, std::shared_ptr<ScreenLog> log,
                   rt::ManualClock* clock, int buildCostMs)
{
    for (Screen s : kinds) {
        main.setSceneBuilder(s, [s, log, clock, buildCostMs](int no, Main& m) -> ScenePtr {
            // The clock moves before the "build" entry is logged. The builder keeps this raw
            // pointer, so a given clock must outlive it, while the log is shared.
            if (clock) clock->advance(buildCostMs);
            return std::make_shared<ProbeScene>(no, m, screenName(s), log);
        });
    }
}

std::vector<Screen> allScreens()
{
    return {Screen::Home, Screen::Game, Screen::Slot, Screen::Sakusei,
            Screen::Pre,  Screen::GameList, Screen::MavuTList, Screen::DefList};
}
