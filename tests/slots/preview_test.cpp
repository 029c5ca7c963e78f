/*
 * Checks how a small stage is drawn into a clip from three grids, one of object numbers and two of
 * parameters, together with a skin number. The fixture's target starts with a skin holder and one
 * unrelated child; the pictures are added beside them and are found again by their type and their
 * place. The same drawing is fed with cells split from a stage text, with plain numbers and with
 * stored slot grids that are larger than the stage. Building again and deleting must exchange the
 * pictures and leave the two first children alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/MainStores.h"
#include "game/kinds/MonoKind.h"
#include "game/monono/Mono.h"
#include "tests/slots/slot_support.h"

using nlohmann::json;

namespace {

// A stage text of `count` columns; each column is given as its cells, the
// others filled with `empty`.
std::string stageText(const std::vector<std::pair<int, std::string>>& columns, const std::string& empty,
                      int count = kStageCols)
{
    std::string text;
    for (int c = 0; c < count; ++c) {
        // Columns are joined by "kai" and cells by commas, which is the form strToArray splits
        // again.
        if (c) text += "kai";
        std::string column;
        for (const auto& [at, cells] : columns) {
            if (at == c) column = cells;
        }
        // A column given as an empty string counts as not given and is filled as well.
        if (column.empty()) {
            for (int r = 0; r < kStageRows; ++r) column += (r ? "," : "") + empty;
        }
        text += column;
    }
    return text;
}

class Preview : public testing::Test, public SlotFixture {
protected:
    // The holder takes index 0 and the plain child index 1, so the first picture drawn belongs at
    // index 2.
    Preview() : target(std::make_shared<rt::Clip>())
    {
        auto holder = main().library.create("SkinMasta");
        holder->name = "skin";
        target->addChild(holder);
        auto other = std::make_shared<rt::DisplayObject>();
        other->name = "frame";
        target->addChild(other);
    }
    // The pointers do not own the pictures, so a list taken before another build or a delete must
    // not be used after it.
    std::vector<monono::Mono*> pictures() const
    {
        std::vector<monono::Mono*> out;
        for (const auto& c : target->children()) {
            if (auto* p = dynamic_cast<monono::Mono*>(c.get())) out.push_back(p);
        }
        return out;
    }
    // Pictures are placed by the centre of their 30-point cell: column 2, row 9 is x 75, y 285.
    // Null means that nothing was drawn there, so tests check it before reading on.
    monono::Mono* at(int c, int r) const
    {
        for (monono::Mono* p : pictures()) {
            if (p->x == 30 * c + 15 && p->y == 30 * r + 15) return p;
        }
        return nullptr;
    }
    monono::SkinMasta& holder() const { return *target->child<monono::SkinMasta>("skin"); }

    std::shared_ptr<rt::Clip> target;
};

} // namespace

TEST_F(Preview, AStageTextWithBrokenCellsDrawsEveryCellThatReads)
{
    // Column 0: start, a fire bar of "0" flames, magma over magma, text that
    // is no number, a number no object has, a negative one, a conveyor to
    // the right; column 1 holds only two cells; column 2 a huge parameter;
    // the columns from 5 on are missing from the text altogether.
    const StageGrid data = MainStores::strToArray(stageText(
        {{0, "99,20,21,21,abc,38,-5,18,,undefined"}, {1, "0,41"}, {2, "65,-1,-1,-1,-1,-1,-1,-1,-1,17"}}, "-1", 5));
    // The 1 in row 7 belongs to the conveyor, number 18, and is what makes it one to the right.
    const StageGrid p1 = MainStores::strToArray(stageText({{0, "0,0,0,0,0,0,0,1,0,0"}}, "0"));
    // An empty text reads 0 too; a huge count of links must not overflow a place.
    const StageGrid p2 = MainStores::strToArray(stageText({{0, "0,,0,0,0,0,0,0,0,0"}, {2, "2000000000,0"}}, "0"));
    main().create_preview(*target, data, p1, p2, 4);

    // Drawn: 99, 20, 21, 21 and the conveyor in column 0; 0 and 41 in column 1; 65 and 17 in column 2.
    EXPECT_EQ(pictures().size(), 9u);
    ASSERT_NE(at(0, 0), nullptr);
    EXPECT_EQ(at(0, 0)->shurui, monoNo(MonoKind::PlayerStart));
    ASSERT_NE(at(0, 1), nullptr);
    EXPECT_EQ(at(0, 1)->fire(3)->visible, true) << "a stored 0 takes the default of three flames";
    EXPECT_EQ(at(0, 1)->fire(4)->visible, false);
    EXPECT_EQ(at(0, 1)->fire(1)->alpha, 1);
    EXPECT_EQ(at(0, 2)->currentFrame(), 1);
    EXPECT_EQ(at(0, 3)->currentFrame(), 13) << "magma under magma";
    EXPECT_EQ(at(0, 4), nullptr);
    EXPECT_EQ(at(0, 5), nullptr) << "a number without a picture";
    EXPECT_EQ(at(0, 6), nullptr);
    ASSERT_NE(at(0, 7), nullptr);
    EXPECT_EQ(at(0, 7)->shurui, monoNo(MonoKind::ConveyorRight)) << "drawn with the picture of its own";
    EXPECT_GT(at(0, 7)->scaleX, 0) << "unmirrored";
    EXPECT_EQ(at(1, 1)->shurui, monoNo(MonoKind::Key));
    monono::Mono* ball = at(2, 0);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(std::isfinite(ball->saki()->y));
    // Beyond -28 means that the ball still hangs on links. Unlimited, 2000000000 links would put
    // it some 32 thousand million points away, far more than an int holds.
    EXPECT_LT(ball->saki()->y, -28);
    EXPECT_GT(ball->saki()->y, -1e6);
    EXPECT_EQ(ball->dummy(), nullptr) << "previews lose their range parts";
    ASSERT_NE(at(2, 9), nullptr);
    // The key lies in column 1 and the goal in column 2, so the lock depends on the stage as a
    // whole and not on the goal's own cell.
    EXPECT_TRUE(at(2, 9)->kagi()->visible) << "the stage holds a key";
    EXPECT_EQ(holder().skin_no, 4);
    EXPECT_EQ(holder().bitmap()->graphics.cmds.at(0).bitmap, main().skinBitmap(4));
    // Pictures lie over what the target held, in the order of the scan.
    EXPECT_EQ(target->getChildIndex(at(0, 0)), 2);
    // The scan goes down one column before the next: row 7 of column 0 lies under row 1 of column
    // 1.
    EXPECT_LT(target->getChildIndex(at(0, 7)), target->getChildIndex(at(1, 1)));
}

TEST_F(Preview, TextCellsDrawExactlyLikeNumberCells)
{
    StageGrid no = makeGrid(kStageCols, kStageRows, -1), p1 = makeGrid(kStageCols, kStageRows, 0),
              p2 = makeGrid(kStageCols, kStageRows, 0);
    // Each kind is placed in rows 4 and 5 of its own column, so liquids also meet themselves from
    // above.
    const int kinds[] = {7, 8, 10, 11, 13, 18, 20, 27, 21, 21, 42, 42, 32, 40, 62, 65, 69, 70, 3, 17, 41, 99};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        const int c = static_cast<int>(i);
        no[c][4] = kinds[i];
        no[c][5] = kinds[i];
        // A runs through 0 to 3 and B through 2 to 5, repeating every four columns: column 5 has A
        // 1 and B 3.
        p1[c][4] = p1[c][5] = static_cast<int>(i % 4);
        p2[c][4] = p2[c][5] = static_cast<int>(2 + i % 4);
    }
    // The grid comes in by value, so the number grids stay as they are while the copy's cells
    // become texts, 7 turning into "7".
    auto asText = [](StageGrid g) {
        for (auto& column : g)
            for (auto& cell : column) cell = cell.dump();
        return g;
    };
    main().create_preview(*target, no, p1, p2, 2);
    struct Seen {
        int shurui, frame;
        double x, y, rotation, sx, sy;
        std::string parts;
    };
    // Copies plain values out of the pictures, because the second build replaces them. Each child
    // adds its name and a plus or minus for shown or hidden, so a differing part is seen too.
    auto seen = [this] {
        std::vector<Seen> out;
        for (monono::Mono* p : pictures()) {
            std::string parts;
            for (const auto& c : p->children()) parts += c->name + (c->visible ? "+" : "-");
            out.push_back({p->shurui, p->currentFrame(), p->x, p->y, p->rotation, p->scaleX, p->scaleY, parts});
        }
        return out;
    };
    const std::vector<Seen> numbers = seen();
    main().create_preview(*target, asText(no), asText(p1), asText(p2), 2);
    const std::vector<Seen> texts = seen();
    ASSERT_EQ(texts.size(), numbers.size());
    // 22 kinds in two rows make 44 pictures. Without this check, two builds that drew nothing
    // would agree as well.
    EXPECT_EQ(numbers.size(), 2 * std::size(kinds));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(numbers[i].shurui);
        EXPECT_EQ(texts[i].shurui, numbers[i].shurui);
        EXPECT_EQ(texts[i].frame, numbers[i].frame);
        EXPECT_EQ(texts[i].x, numbers[i].x);
        EXPECT_EQ(texts[i].y, numbers[i].y);
        EXPECT_EQ(texts[i].rotation, numbers[i].rotation);
        EXPECT_EQ(texts[i].sx, numbers[i].sx);
        EXPECT_EQ(texts[i].sy, numbers[i].sy);
        EXPECT_EQ(texts[i].parts, numbers[i].parts);
    }
}

TEST_F(Preview, StoredSlotGridsDrawOnlyTheStage)
{
    json no = SlotFixture::grid(-1), p1 = SlotFixture::grid(0), p2 = SlotFixture::grid(0);
    no[3][0] = monoNo(MonoKind::Magma); // a magma cell in row 0 is a surface
    no[4][8] = monoNo(MonoKind::Magma);
    no[4][9] = monoNo(MonoKind::Magma);
    no[6][3] = monoNo(MonoKind::Water);
    no[6][4] = monoNo(MonoKind::Magma); // magma under water is a surface
    no[7][12] = monoNo(MonoKind::Block); // below the stage: never drawn
    no[8][20] = monoNo(MonoKind::Goal);
    main().create_preview(*target, no, p1, p2, 0);
    // The cells drawn are (3,0), (4,8), (4,9), (6,3) and (6,4). The block in row 12 and the goal
    // in row 20 lie below the stage.
    EXPECT_EQ(pictures().size(), 5u);
    EXPECT_EQ(at(3, 0)->currentFrame(), 1);
    EXPECT_EQ(at(4, 8)->currentFrame(), 1);
    EXPECT_EQ(at(4, 9)->currentFrame(), 13);
    EXPECT_EQ(at(6, 4)->currentFrame(), 1);
    // The holder keeps the number it was given, 0, even though the picture shown is that of skin
    // 1.
    EXPECT_EQ(holder().skin_no, 0);
    EXPECT_EQ(holder().bitmap()->graphics.cmds.at(0).bitmap, main().skinBitmap(1)) << "skin 0 shows skin 1";
}

TEST_F(Preview, ABuildReplacesTheLastOneAndDeleteLeavesTheRest)
{
    StageGrid no = makeGrid(kStageCols, kStageRows, -1), zero = makeGrid(kStageCols, kStageRows, 0);
    no[1][1] = monoNo(MonoKind::Goal);
    no[2][2] = monoNo(MonoKind::Block);
    main().create_preview(*target, no, zero, zero, 3);
    EXPECT_FALSE(at(1, 1)->kagi()->visible) << "no key, no lock";
    no[2][2] = -1;
    no[5][5] = monoNo(MonoKind::Key); // a key, and no goal at all
    no[1][1] = -1;
    // Built on the same target without a delete in between: the goal and the block of the first
    // build must be gone, and a key with no goal to unlock must do no harm.
    main().create_preview(*target, no, zero, zero, 99);
    ASSERT_EQ(pictures().size(), 1u);
    EXPECT_EQ(pictures()[0]->shurui, monoNo(MonoKind::Key));
    EXPECT_EQ(holder().bitmap()->graphics.cmds.at(0).bitmap, main().skinBitmap(1)) << "a skin no skin has shows skin 1";
    // The holder, the plain child and the key.
    EXPECT_EQ(target->numChildren(), 3);

    main().del_preview(*target);
    EXPECT_TRUE(pictures().empty());
    EXPECT_EQ(target->numChildren(), 2) << "the skin holder and the other child stay";
    EXPECT_TRUE(holder().bitmap()->visible) << "the skin stays shown";
    main().del_preview(*target); // nothing to take: nothing changes
    EXPECT_EQ(target->numChildren(), 2);
    // The grids still hold the key, so the one child is its picture, drawn although there is no
    // holder to take the skin.
    rt::Clip bare; // no skin holder at all
    main().create_preview(bare, no, zero, zero, 1);
    EXPECT_EQ(bare.numChildren(), 1);
}
