/*
 * Fills the service callbacks that connect the field's root to the application, its package files
 * and the catalogue.
 */
#include "game/MyGpu/FieldRoot.h"

#include <cstdio>

#include "game/Main.h"
#include "game/MainCatalogue.h"
#include "game/MyGpu/PackageFiles.h"
#include "runtime/app/Application.h"

void useCatalogueDefaults(GpuServices& services, const MainCatalogue& catalogue)
{
    // Both callbacks hold the catalogue by reference, so it must outlive the services and every
    // copy of them.
    services.def1 = [&catalogue](int no) { return catalogue.default1(no); };
    services.def2 = [&catalogue](int no) { return catalogue.default2(no); };
}

GpuServices fieldServices(rt::Application& app, Main& main)
{
    GpuServices s;
    s.loadText = packageFileLoader(app);
    useCatalogueDefaults(s, main);
    s.gpuInitOk = [&main] { main.gpu_init_ok(); };
    s.startFailed = [&app](const std::string& error) {
        std::fprintf(stderr, "start-up stopped: %s\n", error.c_str());
        app.quit(1);
    };
    return s;
}
