/*
 * Checks the parameter tables and the palette tables that Pro builds, and the comma-list splitting
 * they depend on. The parameter tests read one shared record through small pickers that take a
 * parameter, 1 or 2, and return its column, indexed by object number. The palette tests fetch
 * their own tables and follow a button to its frame and the frame to an object number. Literal
 * rows pin the contents, while loops over all numbers check rules that must hold between the
 * columns.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Pro.h"

namespace {

// Built on first use and shared read-only. A test that edits a record calls getMonoSettei itself,
// so its changes do not reach the others.
const MonoSettei& settei() {
    static const MonoSettei s = Pro::getMonoSettei();
    return s;
}

// One expected text in each language; the same row type serves titles in one test and
// comma-separated choice labels in another.
struct TitleCase {
    int param;
    int no;
    const char* jp;
    const char* en;
};

// 1 selects the first parameter and any other number the second, here and in the pickers below.
// The references point into the static record, so they stay valid for the whole run.
const MonoTextArray& titleJp(int param) { return param == 1 ? settei().title1Array : settei().title2Array; }
// In this record the array without a suffix is the Japanese one; only the English array is marked.
const MonoTextArray& titleEn(int param) {
    return param == 1 ? settei().title1Array_en : settei().title2Array_en;
}
const MonoTextArray& keysJp(int param) { return param == 1 ? settei().key1Array : settei().key2Array; }
const MonoTextArray& keysEn(int param) {
    return param == 1 ? settei().key1Array_en : settei().key2Array_en;
}
const MonoTextArray& values(int param) {
    return param == 1 ? settei().value1Array : settei().value2Array;
}
const MonoIntArray& defs(int param) { return param == 1 ? settei().def1Array : settei().def2Array; }

TEST(ProSettei, TitlesInBothLanguages) {
    // Numbers such as 3, 7 and 11 appear under both parameters with different titles, so reading
    // the wrong parameter's table fails.
    const TitleCase cases[] = {
        {1, 3, "上下移動のマス数", "↑ Move ↓"},
        {1, 5, "左右移動のマス数", "← Move →"},
        {1, 7, "土管の向き", "Direction"},
        {1, 8, "向き", "Direction"},
        {1, 10, "左右どっちに発射する？", "Direction"},
        {1, 11, "上下どっちに発射する？", "Direction"},
        {1, 20, "どっち回り？", "Rotation"},
        {1, 29, "左向き？右向き？", "左向き？右向き？"},
        {1, 32, "回転して向きを変更", "Direction"},
        {1, 40, "ワープ番号（同じ番号内で出入り)", "back and forth In the same number"},
        {1, 48, "浮遊ルートパターン", "Floating root"},
        {1, 49, "火炎弾 発射タイミング", "Timing (Launch)"},
        {1, 68, "トゲの発動タイミング", "Timing (Needle)"},
        {1, 70, "反発の向き", "Direction"},
        {2, 3, "最初どっちに移動する?", "First move"},
        {2, 6, "最初どっちに移動する?", "First move"},
        {2, 7, "トラップの発動タイミング", "Timing (Trap)"},
        {2, 11, "発射タイミング", "Timing (Launch)"},
        {2, 13, "移動マス数(トゲの方向に移動)", "Move"},
        {2, 27, "回りの炎の数", "Chain"},
        {2, 29, "トラップの発動タイミング", "Timing (Trap)"},
        {2, 65, "鎖の数", "Chain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "param " << c.param << " of " << c.no);
        EXPECT_EQ(titleJp(c.param)[c.no], c.jp);
        EXPECT_EQ(titleEn(c.param)[c.no], c.en);
    }
}

TEST(ProSettei, ChoiceLabelsInBothLanguages) {
    // Each object has one string for all its choices, with a comma between them, so three commas
    // mean four choices.
    const TitleCase cases[] = {
        {1, 4, "1マス,2マス,3マス,4マス", "1sq.,2sq.,3sq.,4sq."},
        {1, 7, "上向き,下向き,左向き,右向き", "↑,↓,←,→"},
        {1, 8, "縦置き,横置き,十字", "┃,━,╋"},
        {1, 11, "上発射,下発射", "↑,↓"},
        {1, 18, "左向き,右向き", "←,→"},
        {1, 27, "右回り,左回り", "Right,Left"},
        {1, 29, "左向き,右向き", "左向き,右向き"},
        {1, 32, "┛,┗,┏,┓", "┛,┗,┏,┓"},
        {1, 40, "1番,2番,3番,4番", "No.1,No.2,No.3,No.4"},
        {1, 48, "縦ふわ,横ふわ", "↑↓,←→"},
        {1, 62, "┻,┳,┫,┣", "┻,┳,┫,┣"},
        {1, 68, "0(標準),+1,+2,+3", "0(std),+1,+2,+3"},
        {2, 4, "上,下", "↑,↓"},
        {2, 6, "左,右", "←,→"},
        {2, 10, "0(標準),+1,+2,+3", "0(std),+1,+2,+3"},
        {2, 13, "0マス,1マス,2マス,3マス", "0sq.,1sq.,2sq.,3sq."},
        {2, 20, "2個,3個,4個,5個", "2Chain,3Chain,4Chain,5Chain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "param " << c.param << " of " << c.no);
        EXPECT_EQ(keysJp(c.param)[c.no], c.jp);
        EXPECT_EQ(keysEn(c.param)[c.no], c.en);
    }
}

TEST(ProSettei, StoredValues) {
    struct Case {
        int param;
        int no;
        const char* values;
    };
    // Values run parallel to the labels but are not always positions: the second label of
    // parameter 2 of object 20, 3Chain, stores 3, while in a list starting at 0, such as that of
    // object 8, the second label stores 1.
    const Case cases[] = {
        {1, 3, "1,2,3,4"}, {1, 6, "1,2,3,4"}, {1, 8, "0,1,2"},  {1, 10, "0,1"},
        {1, 13, "0,1,2,3"}, {1, 40, "0,1,2,3"}, {1, 65, "0,1"}, {1, 70, "0,1"},
        {2, 5, "0,1"},     {2, 11, "0,1,2,3"}, {2, 20, "2,3,4,5"}, {2, 65, "2,3,4,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "param " << c.param << " of " << c.no);
        EXPECT_EQ(values(c.param)[c.no], c.values);
    }
}

// Every row of both parameter tables, whole: a slipped character in any
// title, label or value, or a wrong default, fails here.
TEST(ProSettei, EveryRowWhole) {
    struct Row {
        int param;
        int no;
        const char* titleJp;
        const char* titleEn;
        const char* keysJp;
        const char* keysEn;
        const char* values;
        int def;
    };
    // The rows cover the same numbers that ExactlyTheseNumbersHaveParameters lists, 21 for
    // parameter 1 and 12 for parameter 2, so a number given a parameter needs an entry in both
    // places.
    const Row rows[] = {
{1, 3, "上下移動のマス数", "↑ Move ↓", "1マス,2マス,3マス,4マス", "1sq.,2sq.,3sq.,4sq.", "1,2,3,4", 2},
        {1, 4, "上下移動のマス数", "↑ Move ↓", "1マス,2マス,3マス,4マス", "1sq.,2sq.,3sq.,4sq.", "1,2,3,4", 2},
        {1, 5, "左右移動のマス数", "← Move →", "1マス,2マス,3マス,4マス", "1sq.,2sq.,3sq.,4sq.", "1,2,3,4", 2},
        {1, 6, "左右移動のマス数", "← Move →", "1マス,2マス,3マス,4マス", "1sq.,2sq.,3sq.,4sq.", "1,2,3,4", 2},
        {1, 7, "土管の向き", "Direction", "上向き,下向き,左向き,右向き", "↑,↓,←,→", "0,1,2,3", 0},
        {1, 8, "向き", "Direction", "縦置き,横置き,十字", "┃,━,╋", "0,1,2", 0},
        {1, 10, "左右どっちに発射する？", "Direction", "左発射,右発射", "←,→", "0,1", 0},
        {1, 11, "上下どっちに発射する？", "Direction", "上発射,下発射", "↑,↓", "0,1", 0},
        {1, 13, "トゲの向き", "Direction", "上向き,下向き,左向き,右向き", "↑,↓,←,→", "0,1,2,3", 0},
        {1, 18, "移動の向き", "Direction", "左向き,右向き", "←,→", "0,1", 0},
        {1, 20, "どっち回り？", "Rotation", "右回り,左回り", "Right,Left", "0,1", 0},
        {1, 27, "どっち回り？", "Rotation", "右回り,左回り", "Right,Left", "0,1", 0},
        {1, 29, "左向き？右向き？", "左向き？右向き？", "左向き,右向き", "左向き,右向き", "0,1", 0},
        {1, 32, "回転して向きを変更", "Direction", "┛,┗,┏,┓", "┛,┗,┏,┓", "0,1,2,3", 0},
        {1, 40, "ワープ番号（同じ番号内で出入り)", "back and forth In the same number", "1番,2番,3番,4番", "No.1,No.2,No.3,No.4", "0,1,2,3", 0},
        {1, 48, "浮遊ルートパターン", "Floating root", "縦ふわ,横ふわ", "↑↓,←→", "0,1", 0},
        {1, 49, "火炎弾 発射タイミング", "Timing (Launch)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},
        {1, 62, "回転して向きを変更", "Direction", "┻,┳,┫,┣", "┻,┳,┫,┣", "0,1,2,3", 0},
        {1, 65, "どっち回り？", "Rotation", "右回り,左回り", "Right,Left", "0,1", 0},
        {1, 68, "トゲの発動タイミング", "Timing (Needle)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},
        {1, 70, "反発の向き", "Direction", "左向き,右向き", "←,→", "0,1", 0},
        {2, 3, "最初どっちに移動する?", "First move", "上,下", "↑,↓", "0,1", 0},
        {2, 4, "最初どっちに移動する?", "First move", "上,下", "↑,↓", "0,1", 0},
        {2, 5, "最初どっちに移動する?", "First move", "左,右", "←,→", "0,1", 0},
        {2, 6, "最初どっちに移動する?", "First move", "左,右", "←,→", "0,1", 0},
        {2, 7, "トラップの発動タイミング", "Timing (Trap)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},
        {2, 10, "発射タイミング", "Timing (Launch)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},
        {2, 11, "発射タイミング", "Timing (Launch)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},
        {2, 13, "移動マス数(トゲの方向に移動)", "Move", "0マス,1マス,2マス,3マス", "0sq.,1sq.,2sq.,3sq.", "0,1,2,3", 0},
        {2, 20, "回りの炎の数", "Chain", "2個,3個,4個,5個", "2Chain,3Chain,4Chain,5Chain", "2,3,4,5", 3},
        {2, 27, "回りの炎の数", "Chain", "2個,3個,4個,5個", "2Chain,3Chain,4Chain,5Chain", "2,3,4,5", 3},
        {2, 29, "トラップの発動タイミング", "Timing (Trap)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},
        {2, 65, "鎖の数", "Chain", "2個,3個,4個,5個", "2Chain,3Chain,4Chain,5Chain", "2,3,4,5", 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "param " << r.param << " of " << r.no);
        EXPECT_EQ(titleJp(r.param)[r.no], r.titleJp);
        EXPECT_EQ(titleEn(r.param)[r.no], r.titleEn);
        EXPECT_EQ(keysJp(r.param)[r.no], r.keysJp);
        EXPECT_EQ(keysEn(r.param)[r.no], r.keysEn);
        EXPECT_EQ(values(r.param)[r.no], r.values);
        EXPECT_EQ(defs(r.param)[r.no], r.def);
    }
}

// Only the movers' step count and the flame and link counts default to
// something other than 0.
TEST(ProSettei, DefaultsOfEveryNumber) {
    // Walks all numbers, not just those with a title, so a stray default on an object without
    // parameters is caught as well; EveryRowWhole sees only the rows it lists.
    for (int no = 0; no < kMonoNoCount; ++no) {
        SCOPED_TRACE(no);
        const bool mover = no >= 3 && no <= 6;
        const bool ring = no == 20 || no == 27 || no == 65;
        EXPECT_EQ(settei().def1Array[no], mover ? 2 : 0);
        EXPECT_EQ(settei().def2Array[no], ring ? 3 : 0);
    }
}

TEST(ProSettei, ExactlyTheseNumbersHaveParameters) {
    const std::set<int> with1 = {3, 4, 5, 6, 7, 8, 10, 11, 13, 18, 20,
                                 27, 29, 32, 40, 48, 49, 62, 65, 68, 70};
    const std::set<int> with2 = {3, 4, 5, 6, 7, 10, 11, 13, 20, 27, 29, 65};
    for (int no = 0; no < kMonoNoCount; ++no) {
        SCOPED_TRACE(no);
        // An empty title marks a parameter the object lacks. Comparing the two truth values fails
        // both for a missing title and for one that should not be there.
        EXPECT_EQ(!settei().title1Array[no].empty(), with1.count(no) == 1);
        EXPECT_EQ(!settei().title2Array[no].empty(), with2.count(no) == 1);
    }
}

TEST(ProSettei, NumbersWithoutParametersAreBlank) {
    // Blank means without parameters, not unused: 0, 1 and 2 are on palette buttons, and 17 and 99
    // have palette frames.
    std::vector<int> blank = {0, 1, 2, 17, 38, 39, 99};
    for (int no = 76; no <= 98; ++no) blank.push_back(no);
    for (int no : blank) {
        SCOPED_TRACE(no);
        for (int param : {1, 2}) {
            EXPECT_EQ(titleJp(param)[no], "");
            EXPECT_EQ(titleEn(param)[no], "");
            EXPECT_EQ(keysJp(param)[no], "");
            EXPECT_EQ(keysEn(param)[no], "");
            EXPECT_EQ(values(param)[no], "");
            EXPECT_EQ(defs(param)[no], 0);
        }
    }
}

// Catches a dropped or extra label, a value that is no number, or a default
// that no choice stores.
TEST(ProSettei, EveryChoiceListIsConsistent) {
    for (int param : {1, 2}) {
        for (int no = 0; no < kMonoNoCount; ++no) {
            SCOPED_TRACE(testing::Message() << "param " << param << " of " << no);
            // Without a title the rest of the row must be blank too. The continue is needed
            // because an empty list splits into no labels, which would fail the minimum of two
            // below.
            if (titleJp(param)[no].empty()) {
                EXPECT_EQ(titleEn(param)[no], "");
                EXPECT_EQ(keysJp(param)[no], "");
                EXPECT_EQ(keysEn(param)[no], "");
                EXPECT_EQ(values(param)[no], "");
                EXPECT_EQ(defs(param)[no], 0);
                continue;
            }
            // A second parameter never stands alone: an object that has one must have a first
            // parameter as well.
            if (param == 2) {
                EXPECT_FALSE(settei().title1Array[no].empty());
            }
            EXPECT_FALSE(titleEn(param)[no].empty());
            // The three lists are matched by position, so their lengths must agree; one dropped
            // label would pair every later label with the wrong value.
            const auto labelsJp = Pro::splitList(keysJp(param)[no]);
            const auto labelsEn = Pro::splitList(keysEn(param)[no]);
            const auto texts = Pro::splitList(values(param)[no]);
            const auto nums = Pro::splitValues(values(param)[no]);
            EXPECT_GE(labelsJp.size(), 2u);
            EXPECT_LE(labelsJp.size(), 4u);
            EXPECT_EQ(labelsEn.size(), labelsJp.size());
            EXPECT_EQ(texts.size(), labelsJp.size());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                // splitValues accepts text that is not a clean number, reading "3x" as 3 and "x"
                // as 0. Turning the number back into text and comparing it with the original
                // exposes such entries.
                EXPECT_EQ(texts[i], std::to_string(nums[i])) << "value is no plain number";
            }
            for (const auto& l : labelsJp) EXPECT_FALSE(l.empty());
            for (const auto& l : labelsEn) EXPECT_FALSE(l.empty());
            // The set drops repeats, so equal sizes mean that no two choices store the same
            // number.
            EXPECT_EQ(std::set<int>(nums.begin(), nums.end()).size(), nums.size());
            const int def = defs(param)[no];
            EXPECT_NE(std::find(nums.begin(), nums.end(), def), nums.end()) << "default " << def;
            // MainCatalogue reads a stored 0 as "use the default". If 0 were a choice and the
            // default were something else, picking that choice would give the default instead, so
            // 0 has to be the default wherever it is offered.
            if (std::find(nums.begin(), nums.end(), 0) != nums.end()) {
                EXPECT_EQ(def, 0);
            }
        }
    }
}

// The movers' "first move" title is the only one ending in a plain "?".
TEST(ProSettei, QuestionMarks) {
    for (int no = 3; no <= 6; ++no) {
        const std::string& t = settei().title2Array[no];
        ASSERT_GE(t.size(), 1u);
        // One byte is enough here because the plain mark is ASCII; a full-width mark would end in
        // a different byte.
        EXPECT_EQ(t.back(), '?');
    }
    // The full-width mark takes several bytes, so the tail of the title is compared at that
    // length. The title must be at least that long, or the subtraction wraps and substr throws.
    const std::string wide = "？";
    const std::string& turn = settei().title1Array[20];
    EXPECT_EQ(turn.substr(turn.size() - wide.size()), wide);
}

TEST(ProPalette, ButtonsPlaceTheseObjectsInOrder) {
    // Listed by button, starting at button 1, which is why the loop reads expected[button - 1].
    // Button 4 has frame 8 and frame 8 places object 13, the fourth number here.
    const std::vector<int> expected = {1,  4,  5,  13, 18, 46, 44, 69, 45, 72, 0,  2,  3,  6,
                                       20, 27, 65, 47, 42, 21, 23, 48, 49, 68, 52, 75, 7,  8,
                                       10, 11, 51, 43, 63, 64, 41, 73, 70, 22, 71, 40};
    const auto toFrame = Pro::GethaichiBtnToFrame();
    const auto toMono = Pro::GethaichiBtnToMonoNo();
    // Buttons 1 to 40 have an extra entry at each end, making 42. The sizes are asserted because
    // the loop indexes both tables without further checks.
    ASSERT_EQ(toFrame.size(), 42u);
    ASSERT_EQ(toMono.size(), 46u);
    for (int button = 1; button <= 40; ++button) {
        SCOPED_TRACE(button);
        const int frame = toFrame[button];
        // The frame becomes an index into toMono, so a value outside 0 to 45 must end the test
        // before that read.
        ASSERT_GE(frame, 0);
        ASSERT_LT(frame, 46);
        EXPECT_EQ(toMono[frame], expected[button - 1]);
    }
}

TEST(ProPalette, ButtonFrames) {
    // Includes entries 0 and 41, which lie outside the 40 buttons and are left out of
    // EveryButtonFrame; both hold frame 0, which places no object.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 2},   {4, 8},   {6, 34},  {10, 11},
                                         {11, 1},  {17, 29}, {21, 19}, {26, 45}, {28, 13},
                                         {36, 26}, {39, 18}, {40, 35}, {41, 0}};
    const auto toFrame = Pro::GethaichiBtnToFrame();
    for (const auto& [button, frame] : cases) EXPECT_EQ(toFrame[button], frame) << "button " << button;
}

TEST(ProPalette, EveryButtonFrame) {
    const std::vector<int> expected = {2,  3,  4,  8,  17, 34, 36, 9,  37, 11, 1,  5,  6,  7,
                                       16, 22, 29, 39, 33, 21, 19, 41, 42, 30, 44, 45, 12, 13,
                                       14, 15, 43, 38, 27, 28, 40, 26, 10, 20, 18, 35};
    const auto toFrame = Pro::GethaichiBtnToFrame();
    ASSERT_EQ(toFrame.size(), 42u);
    for (int button = 1; button <= 40; ++button) {
        EXPECT_EQ(toFrame[button], expected[button - 1]) << "button " << button;
    }
}

TEST(ProPalette, FramesOffTheButtons) {
    const auto toFrame = Pro::GethaichiBtnToFrame();
    const auto toMono = Pro::GethaichiBtnToMonoNo();
    // Frames 0 and 23 to 25 place nothing and hold -1. Frames 31 and 32 do place objects, 99 and
    // 17, but no button offers them.
    const std::pair<int, int> offButtons[] = {{0, -1}, {23, -1}, {24, -1}, {25, -1}, {31, 99}, {32, 17}};
    // Takes entries 1 to 40, as the end iterator is exclusive. The 40 different frames and the six
    // above account for all 46.
    const std::set<int> shown(toFrame.begin() + 1, toFrame.begin() + 41);
    EXPECT_EQ(shown.size(), 40u) << "two buttons share a frame";
    for (const auto& [frame, mono] : offButtons) {
        EXPECT_EQ(toMono[frame], mono) << "frame " << frame;
        EXPECT_EQ(shown.count(frame), 0u) << "frame " << frame << " is on a button";
    }
    // Starts at 1 because frame 0 holds -1. Together with the skipped 23 to 25 those are the only
    // empty frames, so a -1 anywhere else fails.
    for (int frame = 1; frame < 46; ++frame) {
        if (frame >= 23 && frame <= 25) continue;
        EXPECT_GE(toMono[frame], 0) << "frame " << frame << " places nothing";
    }
}

TEST(ProPalette, EveryCallBuildsFreshTables) {
    auto a = Pro::GethaichiBtnToMonoNo();
    // The edits go to this test's own tables; the next call must still give object 0 for frame 1
    // and default 2 for object 3.
    a[1] = 55;
    EXPECT_EQ(Pro::GethaichiBtnToMonoNo()[1], 0);
    auto s = Pro::getMonoSettei();
    s.def1Array[3] = 9;
    EXPECT_EQ(Pro::getMonoSettei().def1Array[3], 2);
}

TEST(ProPalette, IconFrameOfAnObject) {
    const auto toMono = Pro::GethaichiBtnToMonoNo();
    // The lookup runs backwards, from object to frame. Objects that no frame places, 33 and 62,
    // and numbers outside the tables give frame 0. -1 is also what empty frames hold, and a search
    // for it must still answer 0, not one of 23 to 25.
    const std::pair<int, int> cases[] = {{99, 31}, {17, 32}, {0, 1},  {40, 35}, {75, 45},
                                         {33, 0},  {62, 0},  {-1, 0}, {150, 0}};
    for (const auto& [mono, frame] : cases) EXPECT_EQ(Pro::iconFrameOf(toMono, mono), frame) << mono;
}

TEST(ProLists, Splitting) {
    using V = std::vector<std::string>;
    // An empty text gives an empty list, not a list with one empty entry.
    EXPECT_EQ(Pro::splitList(""), V{});
    EXPECT_EQ(Pro::splitList("0"), V{"0"});
    // The arrows are several bytes long, yet splitting at the comma byte leaves them whole, since
    // in UTF-8 that byte never occurs inside another character.
    EXPECT_EQ(Pro::splitList("↑,↓"), (V{"↑", "↓"}));
    // A doubled comma and a trailing one each leave an empty entry, which is how the consistency
    // test can notice a missing label.
    EXPECT_EQ(Pro::splitList("1,,2,"), (V{"1", "", "2", ""}));
    EXPECT_EQ(Pro::splitValues("2,3,4,5"), (std::vector<int>{2, 3, 4, 5}));
    // An entry is read as far as it forms a number, and one with no digits gives 0. Nothing is
    // dropped, so the later values keep their positions.
    EXPECT_EQ(Pro::splitValues("1,x,3x,-2"), (std::vector<int>{1, 0, 3, -2}));
    EXPECT_EQ(Pro::splitValues(""), std::vector<int>{});
}

}  // namespace
