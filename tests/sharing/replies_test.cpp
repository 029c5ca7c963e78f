// The stage server's replies as the game reads them, and the small text
// rules of the sharing screens.
#include <gtest/gtest.h>

#include "game/MainStores.h"
#include "game/scenes/lists/StageListScene.h"
#include "game/scenes/news/MavuTListScene.h"
#include "game/scenes/pre/PreScene.h"
#include "game/sharing/ServerReplies.h"
#include "runtime/net/UrlVariables.h"

namespace {

using rt::net::UrlVariables;

// 32 characters with digits and both letter cases, so a check that took one case only would refuse
// it.
const std::string kId = "0123456789abcdefABCDEF0123456789";

// Fills a whole layer with one cell text, so the shape is right and only the cell's form is under
// test.
std::string layerText(const std::string& cell)
{
    StageGrid g = makeGrid(kStageCols, kStageRows, cell);
    return MainStores::arrayToStr(g);
}

// The second side layer is made of empty cells, so each reply taken also shows that empty cells
// are allowed.
std::string stageReply(const std::string& ret, const std::string& hash, const std::string& data,
                       const std::string& skin)
{
    return UrlVariables{{"ret", ret}, {"hash", hash}, {"data", data}, {"param1", layerText("0")},
                        {"param2", layerText("")}, {"skin_no", skin}}
        .encode();
}

// The separator stands between records only; a test that wants an empty last record adds one
// itself.
std::string joined(const std::vector<std::string>& records, const std::string& sep)
{
    std::string out;
    for (std::size_t i = 0; i < records.size(); ++i) out += (i ? sep : "") + records[i];
    return out;
}

// The first letter changes with n, so up to 26 records have different ids, and n % 22 keeps the
// skin within 0 to 21.
std::string officialRecord(int n)
{
    std::string id = kId;
    id[0] = static_cast<char>('a' + n % 26);
    return UrlVariables{{"hash", id}, {"data", layerText("-1")}, {"param1", layerText("0")},
                        {"param2", layerText("0")}, {"skin_no", std::to_string(n % 22)}}
        .encode();
}

// The message comes in already encoded once, and encode() adds the second layer that the reader
// has to undo.
std::string newsRecord(int n, const std::string& msgOnce)
{
    return UrlVariables{{"date", "2026.01." + std::to_string(n)}, {"hash", kId}, {"msg", msgOnce}}.encode();
}

} // namespace

