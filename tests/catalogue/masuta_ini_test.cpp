/*
 * Checks two sets of precomputed paths: the circles of flames, chain links and iron balls, held as
 * whole-number offsets for each degree, and the floating path of 200 steps with its sideways sway.
 * Circle cases name a family and a ring number, which ring() turns into a pair of x and y tables;
 * the path tests read the fuwa arrays directly. All of them read one shared object from tables().
 */
#include <cmath>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "game/MasutaINI.h"

namespace {

// The families have different ring numbers: Fire and Kusari run from 1 to 5, Tekyu from 3 to 6.
enum class Family { Fire, Kusari, Tekyu };

const MasutaINI& tables() {
    // Built on the first call and kept on the heap, so the large tables take no stack space and
    // are computed once for all tests.
    static const auto m = std::make_unique<MasutaINI>();
    return *m;
}

MasutaINI::Ring ring(Family f, int k) {
    // With no default label, a compiler can warn when a new Family is missing here; the return
    // after the switch covers values that match no case.
    switch (f) {
        case Family::Fire: return tables().fireRing(k);
        case Family::Kusari: return tables().kusariRing(k);
        case Family::Tekyu: return tables().tekyuRing(k);
    }
    return {};
}

const char* name(Family f) {
    switch (f) {
        case Family::Fire: return "flame";
        case Family::Kusari: return "chain link";
        case Family::Tekyu: return "iron ball";
    }
    return "";
}

TEST(MasutaINICircles, TruncatedOffsets) {
    struct Case {
        Family family;
        int k;
        int angle;
        int x;
        int y;
    };
    // x is radius times cosine and y is radius times sine, cut toward zero. Fire ring 1 at 135
    // degrees gives 20 x 0.7071 = 14.14, so x is -14, where rounding down would give -15. The last
    // bit of the double counts too: 60 degrees gives x = 10 but 120 gives -9, so one cannot be
    // mirrored from the other.
    const Case cases[] = {
        {Family::Fire, 1, 0, 20, 0},
        {Family::Fire, 1, 90, 0, 20},      // below the centre: y grows downwards
        {Family::Fire, 1, 180, -20, 0},
        {Family::Fire, 1, 270, 0, -20},
        {Family::Fire, 1, 30, 17, 9},      // sin 30 x 20 is a hair under 10
        {Family::Fire, 1, 150, -17, 9},
        {Family::Fire, 1, 60, 10, 17},
        {Family::Fire, 1, 120, -9, 17},
        {Family::Fire, 1, 135, -14, 14},   // toward zero, not down
        {Family::Fire, 5, 30, 86, 49},
        {Family::Kusari, 1, 45, 14, 14},
        {Family::Kusari, 5, 240, -42, -73},  // -42.5 truncates to -42
        {Family::Kusari, 2, 300, 18, -32},
        {Family::Tekyu, 4, 210, -66, -38},
        {Family::Tekyu, 6, 315, 77, -77},
        {Family::Tekyu, 3, 210, -52, -30},   // -30.5 truncates to -30
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << name(c.family) << " ring " << c.k << " at " << c.angle);
        const auto r = ring(c.family, c.k);
        // A ring the family lacks has null tables, so the test must stop here before the
        // dereferences below.
        ASSERT_NE(r.x, nullptr);
        EXPECT_EQ((*r.x)[c.angle], c.x);
        EXPECT_EQ((*r.y)[c.angle], c.y);
    }
}

