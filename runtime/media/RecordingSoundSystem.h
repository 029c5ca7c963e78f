#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/media/SoundSystem.h"

namespace rt {

// Silent sound: nothing is heard, and every call is kept so tests can read what
// the game asked for. Channels play until stopped, since no time passes here.
class RecordingSoundSystem final : public SoundSystem {
public:
    struct Play {
        std::string sound;
        int startMs = 0;
        int loops = 0;
        std::shared_ptr<SoundTransform> transform;
        std::shared_ptr<SoundChannel> channel;
    };

    // Without keepLog nothing is kept: the silent sound of a machine
    // without audio, which may run for hours.
    explicit RecordingSoundSystem(bool keepLog = true) { log_->keep = keepLog; }
    RecordingSoundSystem(const RecordingSoundSystem&) = delete;
    RecordingSoundSystem& operator=(const RecordingSoundSystem&) = delete;

    std::shared_ptr<Sound> makeSound(std::string name, std::function<Pcm()> make) override;
    void setAmbientPlayback() override { ++ambientCalls_; }
    bool audible() const override { return false; }

    const std::vector<Play>& plays() const { return log_->plays; }
    const std::vector<std::string>& created() const { return log_->created; }
    int ambientCalls() const { return ambientCalls_; }
    void clear() { log_->plays.clear(); }

    struct Log {
        bool keep = true;
        std::vector<Play> plays;
        std::vector<std::string> created;
    };

private:
    std::shared_ptr<Log> log_ = std::make_shared<Log>();
    int ambientCalls_ = 0;
};

} // namespace rt
