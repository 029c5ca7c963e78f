/*
 * Checks the text and default tables a MainCatalogue offers for each object number: the Japanese
 * and English copies, the language pick that decides which copy title1Array and its companions
 * lead to, and the rule that a stored 0 stands for the object's default. Every test builds its own
 * catalogue and runs rows of literals against it, so a pick made in one test cannot reach another.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/MainCatalogue.h"

namespace {

// Each copy must come from its own array of the record: a swapped language
// or parameter shows up here.
TEST(MainCatalogue, CopiesEachArrayFromItsOwnColumn) {
    const MainCatalogue c;
    struct Case {
        // A pointer to member lets a row say which table to read; name repeats it as text for the
        // failure message.
        const MonoTextArray MainCatalogue::*array;
        const char* name;
        int no;
        const char* expected;
    };
    const Case cases[] = {
        {&MainCatalogue::title1Array_jp, "title1Array_jp", 3, "上下移動のマス数"},
        {&MainCatalogue::title1Array_en, "title1Array_en", 3, "↑ Move ↓"},
        {&MainCatalogue::key1Array_jp, "key1Array_jp", 8, "縦置き,横置き,十字"},
        {&MainCatalogue::key1Array_en, "key1Array_en", 8, "┃,━,╋"},
        {&MainCatalogue::value1Array, "value1Array", 20, "0,1"},
        {&MainCatalogue::title2Array_jp, "title2Array_jp", 13, "移動マス数(トゲの方向に移動)"},
        {&MainCatalogue::title2Array_en, "title2Array_en", 13, "Move"},
        {&MainCatalogue::key2Array_jp, "key2Array_jp", 5, "左,右"},
        {&MainCatalogue::key2Array_en, "key2Array_en", 5, "←,→"},
        {&MainCatalogue::value2Array, "value2Array", 20, "2,3,4,5"},
        {&MainCatalogue::title1Array_jp, "title1Array_jp", 38, ""},
        {&MainCatalogue::value2Array, "value2Array", 99, ""},
    };
    for (const auto& k : cases) EXPECT_EQ((c.*k.array)[k.no], k.expected) << k.name << " of " << k.no;
    // Object 3 has default 2 in the first table and 0 in the second, so the check on def2Array[3]
    // would expose a mix-up of the two.
    EXPECT_EQ(c.def1Array[4], 2);
    EXPECT_EQ(c.def1Array[7], 0);
    EXPECT_EQ(c.def2Array[27], 3);
    EXPECT_EQ(c.def2Array[3], 0);
    EXPECT_EQ(c.setteiPro.title1Array[3], "上下移動のマス数");
}

TEST(MainCatalogue, LanguagePicks) {
    struct Case {
        int lang;
        const char* title1;
        const char* key1;
        const char* title2;
        const char* key2;
    };
    // Japanese is picked, left and picked again, so a switch that works only one way fails. Of the
    // values tried, only 1 gives Japanese; 0, 2 and 3 all give English.
    const Case cases[] = {
        {1, "どっち回り？", "右回り,左回り", "回りの炎の数", "2個,3個,4個,5個"},
        {2, "Rotation", "Right,Left", "Chain", "2Chain,3Chain,4Chain,5Chain"},
        {0, "Rotation", "Right,Left", "Chain", "2Chain,3Chain,4Chain,5Chain"},
        {1, "どっち回り？", "右回り,左回り", "回りの炎の数", "2個,3個,4個,5個"},
        {3, "Rotation", "Right,Left", "Chain", "2Chain,3Chain,4Chain,5Chain"},
    };
    MainCatalogue c;  // one object, so each pick must undo the one before
    EXPECT_EQ((*c.title1Array)[20], "Rotation") << "before any pick";
    for (const auto& k : cases) {
        SCOPED_TRACE(k.lang);
        c.pickLanguage(k.lang);
        EXPECT_EQ((*c.title1Array)[20], k.title1);
        EXPECT_EQ((*c.key1Array)[20], k.key1);
        EXPECT_EQ((*c.title2Array)[20], k.title2);
        EXPECT_EQ((*c.key2Array)[20], k.key2);
    }
}

TEST(MainCatalogue, StoredZeroMeansTheDefault) {
    const MainCatalogue c;
    struct Case {
        int param;
        int no;
        int stored;
        int expected;
    };
    // Reading 0 as "not set" hides no real choice: objects 3 and 20 offer no 0 in these lists, and
    // where 0 is a choice, as for 7, the default is 0 as well. The last row shows a non-zero value
    // passing even for a number outside the tables.
    const Case cases[] = {
        {1, 3, 0, 2},   // a mover storing 0 travels 2 cells
        {1, 6, 0, 2},
        {1, 4, 3, 3},
        {1, 5, 1, 1},
        {2, 20, 0, 3},  // a fire bar storing 0 gets 3 flames
        {2, 65, 0, 3},  // a chain ball storing 0 gets 3 links
        {2, 27, 5, 5},
        {1, 7, 0, 0},
        {2, 3, 0, 0},
        {1, 0, 0, 0},   // no parameter
        {1, 99, 0, 0},
        {1, 38, 4, 4},  // a stored value passes whatever the number
        {1, -1, 0, 0},  // numbers outside the tables have no default
        {2, 100, 0, 0},
        {1, 150, 0, 0},
        {2, -7, 2, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "param " << k.param << " of " << k.no << " storing "
                                        << k.stored);
        EXPECT_EQ(k.param == 1 ? c.resolved1(k.no, k.stored) : c.resolved2(k.no, k.stored),
                  k.expected);
    }
    EXPECT_EQ(c.default1(5), 2);
    EXPECT_EQ(c.default2(65), 3);
    // 100 is the first number past the tables, whose last index is 99.
    EXPECT_EQ(c.default1(100), 0);
}

}  // namespace
