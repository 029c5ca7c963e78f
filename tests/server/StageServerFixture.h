#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "runtime/net/Base64.h"
#include "runtime/net/UrlVariables.h"
#include "runtime/image/Png.h"
#include "tests/net/NetFixture.h"
#include "tests/support/LocalStageServer.h"
#include "tests/support/TempDir.h"

// One layer's text: every cell `fill`, with the given (column, row, value) cells set.
inline std::string layer(int fill, const std::vector<std::tuple<int, int, int>>& cells = {}) {
    std::vector<std::vector<int>> grid(31, std::vector<int>(10, fill));
    for (const auto& [c, r, v] : cells) grid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = v;
    std::string out;
    for (int c = 0; c < 31; ++c) {
        if (c > 0) out += "kai";
        for (int r = 0; r < 10; ++r) {
            if (r > 0) out += ",";
            out += std::to_string(grid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]);
        }
    }
    return out;
}

// Real PNG bytes of a small picture.
inline std::string png(std::uint32_t colour = 0xFF3080C0) {
    const auto bytes = rt::encodePng(rt::BitmapData(31, 31, colour));
    return std::string(bytes.begin(), bytes.end());
}

// Our stage server on loopback, asked through the game's own web client.
class StageServerTest : public NetFixture {
protected:
    StageServerTest() : server(folder.path() / "server") {}
    // The client's idle connections go first, so the server stops at once.
    ~StageServerTest() override { client_.reset(); }

    static rt::net::UrlVariables uploadForm(const std::string& hash, const std::string& objects, int skin = 3,
                                            const std::string& picture = png()) {
        return {{"data", objects},
                {"param1", layer(0)},
                {"param2", layer(0, {{5, 5, 2}})},
                {"hash", hash},
                {"skin_no", std::to_string(skin)},
                {"img", rt::net::base64Encode(picture)}};
    }

    rt::net::HttpReply postTo(const std::string& path, rt::net::UrlVariables form) {
        return fetch(post(server.url(path), std::move(form)));
    }

    // The reply's variables; an empty set when the reply failed or does not decode.
    rt::net::UrlVariables call(const std::string& path, rt::net::UrlVariables form) {
        const auto r = postTo(path, std::move(form));
        EXPECT_TRUE(r.ok()) << r.error;
        return rt::net::UrlVariables::decode(r.body).value_or(rt::net::UrlVariables{});
    }

    std::string upload(const std::string& hash, const std::string& objects, int skin = 3) {
        const auto reply = call("/api_ver3/send_game_data_ver3.php?1234", uploadForm(hash, objects, skin));
        EXPECT_EQ(reply.get("ret"), "OK");
        return reply.get("hash").value_or("");
    }

    rt::net::UrlVariables select(const std::string& id) {
        return call("/api_ver3/select_data_ver3.php?77", {{"hash", id}});
    }

    TempDir folder;
    LocalStageServer server;
};
