#pragma once
// An allocator whose large blocks are mapped pages of their own, given back
// to the system when freed. A count table's arrays grow by doubling, and on
// several threads a freed old array stays in the heap of the thread that
// made it, where no other thread's array can reuse it: a third more peak
// memory at eight threads.
#include <sys/mman.h>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace kxa {

template <typename T>
struct LargeBlocks {
    using value_type = T;
    static constexpr std::size_t LARGE = 64u << 10;

    LargeBlocks() = default;
    template <typename U>
    explicit LargeBlocks(const LargeBlocks<U>&) {}

    T* allocate(std::size_t n) {
        if (n * sizeof(T) < LARGE) return std::allocator<T>().allocate(n);
        void* p = ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < LARGE)
            std::allocator<T>().deallocate(p, n);
        else
            ::munmap(p, n * sizeof(T));
    }
    friend bool operator==(const LargeBlocks&, const LargeBlocks&) { return true; }
};

template <typename T>
using LargeVector = std::vector<T, LargeBlocks<T>>;

}  // namespace kxa
