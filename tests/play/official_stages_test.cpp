// The official stages shipped with the stage server: each read through the
// server's own reader, checked for what the game needs of a stage, and played
// to a clear in the whole game with a recorded pad script, on the manual
// clock, without losing a life.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "game/Pro.h"
#include "game/Sh.h"
#include "game/kinds/KindTable.h"
#include "game/kinds/MonoKind.h"
#include "tests/support/OfficialStages.h"
#include "tests/support/PadScript.h"
#include "tests/support/PlayStart.h"

namespace {

// One clean run of each stage: L left, R right, J jump, "." nothing, each
// with the frames it is held (tests/support/PadScript.h). Written with
// tests/tools/stage_run, which prints where the player goes.
struct StageRun {
    const char* stage; // file name without ".stage"
    const char* script;
};
void PrintTo(const StageRun& r, std::ostream* os) { *os << r.stage; }

const StageRun kRuns[] = {
    {"01-first-steps", "R14 RJ18 R4 RJ18 R22 RJ18 R8 RJ18 R4 RJ18 R40 RJ14 R30"},
    {"02-coin-hill", "R10 RJ18 R4 RJ18 R4 RJ18 R18 .10 R40 R30 RJ18 R80"},
    {"03-factory", "R60 RJ14 R130 J44 LJ4 L54 .46 L8 .56 L150"},
    {"04-under-the-sea", "(RJ1 R1)*8 (RJ1 R13)*7 R180 (J1 .1)*12 (RJ1 R13)*8 (RJ1 R15)*17 R60"},
    {"05-pipe-maze", "R4 RJ18 R8 RJ18 R60 RJ18 R90 .70 R80"},
    {"06-star-warps", "R30 .12 R12 .12 R8 RJ14 R12 .4 L6 LJ14 L12 .14 R20 .12 R8 .12 R10 L10 .14 R10 .10 R34 RJ14 R20"},
    {"07-candy-switch", "R12 RJ10 .10 R60 J8 R4 .10 R30 RJ18 R100 L4 J18 .1 J13 RJ4 R20"},
    {"08-ghost-night", "R20 .120 R20 RJ17 .20 R20 .150 RJ18 R12 .1 RJ18 R24 RJ16 R12 L1 .59 RJ18 R40"},
    {"09-missile-city", "R30 .10 RJ18 R50 L18 .70 R40 .80 R10 RJ12 R4 .20 RJ10 R2 .42 R4 .100"},
    {"10-desert-traps", "R12 .60 R50 RJ18 R10 .40 R50 .10 R42 .48 R32 RJ18 R30"},
    {"11-fire-castle", "R16 .42 RJ18 R8 .4 R2 .60 RJ18 R16 .20 R8 RJ18 R14 .20 R4 RJ18 R20 .6 RJ18 R60"},
    {"12-magma-lake", "R14 .30 RJ8 R4 .64 RJ16 R8 .1 RJ16 R4 .1 RJ16 R8 .6 R34 .136 R8 .130 R40"},
    {"13-rainbow-finale", "R4 RJ18 R6 .13 RJ18 R12 .20 R9 J36 RJ4 R8 .5 R64 (RJ1 R9)*3 R4 RJ18 R10 .20 R40 .30"},
};

// A scripted run is near the fastest a player can go; a stage that takes a
// script longer than this is a slog, not a stage.
constexpr int kLongestRunSeconds = 60;

int count(const TestStage& s, MonoKind k)
{
    int n = 0;
    for (int c = 0; c < kStageCols; ++c)
        for (int r = 0; r < kStageRows; ++r) n += layerInt(s.no, c, r, -1) == monoNo(k);
    return n;
}

} // namespace

