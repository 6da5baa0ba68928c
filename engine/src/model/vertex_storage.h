// The allocator of every vertex array of the engine. Storage beyond a page is the engine's own,
// cut from chunks of 2 MiB mapped on huge pages: taken from the C library, it would come from the
// arena of the thread that grew it, faulted in 4 KiB at a time (a fault costs as much as writing
// a hundred vertices, in a virtual machine above all), and the library keeps what a thread freed in
// its arena, so that a pool of threads converting large geometries would keep the memory of each
// thread's largest call while the thread lives. A chunk is faulted in by a few huge-page faults
// whatever is cut from it, and given back to the system once nothing cut from it is in use (a few
// wholly free chunks are kept, within the process's allowance for kept memory). Smaller storage
// comes from the heap, counted for the trim of the thread's arena after a call that drew much of it.
#pragma once

#include <cstddef>
#include <new>

namespace model {

// Storage of at least this many bytes is cut from chunks (or, from half a chunk, mapped on its own
// on huge pages); below it, taken from the heap.
inline constexpr std::size_t kMappedFrom = std::size_t{4} << 10;
// The chunk storage is cut from: the size of a huge page, and its alignment.
inline constexpr std::size_t kChunk = std::size_t{2} << 20;
// Wholly free chunks kept for the next storage, already faulted in, within the process's allowance
// for kept memory: a few, and more of those the process's main thread gives back (see
// vertex_storage.cpp).
inline constexpr std::size_t kSpareChunks = 4;
inline constexpr std::size_t kMainThreadSpareChunks = 20;

// `bytes` of storage and their release (model/vertex_storage.cpp); throws std::bad_alloc.
void* take_storage(std::size_t bytes);
void give_storage(void* p, std::size_t bytes) noexcept;

// Chunks mapped now, in use or spare (for tests).
std::size_t mapped_chunks() noexcept;

// Unmaps spare chunks beyond the first kSpareChunks until `bytes` of the allowance for kept memory
// are handed back, for large storage a part that ends would keep; whether they were.
bool give_back_spare_chunks(std::size_t bytes) noexcept;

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
