// Start-up of the GPU root: every frame list, the five atlases before Main
// hears of the layer, and a clear stop when a shipped description is bad.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "game/MyGpu/PackageFiles.h"
#include "runtime/app/Application.h"
#include "runtime/gpu/GpuStage.h"
#include "tests/gpu/field_support.h"

namespace {

// Runs the start-up of a root against a fake package and records what it reports. The callbacks
// hold this object's address, so it must stay where it is once start() has run.
struct StartUp {
    fieldtest::FakePackage package;
    int ready = 0;
    std::vector<std::string> failures;
    std::map<const rt::BitmapData*, std::string> pictureNames;
    // Declared last and so released first, while the package and the records its callbacks use
    // still exist.
    std::shared_ptr<GpuMain> root;

    // Only sets the start-up going: the atlas reads wait in package.pending until a test delivers
    // them.
    void start()
    {
        GpuServices s = fieldtest::testServices(package, [this](const std::string& name) {
            auto bmp = fieldtest::testPicture(name);
            // Each call makes a new bitmap, so its address identifies the request even when two
            // slots ask for the same name.
            pictureNames[bmp.get()] = name;
            return bmp;
        });
        s.gpuInitOk = [this] { ++ready; };
        s.startFailed = [this](const std::string& e) { failures.push_back(e); };
        root = std::make_shared<GpuMain>(std::move(s));
        root->addedToStage.emit();
    }
    // Goes back from a frame's bitmap to the name it was requested under; at() throws for a bitmap
    // that did not come through start().
    std::string nameOf(int slot, int frame) const
    {
        const auto& frames = *root->textureMasta->monoTextures[static_cast<std::size_t>(slot)];
        return pictureNames.at(frames[static_cast<std::size_t>(frame)]->bitmap().get());
    }
};

} // namespace

TEST(FieldStartUp, MainHearsOfTheLayerOnlyOnceEveryAtlasHasArrived)
{
    StartUp s;
    s.start();
    ASSERT_EQ(s.package.pending.size(), 5u);
    for (int slot : {18, 19, 21, 40, 42}) EXPECT_EQ(s.root->textureMasta->monoTextures[slot], nullptr) << slot;
    for (int i = 0; i < 4; ++i) {
        // The entry is moved out and popped before it runs, as in deliverAll(), so each read is
        // answered once.
        auto next = std::move(s.package.pending.front());
        s.package.pending.pop_front();
        next();
        EXPECT_EQ(s.ready, 0) << "after " << i + 1 << " arrivals";
    }
    // Only the fifth read is left here, and its arrival alone must raise ready from 0 to 1.
    s.package.deliverAll();
    EXPECT_EQ(s.ready, 1);
    EXPECT_TRUE(s.failures.empty());
    // The counts are those of shippedAtlases(), so no frame of a sheet may be dropped.
    const std::pair<int, std::size_t> counts[] = {{18, 8}, {19, 8}, {21, 13}, {40, 8}, {42, 21}};
    for (auto [slot, n] : counts) EXPECT_EQ(s.root->textureMasta->monoTextures[slot]->size(), n) << slot;
}

// Each rectangle has its own x, which tells the entries apart after sorting: 0001 at 0, 0002b at
// 30 and 0003 at 60. The suffix b shows that the prefix alone decides what belongs, and the entry
// at 120 must be left out.
TEST(FieldStartUp, AtlasFramesAreTakenByPrefixInNameOrder)
{
    StartUp s;
    // Listed out of order, with a frame of another prefix among them.
    s.package.files["Seet/mono40.xml"] = R"(<TextureAtlas imagePath="sp40.png">
  <SubTexture name="追加：ワープ0003" x="60" y="0" width="30" height="30"/>
  <SubTexture name="追加：ワープ0001" x="0" y="0" width="30" height="30"/>
  <SubTexture name="ほか0000" x="120" y="0" width="30" height="30"/>
  <SubTexture name="追加：ワープ0002b" x="30" y="0" width="30" height="30"/>
</TextureAtlas>)";
    s.start();
    s.package.deliverAll();
    const auto& warp = *s.root->textureMasta->monoTextures[40];
    ASSERT_EQ(warp.size(), 3u);
    EXPECT_EQ(warp[0]->region().x, 0);
    EXPECT_EQ(warp[1]->region().x, 30);
    EXPECT_EQ(warp[2]->region().x, 60);
}

