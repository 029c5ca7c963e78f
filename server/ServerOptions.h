#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace stageserver {

// The command line of zelvo_server.
struct ServerOptions {
    int port = 47613;                 // 0 picks a free port
    std::filesystem::path data;       // default: $XDG_DATA_HOME/zelvo/server, else ~/.local/share/zelvo/server
    std::string bind = "127.0.0.1";   // loopback unless told otherwise
    std::filesystem::path portFile;   // default: <data>/server.port
    std::filesystem::path share;      // default: the server folder of the source tree
    bool help = false;
};

// Reads the arguments (after the program's name). Nothing comes back, and
// `problem` says why, for an unknown option or a bad value.
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args, std::string& problem);

extern const char* const kServerUsage;

} // namespace stageserver