TEST(MasutaINICircles, RadiusOfEveryRing) {
    struct Case {
        Family family;
        int k;
        int radius;
    };
    // Flames sit at 20k. Chain links sit at 5 + 16k, so ring 3 is 5 + 48 = 53, and iron balls at
    // 13 + 16k, 8 further out than the link of the same number.
    const Case cases[] = {
        {Family::Fire, 1, 20},   {Family::Fire, 2, 40},   {Family::Fire, 3, 60},
        {Family::Fire, 4, 80},   {Family::Fire, 5, 100},  {Family::Kusari, 1, 21},
        {Family::Kusari, 2, 37}, {Family::Kusari, 3, 53}, {Family::Kusari, 4, 69},
        {Family::Kusari, 5, 85}, {Family::Tekyu, 3, 61},  {Family::Tekyu, 4, 77},
        {Family::Tekyu, 5, 93},  {Family::Tekyu, 6, 109},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << name(c.family) << " ring " << c.k);
        const auto r = ring(c.family, c.k);
        ASSERT_NE(r.x, nullptr);
        ASSERT_NE(r.y, nullptr);
        // At the quarter turns one axis holds the full radius and the other exactly 0; the cosine
        // of 90 degrees is a tiny non-zero double that truncation removes.
        EXPECT_EQ((*r.x)[0], c.radius);
        EXPECT_EQ((*r.y)[0], 0);
        EXPECT_EQ((*r.x)[90], 0);
        EXPECT_EQ((*r.y)[90], c.radius);
        EXPECT_EQ((*r.x)[180], -c.radius);
        EXPECT_EQ((*r.y)[180], 0);
        EXPECT_EQ((*r.x)[270], 0);
        EXPECT_EQ((*r.y)[270], -c.radius);
        for (int a = 0; a < 360; ++a) {
            // Truncation keeps every point inside its circle and within a point
            // of it on each axis.
            const int x = (*r.x)[a], y = (*r.y)[a];
            // Fire ring 1 at 30 degrees holds 17 and 9: 289 + 81 = 370 is within 400, while 18 and
            // 10 give 324 + 100 = 424, outside it.
            ASSERT_LE(x * x + y * y, c.radius * c.radius) << a;
            ASSERT_GT((std::abs(x) + 1) * (std::abs(x) + 1) + (std::abs(y) + 1) * (std::abs(y) + 1),
                      c.radius * c.radius)
                << a;
        }
    }
}

TEST(MasutaINICircles, RingsTheFamiliesLack) {
    // Both sides of each range are probed. Iron balls begin at 3, so 1 and 2 are as absent as 7,
    // and both pointers must be null.
    const std::pair<Family, int> absent[] = {{Family::Fire, 0},   {Family::Fire, 6},
                                             {Family::Kusari, 0}, {Family::Kusari, 6},
                                             {Family::Tekyu, 1},  {Family::Tekyu, 2},
                                             {Family::Tekyu, 7},  {Family::Fire, -1}};
    for (const auto& [f, k] : absent) {
        const auto r = ring(f, k);
        EXPECT_EQ(r.x, nullptr) << name(f) << " ring " << k;
        EXPECT_EQ(r.y, nullptr) << name(f) << " ring " << k;
    }
}

TEST(MasutaINICircles, RingLookupGivesTheNamedTables) {
    const MasutaINI& m = tables();
    // Addresses are compared, not contents: the lookup must hand out the object's own member
    // arrays, not copies.
    EXPECT_EQ(m.fireRing(1).x, &m.fireXArray1);
    EXPECT_EQ(m.fireRing(5).y, &m.fireYArray5);
    EXPECT_EQ(m.kusariRing(3).x, &m.kusariXArray3);
    EXPECT_EQ(m.kusariRing(4).y, &m.kusariYArray4);
    EXPECT_EQ(m.tekyuRing(3).x, &m.tekyuXArray3);
    EXPECT_EQ(m.tekyuRing(6).y, &m.tekyuYArray6);
}

// ---- floating paths ----

bool multipleOf005(double v) {
    // Most multiples of 0.05 have no exact double, so the value is scaled and compared with the
    // nearest whole number: 4.85 gives 97 within rounding, while 4.87 gives 97.4 and fails.
    const double twentieths = v * 20.0;
    return std::abs(twentieths - std::round(twentieths)) < 1e-9;
}

TEST(MasutaINIPaths, TellingRows) {
    struct Row {
        int step;
        double y;
        double x;
    };
    const Row rows[] = {
        {1, 0, 0},          {2, -1.6, -1.2},    {9, -14.65, -5.85}, {25, -44, 4.1},
        {41, -73.4, -4.5},  {42, -75.3, -4.5},  {50, -90, 0},       {58, -75.7, 4.75},
        {75, -45.1, -4.5},  {92, -14.4, 4.1},   {100, 0, 0},        {108, 14.3, -5.3},
        {109, 16.2, -5.3},  {126, 46.95, 6},    {142, 75.65, -5.95}, {150, 90, 0},
        {157, 77.6, 4.85},  {158, 75.65, 4.85}, {174, 46.9, -5.05}, {191, 16.25, 4.8},
        {192, 14.3, 4.8},   {199, 1.6, 0.95},   {200, 0, 0},
    };
    const MasutaINI& m = tables();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.step);
        EXPECT_NEAR(m.fuwaTateY[r.step], r.y, 1e-9);
        EXPECT_NEAR(m.fuwaTateX[r.step], r.x, 1e-9);
    }
}

