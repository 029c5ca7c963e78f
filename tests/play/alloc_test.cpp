// A frame of play makes no allocation of its own: walking, jumping, landing,
// the object loop, the clock text and the effects they play all run on what
// the field and the sounds already hold.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tests/play/play_support.h"

#include "tests/support/CountingNew.h"

namespace {

auto& gAllocations = counting_new::allocations;

// The silent sound of a machine without audio (nothing kept), counting the
// plays of each sound so the test knows the frames did play effects.
class CountedSounds final : public rt::SoundSystem {
public:
    class Counted final : public rt::Sound {
    public:
        explicit Counted(std::shared_ptr<rt::Sound> inner) : inner_(std::move(inner)) {}
        std::shared_ptr<rt::SoundChannel> play(int startMs, int loops,
                                               std::shared_ptr<rt::SoundTransform> t) override {
            ++plays;
            return inner_->play(startMs, loops, std::move(t));
        }
        std::int64_t lengthMs() const override { return inner_->lengthMs(); }
        const std::string& name() const override { return inner_->name(); }
        int plays = 0;

    private:
        std::shared_ptr<rt::Sound> inner_;
    };

    std::shared_ptr<rt::Sound> makeSound(std::string name, std::function<rt::Pcm()> make) override {
        made.push_back(std::make_shared<Counted>(silent_.makeSound(std::move(name), std::move(make))));
        return made.back();
    }
    void setAmbientPlayback() override {}
    bool audible() const override { return false; }

    int plays(const std::string& name) const {
        for (const auto& s : made)
            if (s->name() == name) return s->plays;
        return 0;
    }

    std::vector<std::shared_ptr<Counted>> made;

private:
    rt::RecordingSoundSystem silent_{false};
};

} // namespace

using namespace playtest;

TEST(PlayerFrame, MakesNoAllocation)
{
    const std::string floor(31, '#');
    Play play(stageFromText({"......#", ".S.H~~.#", floor}));
    CountedSounds sounds;
    MainSound mainSound(sounds, 0, [](int) {});
    play.sh->mainSound = &mainSound;
    play.runTo(1);
    // A game that has played each effect once before: every sound has the
    // room of a channel.
    for (const auto& s : sounds.made) s->play(0, 0, nullptr);
    const int jumpsBefore = sounds.plays("jumpSound");
    // The clock text of the stand-in screen has its room before counting.
    play.screen.time_txt.reserve(16);
    ASSERT_TRUE(counting_new::active()) << "the allocation counter must see allocations";
    const long long before = gAllocations.load();
    play.hold(kRight, true);
    play.runTo(30);
    play.hold(kUp, true);
    play.runTo(60);
    play.hold(kRight, false);
    play.hold(kLeft, true);
    play.hold(kUp, false);
    play.runTo(120);
    EXPECT_EQ(gAllocations.load() - before, 0);
    // The frames did walk, jump and tick the clock, and the jumps were heard.
    EXPECT_EQ(play.sh->time, 4);
    EXPECT_GT(play.sh->jampPlayNum, 0);
    EXPECT_GT(sounds.plays("jumpSound"), jumpsBefore);
}
