#pragma once
#include <memory>
#include <vector>

namespace rt::gpu {

// Something that moves with the animation clock.
class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

// The animation clock: advances every object it holds by the time that passed.
// It holds its objects weakly, so an object that is dropped leaves the clock by
// itself; adding and removing while the clock advances is safe.
class Juggler {
public:
    Juggler() = default;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    // Adding an object twice keeps it once.
    void add(const std::shared_ptr<Animatable>& object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    void purge() { objects_.clear(); }
    std::size_t size() const;

    void advanceTime(double seconds);
    double elapsedTime() const { return elapsed_; }

private:
    std::vector<std::weak_ptr<Animatable>> objects_;
    double elapsed_ = 0;
};

} // namespace rt::gpu
