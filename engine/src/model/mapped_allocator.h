// Storage for the arrays the engine keeps between calls (working arrays, the list of spare vertex
// storage): large ones mapped from the system on their own, small ones from the heap. The C library
// keeps what a thread frees in the thread's arena and gives memory back to the system only from the
// top of it; an array kept there, made half-way through a call, would hold every page the call
// freed below it for as long as the thread lives (a pool of worker threads would hold each
// thread's largest call). Mapped on its own, a kept array holds only its own pages, and freed, it
// goes straight back to the system, whatever the C library's thresholds have grown to.
#pragma once

#include <cstddef>
#include <memory>

namespace model {

// Arrays from this size on are mapped on their own.
inline constexpr std::size_t kMappedFrom = std::size_t{64} << 10;

// Bytes mapped (rounded up to whole pages, with huge pages asked for from a few MiB on); throws
// std::bad_alloc where the system has none.
void* map_bytes(std::size_t bytes);
void unmap_bytes(void* p, std::size_t bytes) noexcept;

template <typename T>
struct MappedAllocator {
    using value_type = T;
    MappedAllocator() = default;
    template <typename U>
    MappedAllocator(const MappedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n * sizeof(T) < kMappedFrom) return std::allocator<T>().allocate(n);
        return static_cast<T*>(map_bytes(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < kMappedFrom) return std::allocator<T>().deallocate(p, n);
        unmap_bytes(p, n * sizeof(T));
    }
    template <typename U>
    bool operator==(const MappedAllocator<U>&) const {
        return true;
    }
};

}  // namespace model
