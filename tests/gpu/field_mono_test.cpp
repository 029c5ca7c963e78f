// The play object model: presets by kind, hit boxes, frame moves, resets and
// the overlap rule.
#include <gtest/gtest.h>

#include "game/monoGpu/MonoMaker.h"
#include "tests/gpu/field_support.h"

using monoGpu::makeMono;
using monoGpu::Mono;

namespace {

// Makes one opaque white picture per width and height. The tests care about sizes and frame
// counts, not content, and the shared const list lets several objects use the same frames.
MyClip::FrameList framesOf(std::vector<std::pair<int, int>> sizes)
{
    MyClip::Frames frames;
    for (auto [w, h] : sizes)
        frames.push_back(rt::gpu::Texture::fromBitmapData(std::make_shared<rt::BitmapData>(w, h, 0xFFFFFFFFu)));
    return std::make_shared<const MyClip::Frames>(std::move(frames));
}

// Two boxes given by centre and half width and height, with the expected answer.
struct OverlapCase {
    const char* what;
    int xA, yA, hwA, hhA, xB, yB, hwB, hhB;
    bool overlap;
};

} // namespace

// Boxes overlap when the distance between centres is smaller than the sum of the halves on both
// axes. With halves 10 and 12 a distance of 21 overlaps and 22 does not. The strict comparison
// also keeps two zero-sized boxes on the same point apart, since 0 is not less than 0.
TEST(Overlap, TouchingEdgesDoNotOverlap)
{
    // Player halves 10 against an object box 25 wide (half 12): 22 apart only touches.
    const OverlapCase cases[] = {
        {"edges touch on the x axis", 100, 100, 10, 10, 122, 100, 12, 12, false},
        {"one point inside on x", 100, 100, 10, 10, 121, 100, 12, 12, true},
        {"edges touch on the y axis", 100, 100, 10, 10, 100, 78, 12, 12, false},
        {"one point inside on y", 100, 100, 10, 10, 100, 79, 12, 12, true},
        {"corners touch", 0, 0, 15, 15, 30, 30, 15, 15, false},
        {"inside on x, touching on y", 0, 0, 15, 15, 10, 30, 15, 15, false},
        {"same centre", 5, 5, 1, 1, 5, 5, 1, 1, true},
        {"zero halves never overlap", 5, 5, 0, 0, 5, 5, 0, 0, false},
        {"far apart, left of", 0, 0, 15, 15, -31, 0, 15, 15, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(monoGpu::overlaps(c.xA, c.yA, c.hwA, c.hhA, c.xB, c.yB, c.hwB, c.hhB), c.overlap);
        // The same pair swapped: the answer must not depend on which box is named first.
        EXPECT_EQ(monoGpu::overlaps(c.xB, c.yB, c.hwB, c.hhB, c.xA, c.yA, c.hwA, c.hhA), c.overlap);
    }
}

TEST(Overlap, ObjectsCompareTruncatedCentresAndTheirHitBoxes)
{
    auto a = makeMono(0, framesOf({{30, 30}}), 0, 0);
    auto b = makeMono(0, framesOf({{30, 30}}), 0, 0);
    a->_ini(100, 100);
    b->_ini(130, 100);
    EXPECT_FALSE(monoGpu::overlaps(*a, *b)) << "30-wide boxes 30 apart touch";
    // The position may hold fractions, but the test uses whole numbers: 129 - 100 = 29 is less
    // than 15 + 15, while rounding to 130 would only touch.
    b->x = 129.9; // truncates to 129
    EXPECT_TRUE(monoGpu::overlaps(*a, *b));
    b->setSize(25, 25); // half 12: 15 + 12 = 27 < 29
    EXPECT_FALSE(monoGpu::overlaps(*a, *b));
    EXPECT_EQ(b->getHidari(), 129 - 12);
    EXPECT_EQ(b->getMigi(), 129 + 12);
    EXPECT_EQ(b->getUe(), 100 - 12);
    EXPECT_EQ(b->getShita(), 100 + 12);
}

// Integer halving of a width of 1 gives 0, which could never overlap a zero-sized box, so halves
// taken from the picture are raised to 1. The height of 25 gives 12.
TEST(MonoModel, HitBoxFromDrawnSizeHasHalvesOfAtLeastOne)
{
    auto thin = makeMono(0, framesOf({{1, 25}}), 0, 0);
    EXPECT_EQ(thin->myWidth, 1);
    EXPECT_EQ(thin->myWidthHarf, 1);
    EXPECT_EQ(thin->myHeightHarf, 12);
    thin->_ini(45, 155);
    EXPECT_EQ(thin->myWidthHarf, 1);
    EXPECT_EQ(thin->defX, 45);
    EXPECT_EQ(thin->defY, 155);
    // A size set by hand is halved without that minimum, so 1 becomes 0.
    thin->setSize(1, 1);
    EXPECT_EQ(thin->myWidthHarf, 0);
    EXPECT_EQ(thin->myHeightHarf, 0);
}

TEST(MonoModel, PivotIsTheCentreOfTheFirstFrame)
{
    // The second frame has another size on purpose: it must not move the pivot, which is 25 / 2
    // and 31 / 2 from the first.
    auto m = makeMono(17, framesOf({{25, 31}, {40, 40}}), 0, 0);
    EXPECT_DOUBLE_EQ(m->pivotX, 12.5);
    EXPECT_DOUBLE_EQ(m->pivotY, 15.5);
}

TEST(MonoModel, FrameMovesCountFromOne)
{
    auto m = makeMono(69, framesOf({{30, 30}, {30, 30}, {30, 30}}), 0, 0);
    EXPECT_EQ(m->currentFrame(), 0);
    EXPECT_FALSE(m->isPlaying()) << "objects start paused on their first frame";
    // Pairs of the frame asked for, counted from 1, and the resulting index, counted from 0.
    // Before the request for frame 0 the object stands on index 1, so index 0 shows that it went
    // back to the start and did not just stay put.
    const std::pair<int, int> moves[] = {{3, 2}, {1, 0}, {2, 1}, {0, 0}, {-3, 0}};
    for (auto [frameNo, index] : moves) {
        m->stopAtFrame(frameNo);
        EXPECT_EQ(m->currentFrame(), index) << "stopAtFrame(" << frameNo << ")";
        EXPECT_FALSE(m->isPlaying());
    }
    m->playFromFrame(2);
    EXPECT_EQ(m->currentFrame(), 1);
    EXPECT_TRUE(m->isPlaying());
}

TEST(MonoModel, DroppingAFrameLeavesTheSharedListWhole)
{
    const auto shared = framesOf({{30, 30}, {30, 30}, {30, 30}});
    auto surface = makeMono(21, shared, 0, 0);
    auto inner = makeMono(21, shared, 0, 0);
    // Both objects were made from one list. The removal has to work on the object's own copy, or
    // covered liquid cells would lose their still frame along with the surface.
    surface->removeFrame(3);
    EXPECT_EQ(surface->numFrames(), 2);
    EXPECT_EQ(inner->numFrames(), 3);
    EXPECT_EQ(shared->size(), 3u);
}

TEST(MonoModel, KindsPresetTheirFacesAndLimits)
{
    struct Row {
        int no, shurui, ue, shita, hidari, migi;
    };
    // Columns are the number asked for, the resulting kind, then the flags for top, bottom, left
    // and right. Number 72 is the one row whose kind differs: it is built as 69.
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0},   {2, 2, 1, 1, 1, 1},   {4, 4, 0, 0, 0, 0},   {12, 12, 0, 1, 1, 1},
        {13, 13, 1, 0, 0, 0}, {14, 14, 0, 1, 0, 0}, {15, 15, 0, 0, 1, 0}, {16, 16, 0, 0, 0, 1},
        {21, 21, 1, 1, 1, 1}, {28, 28, 0, 1, 1, 1}, {26, 26, 1, 1, 1, 1}, {48, 48, 0, 1, 1, 1},
        {49, 49, 0, 1, 1, 1}, {67, 67, 1, 1, 1, 1}, {72, 69, 0, 0, 0, 0}, {75, 75, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.no);
        auto m = makeMono(r.no, framesOf({{30, 30}}), 0, 0);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->shurui, r.shurui);
        EXPECT_EQ(m->ueDiv, r.ue);
        EXPECT_EQ(m->shitaDiv, r.shita);
        EXPECT_EQ(m->hidariDiv, r.hidari);
        EXPECT_EQ(m->migiDiv, r.migi);
    }
    auto missile = makeMono(24, framesOf({{30, 30}}), 0, 0);
    // The field spans 15 to 945 across and 140 to 440 down, from its cell centres plus or minus
    // 15. The left limit lies 30 outside it and the right one on its edge; the upward missile
    // below gets 30 beyond top and bottom, 110 and 470.
    EXPECT_EQ(missile->maxHidari, -15);
    EXPECT_EQ(missile->maxMigi, 945);
    auto upMissile = makeMono(26, framesOf({{30, 30}}), 0, 0);
    EXPECT_EQ(upMissile->maxUe, 110);
    EXPECT_EQ(upMissile->maxShita, 470);
    for (int no : {46, 49, 54, 55}) EXPECT_EQ(makeMono(no, framesOf({{30, 30}}), 0, 0)->maxShita, 767) << no;
    // Numbers without an object give an empty pointer, so a caller has to check before use. The
    // start cell, 99, is among them.
    for (int no : {38, 39, 76, 98, 99, 100, -1}) EXPECT_FALSE(makeMono(no, framesOf({{30, 30}}), 0, 0)) << no;
}

