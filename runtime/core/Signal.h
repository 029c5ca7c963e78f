#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rt {

// A list of handlers called in the order they were connected.
//
// emit() allocates nothing, so a signal fired every frame costs no memory
// traffic. A handler may connect, disconnect (itself or any other) and emit
// again while it runs:
//  - a handler connected during an emit is not called by that emit;
//  - a handler disconnected during an emit is not called again, even later in
//    the same pass (its owner is gone);
//  - a handler may destroy the signal itself (its owner closes from inside its
//    own event): the pass stops there.
// Each handler lives in its own block, so handlers connected meanwhile never
// move the one that is running.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    ~Signal() {
        if (gone_) *gone_ = true;
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    std::uint32_t connect(Handler h) {
        if (next_ == 0) next_ = 1; // 0 marks a handler taken off during an emit
        handlers_.push_back(std::make_unique<Entry>(Entry{next_, std::move(h)}));
        return next_++;
    }
    void disconnect(std::uint32_t id) {
        if (id == 0) return;
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if ((*it)->id != id) continue;
            if (passes_ > 0) {
                (*it)->id = 0; // swept when the outermost emit ends
                swept_ = false;
            } else {
                handlers_.erase(it);
            }
            return;
        }
    }
    void emit(Args... args) {
        Pass pass(*this);
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry* e = handlers_[i].get();
            if (e->id == 0) continue;
            e->handler(args...);
            if (pass.gone) return;
        }
    }
    bool connected(std::uint32_t id) const {
        if (id == 0) return false;
        for (const auto& e : handlers_) {
            if (e->id == id) return true;
        }
        return false;
    }
    bool empty() const {
        for (const auto& e : handlers_) {
            if (e->id != 0) return false;
        }
        return true;
    }

private:
    struct Entry {
        std::uint32_t id;
        Handler handler;
    };

    // One emit in progress. It learns through `gone` that a handler destroyed
    // the signal, and then touches nothing of it (and tells the emit around it).
    struct Pass {
        explicit Pass(Signal& s) : signal(s), outer(s.gone_) {
            s.gone_ = &gone;
            ++s.passes_;
        }
        ~Pass() {
            if (gone) {
                if (outer) *outer = true;
                return;
            }
            signal.gone_ = outer;
            if (--signal.passes_ == 0 && !signal.swept_) signal.sweep();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        Signal& signal;
        bool* outer;
        bool gone = false;
    };

    void sweep() {
        std::erase_if(handlers_, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
        swept_ = true;
    }

    std::vector<std::unique_ptr<Entry>> handlers_;
    std::uint32_t next_ = 1;
    int passes_ = 0;     // emits in progress (an emit may run inside another)
    bool swept_ = true;  // false while handlers taken off during an emit wait to be erased
    bool* gone_ = nullptr; // the innermost emit's flag, set when the signal is destroyed
};

} // namespace rt
