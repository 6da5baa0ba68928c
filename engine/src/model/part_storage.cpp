#include "model/part_storage.h"

#include <new>
#include <utility>

namespace model {
namespace {

// Storage of up to this many vertices is kept for a thread's next part whatever the part used.
constexpr std::size_t kAlwaysKept = 1 << 16;
// Larger storage is kept only while it was mostly used, and never beyond this bound (64 MiB): a
// thread converting one large geometry after another refills the same memory instead of having
// it mapped, faulted in and handed back on every call, yet a thread that made a huge part once
// frees it at its next smaller part (which takes the storage and leaves most of it unused).
constexpr std::size_t kLargestKept = 1 << 21;

bool worth_keeping(const std::vector<Vertex>& points) {
    const std::size_t room = points.capacity();
    return room <= kAlwaysKept || (room <= kLargestKept && room / 2 <= points.size());
}

// Besides that one storage, the storage of small parts (a polygon of many small rings) is kept, one
// for each part, up to this many vertices' room in all (16 MiB): the next geometry of as many parts
// then fills them instead of asking the heap for each part's storage and handing it all back at
// the end, where the allocator may return it to the system and fault it in again on every call.
constexpr std::size_t kSmallRoom = 64;
constexpr std::size_t kSmallKept = std::size_t{1} << 19;

// A plain value, constant-initialised and alive to the thread's very end, so that reaching it costs
// one thread-local lookup and no initialisation check (the library is loaded at run time, where
// each lookup is a call). The storage is made when a part first leaves some, and freed by the
// thread-local `Drain` below; a part destroyed after that (by another thread-local's destructor)
// finds `ended` and keeps nothing.
struct Spare {
    std::vector<Vertex>* storage = nullptr;
    std::vector<std::vector<Vertex>>* small = nullptr;
    std::size_t small_room = 0;  // of the storages in `small`, in vertices
    bool ended = false;
};

thread_local Spare spare;

struct Drain {
    ~Drain() {
        delete std::exchange(spare.storage, nullptr);
        delete std::exchange(spare.small, nullptr);
        spare.ended = true;
    }
};

// Makes the spare lists on first use, armed to be freed at the thread's end; false where memory
// for them cannot be had.
bool spare_made(Spare& s) {
    if (s.storage != nullptr) [[likely]]
        return true;
    s.storage = new (std::nothrow) std::vector<Vertex>;
    s.small = new (std::nothrow) std::vector<std::vector<Vertex>>;
    if (s.storage == nullptr || s.small == nullptr) {
        delete std::exchange(s.storage, nullptr);
        delete std::exchange(s.small, nullptr);
        return false;
    }
    static thread_local Drain drain;
    return true;
}

}  // namespace

std::vector<Vertex> reused_vertex_storage() {
    Spare& s = spare;
    if (s.storage == nullptr) return {};
    std::vector<Vertex> storage;
    if (s.storage->capacity() > 0) {
        storage = std::exchange(*s.storage, {});
    } else if (!s.small->empty()) {
        storage = std::move(s.small->back());
        s.small->pop_back();
        s.small_room -= storage.capacity();
    }
    storage.clear();
    return storage;
}

void keep_vertex_storage(std::vector<Vertex>&& points) noexcept {
    Spare& s = spare;
    if (s.ended || !worth_keeping(points) || !spare_made(s)) return;
    const std::size_t room = points.capacity();
    if (room > s.storage->capacity() && room > kSmallRoom) {
        *s.storage = std::move(points);
        return;
    }
    if (room == 0 || room > kSmallRoom || s.small_room + room > kSmallKept) return;
    try {
        s.small->push_back(std::move(points));
        s.small_room += room;
    } catch (const std::bad_alloc&) {
        // Not kept: the storage goes back to the heap with the part.
    }
}

}  // namespace model
