#include <gtest/gtest.h>

#include "gpu_layer_support.h"
#include "runtime/gpu/MovieClip.h"

using namespace rt::gpu;

namespace {

// Frames told apart by their width: frame i is i + 1 points wide.
std::vector<TexturePtr> frames(int n) {
    std::vector<TexturePtr> out;
    for (int i = 0; i < n; ++i) out.push_back(Texture::fromBitmapData(std::make_shared<rt::BitmapData>(i + 1, 4)));
    return out;
}

int shownWidth(const MovieClip& c) { return static_cast<int>(c.texture()->width()); }

} // namespace

TEST(MovieClip, StepsOneFramePerFrameTimeOnTheClock) {
    auto clip = std::make_shared<MovieClip>(frames(4), 10); // 0.1 s a frame
    Juggler clock;
    clock.add(clip);
    struct Step {
        double seconds;
        int frame;
    };
    // Partial steps add up; a long step skips frames; the end wraps to frame 0.
    const Step steps[] = {{0.05, 0}, {0.05, 1}, {0.099, 1}, {0.001, 2}, {0.25, 0}, {0.05, 1}};
    for (const Step& s : steps) {
        clock.advanceTime(s.seconds);
        EXPECT_EQ(clip->currentFrame(), s.frame) << "after " << clock.elapsedTime() << " s";
        EXPECT_EQ(shownWidth(*clip), s.frame + 1);
    }
}

TEST(MovieClip, MovesOnlyWhilePlayingAndOnTheClock) {
    auto clip = std::make_shared<MovieClip>(frames(3), 10);
    clip->advanceTime(0.1); // not on a clock: nothing calls it in play, but a direct call advances
    EXPECT_EQ(clip->currentFrame(), 1);
    Juggler clock;
    clock.add(clip);
    clip->pause();
    clock.advanceTime(1.0);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->play();
    clock.remove(clip.get());
    clock.advanceTime(1.0);
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_FALSE(clock.contains(clip.get()));
}

TEST(MovieClip, ClipWithoutLoopStopsOnItsLastFrameAndSaysSoOnce) {
    auto clip = std::make_shared<MovieClip>(frames(3), 10);
    clip->loop = false;
    int completes = 0;
    clip->complete.connect([&] { ++completes; });
    clip->advanceTime(0.25);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isComplete());
    clip->advanceTime(0.1);
    EXPECT_TRUE(clip->isComplete());
    EXPECT_FALSE(clip->isPlaying());
    clip->advanceTime(1.0);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(completes, 1);
    clip->setCurrentFrame(0);
    EXPECT_TRUE(clip->isPlaying());
}

TEST(MovieClip, EveryClipHoldsItsOwnFrameList) {
    const std::vector<TexturePtr> shared = frames(13);
    MovieClip top(shared, 36), inner(shared, 36);
    // A surface cell drops the still frame; the cell below keeps showing it.
    inner.setCurrentFrame(12);
    top.removeFrameAt(12);
    EXPECT_EQ(top.numFrames(), 12);
    EXPECT_EQ(inner.numFrames(), 13);
    EXPECT_EQ(shownWidth(inner), 13);
    EXPECT_EQ(shared.size(), 13u);
    top.setFrameTexture(0, shared[5]);
    EXPECT_EQ(inner.getFrameTexture(0), shared[0]);
}

TEST(MovieClip, FrameEditsKeepTheShownPictureWherePossible) {
    const auto f = frames(4);
    MovieClip clip(f, 10);
    clip.setCurrentFrame(2);
    clip.removeFrameAt(0); // a frame before the shown one
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(shownWidth(clip), 3);
    clip.removeFrameAt(2); // the shown one is now the last: show the new last
    clip.setCurrentFrame(99);
    EXPECT_EQ(clip.currentFrame(), clip.numFrames() - 1);
    clip.setCurrentFrame(-3);
    EXPECT_EQ(clip.currentFrame(), 0);
    clip.removeFrameAt(1);
    clip.removeFrameAt(0); // never the last frame
    EXPECT_EQ(clip.numFrames(), 1);
    EXPECT_THROW(MovieClip({}, 12), TextureError);
}

