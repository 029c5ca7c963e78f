/*
 * Silent sounds whose channels count as playing until stopped. When the log is kept, creating a
 * sound and playing it each add an entry. The system and its sounds share the log, so a sound may
 * still write to it after the system is gone.
 */
#include "runtime/media/RecordingSoundSystem.h"

#include "runtime/media/ChannelPool.h"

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
    RecordedSound(std::string name, std::function<Pcm()> make, std::shared_ptr<RecordingSoundSystem::Log> log)
        : name_(std::move(name)), make_(std::move(make)), log_(std::move(log)) {}

    std::shared_ptr<SoundChannel> play(int startMs, int loops, std::shared_ptr<SoundTransform> t) override {
        // t is copied here because the log entry below still needs it.
        auto channel = ChannelPool::make<RecordedChannel>(pool_, t);
        // The entry holds the channel too, so a logged channel stays alive until the log is
        // cleared.
        if (log_->keep) log_->plays.push_back({name_, startMs, loops, std::move(t), channel});
        return channel;
    }
    // The samples are made only if someone asks how long they last.
    std::int64_t lengthMs() const override {
        if (make_) {
            lengthMs_ = make_().lengthMs();
            // Dropping the maker frees what it captured and makes later calls return the stored
            // length.
            make_ = nullptr;
        }
        return lengthMs_;
    }
    const std::string& name() const override { return name_; }

private:
    std::string name_;
    mutable std::function<Pcm()> make_;
    mutable std::int64_t lengthMs_ = 0;
    std::shared_ptr<RecordingSoundSystem::Log> log_;
    ChannelPool::Handle pool_;
};

} // namespace

std::shared_ptr<Sound> RecordingSoundSystem::makeSound(std::string name, std::function<Pcm()> make) {
    // The name is copied before the next line moves it away.
    if (log_->keep) log_->created.push_back(name);
    return std::make_shared<RecordedSound>(std::move(name), std::move(make), log_);
}

} // namespace rt
