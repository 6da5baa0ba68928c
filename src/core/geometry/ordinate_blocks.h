// The storage of a part's ordinate arrays. A result read back from the engine writes each array of
// a new part once, front to back; for a large one what that costs is its pages: the C library gives
// a large block freed by the previous call back to the system, and every page of the next one is
// faulted in afresh, one trap a page, which costs more than the vertices written into it. So a large
// array is a mapping of its own whose pages are made present in one call, and a few freed ones are
// kept, up to a bound for the whole process, for the next array of about their size.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace core::geometry {

// Arrays of at least this many bytes are mapped (10^5 vertices' take 800 KB); smaller ones come
// from the C library's heap, which keeps them in its bins. Lower, a pool of threads each reading
// back a result of 40,000 vertices held 20 MiB more while it waited than with the heap's blocks.
inline constexpr std::size_t kMappedBlockBytes = std::size_t{512} << 10;
// What the process keeps of freed blocks, in all: the x and y arrays of a result of 10^6 vertices
// beside those of smaller ones (with 16 MiB, the arrays of 10^5 vertices kept before left room for
// one of the two, and every later call of 10^6 mapped the other afresh: 20.6 ns a vertex against
// 16.0), three eighths of what the engine itself may keep.
inline constexpr std::size_t kKeptBlockBytes = std::size_t{24} << 20;

// At least `bytes` of room aligned for any ordinate, a kept block where one of about that size is
// free; std::bad_alloc where the system gives none.
void* take_block(std::size_t bytes);
// A block take_block gave, kept where the bound allows, else given back to the system.
void give_back_block(void* block) noexcept;
// The bytes of freed blocks the process keeps now.
std::size_t kept_block_bytes() noexcept;

// The allocator of ordinate arrays: large arrays in blocks, and slots a resize adds left unwritten,
// since whoever resizes writes every one of them next.
template <typename T>
struct OrdinateAllocator {
    using value_type = T;

    OrdinateAllocator() = default;
    template <typename U>
    explicit OrdinateAllocator(const OrdinateAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) {
        if (n * sizeof(T) < kMappedBlockBytes) return std::allocator<T>().allocate(n);
        return static_cast<T*>(take_block(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < kMappedBlockBytes) return std::allocator<T>().deallocate(p, n);
        give_back_block(p);
    }
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const OrdinateAllocator& /*other*/) const noexcept { return true; }
};

using Ordinates = std::vector<double, OrdinateAllocator<double>>;

}  // namespace core::geometry
