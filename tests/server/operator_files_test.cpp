// The files the server's operator edits, and what the server makes of them.
#include <gtest/gtest.h>

#include <fstream>

#include "server/OperatorFiles.h"
#include "server/OperatorFormats.h"
#include "server/StageRules.h"
#include "tests/server/StageServerFixture.h"

using namespace stageserver;

namespace {

// A stage file: ten rows of the given text, each row 31 cells.
std::string stageFile(const std::string& id, const std::string& extra = "", const std::string& row = "") {
    std::string grid;
    for (int r = 0; r < 10; ++r) {
        // The caller's text replaces the last row only, so the other nine stay valid and a refusal
        // can be put down to that row.
        if (!row.empty() && r == 9) {
            grid += row + "\n";
            continue;
        }
        // The start, 99, stands in column 0 of row 8, on top of a bottom row of blocks (0); a dot
        // is an empty cell.
        for (int c = 0; c < 31; ++c) grid += (c == 0 && r == 8) ? "99 " : (r == 9 ? "0 " : ". ");
        grid += "\n";
    }
    return "# a stage\nid: " + id + "\nskin: 4\ntitle: Test\n" + extra + "objects:\n" + grid;
}

// Pads the number on the left with "a" to the 32 characters of an id: 10 becomes thirty "a" and
// "10". Different numbers give different ids.
std::string idOf(int n) {
    std::string s = std::to_string(n);
    return std::string(32 - s.size(), 'a') + s;
}

} // namespace

TEST(OfficialStageFile, TheGridBecomesTheProtocolsText) {
    std::vector<std::string> problems;
    const auto s = parseOfficialStage(stageFile(idOf(1), "param1:\n" + std::string(10 * 1, ' ') + ""), "x", problems);
    EXPECT_FALSE(s); // a param1 header without its rows
    // Both calls use the same list, and what the first one reported would fail the check for an
    // empty list below.
    problems.clear();
    const auto ok = parseOfficialStage(stageFile(idOf(1)), "one.stage", problems);
    ASSERT_TRUE(ok) << (problems.empty() ? "" : problems[0]);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(ok->stage.id, idOf(1));
    EXPECT_EQ(ok->stage.skin, 4);
    EXPECT_EQ(ok->title, "Test");
    EXPECT_TRUE(isStageText(ok->stage.data));
    // Column 0 reads top to bottom: eight empty cells, the start, a block.
    EXPECT_EQ(ok->stage.data.substr(0, ok->stage.data.find("kai")), "-1,-1,-1,-1,-1,-1,-1,-1,99,0");
    // The file has no param1 part, and the layer is then filled with zeros instead of being left
    // empty.
    EXPECT_EQ(ok->stage.param1, layer(0));
}