TEST(MasutaINIPaths, MainAxisStepsAndLines) {
    const MasutaINI& m = tables();
    // Key points of the main axis; between them it keeps close to the line.
    const std::pair<int, double> keys[] = {{1, 0}, {50, -90}, {100, 0}, {150, 90}, {200, 0}};
    // The first stretch has 49 steps, not 50, because the path starts at step 1. Step 25 therefore
    // expects -90 x 24 / 49 = -44.08, and the table's -44 is 0.08 off.
    for (std::size_t seg = 0; seg + 1 < std::size(keys); ++seg) {
        const auto [s0, v0] = keys[seg];
        const auto [s1, v1] = keys[seg + 1];
        for (int s = s0; s <= s1; ++s) {
            const double line = v0 + (v1 - v0) * (s - s0) / (s1 - s0);
            EXPECT_LE(std::abs(m.fuwaTateY[s] - line), 0.6 + 1e-9) << "step " << s;
        }
    }
    // Starts at 1 because entries 0 and 1 are both 0, and a move of 0 would fail the lower bound.
    for (int s = 1; s < 200; ++s) {
        const double move = std::abs(m.fuwaTateY[s + 1] - m.fuwaTateY[s]);
        EXPECT_GE(move, 1.55 - 1e-9) << "step " << s;
        EXPECT_LE(move, 2.0 + 1e-9) << "step " << s;
    }
}

TEST(MasutaINIPaths, SwayHalfWaves) {
    const MasutaINI& m = tables();
    struct HalfWave {
        int from;   // zero crossings
        int to;
        int peak;   // an extreme step
        double sign;
    };
    // Each half-wave begins where the one before ended and the signs alternate, so the rows cover
    // steps 1 to 200 without a gap.
    const HalfWave waves[] = {
        {1, 17, 9, -1},     {17, 33, 25, 1},    {33, 50, 41, -1},   {50, 67, 58, 1},
        {67, 84, 75, -1},   {84, 100, 92, 1},   {100, 117, 108, -1}, {117, 134, 126, 1},
        {134, 150, 142, -1}, {150, 166, 157, 1}, {166, 183, 174, -1}, {183, 200, 191, 1},
    };
    double largest = 0;
    for (const auto& w : waves) {
        SCOPED_TRACE(testing::Message() << "half-wave " << w.from << "-" << w.to);
        EXPECT_DOUBLE_EQ(m.fuwaTateX[w.from], 0);
        EXPECT_DOUBLE_EQ(m.fuwaTateX[w.to], 0);
        const double peak = std::abs(m.fuwaTateX[w.peak]);
        for (int s = w.from + 1; s < w.to; ++s) {
            // Multiplying by the sign turns both sides into one test. The loop leaves out the
            // crossings, whose 0 would fail it.
            EXPECT_GT(m.fuwaTateX[s] * w.sign, 0) << "step " << s << " on the wrong side";
            EXPECT_LE(std::abs(m.fuwaTateX[s]), peak + 1e-9) << "step " << s << " beyond the extreme";
        }
        largest = std::max(largest, peak);
    }
    EXPECT_DOUBLE_EQ(largest, std::abs(m.fuwaTateX[126]));
}

TEST(MasutaINIPaths, HorizontalPathIsTheVerticalTurned) {
    const MasutaINI& m = tables();
    for (int s = 0; s <= 200; ++s) {
        SCOPED_TRACE(s);
        // The main axis moves to x with its sign flipped and the sway moves to y unchanged: at
        // step 50 the vertical path has y = -90, so the horizontal one has x = 90.
        EXPECT_DOUBLE_EQ(m.fuwaYokoX[s], -m.fuwaTateY[s]);
        EXPECT_DOUBLE_EQ(m.fuwaYokoY[s], m.fuwaTateX[s]);
        EXPECT_TRUE(multipleOf005(m.fuwaTateY[s]));
        EXPECT_TRUE(multipleOf005(m.fuwaTateX[s]));
    }
    EXPECT_GT(m.fuwaYokoX[2], 0) << "floats right first";
    for (int s : {0, 1, 100, 200}) {
        EXPECT_EQ(m.fuwaTateY[s], 0);
        EXPECT_EQ(m.fuwaTateX[s], 0);
        EXPECT_EQ(m.fuwaYokoX[s], 0);
        EXPECT_EQ(m.fuwaYokoY[s], 0);
        // Negating 0 gives -0, which compares equal to 0 and passes the checks above; only the
        // sign bit tells them apart.
        EXPECT_FALSE(std::signbit(m.fuwaYokoX[s])) << "step " << s << " holds -0";
    }
}

}  // namespace