TEST(OfficialStages, EachIsAWholeStageOfTheGrid)
{
    const std::vector<ShippedStage> stages = shippedOfficialStages();
    ASSERT_GE(stages.size(), 12u);
    std::set<std::string> ids;
    for (const ShippedStage& s : stages) {
        SCOPED_TRACE(s.file.filename().string());
        EXPECT_TRUE(ids.insert(s.id).second) << "an id of its own";
        // The site's page of the stage shows its picture (tests/tools/stage_pictures draws it).
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(s.file).replace_extension(".png")));
        EXPECT_GE(s.stage.skin, 1);
        EXPECT_LE(s.stage.skin, 21);
        EXPECT_EQ(count(s.stage, MonoKind::PlayerStart), 1);
        EXPECT_GE(count(s.stage, MonoKind::Goal), 1);
        // The title names the stage in both languages: "日本語 / English".
        const auto slash = s.title.find(" / ");
        ASSERT_NE(slash, std::string::npos) << s.title;
        const std::string ja = s.title.substr(0, slash), en = s.title.substr(slash + 3);
        EXPECT_TRUE(std::any_of(ja.begin(), ja.end(), [](char ch) { return ch & 0x80; })) << ja;
        EXPECT_FALSE(en.empty());
        EXPECT_TRUE(std::none_of(en.begin(), en.end(), [](char ch) { return ch & 0x80; })) << en;
        for (int c = 0; c < kStageCols; ++c) {
            for (int r = 0; r < kStageRows; ++r) {
                const int no = layerInt(s.stage.no, c, r, -2);
                EXPECT_TRUE(no == -1 || no == monoNo(MonoKind::PlayerStart) || kindTable::row(no).hasClass)
                    << "cell " << c << "," << r << " holds " << no;
            }
        }
    }
}

TEST(OfficialStages, TogetherTheyUseEveryKindOfThePalette)
{
    std::set<int> used;
    for (const ShippedStage& s : shippedOfficialStages())
        for (int c = 0; c < kStageCols; ++c)
            for (int r = 0; r < kStageRows; ++r) used.insert(layerInt(s.stage.no, c, r, -1));
    std::vector<int> missing;
    for (const int no : Pro::GethaichiBtnToMonoNo())
        if (no >= 0 && !used.count(no)) missing.push_back(no);
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    EXPECT_TRUE(missing.empty()) << "palette kinds no official stage uses: " << testing::PrintToString(missing);
}

TEST(OfficialStages, EveryShippedStageHasARecordedRun)
{
    std::set<std::string> shipped, runs;
    for (const ShippedStage& s : shippedOfficialStages()) shipped.insert(s.file.stem().string());
    for (const StageRun& r : kRuns) runs.insert(r.stage);
    EXPECT_EQ(shipped, runs);
}

// One shipped stage in play from the official list, before its first frame.
class OfficialStageRun : public testing::TestWithParam<StageRun> {
protected:
    void SetUp() override
    {
        const ShippedStage s = readOfficialStage(officialStageFolder() / (std::string(GetParam().stage) + ".stage"));
        ASSERT_TRUE(startPlay(g, s.stage, 0, s.id));
        sh = playerOf(g);
        ASSERT_TRUE(sh);
    }

    GameFixture g;
    Sh* sh = nullptr;
};

TEST_P(OfficialStageRun, ClearsWithoutLosingALife)
{
    int deaths = 0;
    std::string where;
    const int frames = playPadScript(g, parsePadScript(GetParam().script), [&](int f) {
        if (sh->delFlg && sh->delCnt == 0) {
            ++deaths;
            where += " frame " + std::to_string(f) + " at (" + std::to_string(sh->getX()) + ", " +
                     std::to_string(sh->getY()) + ")";
        }
        return sh->clearFlg != 0;
    });
    EXPECT_EQ(deaths, 0) << "died on" << where;
    EXPECT_NE(sh->clearFlg, 0) << "not cleared after " << frames << " frames, the player at (" << sh->getX() << ", "
                               << sh->getY() << ")";
    EXPECT_EQ(playScreen(g)->zan_num, 5);
    EXPECT_LE(sh->time, kLongestRunSeconds);
    // The play ends the way a player sees it end: in the clear popup.
    EXPECT_GT(g.framesUntil([&] { return playScreen(g)->clear_user_pop->visible; }, 80), 0);
}

// Nothing reaches a player who stands still on the start to look the stage
// over first.
TEST_P(OfficialStageRun, TheStartIsSafeForTenSeconds)
{
    EXPECT_EQ(g.framesUntil([&] { return sh->delFlg != 0; }, 360), -1) << "died at (" << sh->getX() << ", "
                                                                       << sh->getY() << ")";
}

INSTANTIATE_TEST_SUITE_P(Shipped, OfficialStageRun, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<StageRun>& p) {
                             std::string name = p.param.stage;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return "stage_" + name;
                         });
