/*
 * Runs the GPU layer from start-up to the end of a play screen. Being added to a stage loads the
 * frame lists, and the atlas result goes out through GpuServices as ready or failed. gameSakusei
 * drops the old field, then lays backgrounds, skin, player and grid objects, and hands the object
 * list to gpuHaikei. game_start sets the looping clips going and connects the frame tick, which
 * _remove and the destructor cut again. monoArray, sh and skin last for one field, while the
 * backgrounds, textureMasta and gpuHaikei carry over to the next.
 */
#include "game/MyGpu/GpuMain.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "game/Main.h"
#include "game/Singleton.h"
#include "game/kinds/KindTable.h"
#include "game/monoGpu/MonoMaker.h"
#include "runtime/gpu/GpuStage.h"

using monoGpu::Mono;

namespace {

using StoredTable = std::array<std::array<int, kStageRows>, kStageCols>;
using CellTable = std::array<std::array<Mono*, kStageRows>, kStageCols>;

void place(rt::gpu::Node& node, const rt::Rect& r)
{
    node.x = r.x;
    node.y = r.y;
}

} // namespace

GpuMain::GpuMain(GpuServices services) : services_(std::move(services))
{
    single = Singleton::getInstance();
    single->gpuMain = this;
    main = single->main;
    if (main) main->gpuMain = this;
    visible = false;
    // The layer can be added to a stage more than once; the check keeps the frame lists it has
    // instead of starting the atlas loads again.
    addedId_ = addedToStage.connect([this] {
        if (!textureMasta) init();
    });
}

GpuMain::~GpuMain()
{
    stopTick();
    // Main outlives the layer's root; it must not keep pointing at it.
    if (single && single->main && single->main->gpuMain == this) single->main->gpuMain = nullptr;
    // Compared with this first, so a layer that has registered itself since then keeps its place.
    if (single && single->gpuMain == this) single->gpuMain = nullptr;
}

void GpuMain::init()
{
    // Main hears of the layer only once every frame list is there, so the
    // first field never finds its conveyors, magma, warps or water missing.
    // A reader that answers at once would report before textureMasta is
    // set; such an answer waits until it is.
    auto masta = std::make_unique<TextureMasta>(services_.pictures, services_.loadText,
                                                [this](const std::string& error) {
                                                    if (textureMasta) {
                                                        atlasesArrived(error);
                                                    } else {
                                                        earlyAtlasResult_ = error;
                                                    }
                                                });
    textureMasta = std::move(masta);
    // With a null loadText, for example, a sheet answers inside the constructor, so the lambda
    // finds textureMasta still null and stores the text. The exchange empties the store as the
    // answer is passed on.
    if (earlyAtlasResult_) atlasesArrived(*std::exchange(earlyAtlasResult_, std::nullopt));
}

void GpuMain::atlasesArrived(const std::string& error)
{
    // An empty text stands for success. A failure returns before gpuInitOk, so the ready call is
    // skipped.
    if (!error.empty()) {
        if (services_.startFailed) {
            services_.startFailed(error);
        } else {
            std::fprintf(stderr, "start-up stopped: %s\n", error.c_str());
        }
        return;
    }
    if (services_.gpuInitOk) services_.gpuInitOk();
}

void GpuMain::_ini2() { gpuHaikei = std::make_unique<GpuHaikei>(this); }

// Each picture is made only while its pointer is null, and _remove leaves all six alone. They are
// therefore placed by the first layout, and another layout on a later stage does not move them.
void GpuMain::makeBackgrounds(const FieldLayout& layout)
{
    const auto picture = [this](const char* pictureName) {
        return services_.pictures ? services_.pictures(pictureName) : nullptr;
    };
    const auto blackOf = [](const rt::Rect& r) {
        const int w = static_cast<int>(r.w);
        const int h = static_cast<int>(r.h);
        // Sides are cut to whole pixels and held at 1 or more: 0.5 by 20.7 gives a bitmap of 1 by
        // 20.
        return std::make_shared<rt::BitmapData>(w > 0 ? w : 1, h > 0 ? h : 1, 0xFF000000u);
    };
    if (!haikei) {
        haikei = gpuWrap.addChildBitMap(picture("GpuHaikeiBmp"));
        place(*haikei, layout.block_haikei);
    }
    if (!haikei2) {
        haikei2 = gpuWrap.addChildBitMapData(blackOf(layout.haikei_black));
        place(*haikei2, layout.haikei_black);
    }
    if (!haikei3) {
        haikei3 = gpuWrap.addChildBitMapData(blackOf(layout.haikei_black2));
        place(*haikei3, layout.haikei_black2);
    }
    const std::pair<std::shared_ptr<MyImage>*, const rt::Rect*> blacks[] = {
        {&black1, &layout.black1}, {&black2, &layout.black2}, {&black3, &layout.black3}};
    for (const auto& [image, rect] : blacks) {
        if (*image) continue;
        *image = gpuWrap.addChildBitMap(picture("BLACK10"));
        place(**image, *rect);
        // A side of 0 or less keeps the picture's own size on that axis.
        if (rect->w > 0) (*image)->setWidth(rect->w);
        if (rect->h > 0) (*image)->setHeight(rect->h);
    }
}

