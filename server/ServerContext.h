#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace stageserver {

class StageStore;
class OperatorFiles;
class Pages;
class Routes;

// How much the server takes in.
struct Limits {
    std::size_t maxBodyBytes = 1u << 20;      // a POST body, the upload's picture included
    std::size_t maxPictureBytes = 512u << 10; // an upload's PNG, decoded
    std::size_t maxQueryValueBytes = 256;     // one value of a GET query (install ping, push registration)
};

// What the endpoints share: the store, the operator's files, the pages, the
// limits and the server's log.
struct ServerContext {
    StageStore& store;
    OperatorFiles& files;
    const Pages& pages;
    Limits limits;
    std::function<void(const std::string&)> log;
};

// The sharing host's stage protocol under "/api_ver3/" and the API host's
// install ping.
void addStageEndpoints(Routes& routes, ServerContext& ctx);
// The site host: its home pages, the stage pages and pictures, the share pages.
void addSiteEndpoints(Routes& routes, ServerContext& ctx);
// The API and push hosts' pages: the ad-source switch, the ad pages, the
// own-apps and review pages, the push registration.
void addAdEndpoints(Routes& routes, ServerContext& ctx);

} // namespace stageserver
