/*
 * Computes the position tables once in the constructor, so that later movement is only array
 * reads. Circle tables come from cosine and sine scaled by a radius, and path tables are copied
 * from the catalogue's step lists with a chosen sign. The ring accessors share one bounds-checked
 * lookup that turns a ring number into a pair of pointers to tables inside the object, so those
 * pointers last only as long as it does.
 */
#include "game/MasutaINI.h"

#include <cmath>
#include <numbers>

#include "game/catalogue/FuwaPathTable.h"

namespace {

using CircleTable = MasutaINI::CircleTable;
using PathTable = MasutaINI::PathTable;

double radians(int degrees) { return static_cast<double>(degrees) * std::numbers::pi / 180.0; }

// Truncating the product (not rounding it) is what every stage was tuned
// with: sin 30 x 20 comes out a hair under 10 and reads 9.
CircleTable ringX(int radius) {
    CircleTable t{};
    // The cast cuts toward zero on both sides of the centre: at radius 20, 45 degrees gives 14 and
    // 135 degrees gives -14.
    for (int i = 0; i < 360; ++i) t[i] = static_cast<int>(std::cos(radians(i)) * radius);
    return t;
}

CircleTable ringY(int radius) {
    CircleTable t{};
    for (int i = 0; i < 360; ++i) t[i] = static_cast<int>(std::sin(radians(i)) * radius);
    return t;
}

constexpr int fireRadius(int k) { return 20 * k; }
constexpr int kusariRadius(int k) { return 16 * k + 5; }
constexpr int tekyuRadius(int k) { return 16 * k + 13; }

// Shifts the zero-based step list up by one, so t[1] takes steps[0] and t[0] stays 0. A sign of -1
// mirrors the path, which is how the horizontal float reuses the vertical one's main axis.
PathTable path(const double (&steps)[catalogue::kFuwaSteps], double sign) {
    PathTable t{};
    // With sign -1 a step of 0.0 would become -0.0; adding 0.0 turns it into plain zero and
    // changes no other value.
    for (int i = 1; i <= catalogue::kFuwaSteps; ++i) t[i] = sign * steps[i - 1] + 0.0;  // no -0
    return t;
}

using Member = const CircleTable MasutaINI::*;

template <std::size_t N>
MasutaINI::Ring pick(const MasutaINI& m, int k, int first, const Member (&xs)[N],
                     const Member (&ys)[N]) {
    // Must come before the indexing, since k - first is used unchecked below. With first 3 and
    // four tables, ring 3 reads slot 0, ring 6 slot 3, and rings 2 and 7 return two null pointers.
    if (k < first || k >= first + static_cast<int>(N)) return {};
    return {&(m.*xs[k - first]), &(m.*ys[k - first])};
}

// Slot order is ring order, and the X and Y lists must line up, because one index picks from both.
constexpr Member kFireX[] = {&MasutaINI::fireXArray1, &MasutaINI::fireXArray2, &MasutaINI::fireXArray3,
                             &MasutaINI::fireXArray4, &MasutaINI::fireXArray5};
constexpr Member kFireY[] = {&MasutaINI::fireYArray1, &MasutaINI::fireYArray2, &MasutaINI::fireYArray3,
                             &MasutaINI::fireYArray4, &MasutaINI::fireYArray5};
constexpr Member kKusariX[] = {&MasutaINI::kusariXArray1, &MasutaINI::kusariXArray2,
                               &MasutaINI::kusariXArray3, &MasutaINI::kusariXArray4,
                               &MasutaINI::kusariXArray5};
constexpr Member kKusariY[] = {&MasutaINI::kusariYArray1, &MasutaINI::kusariYArray2,
                               &MasutaINI::kusariYArray3, &MasutaINI::kusariYArray4,
                               &MasutaINI::kusariYArray5};
// Slot 0 is ring 3 here, so the accessor has to pass 3 as the first ring.
constexpr Member kTekyuX[] = {&MasutaINI::tekyuXArray3, &MasutaINI::tekyuXArray4,
                              &MasutaINI::tekyuXArray5, &MasutaINI::tekyuXArray6};
constexpr Member kTekyuY[] = {&MasutaINI::tekyuYArray3, &MasutaINI::tekyuYArray4,
                              &MasutaINI::tekyuYArray5, &MasutaINI::tekyuYArray6};

}  // namespace

// Members are built in declaration order: flames, chain links, iron ball,
// then the floating paths.
MasutaINI::MasutaINI()
    : fireXArray1(ringX(fireRadius(1))), fireXArray2(ringX(fireRadius(2))),
      fireXArray3(ringX(fireRadius(3))), fireXArray4(ringX(fireRadius(4))),
      fireXArray5(ringX(fireRadius(5))),
      fireYArray1(ringY(fireRadius(1))), fireYArray2(ringY(fireRadius(2))),
      fireYArray3(ringY(fireRadius(3))), fireYArray4(ringY(fireRadius(4))),
      fireYArray5(ringY(fireRadius(5))),
      kusariXArray1(ringX(kusariRadius(1))), kusariXArray2(ringX(kusariRadius(2))),
      kusariXArray3(ringX(kusariRadius(3))), kusariXArray4(ringX(kusariRadius(4))),
      kusariXArray5(ringX(kusariRadius(5))),
      kusariYArray1(ringY(kusariRadius(1))), kusariYArray2(ringY(kusariRadius(2))),
      kusariYArray3(ringY(kusariRadius(3))), kusariYArray4(ringY(kusariRadius(4))),
      kusariYArray5(ringY(kusariRadius(5))),
      tekyuXArray3(ringX(tekyuRadius(3))), tekyuXArray4(ringX(tekyuRadius(4))),
      tekyuXArray5(ringX(tekyuRadius(5))), tekyuXArray6(ringX(tekyuRadius(6))),
      tekyuYArray3(ringY(tekyuRadius(3))), tekyuYArray4(ringY(tekyuRadius(4))),
      tekyuYArray5(ringY(tekyuRadius(5))), tekyuYArray6(ringY(tekyuRadius(6))),
      fuwaTateY(path(catalogue::kFuwaTateY, 1.0)),
      fuwaTateX(path(catalogue::kFuwaTateX, 1.0)),
      fuwaYokoX(path(catalogue::kFuwaTateY, -1.0)),
      fuwaYokoY(path(catalogue::kFuwaTateX, 1.0)) {}

MasutaINI::Ring MasutaINI::fireRing(int k) const { return pick(*this, k, 1, kFireX, kFireY); }
MasutaINI::Ring MasutaINI::kusariRing(int k) const {
    return pick(*this, k, 1, kKusariX, kKusariY);
}
// Ring 3 has radius 16 x 3 + 13 = 61.
MasutaINI::Ring MasutaINI::tekyuRing(int k) const { return pick(*this, k, 3, kTekyuX, kTekyuY); }
