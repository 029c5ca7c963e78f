#pragma once
// Counts every allocation of the program that includes it, for tests and
// benchmarks that check a hot path allocates nothing. Include it in exactly
// one source file of a program: it replaces the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

namespace counting_new {
inline std::atomic<long long> allocations{0};
// True when the replacement is the one in use (a direct call is never elided).
inline bool active()
{
    const long long before = allocations.load();
    ::operator delete(::operator new(8));
    return allocations.load() == before + 1;
}
} // namespace counting_new

void* operator new(std::size_t size)
{
    counting_new::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The pair above is malloc-based, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
