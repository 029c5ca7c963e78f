#include "game/Config.h"

#include <cstdlib>

#include "runtime/core/StageSize.h"
#include "runtime/store/PrivateFiles.h"

namespace config {

namespace {
std::string envOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

std::string home() { return envOr("HOME", "."); }

constexpr const char* kEmbeddedServer = "http://127.0.0.1:47613";
} // namespace

rt::Settings defaults()
{
    return rt::Settings("ZELVO", {
        // Servers: scheme and host; every address is a host followed by its path.
        // Built in: our own stage server on this machine, which serves every
        // host's paths on one port and which the run command starts
        // (scripts/run-game.sh names the same port).
        {"host.api", kEmbeddedServer},
        {"host.action", kEmbeddedServer},
        {"host.site", kEmbeddedServer},
        {"host.push", kEmbeddedServer},
        // Service identifiers.
        {"push.app_id", ""},
        {"push.client_id", "1"},
        {"admob.banner_ios", ""},
        {"admob.rectan_ios", ""},
        {"admob.banner_and", ""},
        {"admob.rectan_and", ""},
        // The URL scheme whose links open the game (registered by
        // scripts/install-desktop-entry.sh).
        {"launch.scheme", "zelvo"},
        // The game's own account on the short-message network.
        {"share.account", "zelvo_game"},
        // The ad networks whose pages may open inside an ad's view: a word
        // of the first network's host names and the root of its corporate
        // site (which is not in the view), the delivery hosts of three more,
        // and the overlay ads' marker. Empty names no network.
        {"ads.network1", ""},
        {"ads.network1_site", ""},
        {"ads.network2", ""},
        {"ads.network3", ""},
        {"ads.network4", ""},
        {"ads.overlay_marker", ""},
        // Where things live.
        {"storage.dir", rt::defaultStorageDir("zelvo").string()},
        {"assets.dir", ZELVO_ASSETS_DIR},
        {"app.dir", ZELVO_APP_DIR},
        // The skin pictures: decoded ahead, off the loop, once the first
        // screen has started ("1"), or each when it is first shown ("0").
        {"pictures.decode_ahead", "1"},
        // The window.
        {"window.width", std::to_string(rt::kStageWidth)},
        {"window.height", std::to_string(rt::kStageHeight)},
        // Device facts; empty means "as the system says".
        {"device.os", ""},
        {"device.manufacturer", ""},
        {"device.language", ""},
        {"device.touch", ""},
        {"device.screen", ""},
    });
}

std::string settingsFilePath()
{
    if (const char* p = std::getenv("ZELVO_SETTINGS"); p && *p) return p;
    return envOr("XDG_CONFIG_HOME", home() + "/.config") + "/zelvo/settings.conf";
}

rt::Settings load(std::vector<std::string>& problems)
{
    rt::Settings s = defaults();
    for (auto& p : s.loadFile(settingsFilePath())) problems.push_back(p);
    s.applyEnvironment();
    return s;
}

} // namespace config
