#pragma once
#include <array>

namespace monoGpu {

// What an object number brings into play before the object is placed: whether
// a class exists for it, the kind it plays as and its four deadly faces.
struct KindRow {
    bool hasClass = false;
    int shurui = 0;
    int ue = 0, shita = 0, hidari = 0, migi = 0;
};

inline constexpr int kLastKind = 75;

// The row of an object number; numbers without a class give a row with
// hasClass false.
const KindRow& kindRow(int no);

// Tunnel openings by shape (param1 0..10); any other shape is closed.
struct Openings {
    int ue = 0, shita = 0, hidari = 0, migi = 0;
};
Openings tunnelOpenings(int shape);

} // namespace monoGpu
