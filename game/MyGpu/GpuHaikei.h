#pragma once
#include <array>
#include <memory>
#include <vector>

#include "game/monoGpu/Mono.h"

class GpuMain;
class MasutaINI;
class FieldPlayer;

using MonoList = std::vector<std::shared_ptr<monoGpu::Mono>>;

// The registry of one built field: lists every object of the GPU root in the
// order the player visits them, adds the parts that objects spawn, gives each
// its range, timing, frame and hit box, forms the warp groups, locks the goal
// and fixes the drawing order. During play it keeps the key and goal state and
// finds the exit of a warp.
class GpuHaikei final {
public:
    explicit GpuHaikei(GpuMain* gpuMain);
    GpuHaikei(const GpuHaikei&) = delete;
    GpuHaikei& operator=(const GpuHaikei&) = delete;

    GpuMain* gpuMain = nullptr;
    // Shared with the root: both names see the same list.
    std::shared_ptr<MonoList> monoArray = std::make_shared<MonoList>();
    MasutaINI* mastaINI = nullptr;
    int blockSize = 30;
    monoGpu::Mono* goalMC = nullptr;
    int kagi_ari_flg = 0;
    int kagi_get_flg = 0;
    MonoList warpMonoArray0, warpMonoArray1, warpMonoArray2, warpMonoArray3;
    // The group used by the last warp.
    MonoList* warpMonoArray = nullptr;

    // Registration; once per build, after the grid scan and the tunnel pass.
    void _ini();
    // The goal locked again for a new life when the stage holds a key.
    void _ini2();
    // The key has been taken: the goal opens.
    void kagi_get();
    // Puts the player on the exit of the warp it entered.
    void _warp(FieldPlayer& sh, monoGpu::Mono& mono);

    // The group of a warp number 0..3, or null for any other number.
    MonoList* warpGroup(int warpDiv);

    // For the kinds' set-ups while the registry lists them: a part made on
    // top of the GPU root at (px, py), its home, to be listed in its turn;
    // the goal; a warp joining the group of its warpDiv.
    monoGpu::Mono& spawn(MonoKind kind, int px, int py);
    void listGoal(monoGpu::Mono& goal);
    void listWarp(monoGpu::Mono& warp);

private:
    void showGoal();
};