// The order of steps matters. The player and gpuHaikei must exist before the scan, which sets the
// player's start place, counts coins into it and raises gpuHaikei's key flag. Tunnels are closed
// only after the whole grid stands, because each one looks at neighbours on all four sides.
void GpuMain::gameSakusei(GameScene* gameScene, const StageGrid& haitiNo, const StageGrid& haitiPram1,
                          const StageGrid& haitiPram2, int skin_no, const FieldLayout& layout)
{
    _remove();
    if (!gpuHaikei) _ini2();
    // Covers a field built before the layer has been added to a stage. Slots of plain pictures are
    // filled when the constructor returns, those of atlases once their files arrive.
    if (!textureMasta) textureMasta = std::make_unique<TextureMasta>(services_.pictures, services_.loadText);

    makeBackgrounds(layout);

    if (services_.skinBitmap) {
        if (rt::BitmapPtr bmp = services_.skinBitmap(skin_no)) {
            skin = gpuWrap.addChildBitMapData(bmp);
            skin->x = stdX;
            skin->y = stdY;
        }
    }

    if (services_.makePlayer) sh = services_.makePlayer(textureMasta->frames(monoNo(MonoKind::PlayerStart)));
    if (sh) {
        addChild(sh);
        sh->main = main;
        sh->gameScene = gameScene;
    }

    StoredTable stored{};
    CellTable cells{};
    scanGrid(haitiNo, haitiPram1, haitiPram2, stored, cells);
    closeTunnelSides(stored, cells);

    // _remove has replaced monoArray, so gpuHaikei, which is kept between fields, must get the new
    // list before its _ini.
    gpuHaikei->monoArray = monoArray;
    gpuHaikei->_ini();

    if (sh) {
        // The objects were added after the player, so it is lifted back to the top. Its _ini runs
        // last, when the field is complete.
        setChildIndex(sh.get(), numChildren() - 1);
        sh->_ini();
    }
}

// Goes down each column, so the cell above is already made when a liquid cell looks at it. stored
// keeps the grid's own number even where builtNumber gives another; cells stays null where no
// object was made.
void GpuMain::scanGrid(const StageGrid& haitiNo, const StageGrid& haitiPram1, const StageGrid& haitiPram2,
                       StoredTable& stored, CellTable& cells)
{
    for (int c = 0; c < kStageCols; ++c) {
        for (int r = 0; r < kStageRows; ++r) {
            const int no = layerInt(haitiNo, c, r, -1);
            stored[c][r] = no;
            if (no == monoNo(MonoKind::PlayerStart)) {
                if (sh) {
                    // Column 2, row 3 puts the player at 90, 250, five below the 245 an object
                    // gets there. With several start cells the last one scanned wins.
                    sh->x = sh->defX = 30 * c + 30;
                    sh->y = sh->defY = 30 * r + 160;
                }
                continue;
            }
            if (no < 0) continue;
            if (no == monoNo(MonoKind::Coin) && sh) ++sh->coin_all;

            const int storedP1 = layerInt(haitiPram1, c, r, 0);
            const int storedP2 = layerInt(haitiPram2, c, r, 0);
            const int built = kindTable::builtNumber(no, storedP1);
            // A stored 0 counts as not set and takes the default, which is looked up under the
            // built number, not the stored one. Without def1 it stays 0.
            const int p1 = kindTable::builtParam1(
                built, storedP1 != 0 ? storedP1 : (services_.def1 ? services_.def1(built) : 0));
            const int p2 = storedP2 != 0 ? storedP2 : (services_.def2 ? services_.def2(built) : 0);

            // Numbers that name no kind make nothing.
            auto mono = monoGpu::makeMono(built, textureMasta->frames(built), p1, p2);
            if (!mono) continue;
            addChild(mono);
            cells[c][r] = mono.get();

            // A cell under the same liquid shows the still inner picture; a
            // surface cell animates without it.
            const kindTable::KindRow& row = kindTable::row(mono->shurui);
            if (row.animation == kindTable::Animation::Liquid) {
                const Mono* above = r > 0 ? cells[c][r - 1] : nullptr;
                // For one liquid in rows 4, 5 and 6 of a column, row 4 drops the inner frame and
                // animates, while rows 5 and 6 stop on it.
                if (above && above->shurui == mono->shurui) {
                    mono->stopAtFrame(row.innerFrame);
                } else {
                    mono->removeFrame(row.innerFrame);
                }
            }

            // Cell 0, 0 gets 30, 155: the skin's corner at 15, 140 plus half a cell of 30.
            mono->_ini(30 * c + 30, 30 * r + 155);
            if (mono->is(MonoKind::Key)) gpuHaikei->kagi_ari_flg = 1;
        }
    }
}