TEST(OfficialStageFile, AFileThatIsWrongIsNamedWithItsLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"a short id", stageFile("abc"), "bad.stage:2:"},
        {"a row of 30 cells", stageFile(idOf(1), "", std::string(30 * 2, ' ').replace(0, 60, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0")), "30 cells"},
        {"a cell of letters", stageFile(idOf(1), "", "x 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"), "\"x\""},
        {"skin 0", "id: " + idOf(1) + "\nskin: 0\n", "1 to 21"},
        {"no objects", "id: " + idOf(1) + "\nskin: 2\n", "needs an id, a skin and its objects"},
        {"a stray line", stageFile(idOf(1), "colour: red\n"), "not a line of a stage file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        EXPECT_FALSE(parseOfficialStage(c.text, "bad.stage", problems));
        // One problem for each file: the "skin 0" text has no objects either, yet only its skin is
        // reported.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    }
}

TEST(NewsFile, PostsInOrderAndTheBrokenOnesLeftOut) {
    std::vector<std::string> problems;
    // The second post has no stage line and is dropped, while the posts around it stay. The last
    // one needs no closing dashes, as the end of the file ends it.
    const auto posts = parseNews("# news\ndate: 2026.1.2\nstage: " + idOf(1) + "\nline one\n<b>two</b>\n---\n"
                                 "date: 2026.1.1\nline without a stage\n---\n\n"
                                 "date: 2025.12.31\nstage: " + idOf(2) + "\nlast\n",
                                 "news.txt", problems);
    ASSERT_EQ(posts.size(), 2u);
    // Lines of a message are joined with a break tag, and markup inside them passes through
    // unchanged.
    EXPECT_EQ(posts[0].message, "line one<br><b>two</b>");
    EXPECT_EQ(posts[1].stage, idOf(2));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("news.txt:7:"), std::string::npos) << problems[0];
}

TEST(AdSourceFile, OneValueOfZeroOneOrTwo) {
    // Comments and blanks around the value are skipped. An empty file, a value out of range and a
    // second value all give no result.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0\n", 0}, {"# on\n  2  \n", 2}, {"1", 1}, {"3", std::nullopt}, {"", std::nullopt}, {"1\n2\n", std::nullopt},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        std::vector<std::string> problems;
        EXPECT_EQ(parseAdSource(text, "ad_source.txt", problems), want);
    }
}

TEST(OperatorFolder, TheDataFolderOverridesTheSeedAndBadFilesAreLeftOutAndReported) {
    TempDir dir;
    // Declared before the files object whose callback writes to it, so it outlives that object.
    std::vector<std::string> reports;
    // Names 11 to 20 carry ids 1 to 10, so the order by name is also the order of the ids.
    for (int i = 1; i <= 10; ++i) dir.write("data/official/" + std::to_string(10 + i) + ".stage", stageFile(idOf(i)));
    // Id 3 already belongs to 13.stage, which sorts earlier and keeps it; the later file is the
    // one reported.
    dir.write("data/official/30-copy.stage", stageFile(idOf(3)));  // the id of another
    dir.write("data/official/31-broken.stage", "id: nonsense\n");
    // A lone 0xE9 byte before a line end is not valid UTF-8.
    dir.write("data/official/32-latin1.stage", "title: caf\xe9\n");
    // Not a .stage file, so it is passed over without a report, which the count of four below
    // relies on.
    dir.write("data/official/readme.txt", "not a stage");
    OperatorFiles files(dir.path() / "data", LocalStageServer::shareDir() / "seed",
                        [&](const std::string& r) { reports.push_back(r); });
    const auto content = files.current();
    ASSERT_EQ(content->official.size(), 10u);
    EXPECT_EQ(content->official.front().stage.id, idOf(1));
    EXPECT_EQ(content->news.size(), 10u); // no news file of its own: the shipped posts
    EXPECT_EQ(content->adSource, 0);
    ASSERT_EQ(reports.size(), 4u); // three problems and the summary
    EXPECT_NE(reports[0].find("30-copy.stage"), std::string::npos);
    EXPECT_NE(reports[1].find("31-broken.stage"), std::string::npos);
    EXPECT_NE(reports[2].find("not UTF-8"), std::string::npos);
}

TEST_F(StageServerTest, TheOfficialListServesItsRealCountAndFollowsTheOperatorsEdits) {
    for (int i = 1; i <= 9; ++i) folder.write("server/official/" + std::to_string(10 + i) + ".stage", stageFile(idOf(i)));
    // Made when the folder did not exist yet, the server looks at the folder again at the next request.
    LocalStageServer::letReread();
    // Records are separated by "@", so their number is one more than the separators found: 8
    // separators make 9 stages. An empty body would count as 1.
    auto count = [&] {
        const auto r = postTo("/api_ver3/get_def_data_ver3.php?9", {});
        std::size_t n = 1;
        for (std::size_t at = r.body.find('@'); at != std::string::npos; at = r.body.find('@', at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(), 9u);
    // Added while the server is running: the list has to grow to ten without a restart.
    folder.write("server/official/20.stage", stageFile(idOf(10)));
    LocalStageServer::letReread();
    EXPECT_EQ(count(), 10u);
    EXPECT_EQ(select(idOf(10)).get("ret"), "OK"); // an official stage is fetched by its id like any other
}
