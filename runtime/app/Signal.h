#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rt {

// A list of handlers called in the order they were connected.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    std::uint32_t connect(Handler h) {
        handlers_.emplace_back(next_, std::move(h));
        return next_++;
    }
    void disconnect(std::uint32_t id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
        }
    }
    void emit(Args... args) {
        auto copy = handlers_;
        // A handler may disconnect a later one (its owner gone): that one is skipped.
        for (auto& [id, h] : copy) {
            if (connected(id)) h(args...);
        }
    }
    bool connected(std::uint32_t id) const {
        for (const auto& entry : handlers_) {
            if (entry.first == id) return true;
        }
        return false;
    }
    bool empty() const { return handlers_.empty(); }

private:
    std::vector<std::pair<std::uint32_t, Handler>> handlers_;
    std::uint32_t next_ = 1;
};

} // namespace rt