// A side closes only against a tunnel whose facing side is not 1; an edge of the grid or any other
// neighbour leaves it as it was. A facing pair of 1 and 0 becomes 0 and 0, and 1 and 1 stays open.
// No pair affects another, so the scan order does not change the result.
void closeTunnelSides(const StoredTable& stored, const CellTable& cells)
{
    const auto tunnelAt = [&](int c, int r) -> Mono* {
        if (c < 0 || r < 0 || c >= kStageCols || r >= kStageRows) return nullptr;
        return stored[c][r] == monoNo(MonoKind::Tunnel) ? cells[c][r] : nullptr;
    };
    for (int c = 0; c < kStageCols; ++c) {
        for (int r = 0; r < kStageRows; ++r) {
            Mono* t = tunnelAt(c, r);
            if (!t) continue;
            if (const Mono* n = tunnelAt(c - 1, r); n && t->tonHidariOK == 1 && n->tonMigiOK != 1) t->tonHidariOK = 0;
            if (const Mono* n = tunnelAt(c + 1, r); n && t->tonMigiOK == 1 && n->tonHidariOK != 1) t->tonMigiOK = 0;
            if (const Mono* n = tunnelAt(c, r - 1); n && t->tonUeOK == 1 && n->tonShitaOK != 1) t->tonUeOK = 0;
            if (const Mono* n = tunnelAt(c, r + 1); n && t->tonShitaOK == 1 && n->tonUeOK != 1) t->tonShitaOK = 0;
        }
    }
}

void GpuMain::game_start()
{
    rt::gpu::GpuStage* gs = stage();
    for (const auto& mono : *monoArray) {
        // A liquid cell that shows its still inner picture does not loop.
        const kindTable::KindRow& row = kindTable::row(mono->shurui);
        // currentFrame counts from 0 and innerFrame from 1, so a cell stopped at an innerFrame of
        // 4 reports 3.
        const bool still = row.animation == kindTable::Animation::Liquid && mono->currentFrame() == row.innerFrame - 1;
        const bool loops = row.animation == kindTable::Animation::Loop ||
                           (row.animation == kindTable::Animation::Liquid && !still);
        if (!loops) continue;
        if (gs) gs->juggler().add(mono);
        mono->playFromFrame(1);
    }
    // A tick that is already connected is kept, so a second call does not make the game run twice
    // per frame. The stage is remembered because stopTick must disconnect from that same one.
    if (gs && tickId_ == 0) {
        tickStage_ = gs;
        tickId_ = gs->enterFrame.connect([this] { play_loop(); });
    }
}

void GpuMain::stopTick()
{
    // A layer that is already gone (its stage pointer cleared) holds no tick.
    if (tickId_ != 0 && tickStage_ && stage() == tickStage_) tickStage_->enterFrame.disconnect(tickId_);
    // Cleared whether or not a disconnect took place, so the next game_start can connect afresh.
    tickId_ = 0;
    tickStage_ = nullptr;
}

void GpuMain::play_loop()
{
    if (services_.playTick) services_.playTick();
}

void GpuMain::_remove()
{
    stopTick();

    if (skin) {
        removeChild(skin.get());
        skin.reset();
    }

    // Field objects are collected first, then taken off the root together.
    std::vector<rt::gpu::NodePtr> keep;
    std::vector<std::shared_ptr<Mono>> objects;
    // The child list is only read here and changed afterwards, and objects keeps the clips alive
    // until the juggler has let them go.
    for (const auto& node : children()) {
        if (auto mono = std::dynamic_pointer_cast<Mono>(node)) {
            objects.push_back(std::move(mono));
        } else {
            keep.push_back(node);
        }
    }
    if (!objects.empty()) reorderChildren(keep);
    if (rt::gpu::GpuStage* gs = stage())
        for (const auto& mono : objects) gs->juggler().remove(mono.get());

    // gpuHaikei was given this same list, so clearing it empties its view too; the fresh list
    // reaches it in the next gameSakusei.
    monoArray->clear();
    monoArray = std::make_shared<MonoList>();

    if (sh) {
        removeChild(sh.get());
        sh.reset();
    }
}

// A node missing from order is dropped from the root, which is how _remove takes off the field
// objects. order holds its own pointers, so the nodes survive removeChildren.
void GpuMain::reorderChildren(const std::vector<rt::gpu::NodePtr>& order)
{
    removeChildren();
    for (const auto& node : order) addChild(node);
}