TEST(ServerReplies, StageIdsAreThirtyTwoLettersAndDigits)
{
    EXPECT_TRUE(sharing::isStageId(kId));
    // The ids with a dash, a space and an accented letter are each 32 bytes long: the last has 31
    // characters, but é takes two bytes in UTF-8. A check of the length alone would let these
    // three through.
    for (const std::string& bad : std::vector<std::string>{"", kId.substr(1), kId + "0", "0123456789abcdef0123456789abcde-",
                                  "0123456789abcdef0123456789abcd e", "0123456789abcdef0123456789abcdé"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(sharing::isStageId(bad));
    }
}

TEST(ServerReplies, ALayerIsThirtyOneColumnsOfTenWholeNumbers)
{
    EXPECT_TRUE(sharing::isStageText(layerText("-1")));
    EXPECT_TRUE(sharing::isStageText(layerText("")));
    // Nine digits are the longest number taken; the case of ten digits below is the first one past
    // the limit.
    EXPECT_TRUE(sharing::isStageText(layerText("123456789")));
    struct Case {
        const char* why;
        std::string text;
    };
    std::string thirtyColumns = layerText("1");
    // Columns are joined by "kai", so cutting from the last one drops the 31st column and leaves
    // 30 whole ones.
    thirtyColumns.erase(thirtyColumns.rfind("kai"));
    std::string nineRows = layerText("1");
    // Removes the first comma and the 1 after it, so the first column has nine cells while the
    // other thirty keep ten.
    nineRows.erase(nineRows.find(','), 2);
    const Case cases[] = {
        {"empty", ""},
        {"30 columns", thirtyColumns},
        {"a column of 9 cells", nineRows},
        {"32 columns", layerText("1") + "kai1,1,1,1,1,1,1,1,1,1"},
        {"a cell that is no number", layerText("x")},
        {"a fraction", layerText("1.5")},
        {"a sign alone", layerText("-")},
        {"ten digits", layerText("1234567890")},
        {"a space", layerText(" 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(sharing::isStageText(c.text));
    }
}

TEST(ServerReplies, SkinsReadAbsentAndEmptyAsZeroAndRefuseWhatIsOutOfRange)
{
    EXPECT_EQ(sharing::readSkin(std::nullopt), 0);
    EXPECT_EQ(sharing::readSkin(std::string()), 0);
    EXPECT_EQ(sharing::readSkin(std::string("7")), 7);
    EXPECT_EQ(sharing::readSkin(std::string("21")), 21);
    // 22 is one past the highest skin. "007" is refused although its value would be in range, so
    // the text must be the number's plain form.
    for (const char* bad : {"22", "-1", "1a", "007", " 3", "3.0"}) {
        SCOPED_TRACE(bad);
        // This tests whether a value is present, not whether it is zero: a skin read as 0 would
        // count as true here and fail.
        EXPECT_FALSE(sharing::readSkin(std::string(bad)));
    }
}

TEST(ServerReplies, AStageReplyIsTakenOnlyWhenOkAndWholeInItsForms)
{
    const auto ok = sharing::readStageReply(stageReply("OK", kId, layerText("-1"), "4"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->hash, kId);
    EXPECT_EQ(ok->skin_no, 4);
    ASSERT_EQ(ok->data.size(), 31u);
    // Layers are indexed by column and then row, so [30][9] is the last cell of the last column.
    EXPECT_EQ(ok->data[30][9], "-1") << "cells stay texts";
    EXPECT_EQ(ok->param2[0][0], "");
    // An empty skin does not spoil the reply; it reads as 0, as it does in readSkin.
    EXPECT_EQ(sharing::readStageReply(stageReply("OK", kId, layerText("5"), ""))->skin_no, 0);

    struct Case {
        const char* why;
        std::string body;
    };
    // Each body breaks one thing and leaves the rest as it should be, where it has a rest. The cut
    // one ends inside the data layer, whose 310 cells of "-1" alone take 620 characters, so later
    // fields are missing too.
    const Case cases[] = {
        {"ret in lower case", stageReply("ok", kId, layerText("-1"), "1")},
        {"a refusal", "ret=NG"},
        {"no id", stageReply("OK", "", layerText("-1"), "1")},
        {"an id of 31", stageReply("OK", kId.substr(1), layerText("-1"), "1")},
        {"a layer of the wrong shape", stageReply("OK", kId, "1,2,3", "1")},
        {"no layer at all", UrlVariables{{"ret", "OK"}, {"hash", kId}}.encode()},
        {"a skin out of range", stageReply("OK", kId, layerText("-1"), "22")},
        {"not a form", "<html>oops</html>"},
        {"a bad escape", stageReply("OK", kId, layerText("-1"), "1") + "&x=%zz"},
        {"cut in the middle", stageReply("OK", kId, layerText("-1"), "1").substr(0, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(sharing::readStageReply(c.body));
    }
}

TEST(ServerReplies, AnUploadReplyGivesTheIdOnlyForOkAndAnId)
{
    EXPECT_EQ(sharing::readUploadReply("ret=OK&hash=" + kId), kId);
    // OK has to be in capitals and the id has to have the form of a stage id; neither makes up for
    // the other.
    for (const std::string& bad : std::vector<std::string>{"ret=OK", "ret=OK&hash=", "ret=ok&hash=" + kId, "ret=NG&hash=" + kId,
                                  "ret=OK&hash=short", "garbage"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(sharing::readUploadReply(bad));
    }
}

TEST(ServerReplies, TheOfficialListNeedsTenWholeRecords)
{
    std::vector<std::string> records;
    for (int n = 0; n < 10; ++n) records.push_back(officialRecord(n));
    const auto ten = sharing::readOfficialList(joined(records, "@"));
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->size(), 10u);
    EXPECT_EQ((*ten)[3].skin_no, "3") << "the skin is kept as the text it came in";

    EXPECT_FALSE(sharing::readOfficialList(joined({records.begin(), records.begin() + 9}, "@"))) << "nine records";
    EXPECT_FALSE(sharing::readOfficialList(joined(records, "@") + "@")) << "a trailing @ is a record that is empty";
    auto broken = records;
    // This record lacks its side layers and its object layer has the wrong shape, while the other
    // nine are whole.
    broken[6] = "hash=" + kId + "&data=1,2";
    EXPECT_FALSE(sharing::readOfficialList(joined(broken, "@"))) << "one record of the wrong form spoils the list";
    broken = records;
    broken[2] = "hash=%zz";
    EXPECT_FALSE(sharing::readOfficialList(joined(broken, "@"))) << "a record that does not decode";
}

TEST(ServerReplies, NewsPostsAreDecodedTwiceAndTolerateMissingFields)
{
    std::vector<std::string> records;
    // The message is encoded here and again in newsRecord, so the % of "100%" travels as %2525 and
    // becomes %25 and then % in the two decodings.
    for (int n = 1; n <= 10; ++n) records.push_back(newsRecord(n, rt::net::percentEncode("<b>新</b> 100% & more")));
    // The fifth post carries a date alone, which the list accepts, unlike a broken record in the
    // official list.
    records[4] = "date=2026";
    const auto posts = sharing::readNewsList(joined(records, "@%@"));
    ASSERT_TRUE(posts);
    ASSERT_EQ(posts->size(), 10u);
    EXPECT_EQ((*posts)[0].msg, "<b>新</b> 100% & more") << "the message shows as plain text";
    EXPECT_EQ((*posts)[0].hash, kId);
    EXPECT_EQ((*posts)[4].hash, "") << "a post without an id keeps an empty one";
    EXPECT_EQ((*posts)[4].msg, "");

    EXPECT_FALSE(sharing::readNewsList(joined({records.begin(), records.begin() + 9}, "@%@"))) << "nine posts";
    // Encoded only once, the message is "100%" after the first decoding, and its lone % is no
    // valid escape for the second. That one post costs the whole list.
    records[7] = newsRecord(8, "100%");
    EXPECT_FALSE(sharing::readNewsList(joined(records, "@%@"))) << "a message whose second decoding fails";
}

TEST(PreScreenText, TheLaunchIdIsTheTextAfterTheFirstEqualsSign)
{
    struct Case {
        const char* launch;
        const char* id;
    };
    // The text is split at the equals signs and the second piece is the id. A second sign
    // therefore ends it: "x=1&id=abc" gives "1&id", and whatever follows the next sign is dropped.
    const Case cases[] = {
        {"zelvo://stage?id=0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef"},
        {"zelvo://stage?id=0123456789abcdef0123456789abcdef&a=b", "0123456789abcdef0123456789abcdef&a"},
        {"zelvo://stage?x=1&id=abc", "1&id"},
        {"zelvo://stage", ""},
        {"=", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launch);
        EXPECT_EQ(PreScene::launchId(c.launch), c.id);
    }
    // Only the line breaks go, wherever they stand; the two leading spaces stay.
    EXPECT_EQ(PreScene::deleteBR("\r\n  abc\rdef\n"), "  abcdef");
    // Each kana takes three bytes in UTF-8, so counting bytes would give 9.
    EXPECT_EQ(PreScene::characters("あいう"), 3u);
    EXPECT_EQ(PreScene::characters("abc"), 3u);
}

TEST(ListText, BestTimesShowMinutesAndSecondsOfTwoDigits)
{
    // 65 seconds are one minute and five seconds, both padded to two digits.
    EXPECT_EQ(StageListScene::bestTime(65), "01:05");
    EXPECT_EQ(StageListScene::bestTime(0), "00:00");
    EXPECT_EQ(StageListScene::bestTime(600), "10:00");
    EXPECT_EQ(StageListScene::bestTime(6000), "100:00") << "minutes run past two digits";
}

TEST(ListText, ANewsRowReplacesTheFirstMarksLiterallyAndShowsTheDateAsText)
{
    // Only the first date and the first AAAAA are replaced; the later ones stay. "$&" and "$1"
    // must come out as typed, not as replacement patterns, and the message's tags are kept.
    EXPECT_EQ(MavuTListScene::rowHtml("2014-01-01 | AAAAA | 2014-01-01 AAAAA", "2026.11.10", "$& $1 <i>x</i>"),
              "<B>2026.11.10</B> | $& $1 <i>x</i> | 2014-01-01 AAAAA");
    // Unlike the message, the date is escaped, so its markup shows as characters inside the bold
    // tag.
    EXPECT_EQ(MavuTListScene::rowHtml("2014-01-01 AAAAA", "<b>&\"", "m"), "<B>&lt;b&gt;&amp;&quot;</B> m");
}
