// The allocator of every vertex array of the engine. Large storage is mapped and unmapped by the
// engine itself: taken from the C library, it would come from the arena of the thread that grew it,
// and the library keeps what a thread freed in its arena (raising its own threshold for mapping
// with every large block freed), so that a pool of threads converting large geometries would keep
// the memory of each thread's largest call while the thread lives. Smaller storage comes from the
// heap, counted for the trim of the thread's arena after a call that drew much of it.
#pragma once

#include <cstddef>
#include <new>

namespace model {

// Storage of at least this many bytes is mapped; below it, taken from the heap.
inline constexpr std::size_t kMappedFrom = std::size_t{128} << 10;

// `bytes` of storage and their release (model/vertex_storage.cpp); throws std::bad_alloc.
void* take_storage(std::size_t bytes);
void give_storage(void* p, std::size_t bytes) noexcept;

template <typename T>
struct StorageAllocator {
    using value_type = T;
    StorageAllocator() = default;
    template <typename U>
    StorageAllocator(const StorageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(take_storage(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { give_storage(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const StorageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace model
