// The behaviour table: for each kind, its set-up in the registry, its frame
// and its reset, from the family files (Families.h). This is the one place
// that says which kind does what.
#include "game/monoGpu/Behaviours.h"

#include <array>

#include "game/kinds/MonoKind.h"
#include "game/monoGpu/Families.h"

namespace monoGpu {
namespace {

using K = MonoKind;

// Pairs a kind with its routines. Row order carries no meaning, since makeTable files each row
// under its kind's number.
struct Row {
    K kind;
    Behaviour behaviour;
};

// The inner braces give set-up, step and reset, in the order Behaviour declares them. Their
// function types differ, so a routine in the wrong place does not compile. Mono looks its row up
// by its present shurui, so a kind that turns into another needs a fitting row under both numbers:
// a coin 47 spins, a coin block 74 has no step and stands still, and resetCoin is in both rows so
// that either starts its next life as a coin.
constexpr Row kRows[] = {
    {K::DeadlyMoverUpDown, {setUpUpDown, play_loop_ue_shita, nullptr}},
    {K::PlatformUpDown, {setUpUpDown, play_loop_ue_shita, nullptr}},
    {K::PlatformLeftRight, {setUpLeftRight, play_loop_hidari_migi, nullptr}},
    {K::DeadlyMoverLeftRight, {setUpLeftRight, play_loop_hidari_migi, nullptr}},

    {K::SpikeUp, {nullptr, play_loop_yari, nullptr}},
    {K::SpikeDown, {nullptr, play_loop_yari, nullptr}},
    {K::SpikeLeft, {nullptr, play_loop_yari, nullptr}},
    {K::SpikeRight, {nullptr, play_loop_yari, nullptr}},

    {K::Pipe, {setUpPipe, nullptr, nullptr}},
    {K::SidePipe, {setUpSidePipe, nullptr, nullptr}},
    {K::PipeCreature, {nullptr, play_loop_dokan, nullptr}},
    {K::SidePipeCreature, {nullptr, play_loop_dokan2, nullptr}},

    {K::LauncherSideways, {setUpLauncherSideways, nullptr, nullptr}},
    {K::LauncherUpDown, {setUpLauncherUpDown, nullptr, nullptr}},
    {K::MissileLeft, {nullptr, play_loop_misairu, resetMissile}},
    {K::MissileRight, {nullptr, play_loop_misairu, resetMissile}},
    {K::MissileUp, {nullptr, play_loop_misairu2, resetMissile}},
    {K::MissileDown, {nullptr, play_loop_misairu2, resetMissile}},

    {K::FireBar, {setUpFireBar, nullptr, nullptr}},
    {K::DoubleFireBar, {setUpDoubleFireBar, nullptr, nullptr}},
    {K::ChainBallHub, {setUpChainBall, nullptr, nullptr}},
    {K::Flame, {nullptr, play_loop_fire, nullptr}},
    {K::ChainLink, {nullptr, play_loop_kusari, nullptr}},
    {K::IronBall, {nullptr, play_loop_tekyu, nullptr}},

    {K::FireSpitter, {setUpFireSpitter, play_loop_kaendan_hontai, resetFireSpitter}},
    {K::Fireball, {nullptr, play_loop_kaendan, resetFireball}},
    {K::Ghost, {nullptr, play_loop_obake, nullptr}},
    {K::FloatingEnemyVertical, {nullptr, play_loop_fuyuTeki, resetFloater}},
    {K::FloatingEnemyHorizontal, {nullptr, play_loop_fuyuTeki, resetFloater}},
    {K::Bomb, {nullptr, play_loop_bakudan, resetBomb}},
    {K::SpikeTrap, {nullptr, play_loop_teki4, resetSpikeTrap}},
    {K::Cactus, {nullptr, play_loop_saboten, resetCactus}},
    {K::Tunnel, {setUpShape, nullptr, resetTunnel}},
    {K::Shutter, {nullptr, play_loop_shatar, resetShutter}},
    {K::Coin, {nullptr, play_loop_coin, resetCoin}},
    {K::CoinBlock, {nullptr, nullptr, resetCoin}},
    {K::FallingBlock, {nullptr, play_loop_ochiruBlock, resetFallingBlock}},

    {K::PipePiece, {setUpShape, nullptr, nullptr}},
    {K::PipeElbow, {setUpShape, nullptr, nullptr}},
    {K::PipeTee, {setUpShape, nullptr, nullptr}},
    {K::Cushion, {setUpShape, nullptr, nullptr}},
    {K::Goal, {setUpGoal, nullptr, nullptr}},
    {K::Warp, {setUpWarp, nullptr, nullptr}},
    {K::ConveyorLeft, {nullptr, nullptr, resetConveyor}},
    {K::ConveyorRight, {nullptr, nullptr, resetConveyor}},
    {K::Key, {nullptr, nullptr, resetShown}},
    {K::BreakableBlock, {nullptr, nullptr, resetShown}},
    {K::FlyingItem, {nullptr, nullptr, resetShown}},
    {K::ShoeItem, {nullptr, nullptr, resetShown}},
    {K::PoisonItem, {nullptr, nullptr, resetShown}},
    {K::CureItem, {nullptr, nullptr, resetShown}},
    {K::HiddenBlock, {nullptr, nullptr, resetHiddenBlock}},
    {K::CoinSwitch, {nullptr, nullptr, resetCoinSwitch}},
};

// The kind number is itself the index, so numbers 0 to kLastMonoNo need one place more than the
// highest number.
constexpr std::size_t kCount = static_cast<std::size_t>(kLastMonoNo) + 1;

constexpr std::array<Behaviour, kCount> makeTable()
{
    std::array<Behaviour, kCount> t{};
    // Numbers without a row keep the empty Behaviour from above; of two rows for one kind the
    // later would win. A number beyond the array cannot be indexed in a constant expression, so it
    // stops the build.
    for (const Row& r : kRows) t[static_cast<std::size_t>(monoNo(r.kind))] = r.behaviour;
    return t;
}

constexpr std::array<Behaviour, kCount> kTable = makeTable();
constexpr Behaviour kNone{};

} // namespace

const Behaviour& behaviourOf(int kind)
{
    // Tested while kind is still signed, because -1 cast to std::size_t would be a huge index.
    // Both returns refer to constants that last as long as the program, so a caller need only test
    // the part it wants for null.
    if (kind < 0 || kind > kLastMonoNo) return kNone;
    return kTable[static_cast<std::size_t>(kind)];
}

} // namespace monoGpu
