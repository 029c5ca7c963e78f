#pragma once
// Small stages and a field root for the play-field tests.
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/MyGpu/FieldPlayer.h"
#include "game/MyGpu/GpuMain.h"
#include "game/StageGrid.h"
#include "game/monoGpu/Mono.h"
#include "tests/support/TestStage.h"

namespace fieldtest {

// A player that records its resets and stands at home after each.
class TestPlayer final : public FieldPlayer {
public:
    explicit TestPlayer(const MyClip::FrameList& frames) : FieldPlayer(frames, 36)
    {
        x = 50;
        y = -10;
    }
    int iniCalls = 0;
    int getX() const { return static_cast<int>(x); }
    int getY() const { return static_cast<int>(y); }
    void _ini() override
    {
        ++iniCalls;
        x = defX;
        y = defY;
        visible = true;
    }
};

// Atlas descriptions as the app ships them: n frames of 30 x 30 named
// prefix + four digits, on a sheet n frames wide.
std::string atlasXml(const std::string& prefix, int frames);
// The five shipped atlas files with enough frames for every rule.
std::map<std::string, std::string> shippedAtlases();

// A package that answers file reads when told to (as the loop would, later).
struct FakePackage {
    std::map<std::string, std::string> files = shippedAtlases();
    std::deque<std::function<void()>> pending;
    TextLoader loader();
    void deliverAll();
};

// Catalogue defaults of the parameters (movers travel 2 cells, hubs carry 3).
int def1(int no);
int def2(int no);

// A built field: a root with every frame list ready.
struct Field {
    FakePackage package;
    std::shared_ptr<GpuMain> root;
    explicit Field(std::function<rt::BitmapPtr(const std::string&)> pictures = {});
    void build(const TestStage& s);
    TestPlayer& player() const { return static_cast<TestPlayer&>(*root->sh); }
    const MonoList& monos() const { return *root->monoArray; }
    // Registered objects of one kind, in registry order.
    std::vector<monoGpu::Mono*> ofKind(int kind) const;
    monoGpu::Mono* at(int c, int r) const;
};

// Every shipped picture as a 30 x 30 square (the coin's 22 x 22).
rt::BitmapPtr testPicture(const std::string& name);
GpuServices testServices(FakePackage& package, std::function<rt::BitmapPtr(const std::string&)> pictures = {});

} // namespace fieldtest
