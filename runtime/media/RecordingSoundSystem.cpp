#include "runtime/media/RecordingSoundSystem.h"

namespace rt {

namespace {

class RecordedChannel final : public SoundChannel {
public:
    explicit RecordedChannel(std::shared_ptr<SoundTransform> t) : transform_(std::move(t)) {}
    void stop() override { playing_ = false; }
    bool playing() const override { return playing_; }
    void setSoundTransform(std::shared_ptr<SoundTransform> t) override { transform_ = std::move(t); }
    std::shared_ptr<SoundTransform> soundTransform() const override { return transform_; }

private:
    std::shared_ptr<SoundTransform> transform_;
    bool playing_ = true;
};

class RecordedSound final : public Sound {
public:
    RecordedSound(std::string name, std::int64_t lengthMs, std::shared_ptr<RecordingSoundSystem::Log> log)
        : name_(std::move(name)), lengthMs_(lengthMs), log_(std::move(log)) {}

    std::shared_ptr<SoundChannel> play(int startMs, int loops, std::shared_ptr<SoundTransform> t) override {
        auto channel = std::make_shared<RecordedChannel>(t);
        if (log_->keep) log_->plays.push_back({name_, startMs, loops, std::move(t), channel});
        return channel;
    }
    std::int64_t lengthMs() const override { return lengthMs_; }
    const std::string& name() const override { return name_; }

private:
    std::string name_;
    std::int64_t lengthMs_;
    std::shared_ptr<RecordingSoundSystem::Log> log_;
};

} // namespace

std::shared_ptr<Sound> RecordingSoundSystem::createSound(std::string name, Pcm pcm) {
    if (log_->keep) log_->created.push_back(name);
    return std::make_shared<RecordedSound>(std::move(name), pcm.lengthMs(), log_);
}

} // namespace rt
