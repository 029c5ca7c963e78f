/*
 * Builds a table of kind rows at compile time and answers lookups into it and into the tunnel
 * shapes. Both lookups check their range before indexing, so they accept any int.
 */
#include "game/monoGpu/MonoKinds.h"

namespace monoGpu {
namespace {

struct Faces {
    int no;
    int ue, shita, hidari, migi;
};

// Every kind not listed here is harmless on all four sides.
constexpr Faces kDeadly[] = {
    {2, 1, 1, 1, 1},  {3, 1, 1, 1, 1},  {6, 1, 1, 1, 1},  {9, 1, 1, 1, 1},  {12, 0, 1, 1, 1},
    {13, 1, 0, 0, 0}, {14, 0, 1, 0, 0}, {15, 0, 0, 1, 0}, {16, 0, 0, 0, 1}, {21, 1, 1, 1, 1},
    {23, 1, 1, 1, 1}, {24, 0, 1, 1, 1}, {25, 1, 1, 1, 1}, {26, 1, 1, 1, 1}, {28, 0, 1, 1, 1},
    {37, 1, 1, 1, 1}, {48, 0, 1, 1, 1}, {49, 0, 1, 1, 1}, {50, 1, 1, 1, 1}, {54, 0, 1, 1, 1},
    {55, 0, 1, 1, 1}, {67, 1, 1, 1, 1},
};

// Runs in a constant expression, so a number in kDeadly beyond kLastKind stops the build instead
// of writing past the array.
constexpr std::array<KindRow, kLastKind + 1> makeRows()
{
    std::array<KindRow, kLastKind + 1> rows{};
    for (int no = 0; no <= kLastKind; ++no) {
        // 38 and 39 still get their own number as shurui, so only hasClass marks them as without a
        // class.
        rows[no].hasClass = no != 38 && no != 39;
        rows[no].shurui = no;
    }
    // The shutter plays as a tunnel until it closes.
    rows[72].shurui = 69;
    for (const Faces& f : kDeadly) {
        rows[f.no].ue = f.ue;
        rows[f.no].shita = f.shita;
        rows[f.no].hidari = f.hidari;
        rows[f.no].migi = f.migi;
    }
    return rows;
}

constexpr auto kRows = makeRows();
constexpr KindRow kNoClass{};

// Indexed by shape, each row in the order up, down, left, right: shape 3 is {1, 0, 1, 0}, open at
// the top and left.
constexpr Openings kTunnel[] = {
    {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 1, 1}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1},
    {0, 1, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 0, 1},
};

} // namespace

const KindRow& kindRow(int no)
{
    if (no < 0 || no > kLastKind) return kNoClass;
    return kRows[static_cast<std::size_t>(no)];
}

Openings tunnelOpenings(int shape)
{
    // The bound matches the eleven rows of kTunnel and has to grow with them.
    if (shape < 0 || shape > 10) return {};
    return kTunnel[shape];
}

} // namespace monoGpu
