#pragma once
// An array of plain values in mapped pages that grows by remapping them: the
// values are never copied, and a page once touched is not touched again
// when the array grows, where a vector copies it into new pages (twice the
// page faults) whenever its room doubles.
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>

namespace kxa {

template <typename T>
class MappedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    MappedArray() = default;
    MappedArray(const MappedArray&) = delete;
    MappedArray& operator=(const MappedArray&) = delete;
    ~MappedArray() {
        if (data_ != nullptr) ::munmap(data_, room_ * sizeof(T));
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    // Throws std::bad_alloc when the room cannot be had.
    void resize(std::size_t n, const T& value) {
        if (n > room_) grow(n);
        std::fill(data_ + std::min(size_, n), data_ + n, value);
        size_ = n;
    }
    void push_back(const T& value) {
        if (size_ == room_) grow(size_ + 1);
        data_[size_++] = value;
    }
    // Keeps the room.
    void clear() { size_ = 0; }

private:
    static constexpr std::size_t FIRST_BYTES = 64u << 10;

    void grow(std::size_t least) {
        const std::size_t room = std::max({least, 2 * room_, FIRST_BYTES / sizeof(T)});
        void* p = data_ == nullptr
                      ? ::mmap(nullptr, room * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                      : ::mremap(data_, room_ * sizeof(T), room * sizeof(T), MREMAP_MAYMOVE);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
        room_ = room;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0, room_ = 0;
};

}  // namespace kxa
