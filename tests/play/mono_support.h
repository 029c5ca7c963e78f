#pragma once
// A small stage in play without the player's own motion: the objects are
// updated once a frame in registry order, the way the player's last step
// does, beside a stand-in player whose place and facing the test sets.
#include <functional>
#include <initializer_list>

#include "game/MasutaINI.h"
#include "game/MyGpu/GpuHaikei.h"
#include "tests/gpu/field_support.h"

namespace monotest {

using monoGpu::Mono;

struct Play {
    fieldtest::Field field;
    MasutaINI tables;
    int frame = 0;

    explicit Play(std::initializer_list<TestCell> cells);

    fieldtest::TestPlayer& player() const { return field.player(); }
    // Stand-in player: centre and facing (1 right, 2 left; the picture is
    // mirrored while facing left).
    void playerAt(int px, int py, int facing = 1);

    // One frame of object updates in registry order. Like the player, it
    // runs a cactus only once set off or while its spikes are out, and a
    // passed shutter only while it closes.
    void step();
    // Steps up to and including frame `last`, calling `at` after each.
    void runTo(int last, const std::function<void(int frame)>& at = {});

    Mono& only(int kind) const;
    Mono* at(int c, int r) const { return field.at(c, r); }
    std::vector<Mono*> ofKind(int kind) const { return field.ofKind(kind); }
    // The start of a new life for every object, as after a respawn.
    void newLife();
};

// The cell centre of column c, row r.
inline int cellX(int c) { return 30 * c + 30; }
inline int cellY(int r) { return 30 * r + 155; }

} // namespace monotest
