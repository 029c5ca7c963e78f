#include "game/Game.h"

#include "game/Main.h"
#include "game/clips/SharedClips.h"
#include "game/scenes/HomeScene.h"
#include "runtime/app/Application.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/store/PrivateFiles.h"

namespace {

// The GPU root of a build without the play field: it reports ready on the
// layer's first frame, as the field's root does once its textures are in.
std::shared_ptr<rt::gpu::Sprite> makeGpuRoot(rt::Application& app, Main& main)
{
    auto root = std::make_shared<rt::gpu::Sprite>();
    root->visible = false;
    auto* gpu = app.gpuStage();
    auto id = std::make_shared<std::uint32_t>(0);
    *id = gpu->enterFrame.connect([gpu, id, &main] {
        gpu->enterFrame.disconnect(*id);
        main.gpu_init_ok();
    });
    return root;
}

} // namespace

Game::Game(rt::Application& app, const std::vector<std::string>& launchArguments) : app_(app)
{
    // The private storage folder of the thumbnail files.
    rt::PrivateFiles::setRoot(app.settings().get("storage.dir"));
    library_.loadDirectory(app.settings().get("assets.dir") + "/clips");
    bindSharedClips(library_);
    library_.validate();

    main_ = std::make_shared<Main>(app, library_, library_.timeline("Main"),
                                   [this] { return makeGpuRoot(app_, *main_); });
    main_->setSceneBuilder(Screen::Home, [](int sceneNo, Main& m) -> ScenePtr {
        return std::make_shared<HomeScene>(sceneNo, m);
    });
    app.stage().addChild(main_);
    app.sendInvoke(launchArguments);
}

Game::~Game()
{
    app_.setGpuStage(nullptr);
    if (main_) app_.stage().removeChild(main_.get());
}
