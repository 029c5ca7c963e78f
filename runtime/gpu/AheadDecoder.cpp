#include "runtime/gpu/AheadDecoder.h"

#include <system_error>

#include "runtime/gpu/Texture.h"

namespace rt::gpu {

AheadDecoder::~AheadDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    work_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AheadDecoder::add(std::size_t key, std::string path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!jobs_.try_emplace(key, Job{std::move(path), State::Queued, nullptr}).second) return;
        queue_.push_back(key);
        if (!worker_.joinable()) {
            try {
                worker_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                // No thread to be had: nothing is decoded ahead, and the owner
                // decodes each file when it takes it, as without this decoder.
                jobs_.clear();
                queue_.clear();
                return;
            }
        }
    }
    work_.notify_one();
}

std::optional<BitmapPtr> AheadDecoder::take(std::size_t key) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return std::nullopt;
    if (it->second.state == State::Queued) {
        // The worker passes over a key it no longer finds.
        jobs_.erase(it);
        return std::nullopt;
    }
    finished_.wait(lock, [&] { return it->second.state == State::Finished; });
    BitmapPtr result = std::move(it->second.result);
    jobs_.erase(it);
    return result;
}

bool AheadDecoder::finished(std::size_t key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = jobs_.find(key);
    return it != jobs_.end() && it->second.state == State::Finished;
}

void AheadDecoder::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const std::size_t key = queue_.front();
        queue_.pop_front();
        auto it = jobs_.find(key);
        if (it == jobs_.end() || it->second.state != State::Queued) continue;
        it->second.state = State::Decoding;
        const std::string path = it->second.path;
        lock.unlock();
        BitmapPtr picture;
        try {
            picture = readPngFile(path);
        } catch (const std::exception&) {
            // A file that cannot be decoded gives no picture, as a decode on
            // the owner's thread would.
        }
        lock.lock();
        // Only the owner erases a job, and never one being decoded.
        it->second.result = std::move(picture);
        it->second.state = State::Finished;
        finished_.notify_all();
    }
}

} // namespace rt::gpu
