// The sharing host's protocol, spoken by the game's web client to our server.
#include <gtest/gtest.h>

#include <httplib.h>

#include <set>

#include "server/OperatorFiles.h"
#include "server/StageStore.h"
#include "tests/server/StageServerFixture.h"

using rt::net::UrlVariables;

namespace {

// Speaks the sharing protocol to a running server: uploads, selection by id, the random pick, the
// official list, the news and the refusals. The fixture's helpers build and send the forms and
// decode the replies; what a reply claims is then checked by asking again or by counting the
// stages in the server's store. Bad values in a well-formed form are answered with ret=NG, while
// malformed requests get an HTTP error status. Official stages are compared with what the server's
// own seed reader finds. isId accepts exactly 32 letters or digits.
bool isId(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Records joined by a separator, each decoded as form variables.
std::vector<UrlVariables> records(const std::string& body, const std::string& separator) {
    std::vector<UrlVariables> out;
    std::size_t start = 0;
    // For "a=1@b=2" the first pass takes "a=1" and moves start past the separator; the second
    // finds none, takes the rest and stops. A trailing separator therefore yields one more record,
    // which a check of the count will notice.
    while (true) {
        const std::size_t at = body.find(separator, start);
        const auto piece = body.substr(start, at == std::string::npos ? std::string::npos : at - start);
        out.push_back(UrlVariables::decode(piece).value_or(UrlVariables{}));
        if (at == std::string::npos) break;
        start = at + separator.size();
    }
    return out;
}

// The official stages the server ships, as its own reader of the seed folder
// reads them for a data folder without official stages of its own.
std::vector<stageserver::OfficialStage> shippedOfficial(const std::filesystem::path& emptyData) {
    stageserver::OperatorFiles files(emptyData, LocalStageServer::shareDir() / "seed", [](const std::string&) {});
    return files.current()->official;
}

} // namespace

TEST_F(StageServerTest, AnUploadComesBackByItsIdWithItsPicture) {
    // The cells differ from the background of -1 and include column 30, the last one, so a layer
    // cut short or shifted would not match.
    const std::string objects = layer(-1, {{0, 8, 99}, {30, 8, 17}, {4, 9, 0}});
    const std::string id = upload("", objects, 7);
    ASSERT_TRUE(isId(id)) << id;

    const UrlVariables got = select(id);
    EXPECT_EQ(got.get("ret"), "OK");
    EXPECT_EQ(got.get("hash"), id);
    EXPECT_EQ(got.get("data"), objects);
    // param1 and param2 were not passed in this test: upload fills them in, so these expectations
    // have to change together with the fixture.
    EXPECT_EQ(got.get("param1"), layer(0));
    EXPECT_EQ(got.get("param2"), layer(0, {{5, 5, 2}}));
    EXPECT_EQ(got.get("skin_no"), "7");

    const rt::net::HttpReply picture = fetch(get(server.url("/img/" + id + ".png")));
    ASSERT_TRUE(picture.ok()) << picture.error;
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_EQ(picture.body, png());
}

TEST_F(StageServerTest, AKnownIdIsReplacedAndAnyOtherGetsANewOne) {
    const std::string id = upload("", layer(-1, {{1, 1, 3}}));
    EXPECT_EQ(upload(id, layer(-1, {{2, 2, 4}}), 9), id);
    const UrlVariables got = select(id);
    EXPECT_EQ(got.get("data"), layer(-1, {{2, 2, 4}}));
    EXPECT_EQ(got.get("skin_no"), "9");

    const std::string unknown(32, 'Q');
    // The id is well formed but names no stage. The server picks a new one instead of adopting it,
    // which the NG for the unknown id below confirms.
    const std::string fresh = upload(unknown, layer(-1));
    EXPECT_TRUE(isId(fresh));
    EXPECT_NE(fresh, unknown);
    EXPECT_NE(fresh, id);
    EXPECT_EQ(select(unknown).get("ret"), "NG");
    // An official stage's id names no upload: the upload is stored apart, the official stage stays.
    const std::string official = "zelvoOfficialStage00000000000001";
    const std::string apart = upload(official, layer(-1));
    EXPECT_NE(apart, official);
    EXPECT_NE(select(official).get("data"), layer(-1));
    // Three uploads are stored: the replaced one counted once, fresh and apart. The official stage
    // is not part of this count.
    EXPECT_EQ(server.store().count(), 3);
}

TEST_F(StageServerTest, TheRandomPickDrawsFromOfficialAndUploadedStagesAlike) {
    std::set<std::string> known;
    for (const auto& s : shippedOfficial(folder.path() / "none")) known.insert(s.stage.id);
    for (int i = 0; i < 3; ++i) known.insert(upload("", layer(-1, {{i, 0, 1}})));
    // The loop ends as soon as each stage was seen. If n stages are equally likely, 50 n draws
    // miss a given one with a chance of about e to the power of -50.
    std::set<std::string> seen;
    // Enough draws that missing one of the stages by chance is out of the question.
    for (int i = 0; i < 50 * static_cast<int>(known.size()) && seen.size() < known.size(); ++i) {
        const UrlVariables got = call("/api_ver3/select_ram_data_ver3.php?" + std::to_string(i), {{"hash", ""}});
        ASSERT_EQ(got.get("ret"), "OK");
        const std::string id = got.get("hash").value_or("");
        EXPECT_TRUE(known.count(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen, known);
}

TEST_F(StageServerTest, TheOfficialListAndTheNewsComeAsJoinedRecords) {
    const rt::net::HttpReply list = postTo("/api_ver3/get_def_data_ver3.php?5", {});
    ASSERT_TRUE(list.ok());
    const auto stages = records(list.body, "@");
    const auto shipped = shippedOfficial(folder.path() / "none");
    // Has to be an ASSERT, as the loop below indexes shipped by positions in stages.
    ASSERT_EQ(stages.size(), shipped.size()); // exactly the stages shipped, no padding
    EXPECT_EQ(stages[0].get("hash"), "zelvoOfficialStage00000000000001");
    for (std::size_t i = 0; i < stages.size(); ++i) {
        SCOPED_TRACE(shipped[i].stage.id);
        EXPECT_EQ(stages[i].get("hash"), shipped[i].stage.id);
        EXPECT_EQ(stages[i].get("skin_no"), std::to_string(shipped[i].stage.skin));
        EXPECT_EQ(stages[i].get("data"), shipped[i].stage.data);
        EXPECT_EQ(stages[i].get("param1"), shipped[i].stage.param1);
        EXPECT_EQ(stages[i].get("param2"), shipped[i].stage.param2);
    }

    const rt::net::HttpReply news = postTo("/api_ver3/get_mavutter_ver3.php?6", {});
    ASSERT_TRUE(news.ok());
    const auto posts = records(news.body, "@%@");
    ASSERT_EQ(posts.size(), 10u);
    for (const auto& p : posts) {
        EXPECT_FALSE(p.get("date").value_or("").empty());
        EXPECT_TRUE(isId(p.get("hash").value_or("")));
        // The message is percent-encoded once more inside its field.
        EXPECT_TRUE(rt::net::percentDecode(p.get("msg").value_or("%")).has_value());
    }
    // Read once, the field still holds the message encoded: no markup, no text, only escapes.
    const std::string first = "<b>コインの丘</b>を公開しました！ 全部のコインを集められるかな？<br>"
                              "New featured stage: <b>Coin hill</b>. Can you collect every coin?";
    // records has undone one layer of encoding. An opening angle bracket of the message travels as
    // %253C, is %3C after records, and becomes the bracket again through percentDecode.
    EXPECT_EQ(posts[0].get("msg"), rt::net::percentEncode(first));
    EXPECT_EQ(rt::net::percentDecode(*posts[0].get("msg")), first);
}

TEST_F(StageServerTest, WhatTheProtocolRefusesGetsRetNg) {
    const std::string good = layer(-1);
    // Columns are joined by "kai", so cutting at the last one drops the final column and leaves
    // 30.
    const std::string cut = good.substr(0, good.rfind("kai"));
    const std::string cellTooMany = good + ",1";
    // The first two characters are the -1 of the first cell, so one cell is spoiled and the rest
    // stays valid; the ten digits below go past the limit of nine.
    const std::string letters = layer(-1).replace(0, 2, "ab");
    const std::string tooLong = layer(-1).replace(0, 2, "1234567890");
    struct Case {
        const char* what;
        std::string hash, data;
        std::string skin;
        std::string img;
    };
    const std::string picture = rt::net::base64Encode(png());
    const Case cases[] = {
        {"a 31-letter id", std::string(31, 'a'), good, "3", picture},
        {"an id with a symbol", std::string(31, 'a') + "-", good, "3", picture},
        {"30 columns", "", cut, "3", picture},
        {"an eleventh cell", "", cellTooMany, "3", picture},
        {"a cell of letters", "", letters, "3", picture},
        {"a cell past nine digits", "", tooLong, "3", picture},
        {"skin 22", "", good, "22", picture},
        {"skin -1", "", good, "-1", picture},
        {"no skin", "", good, "", picture},
        {"a picture that is not Base64", "", good, "3", "not*base64"},
        {"Base64 of what is not a PNG", "", good, "3", rt::net::base64Encode("GIF89a....")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a complete form and spoils one field, so the NG has a single
        // cause.
        UrlVariables form = uploadForm(c.hash, c.data);
        form.set("skin_no", c.skin);
        form.set("img", c.img);
        const UrlVariables reply = call("/api_ver3/send_game_data_ver3.php?1", form);
        EXPECT_EQ(reply.get("ret"), "NG");
        EXPECT_FALSE(reply.has("hash"));
    }
    const UrlVariables noLayer{{"data", good}, {"param1", good}, {"skin_no", "1"}}; // param2 missing
    EXPECT_EQ(call("/api_ver3/send_game_data_ver3.php?1", noLayer).get("ret"), "NG");
    EXPECT_EQ(select("").get("ret"), "NG");
    EXPECT_EQ(select(std::string(33, 'a')).get("ret"), "NG");
    EXPECT_EQ(select("../../etc/passwd").get("ret"), "NG");
    EXPECT_EQ(server.store().count(), 0);
}

TEST_F(StageServerTest, MalformedRequestsAreRefusedAtTheDoor) {
    client_.reset(); // raw requests of every shape: a plain HTTP client of the test's own
    httplib::Client raw("127.0.0.1", server.port());
    // -1 stands for no HTTP answer at all, so a dropped connection cannot pass for one of the
    // expected refusals.
    auto status = [](const httplib::Result& r) { return r ? r->status : -1; };

    // %zz is not a hex escape, so the form cannot be decoded and the answer is 400 rather than
    // ret=NG.
    EXPECT_EQ(status(raw.Post("/api_ver3/select_data_ver3.php?1", "hash=%zz", "application/x-www-form-urlencoded")),
              400);
    EXPECT_EQ(status(raw.Post("/api_ver3/send_game_data_ver3.php?1", "garbled", "application/x-www-form-urlencoded")),
              400);
    EXPECT_EQ(status(raw.Get("/api_ver3/send_game_data_ver3.php?1")), 405);
    EXPECT_EQ(status(raw.Post("/api_v1/review.php", "", "application/x-www-form-urlencoded")), 405);
    EXPECT_EQ(status(raw.Get("/api_ver3/no_such_thing.php")), 404);
    httplib::MultipartFormDataItems parts = {{"hash", "x", "", ""}};
    EXPECT_EQ(status(raw.Post("/api_ver3/select_data_ver3.php?1", parts)), 415);
    // Past the body cap: refused before the handler reads a byte of it.
    const std::string huge(2u << 20, 'a');
    EXPECT_EQ(status(raw.Post("/api_ver3/send_game_data_ver3.php?1", "img=" + huge, "application/x-www-form-urlencoded")),
              413);
    // The server goes on serving.
    EXPECT_EQ(status(raw.Post("/api_ver3/get_def_data_ver3.php?1", "", "application/x-www-form-urlencoded")), 200);
}

TEST_F(StageServerTest, APictureLargerThanTheCapIsRefused) {
    client_.reset();
    TempDir other;
    stageserver::Limits small;
    small.maxPictureBytes = 1000;
    LocalStageServer strict(other.path(), small);
    client_ = std::make_unique<rt::net::HttpClient>(*app_);
    const std::string big(1001, 'p');
    // The 8-byte PNG signature keeps the data from being refused as another format; with the 1001
    // bytes after it the picture has 1009, over the limit of 1000.
    UrlVariables form = uploadForm("", layer(-1), 3, "\x89PNG\r\n\x1a\n" + big);
    const auto r = fetch(post(strict.url("/api_ver3/send_game_data_ver3.php?2"), form));
    EXPECT_EQ(UrlVariables::decode(r.body).value_or(UrlVariables{}).get("ret"), "NG");
    form = uploadForm("", layer(-1), 3, png());
    // The same server takes the small picture, which shows that the limit caused the refusal and
    // not the rest of the form.
    const auto ok = fetch(post(strict.url("/api_ver3/send_game_data_ver3.php?3"), form));
    EXPECT_EQ(UrlVariables::decode(ok.body).value_or(UrlVariables{}).get("ret"), "OK");
    // client_ belongs to the fixture and would outlive strict, so it is dropped before that local
    // server is destroyed.
    client_.reset();
}
