#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/MyGpu/FieldPlayer.h"
#include "game/MyGpu/GpuHaikei.h"
#include "game/MyGpu/GpuWrap.h"
#include "game/MyGpu/MyImage.h"
#include "game/MyGpu/PictureSource.h"
#include "game/MyGpu/TextureMasta.h"
#include "game/StageGrid.h"
#include "runtime/core/Geometry.h"
#include "runtime/gpu/Node.h"

class Singleton;
class Main;
class GameScene;

// What the GPU root takes from the application: the shipped pictures and
// files, the skin bitmaps and catalogue defaults of Main, the player class,
// and where start-up and the game tick go.
struct GpuServices {
    PictureSource pictures;
    TextLoader loadText;
    // Skin bitmap by skin number (0 and 1 both skin 1); null for no skin.
    std::function<rt::BitmapPtr(int skinNo)> skinBitmap;
    // Catalogue defaults of the two parameters by object number.
    std::function<int(int no)> def1;
    std::function<int(int no)> def2;
    std::function<std::shared_ptr<FieldPlayer>(const MyClip::FrameList& frames)> makePlayer;
    // Start-up: every frame list is ready (Main's gpu_init_ok), or a shipped
    // atlas description could not be read (message names the file).
    std::function<void()> gpuInitOk;
    std::function<void(const std::string& error)> startFailed;
    // One game tick: the current play screen's play_loop.
    std::function<void()> playTick;
};

// Where the play screen's layout rectangles put the six backgrounds.
struct FieldLayout {
    rt::Rect block_haikei;
    rt::Rect haikei_black;
    rt::Rect haikei_black2;
    rt::Rect black1;
    rt::Rect black2;
    rt::Rect black3;
};

// The root of the GPU layer: tells Main when the layer is ready, builds the
// field of each play screen from a stage grid, drives the game tick and drops
// the field when the play screen goes.
class GpuMain final : public rt::gpu::Sprite {
public:
    explicit GpuMain(GpuServices services);
    ~GpuMain() override;

    Singleton* single = nullptr;
    Main* main = nullptr;
    GpuWrap gpuWrap{this};
    int stdX = 15;
    int stdY = 140;
    std::unique_ptr<TextureMasta> textureMasta;
    std::unique_ptr<GpuHaikei> gpuHaikei;
    std::shared_ptr<MyImage> haikei, haikei2, haikei3, black1, black2, black3;
    std::shared_ptr<MyImage> skin;
    std::shared_ptr<FieldPlayer> sh;
    // The live field objects in registry order; the registry holds the same list.
    std::shared_ptr<MonoList> monoArray = std::make_shared<MonoList>();

    // A new registry for the next play screen.
    void _ini2();
    // Builds the field of a stage: object numbers and the two parameter layers
    // indexed [column][row], and the skin number.
    void gameSakusei(GameScene* gameScene, const StageGrid& haitiNo, const StageGrid& haitiPram1,
                     const StageGrid& haitiPram2, int skin_no, const FieldLayout& layout = {});
    // Starts the looping pictures and the game tick.
    void game_start();
    // Drops the field; the backgrounds stay.
    void _remove();

    // Puts the children in the given order (the same nodes, rearranged).
    void reorderChildren(const std::vector<rt::gpu::NodePtr>& order);

    bool ticking() const { return tickId_ != 0; }

private:
    void init();
    void play_loop();
    void stopTick();
    void atlasesArrived(const std::string& error);
    void makeBackgrounds(const FieldLayout& layout);
    void scanGrid(const StageGrid& haitiNo, const StageGrid& haitiPram1, const StageGrid& haitiPram2,
                  std::array<std::array<int, kStageRows>, kStageCols>& stored,
                  std::array<std::array<monoGpu::Mono*, kStageRows>, kStageCols>& cells);

    GpuServices services_;
    std::optional<std::string> earlyAtlasResult_;
    std::uint32_t addedId_ = 0;
    std::uint32_t tickId_ = 0;
    rt::gpu::GpuStage* tickStage_ = nullptr;
};

// Closes the sides of tunnels that lead into a neighbouring tunnel that is
// not open back. stored: the stage's object numbers; cells: the objects made.
void closeTunnelSides(const std::array<std::array<int, kStageRows>, kStageCols>& stored,
                      const std::array<std::array<monoGpu::Mono*, kStageRows>, kStageCols>& cells);
