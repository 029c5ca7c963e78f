/*
 * Builds a small stage and advances its objects frame by frame beside a player the test places.
 */
#include "tests/play/mono_support.h"

#include <stdexcept>

namespace monotest {

Play::Play(std::initializer_list<TestCell> cells)
{
    field.build(stageOf(cells));
    field.root->gpuHaikei->mastaINI = &tables;
}

void Play::playerAt(int px, int py, int facing)
{
    player().x = px;
    player().y = py;
    player().scaleX = facing == 2 ? -1 : 1;
}

void Play::step()
{
    ++frame;
    for (const auto& m : field.monos()) {
        // The touch flag is back at 0 once the spikes are out, so state 3 alone keeps the cycle
        // running.
        if (m->shurui == 75 && m->sabotenFlg != 1 && m->teki4FLg != 3) continue;
        if (m->shurui == 72 && m->teki4FLg != 1) continue;
        m->play_loop(player());
    }
}

void Play::runTo(int last, const std::function<void(int)>& at)
{
    // A target already reached runs nothing, so reset frame to 0 before counting afresh.
    while (frame < last) {
        step();
        if (at) at(frame);
    }
}

Mono& Play::only(int kind) const
{
    const auto found = field.ofKind(kind);
    // None found throws too, not just duplicates.
    if (found.size() != 1) throw std::runtime_error("expected one object of kind " + std::to_string(kind));
    return *found.front();
}

void Play::newLife()
{
    field.root->gpuHaikei->_ini2();
    for (const auto& m : field.monos()) m->_ini2();
    frame = 0;
}

} // namespace monotest
