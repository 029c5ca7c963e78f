#pragma once
#include <memory>

#include "game/MyGpu/GpuMain.h"

namespace rt {
class Application;
}
class Main;
struct MainCatalogue;

// The services the field's root takes from the running game: the package
// files of the app, the catalogue's defaults, and Main's start-up. Start-up
// stops (the application quits with status 1) when a shipped atlas
// description cannot be read. The pictures, skins, player and game tick are
// filled in by the caller.
GpuServices fieldServices(rt::Application& app, Main& main);

// The catalogue defaults of both parameters.
void useCatalogueDefaults(GpuServices& services, const MainCatalogue& catalogue);