TEST(GpuStage, AnimationClockFollowsTheApplicationClock) {
    auto app = gpu_layer_test::makeApp();
    auto clip = std::make_shared<MovieClip>(frames(36), 36);
    int enterFrames = 0;
    auto stage = std::make_unique<GpuStage>(*app, [] { return std::make_shared<Sprite>(); }, rt::Rect{0, 0, 960, 640});
    GpuStage* gs = stage.get();
    app->setGpuStage(std::move(stage));
    gs->enterFrame.connect([&] { ++enterFrames; });
    gs->start();
    app->runFrames(1); // the root is made on this pass
    ASSERT_TRUE(gs->root());
    EXPECT_EQ(enterFrames, 0);
    gs->juggler().add(clip);
    const std::int64_t t0 = app->getTimer();
    app->runFrames(18); // about half a second at 36 frames per second
    EXPECT_EQ(enterFrames, 18);
    // The clock runs by the time that passed, not by frames stepped.
    const double passed = static_cast<double>(app->getTimer() - t0) / 1000.0;
    EXPECT_NEAR(passed, 0.5, 0.02);
    EXPECT_NEAR(gs->animationTime(), passed, 1e-9);
    EXPECT_EQ(clip->currentFrame(), static_cast<int>(passed * 36 + 1e-6));
    // A dropped clip leaves the clock by itself.
    clip.reset();
    app->runFrames(1);
    EXPECT_EQ(gs->juggler().size(), 0u);
}

TEST(GpuStage, RootIsMadeOnePassAfterStartAndJoinsTheStage) {
    auto app = gpu_layer_test::makeApp();
    int made = 0, added = 0;
    auto stage = std::make_unique<GpuStage>(
        *app,
        [&] {
            ++made;
            auto root = std::make_shared<Sprite>();
            root->addedToStage.connect([&] { ++added; });
            return root;
        },
        rt::Rect{0, 0, 960, 640});
    GpuStage* gs = stage.get();
    app->setGpuStage(std::move(stage));
    app->runFrames(2);
    EXPECT_EQ(made, 0) << "not before start()";
    gs->start();
    app->runFrames(3);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(gs->root()->stage(), gs);
}

TEST(Sprite, ChildOrderIsDrawingOrder) {
    auto root = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Node>> n;
    for (int i = 0; i < 4; ++i) {
        n.push_back(std::make_shared<Node>());
        n.back()->name = std::string(1, static_cast<char>('a' + i));
        root->addChild(n.back());
    }
    auto order = [&] {
        std::string s;
        for (const auto& c : root->children()) s += c->name;
        return s;
    };
    EXPECT_EQ(order(), "abcd");
    root->addChild(n[0]); // re-adding raises to the top
    EXPECT_EQ(order(), "bcda");
    root->setChildIndex(n[3].get(), 0);
    EXPECT_EQ(order(), "dbca");
    root->addChildAt(n[1], 99);
    EXPECT_EQ(order(), "dcab");
    root->swapChildren(n[3].get(), n[1].get());
    EXPECT_EQ(order(), "bcad");
    EXPECT_EQ(root->removeChild(n[2].get()), n[2]);
    EXPECT_EQ(n[2]->parent(), nullptr);
    EXPECT_EQ(root->removeChild(n[2].get()), nullptr) << "a stranger is not removed";
    EXPECT_EQ(root->getChildIndex(n[2].get()), -1);

    auto other = std::make_shared<Sprite>();
    other->addChild(n[0]); // moving to another parent leaves the first
    EXPECT_EQ(order(), "bd");
    EXPECT_EQ(n[0]->parent(), other.get());
    other->addChild(root);
    root->addChild(other); // a container never goes inside its own subtree
    EXPECT_EQ(root->parent(), other.get());
    EXPECT_FALSE(root->contains(other.get()));
}

TEST(Sprite, StageEventsReachTheWholeSubtree) {
    auto app = gpu_layer_test::makeApp();
    auto stage = std::make_unique<GpuStage>(*app, [] { return std::make_shared<Sprite>(); }, rt::Rect{0, 0, 960, 640});
    GpuStage* gs = stage.get();
    app->setGpuStage(std::move(stage));
    gs->start();
    app->runFrames(1);
    auto group = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Node>();
    group->addChild(leaf);
    int added = 0, removed = 0;
    leaf->addedToStage.connect([&] { ++added; });
    leaf->removedFromStage.connect([&] { ++removed; });
    gs->root()->addChild(group);
    EXPECT_EQ(leaf->stage(), gs);
    EXPECT_EQ(added, 1);
    group->removeFromParent();
    EXPECT_EQ(leaf->stage(), nullptr);
    EXPECT_EQ(removed, 1);
    // A layer that goes away leaves its tree without a stage and sends nothing.
    gs->root()->addChild(group);
    const auto root = gs->rootPtr();
    app->setGpuStage(nullptr);
    EXPECT_EQ(leaf->stage(), nullptr);
    EXPECT_EQ(root->stage(), nullptr);
    EXPECT_EQ(removed, 1);
}
