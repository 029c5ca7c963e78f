// The field built from the pictures and atlas files the app ships.
#include <gtest/gtest.h>

#include <set>

#include "game/MyGpu/PackageFiles.h"
#include "runtime/app/Application.h"
#include "runtime/gpu/PictureLibrary.h"
#include "tests/gpu/field_support.h"

// The pictures come from the shipped folder and the atlas texts through the real file reader,
// while the skins and the player are still those of the test services.
TEST(FieldShipped, EveryPictureAndAtlasTheFieldAsksForIsShipped)
{
    rt::gpu::PictureLibrary library;
    const auto problems = library.addFolder(std::string(ZELVO_APP_DIR) + "/pictures");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();

    rt::Application app(std::make_unique<rt::ManualClock>(), std::make_unique<rt::HeadlessPlatform>(),
                        rt::Settings("FIELDTEST", {{"app.dir", ZELVO_APP_DIR}}), rt::DeviceInfo{});
    std::set<std::string> missing;
    fieldtest::FakePackage unused;
    GpuServices s = fieldtest::testServices(unused, [&](const std::string& name) {
        auto bmp = library.bitmap(name);
        // The name is noted and the null picture still handed on, so one run can gather several
        // missing names.
        if (!bmp) missing.insert(name);
        return bmp;
    });
    s.loadText = packageFileLoader(app);
    int ready = 0;
    std::string failure;
    s.gpuInitOk = [&] { ++ready; };
    s.startFailed = [&](const std::string& e) { failure = e; };
    auto root = std::make_shared<GpuMain>(std::move(s));
    root->addedToStage.emit();
    // The reader answers while the application runs frames, so a few are allowed, ending early on
    // success or failure.
    for (int i = 0; i < 3 && ready == 0 && failure.empty(); ++i) app.runFrames(1);
    EXPECT_EQ(failure, "");
    ASSERT_EQ(ready, 1);

    const auto s2 = stageOf({{0, 0, 21}, {0, 1, 21}, {1, 0, 42}, {1, 1, 42}, {2, 2, 99}, {3, 3, 17}});
    root->_ini2();
    root->gameSakusei(nullptr, s2.no, s2.p1, s2.p2, 1);
    // Checked after a field is built, so that pictures asked for during the build count too.
    EXPECT_TRUE(missing.empty()) << *missing.begin();

    const auto& t = root->textureMasta->monoTextures;
    // Magma and water keep their still inner picture at 13 and 21.
    EXPECT_GE(t[21]->size(), 13u);
    EXPECT_GE(t[42]->size(), 21u);
    for (int slot : {18, 19, 40}) EXPECT_GE(t[slot]->size(), 2u) << slot;
    EXPECT_EQ(t[17]->size(), 2u);
    EXPECT_EQ(t[69]->size(), 11u);
    EXPECT_EQ(t[99]->size(), 20u);
}