// Each case spoils one file and leaves the other four intact. All five reads are still answered,
// so the test also shows that later arrivals neither report the layer ready nor add a second
// failure.
TEST(FieldStartUp, ABadAtlasDescriptionStopsStartUpNamingTheFile)
{
    struct Case {
        const char* what;
        const char* file;
        std::optional<std::string> text; // nullopt: the file is missing
    };
    const Case cases[] = {
        {"missing", "Seet/mono21.xml", std::nullopt},
        {"not XML", "Seet/mono40.xml", std::string("<TextureAtlas><SubTexture name=")},
        {"rectangle outside the sheet", "Seet/mono18.xml",
         std::string(R"(<TextureAtlas><SubTexture name="動く床：左向き1" x="9000" y="0" width="30" height="30"/></TextureAtlas>)")},
        {"no frame of its prefix", "Seet/mono42.xml",
         std::string(R"(<TextureAtlas><SubTexture name="other" x="0" y="0" width="30" height="30"/></TextureAtlas>)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartUp s;
        if (c.text) {
            // The package looks a file up when the read is delivered, so a change made here is
            // what the root receives.
            s.package.files[c.file] = *c.text;
        } else {
            s.package.files.erase(c.file);
        }
        s.start();
        s.package.deliverAll();
        EXPECT_EQ(s.ready, 0);
        ASSERT_EQ(s.failures.size(), 1u);
        // The message must hold the path of the spoiled file, since the same loading serves all
        // five.
        EXPECT_NE(s.failures[0].find(c.file), std::string::npos) << s.failures[0];
    }
}

// Equal pointers mean one list used by two slots, so a change to such a list would reach every
// kind that shares it.
TEST(FieldStartUp, SlotsShareListsWhereKindsLookAlike)
{
    StartUp s;
    s.start();
    s.package.deliverAll();
    const auto& t = s.root->textureMasta->monoTextures;
    const std::pair<int, int> shared[] = {{3, 2}, {6, 2}, {4, 1}, {5, 1}, {27, 20}, {54, 48}, {55, 48}, {65, 59}};
    for (auto [no, from] : shared) EXPECT_EQ(t[no], t[from]) << no;
    // Slot 74 shows the coin's seventh picture but needs a list of its own with that single frame,
    // while slot 47 keeps all seven.
    EXPECT_NE(t[74], t[47]);
    ASSERT_EQ(t[74]->size(), 1u);
    EXPECT_EQ(s.nameOf(74, 0), "MonoBit477");
    EXPECT_EQ(t[47]->size(), 7u);
    EXPECT_FALSE((*t[47])[0]->options().mipMapping);
    EXPECT_TRUE((*t[47])[0]->options().renderTarget);
    EXPECT_TRUE((*t[0])[0]->options().mipMapping);
    // Frames of slot 99 run form by form with five poses each: the index is (form - 1) * 5 + pose
    // - 1, so form 3, pose 2 gives 11 and form 4, pose 5 gives 19.
    EXPECT_EQ(s.nameOf(99, 11), "ShBit32") << "form 3, pose 2 is frame 12";
    EXPECT_EQ(s.nameOf(99, 19), "ShBit45");
    EXPECT_EQ(s.nameOf(8, 1), "MonoBit30");
    EXPECT_EQ(s.nameOf(30, 0), "MonoBit30");
    // Both frames carry the same picture name, yet the texture objects differ.
    EXPECT_NE((*t[8])[1], (*t[30])[0]) << "a texture of its own";
    EXPECT_EQ(s.nameOf(22, 0), "MonoBit21");
    // Picture names count from 1 and frames from 0, so index 10 is picture 11.
    EXPECT_EQ(s.nameOf(69, 10), "MonoBit6911");
    EXPECT_EQ(s.nameOf(12, 0), "MonoBit12");
    // These slots have no list at all, so code that reads the table must expect null.
    for (int no : {38, 39, 76, 90, 98}) EXPECT_EQ(t[no], nullptr) << no;
}

TEST(FieldStartUp, RootOnTheRealLayerReadsShippedFilesAndTicksAfterGameStart)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::path(testing::TempDir()) / ("field_pkg_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Seet");
    // The stream is a temporary that closes at the end of each round, so the text is on disk
    // before the application reads it.
    for (const auto& [name, text] : fieldtest::shippedAtlases()) std::ofstream(dir / name) << text;

    rt::Application app(std::make_unique<rt::ManualClock>(), std::make_unique<rt::HeadlessPlatform>(),
                        rt::Settings("FIELDTEST", {{"app.dir", dir.string()}}), rt::DeviceInfo{});
    fieldtest::FakePackage unused;
    int ready = 0, ticks = 0;
    GpuMain* made = nullptr;
    GpuServices services = fieldtest::testServices(unused);
    services.loadText = packageFileLoader(app);
    services.gpuInitOk = [&] { ++ready; };
    services.playTick = [&] { ++ticks; };
    app.setGpuStage(std::make_unique<rt::gpu::GpuStage>(
        app,
        [&]() -> std::shared_ptr<rt::gpu::Sprite> {
            auto root = std::make_shared<GpuMain>(services);
            // The layer owns the root; this plain pointer is good only as long as the layer keeps
            // it.
            made = root.get();
            return root;
        },
        rt::Rect{0, 0, 960, 640}));
    // The test does not emit addedToStage here: the layer has to bring the root that far by
    // itself.
    app.gpuStage()->start();
    app.setFrameRate(36);
    for (int i = 0; i < 5 && ready == 0; ++i) app.runFrames(1);
    ASSERT_EQ(ready, 1);
    ASSERT_NE(made, nullptr);

    const auto s = stageOf({{2, 2, 18}, {3, 3, 40}, {4, 4, 0}, {5, 5, 99}});
    made->_ini2();
    made->gameSakusei(nullptr, s.no, s.p1, s.p2, 3);
    app.runFrames(2);
    EXPECT_EQ(ticks, 0) << "no tick before game_start";
    made->game_start();
    auto& juggler = app.gpuStage()->juggler();
    // Of the four objects placed, the block and the player have no loop on the juggler, which
    // leaves 2.
    EXPECT_EQ(juggler.size(), 2u) << "the conveyor and the warp loop on the animation clock";
    app.runFrames(3);
    // One tick for each frame run since game_start.
    EXPECT_EQ(ticks, 3);
    made->_remove();
    app.runFrames(2);
    EXPECT_EQ(ticks, 3) << "teardown stops the tick";
    EXPECT_EQ(juggler.size(), 0u);
    fs::remove_all(dir);
}

// A reader may call done before loadText returns. The frame lists must then be in place by the
// time gpuInitOk runs, with no later frame to finish them.
TEST(FieldStartUp, AReaderThatAnswersAtOnceStillFindsTheFramesReady)
{
    fieldtest::FakePackage package;
    GpuServices s = fieldtest::testServices(package);
    s.loadText = [&package](const std::string& path, TextDone done) { done(package.files.at(path), ""); };
    std::shared_ptr<GpuMain> root;
    bool framesThere = false;
    // If gpuInitOk is never called the flag stays false, so the test fails in that case too.
    s.gpuInitOk = [&] { framesThere = root->textureMasta && root->textureMasta->monoTextures[42] != nullptr; };
    // The root is assigned before the emit because the callback above reads it while start-up is
    // still running.
    root = std::make_shared<GpuMain>(std::move(s));
    root->addedToStage.emit();
    EXPECT_TRUE(framesThere);
}

// The test holds a second reference to the root, so destroying the layer does not destroy the root
// with it.
TEST(FieldStartUp, ARootThatOutlivesItsLayerLetsGoOfTheTick)
{
    rt::Application app(std::make_unique<rt::ManualClock>(), std::make_unique<rt::HeadlessPlatform>(),
                        rt::Settings("FIELDTEST", {}), rt::DeviceInfo{});
    fieldtest::FakePackage package;
    std::shared_ptr<GpuMain> kept;
    GpuServices services = fieldtest::testServices(package);
    app.setGpuStage(std::make_unique<rt::gpu::GpuStage>(
        app,
        [&]() -> std::shared_ptr<rt::gpu::Sprite> {
            kept = std::make_shared<GpuMain>(services);
            return kept;
        },
        rt::Rect{0, 0, 960, 640}));
    app.gpuStage()->start();
    app.setFrameRate(36);
    app.runFrames(2);
    ASSERT_NE(kept, nullptr);
    package.deliverAll();
    const auto s = stageOf({{2, 2, 18}, {5, 5, 99}});
    kept->_ini2();
    kept->gameSakusei(nullptr, s.no, s.p1, s.p2, 1);
    kept->game_start();
    ASSERT_TRUE(kept->ticking());
    // The layer goes first, while the root is still ticking; _remove() then has to work without
    // it.
    app.setGpuStage(nullptr);
    kept->_remove();
    EXPECT_FALSE(kept->ticking());
    // Released here, while the application and the package still exist.
    kept.reset();
}

// Four of the five files are written, so the reads of the others succeed and only mono19 can cause
// the failure.
TEST(FieldStartUp, AMissingShippedFileStopsStartUpThroughTheRealReader)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("field_pkg_missing_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Seet");
    for (const auto& [name, text] : fieldtest::shippedAtlases())
        if (name != "Seet/mono19.xml") std::ofstream(dir / name) << text;

    rt::Application app(std::make_unique<rt::ManualClock>(), std::make_unique<rt::HeadlessPlatform>(),
                        rt::Settings("FIELDTEST", {{"app.dir", dir.string()}}), rt::DeviceInfo{});
    fieldtest::FakePackage unused;
    GpuServices services = fieldtest::testServices(unused);
    services.loadText = packageFileLoader(app);
    int ready = 0;
    std::vector<std::string> failures;
    services.gpuInitOk = [&] { ++ready; };
    services.startFailed = [&](const std::string& e) { failures.push_back(e); };
    auto root = std::make_shared<GpuMain>(std::move(services));
    // There is no layer in this test, so the signal is given by hand; the frames below let the
    // reader answer.
    root->addedToStage.emit();
    app.setFrameRate(36);
    app.runFrames(3);
    EXPECT_EQ(ready, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Seet/mono19.xml"), std::string::npos) << failures[0];
    fs::remove_all(dir);
}
