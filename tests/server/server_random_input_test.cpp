// Random and mangled requests against every path of the server: each gets a
// refusal or an answer in the protocol's form, never a failure of the server,
// and nothing of it is stored unless it was a whole, valid upload.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <set>

#include "server/StageRules.h"
#include "server/StageStore.h"
#include "tests/server/StageServerFixture.h"

using rt::net::UrlVariables;

namespace {

// Bytes that a form decoder has to think about, and now and then any byte.
std::string randomText(std::mt19937& rng, std::size_t maxLen) {
    static constexpr std::string_view kForm = "=&%+@kai,-0123456789abcdefABCDEF.hashdataimgskin_no";
    std::uniform_int_distribution<std::size_t> len(0, maxLen);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<std::size_t> formChar(0, kForm.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string out(len(rng), ' ');
    for (char& c : out) c = pick(rng) < 8 ? kForm[formChar(rng)] : static_cast<char>(anyByte(rng));
    return out;
}

// A valid form with a few bytes replaced, inserted or dropped.
std::string mangle(std::string text, std::mt19937& rng) {
    std::uniform_int_distribution<int> edits(1, 4);
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (int n = edits(rng); n > 0 && !text.empty(); --n) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng);
        switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
        case 0: text[at] = static_cast<char>(anyByte(rng)); break;
        case 1: text.insert(at, 1, "=&%+,-k"[anyByte(rng) % 7]); break;
        default: text.erase(at, std::uniform_int_distribution<std::size_t>(1, 40)(rng)); break;
        }
    }
    return text;
}

std::string queryEscaped(const std::string& bytes) { return rt::net::percentEncode(bytes); }

class ServerRandomInputTest : public StageServerTest {
protected:
    ServerRandomInputTest() : raw("127.0.0.1", server.port()) {
        raw.set_keep_alive(true);
        raw.set_tcp_nodelay(true);
    }

    // A status the server gives on purpose; 500 would be a handler that failed.
    static bool deliberate(int status) {
        static const std::set<int> kDeliberate = {200, 400, 404, 405, 413, 414, 415, 431};
        return kDeliberate.count(status) != 0;
    }

    httplib::Client raw;
};

const char* const kProtocol[] = {
    "/api_ver3/send_game_data_ver3.php",
    "/api_ver3/select_data_ver3.php",
    "/api_ver3/select_ram_data_ver3.php",
};

const char* const kGetPaths[] = {
    "/install/zelvo_install.php", "/APN/regist.php",  "/api_v1/check_ad_stat_zelvO.php", "/game.php",
    "/en/game.php",               "/line.php",        "/tw_en.php",                      "/tw_user.php",
    "/img/",                      "/ad/zelvO/zelvO_fotter.php",
};

} // namespace

TEST_F(ServerRandomInputTest, RandomAndMangledFormsGetRetOrARefusal) {
    std::mt19937 rng(20261226);
    const std::string valid = uploadForm("", layer(-1, {{0, 8, 99}, {30, 8, 17}})).encode();
    int stored = 0;
    for (int i = 0; i < 600; ++i) {
        const std::string path = std::string(kProtocol[i % 3]) + "?" + std::to_string(i);
        const std::string body = i % 2 == 0 ? randomText(rng, 300) : mangle(valid, rng);
        SCOPED_TRACE(testing::Message() << "request " << i << " to " << path << ": "
                                        << testing::PrintToString(body.substr(0, 120)));
        const auto r = raw.Post(path, body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(r) << "no answer";
        ASSERT_TRUE(deliberate(r->status)) << r->status;
        if (r->status != 200) continue;
        const auto reply = UrlVariables::decode(r->body);
        ASSERT_TRUE(reply) << r->body;
        const std::string ret = reply->get("ret").value_or("");
        ASSERT_TRUE(ret == "OK" || ret == "NG") << r->body;
        if (ret != "OK") continue;
        ASSERT_TRUE(stageserver::isStageId(reply->get("hash").value_or("")));
        if (i % 3 == 0) {
            ++stored;
            // What was taken is a whole stage: it comes back in the protocol's shape.
            const UrlVariables back = select(*reply->get("hash"));
            EXPECT_TRUE(stageserver::isStageText(back.get("data").value_or("")));
            EXPECT_TRUE(stageserver::isStageText(back.get("param2").value_or("")));
        }
    }
    EXPECT_EQ(server.store().count(), stored);
}

TEST_F(ServerRandomInputTest, RandomQueriesAndPathsNeverFailTheServer) {
    std::mt19937 rng(7);
    for (int i = 0; i < 400; ++i) {
        std::string target = kGetPaths[static_cast<std::size_t>(i) % std::size(kGetPaths)];
        if (target == "/img/") target += queryEscaped(randomText(rng, 40));
        // Raw query bytes as a careless client sends them, and escaped ones as the game does.
        std::string query = randomText(rng, 120);
        for (char& c : query)
            if (static_cast<unsigned char>(c) <= 0x20 || c == '#' || c == 0x7F) c = '_';
        target += "?" + (i % 2 == 0 ? query : "os=" + queryEscaped(query) + "&id=" + queryEscaped(query));
        SCOPED_TRACE(testing::Message() << "request " << i << ": " << testing::PrintToString(target.substr(0, 160)));
        const auto r = raw.Get(target);
        ASSERT_TRUE(r) << "no answer";
        EXPECT_TRUE(deliberate(r->status)) << r->status;
    }
    EXPECT_EQ(server.store().count(), 0);
    EXPECT_EQ(server.store().pushRegistrations(), 0);
}

TEST_F(ServerRandomInputTest, GarbageOnTheWireLeavesTheServerServing) {
    std::mt19937 rng(99);
    for (int i = 0; i < 40; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(server.port()));
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // Half of them start like a request and go wrong in the headers or the body.
        std::string bytes = i % 2 == 0 ? randomText(rng, 2000)
                                       : "POST /api_ver3/send_game_data_ver3.php?1 HTTP/1.1\r\nContent-Length: " +
                                             std::to_string(rng() % 5000) + "\r\n" + randomText(rng, 500);
        (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::close(fd);
    }
    const auto r = raw.Post("/api_ver3/get_def_data_ver3.php?3", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(server.store().count(), 0);
}
