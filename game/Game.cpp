#include "game/Game.h"

#include "game/BtnKernel3.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/MyGpu/FieldRoot.h"
#include "game/MyGpu/GpuMain.h"
#include "game/clips/SharedClips.h"
#include "game/monono/SkinMasta.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/lists/DefListScene.h"
#include "game/scenes/lists/GameListScene.h"
#include "game/scenes/news/MavuTListScene.h"
#include "game/scenes/pre/PreScene.h"
#include "game/scenes/sakusei/SakuseiScene.h"
#include "game/scenes/slot/SlotScene.h"
#include "runtime/app/Application.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/store/PrivateFiles.h"

namespace {

template <class... Screens>
void registerScreens(Main& main)
{
    (main.setSceneBuilder(Screens::kScreen,
                          [](int sceneNo, Main& m) -> ScenePtr { return std::make_shared<Screens>(sceneNo, m); }),
     ...);
}

} // namespace

Game::Game(rt::Application& app, const std::vector<std::string>& launchArguments, ServicesHook services)
    : app_(app)
{
    // The private storage folder of the thumbnail files.
    const rt::Settings& settings = app.settings();
    rt::PrivateFiles::setRoot(settings.folder("storage.dir"));
    library_.loadDirectory((settings.folder("assets.dir") / "clips").string());
    bindSharedClips(library_);
    bindPlayClips(library_);
    monono::bindPictureClips(library_);
    bindSlotClips(library_);
    bindSakuseiClips(library_);
    library_.validate();
    // The app's embedded pictures: skins, field art, object frames, and the
    // frames of the looping sheets, which the object pictures show too.
    const auto appDir = settings.folder("app.dir");
    for (const char* folder : {"pictures", "Seet"}) {
        const auto problems = pictures_.addFolder((appDir / folder).string());
        if (!problems.empty()) throw std::runtime_error(problems.front());
    }
    library_.setBitmapSource([this](const std::string& name) { return pictures_.bitmap(name); });

    main_ = std::make_shared<Main>(app, library_, pictures_, library_.timeline("Main"), [this, services] {
        GpuServices s = fieldServices(app_, *main_);
        s.pictures = [this](const std::string& name) { return pictures_.bitmap(name); };
        s.skinBitmap = [this](int skinNo) { return main_->skinBitmap(skinNo); };
        usePlayScreen(s, *main_);
        if (services) services(s);
        return std::make_shared<GpuMain>(std::move(s));
    });
    // Every screen of the game, built with (screen number, Main).
    registerScreens<HomeScene, GameScene, SlotScene, SakuseiScene, PreScene, DefListScene, GameListScene, MavuTListScene>(
        *main_);
    // The desktop's keys hold fingers on the pad's buttons while it shows,
    // settled after each frame, before the next keys are read.
    if (BtnKernel3* pad = main_->game_btn) {
        padKeys_ = std::make_unique<PadKeys>(app.platform(), *pad);
        padKeysHook_ = app.addPostFrameHook([this] { padKeys_->follow(); });
    }
    app.stage().addChild(main_);
    app.sendInvoke(launchArguments);
}

Game::~Game()
{
    if (padKeys_) app_.removePostFrameHook(padKeysHook_);
    app_.setGpuStage(nullptr);
    if (main_) app_.stage().removeChild(main_.get());
}

std::string Game::startFailure(const std::string& program, const std::exception& e)
{
    return program + ": cannot start: " + e.what();
}
