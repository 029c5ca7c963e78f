#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace rt {

// Memory for the channels of one sound. A channel's object (with its share
// count) is taken from here and given back when the last holder lets go, so
// an effect played every frame reuses the room of the plays that ended and
// the pool grows only while all of its blocks are held. What callers hold is
// an ordinary shared_ptr: it lives, expires and destroys as any other.
// Sounds and their channels belong to the game's thread, and so does this.
class ChannelPool final {
public:
    // Keeps a pool alive: the sound holds one, and so does every channel
    // made from it, so channels may outlive their sound.
    class Handle {
    public:
        Handle() : pool_(new ChannelPool) {}
        Handle(const Handle& other) : pool_(other.pool_) { ++pool_->holders_; }
        Handle& operator=(const Handle& other) {
            Handle keep(other);
            std::swap(pool_, keep.pool_);
            return *this;
        }
        ~Handle() { release(pool_); }
        ChannelPool* operator->() const { return pool_; }
        bool operator==(const Handle& other) const { return pool_ == other.pool_; }

    private:
        static void release(ChannelPool* pool);
        ChannelPool* pool_;
    };

    template <class T>
    class Allocator {
    public:
        using value_type = T;
        explicit Allocator(Handle pool) : pool_(std::move(pool)) {}
        template <class U>
        Allocator(const Allocator<U>& other) : pool_(other.pool_) {}

        T* allocate(std::size_t n) {
            static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
            return static_cast<T*>(pool_->take(n * sizeof(T)));
        }
        void deallocate(T* p, std::size_t n) { pool_->give(p, n * sizeof(T)); }

        template <class U>
        bool operator==(const Allocator<U>& other) const {
            return pool_ == other.pool_;
        }

    private:
        template <class U>
        friend class Allocator;
        Handle pool_;
    };

    // A shared T built from args in a block of pool.
    template <class T, class... Args>
    static std::shared_ptr<T> make(const Handle& pool, Args&&... args) {
        return std::allocate_shared<T>(Allocator<T>(pool), std::forward<Args>(args)...);
    }

    ChannelPool(const ChannelPool&) = delete;
    ChannelPool& operator=(const ChannelPool&) = delete;

private:
    ChannelPool() = default;
    ~ChannelPool() {
        // Every block is back here: each one out holds the pool.
        for (void* p : free_) ::operator delete(p);
    }

    // All blocks have the size of the first one asked for; another size
    // (never the case for one kind of channel) goes to the heap as usual.
    void* take(std::size_t size) {
        if (blockSize_ == 0) blockSize_ = size;
        if (size != blockSize_) return ::operator new(size);
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        // Room for every block to come back without the list growing then.
        if (free_.capacity() < blocks_ + 1) free_.reserve(std::max<std::size_t>(4, 2 * blocks_));
        void* p = ::operator new(size);
        ++blocks_;
        return p;
    }
    void give(void* p, std::size_t size) {
        if (size != blockSize_) {
            ::operator delete(p);
            return;
        }
        free_.push_back(p);
    }

    int holders_ = 1;
    std::size_t blockSize_ = 0;
    std::size_t blocks_ = 0;
    std::vector<void*> free_;
};

} // namespace rt