TEST(MonoModel, TunnelOpeningsFollowTheShape)
{
    struct Row {
        int shape, ue, shita, hidari, migi;
    };
    // Shapes 3 to 6 open two adjoining sides, 7 to 10 open three, and 2 opens four. Numbers
    // outside 0 to 10 open none.
    const Row rows[] = {
        {0, 0, 0, 1, 1}, {1, 1, 1, 0, 0}, {2, 1, 1, 1, 1},  {3, 1, 0, 1, 0},  {4, 1, 0, 0, 1},  {5, 0, 1, 0, 1},
        {6, 0, 1, 1, 0}, {7, 1, 0, 1, 1}, {8, 0, 1, 1, 1},  {9, 1, 1, 1, 0},  {10, 1, 1, 0, 1}, {11, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0}, {20, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shape);
        auto t = makeMono(69, framesOf({{30, 30}}), r.shape, 0);
        EXPECT_EQ(t->tonUeOK, r.ue);
        EXPECT_EQ(t->tonShitaOK, r.shita);
        EXPECT_EQ(t->tonHidariOK, r.hidari);
        EXPECT_EQ(t->tonMigiOK, r.migi);
    }
    // The same param1 of 20 leaves a plain tunnel closed, as the table's last row shows, but a
    // shutter opens left and right whatever the table says for 20.
    auto shutter = makeMono(72, framesOf({{30, 30}}), 20, 0);
    EXPECT_EQ(shutter->tonHidariOK, 1);
    EXPECT_EQ(shutter->tonMigiOK, 1);
    EXPECT_EQ(shutter->tonUeOK + shutter->tonShitaOK, 0);
}

