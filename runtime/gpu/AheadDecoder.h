#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runtime/core/BitmapData.h"

namespace rt::gpu {

// Decodes picture files ahead of need on one worker thread of its own, in
// the order they were added. Results stay with the decoder until its owner
// takes them, on the owner's thread: a file already decoded is handed over
// at once, one being decoded is waited for, and one the worker has not
// reached yet is given back to the owner to decode itself, so taking a file
// never waits for the files queued before it. The worker touches nothing but
// the file and its own result. Dropping the decoder lets the worker finish
// the file it is on and ends it.
class AheadDecoder {
public:
    AheadDecoder() = default;
    ~AheadDecoder();
    AheadDecoder(const AheadDecoder&) = delete;
    AheadDecoder& operator=(const AheadDecoder&) = delete;

    // Queues the PNG file under a key of the owner's; a key already added
    // and not yet taken is passed over. When no thread can be started the
    // file is not queued, and take() leaves it to the owner.
    void add(std::size_t key, std::string path);
    // The decoded picture of the key (null when the file could not be
    // decoded), waiting while the worker is on it; nothing when the key was
    // never added or the worker has not started on it, which then drops it
    // from the queue. Either way the key is forgotten.
    std::optional<BitmapPtr> take(std::size_t key);
    // Whether take(key) would hand over a result without waiting.
    bool finished(std::size_t key) const;

private:
    enum class State { Queued, Decoding, Finished };
    struct Job {
        std::string path;
        State state = State::Queued;
        BitmapPtr result;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable work_;     // a file queued, or the end
    std::condition_variable finished_; // a file decoded
    std::map<std::size_t, Job> jobs_;
    std::deque<std::size_t> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace rt::gpu
