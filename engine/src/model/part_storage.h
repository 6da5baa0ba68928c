// The data of mutable parts and of polylines' and polygons' part lists: made in one allocation with
// its sharing count, and its vertex storage handed on when the last holder lets go: a small part's
// to the next part the same thread makes, a larger one's to the next part, on any thread, that
// grows as large, so that a part filled vertex by vertex finds room already faulted in.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "model/part.h"
#include "model/pool.h"

namespace model {

// Empty vertex storage, with room where a small part of this thread left some.
Vertices reused_vertex_storage();
// Empty storage with room for at least `room` vertices kept for the whole process, taken for a part
// that grows past small ones; empty (no room) where none fits.
Vertices kept_storage_for(std::size_t room);
// Keeps the storage of a part that ends for the next one (within bounds, see part_storage.cpp).
void keep_vertex_storage(Vertices&& points) noexcept;

// Sets up the thread's caches of part data and vertex storage, and the return of its share of
// kept memory at its end, with its first engine object (model/object.cpp): set up half-way through
// a large call, their records would sit in the thread's arena above all that the call frees, and
// hold it.
void arm_thread_caches() noexcept;

template <typename T>
struct PartAllocator {
    using value_type = T;
    static constexpr bool kPooled = sizeof(T) <= kPoolStep * kPoolSizes && alignof(T) <= alignof(std::max_align_t);
    PartAllocator() = default;
    template <typename U>
    PartAllocator(const PartAllocator<U>&) {}
    // One part's data (with its sharing count) at a time: from the thread's pool of blocks of its
    // size, which keeps as many as a polygon of many rings makes, so that the next one as large
    // takes them all from the list instead of the heap.
    using Pool = BlockPool<sizeof(T), 1u << 16>;
    T* allocate(std::size_t n) {
        part_data_made(thread_state);
        if constexpr (kPooled) {
            if (n == 1) return static_cast<T*>(Pool::take());
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (kPooled) {
            if (n == 1) Pool::give(p);
        }
        if (!kPooled || n != 1) std::allocator<T>().deallocate(p, n);
        part_data_ended(thread_state);
    }
    template <typename U>
    void destroy(U* p) noexcept {
        if constexpr (std::is_same_v<U, Part>) keep_vertex_storage(std::move(p->points));
        if constexpr (std::is_same_v<U, std::vector<Part>>)
            for (Part& part : *p) keep_vertex_storage(std::move(part.points));
        p->~U();
    }
    template <typename U>
    bool operator==(const PartAllocator<U>&) const {
        return true;
    }
};

// Empty storage with room for at least `room` vertices, for a part made whole at once: kept storage
// where a part that ended left some, else fresh room.
Vertices storage_for(std::size_t room);

// A copy of `from` whose vertex storage, where it is large, is kept storage a part that ended left
// (already faulted in) rather than a fresh mapping: an operation that copies its input (a move, a
// projection) then writes memory it wrote on its last call.
Part part_copy(const Part& from);
std::vector<Part> part_copies(const std::vector<Part>& from);

// A new part's data: empty with reused storage, or a copy of `from`.
inline std::shared_ptr<Part> new_part_data() {
    Part part;
    part.points = reused_vertex_storage();
    return std::allocate_shared<Part>(PartAllocator<Part>(), std::move(part));
}
inline std::shared_ptr<Part> new_part_data(const Part& from) {
    return std::allocate_shared<Part>(PartAllocator<Part>(), part_copy(from));
}

// A polyline's or polygon's part list, whose vertex storage goes the same way when it ends.
inline std::shared_ptr<std::vector<Part>> shared_part_list(std::vector<Part> parts) {
    return std::allocate_shared<std::vector<Part>>(PartAllocator<std::vector<Part>>(), std::move(parts));
}

}  // namespace model