TEST(MonoModel, ResetTurnsCoinBlocksAndClosedShuttersBack)
{
    auto coin = makeMono(47, framesOf({{22, 22}, {22, 22}, {22, 22}, {22, 22}, {22, 22}, {22, 22}, {22, 22}}), 0, 0);
    coin->_ini(90, 215);
    // From here the coin is put into its block state by hand: other kind, last of its seven
    // frames, larger picture and box, moved away. _ini2 has to undo it and return to the home set
    // by _ini.
    coin->shurui = 74;
    coin->stopAtFrame(7);
    coin->visible = false;
    coin->setDrawnSize(30, 30);
    coin->setSize(30, 30);
    coin->coin_disp = 4;
    coin->x = 3;
    coin->_ini2();
    EXPECT_EQ(coin->shurui, 47);
    EXPECT_TRUE(coin->visible);
    EXPECT_EQ(coin->currentFrame(), 0);
    EXPECT_EQ(coin->coin_disp, 1);
    EXPECT_DOUBLE_EQ(coin->drawnWidth(), 22);
    // The hit box is smaller than the picture: 20 against a drawn width of 22, so the two sizes
    // must be restored separately.
    EXPECT_EQ(coin->myWidth, 20);
    EXPECT_EQ(coin->myWidthHarf, 10);
    EXPECT_EQ(coin->getX(), 90);

    auto shutter = makeMono(72, framesOf({{30, 30}, {30, 30}, {30, 30}}), 20, 0);
    // A shutter is built as 69 and counts as 72 while closed, so the reset has to turn the kind
    // back as well as the frame.
    shutter->shurui = 72;
    shutter->stopAtFrame(3);
    shutter->teki4FLg = 2;
    shutter->shater_in_muki = 1;
    shutter->tonnerutateIn = 1;
    shutter->_ini2();
    EXPECT_EQ(shutter->shurui, 69);
    EXPECT_EQ(shutter->currentFrame(), 0);
    // This one goes back to 1, not to 0 like the two fields after it.
    EXPECT_EQ(shutter->teki4FLg, 1);
    EXPECT_EQ(shutter->shater_in_muki, 0);
    EXPECT_EQ(shutter->tonnerutateIn, 0);

    auto mover = makeMono(3, framesOf({{30, 30}}), 2, 1);
    mover->moveStat = 0;
    mover->stopCnt = 3;
    mover->fireKakudo = 12;
    mover->_ini2();
    EXPECT_EQ(mover->moveStat, 1) << "the first way comes back from param2";
    EXPECT_EQ(mover->stopCnt, 0);
    EXPECT_EQ(mover->fireKakudo, 270);
}

TEST(MonoModel, AKindWithoutMotionStaysPutAndReportsNoMove)
{
    auto block = makeMono(0, framesOf({{30, 30}}), 0, 0);
    block->_ini(60, 185);
    // Leftover values from an earlier step: play_loop must clear them even for a kind that does
    // not move, or the block would go on reporting a move of 7.
    block->lastMoveX = 7;
    block->lastMoveY = -7;
    auto player = std::make_shared<fieldtest::TestPlayer>(framesOf({{20, 20}}));
    block->play_loop(*player);
    EXPECT_EQ(block->getX(), 60);
    EXPECT_EQ(block->getY(), 185);
    EXPECT_EQ(block->lastMoveX, 0);
    EXPECT_EQ(block->lastMoveY, 0);
}
