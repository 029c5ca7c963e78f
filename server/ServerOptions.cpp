/*
 * Turns the argument list into a filled ServerOptions, or into nothing plus a sentence in
 * `problem` saying why. Each option takes the argument after it as its value, except help, which
 * only sets a flag. Values are checked as they are read, and the two paths that depend on the
 * environment or on each other are completed after the loop.
 */
#include "server/ServerOptions.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace stageserver {

const char* const kServerUsage =
    "usage: zelvo_server [--port N] [--data DIR] [--bind ADDRESS] [--port-file FILE] [--share DIR]\n"
    "  --port N          port to listen on (default 47613, the game's built-in hosts); 0 picks a free one\n"
    "  --data DIR        stages, the operator's files and the port file\n"
    "                    (default $XDG_DATA_HOME/zelvo/server, else ~/.local/share/zelvo/server)\n"
    "  --bind ADDRESS    address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
    "  --port-file FILE  where the port is written once the server listens (default DIR/server.port)\n"
    "  --share DIR       the shipped pages/ and seed/ folders (default: the source tree's server/)\n";

namespace {

std::filesystem::path defaultData() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable set to nothing counts as unset. Without HOME as well, the path becomes relative
    // to the working directory.
    if (xdg && *xdg) return std::filesystem::path(xdg) / "zelvo" / "server";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "zelvo" / "server";
}

// Checks characters and length only, so "::1" and host names pass too, and whether the address can
// be bound shows later. The cast keeps isalnum defined for bytes above 127.
bool validAddress(const std::string& a) {
    if (a.empty() || a.size() > 255) return false;
    for (const char c : a)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '-')) return false;
    return true;
}

} // namespace

std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args, std::string& problem) {
    ServerOptions o;
    o.share = ZELVO_SERVER_SHARE_DIR;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            // Parsing goes on, so a bad argument after the help flag still makes the whole call
            // fail.
            o.help = true;
            continue;
        }
        // This test comes before the name is looked at: a last argument "--foo" is reported as
        // needing a value, "foo" as unknown.
        if (i + 1 >= args.size()) {
            problem = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a;
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (a == "--port") {
            int port = -1;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
            // The whole text must be the number: "80x" stops at the x and is refused, and so is
            // "70000".
            if (ec != std::errc() || end != v.data() + v.size() || port < 0 || port > 65535) {
                problem = "--port takes a number from 0 to 65535";
                return std::nullopt;
            }
            o.port = port;
        } else if (a == "--data") {
            o.data = v;
        } else if (a == "--bind") {
            if (!validAddress(v)) {
                problem = "--bind takes an address such as 127.0.0.1 or 0.0.0.0";
                return std::nullopt;
            }
            o.bind = v;
        } else if (a == "--port-file") {
            o.portFile = v;
        } else if (a == "--share") {
            o.share = v;
        } else {
            problem = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Done after the loop because the port file follows the final data folder, whatever order the
    // options came in.
    if (o.data.empty()) o.data = defaultData();
    if (o.portFile.empty()) o.portFile = o.data / "server.port";
    return o;
}

} // namespace stageserver
