#include "model/part_storage.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <bit>
#include <mutex>
#include <new>
#include <utility>

#include "model/kept_memory.h"
#include "model/vertex_storage.h"

namespace model {
namespace {

// Storage of parts beyond small ones is kept up to this many vertices' room (32 MiB): a caller
// converting one large geometry after another refills the same memory instead of having it mapped,
// faulted in and handed back on every call.
constexpr std::size_t kLargestKept = 1 << 20;
// A growing part takes kept storage of at most this many times the room it needs: a part of a few
// hundred vertices leaves the largest storage to the large part that may follow it in the same
// call, while a part bound to be large takes it early (from 4,096 vertices for the largest), before
// its own growth has faulted in fresh pages of a new thread's arena.
constexpr std::size_t kLargestOverRoom = 256;

std::size_t bytes_of(std::size_t room) { return room * sizeof(Vertex); }

// The storage of parts beyond small ones is kept for the whole process, within the allowance (as
// many as the rings of a geometry of many large rings, or one for each of as many threads
// converting large geometries at once), and handed to a part as it grows
// past small ones: a thread's first large geometry then fills memory that an earlier call, on any
// thread, has already faulted in, where storage of its own, grown vertex by vertex, would fault
// every page in twice over; and no thread leaves any behind when it ends. Taken at growth rather
// than when the part is made, so that a part that stays small never takes (and, using little of
// it, lets go) storage a large one will need. One lock a large part; other parts look at the
// counts alone.
constexpr std::size_t kSharedSlots = 32;

struct Shared {
    std::mutex mutex;
    std::array<Vertices, kSharedSlots> storages;
    std::size_t count = 0;
};

std::atomic<std::size_t> shared_count{0};
// The room of the smallest storage kept once every slot is taken (else 0): a part with no more
// room than that has nothing to offer and takes no lock.
std::atomic<std::size_t> shared_floor{0};
// The room of the largest storage kept: a part needing more finds none and takes no lock.
std::atomic<std::size_t> shared_ceiling{0};

void lock_for_fork();
void unlock_after_fork();

// Never destroyed: parts may end after the end of static objects.
Shared& shared() {
    static Shared* instance = [] {
        auto* s = new Shared;
        pthread_atfork(lock_for_fork, unlock_after_fork, unlock_after_fork);
        return s;
    }();
    return *instance;
}
void lock_for_fork() { shared().mutex.lock(); }
void unlock_after_fork() { shared().mutex.unlock(); }

// The smallest storage's slot; call with the lock held and every slot taken.
std::size_t smallest_slot(const Shared& s) {
    std::size_t smallest = 0;
    for (std::size_t i = 1; i < s.count; ++i)
        if (s.storages[i].capacity() < s.storages[smallest].capacity()) smallest = i;
    return smallest;
}

void update_hints(const Shared& s) {
    std::size_t ceiling = 0;
    for (std::size_t i = 0; i < s.count; ++i) ceiling = std::max(ceiling, s.storages[i].capacity());
    shared_count.store(s.count, std::memory_order_relaxed);
    shared_floor.store(s.count == kSharedSlots ? s.storages[smallest_slot(s)].capacity() : 0,
                       std::memory_order_relaxed);
    shared_ceiling.store(ceiling, std::memory_order_relaxed);
}

// The smallest storage kept with room for `room` vertices and at most kLargestOverRoom times it.
Vertices take_shared(std::size_t room) {
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    std::size_t best = s.count;
    for (std::size_t i = 0; i < s.count; ++i) {
        const std::size_t capacity = s.storages[i].capacity();
        if (capacity >= room && capacity / kLargestOverRoom <= room &&
            (best == s.count || capacity < s.storages[best].capacity()))
            best = i;
    }
    if (best == s.count) return {};
    Vertices storage = std::move(s.storages[best]);
    s.storages[best] = std::move(s.storages[--s.count]);
    return_shared(bytes_of(storage.capacity()));
    update_hints(s);
    return storage;
}

// Keeps `points` in a free slot, or in place of a smaller storage (freed here, after the lock);
// false where the allowance had no room left for it.
bool keep_shared(Vertices& points) noexcept {
    Vertices freed;
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    std::size_t slot = s.count;
    if (slot == kSharedSlots) {
        slot = smallest_slot(s);
        if (s.storages[slot].capacity() >= points.capacity()) return true;
        return_shared(bytes_of(s.storages[slot].capacity()));
        freed = std::move(s.storages[slot]);
        s.storages[slot] = std::move(s.storages[--s.count]);
        slot = s.count;
    }
    const bool drawn = draw_shared(bytes_of(points.capacity()));
    if (drawn) {
        s.storages[slot] = std::move(points);
        ++s.count;
    }
    update_hints(s);
    return drawn;
}

// Besides those, the storage of small parts (a polygon of many small rings) is kept by the thread,
// one for each part, up to this many vertices' room in all (16 MiB) and within the process's
// allowance: the next geometry of as many parts then fills them instead of asking the heap for
// each part's storage and handing it all back at the end, where the allocator may return it to the
// system and fault it in again on every call.
constexpr std::size_t kSmallRoom = 64;
constexpr std::size_t kSmallKept = std::size_t{1} << 19;
constexpr std::size_t kSmallCount = std::size_t{1} << 16;

// A plain value, constant-initialised and alive to the thread's very end, so that reaching it costs
// one thread-local lookup and no initialisation check (the library is loaded at run time, where
// each lookup is a call). The list is made when a part first leaves some, and freed by the
// thread-local `Drain` below; a part destroyed after that (by another thread-local's destructor)
// finds `ended` and keeps nothing.
struct Spare {
    std::vector<Vertices>* small = nullptr;
    std::size_t small_room = 0;  // of the storages in `small`, in vertices
    bool ended = false;
};

thread_local Spare spare;

struct Drain {
    ~Drain() {
        delete std::exchange(spare.small, nullptr);
        spare.ended = true;
    }
};

// Makes the spare list, with room for as many storages as it keeps, armed to be freed at the
// thread's end; false where memory for it cannot be had. Made with the thread's first engine
// object: grown in a large call, the list would sit above all the call freed.
bool spare_made(Spare& s) {
    if (s.small != nullptr) [[likely]]
        return true;
    if (s.ended) return false;
    arm_kept_share();
    auto* list = new (std::nothrow) std::vector<Vertices>;
    if (list == nullptr) return false;
    try {
        list->reserve(kSmallCount);
    } catch (const std::bad_alloc&) {
        delete list;
        return false;
    }
    s.small = list;
    static thread_local Drain drain;
    return true;
}

}  // namespace

Vertices reused_vertex_storage() {
    Vertices storage;
    if (Spare& s = spare; s.small != nullptr && !s.small->empty()) {
        storage = std::move(s.small->back());
        s.small->pop_back();
        s.small_room -= storage.capacity();
        release_bytes(thread_state, bytes_of(storage.capacity()));
    }
    storage.clear();
    return storage;
}

Vertices kept_storage_for(std::size_t room) {
    if (room <= kSmallRoom || shared_count.load(std::memory_order_relaxed) == 0 ||
        room > shared_ceiling.load(std::memory_order_relaxed))
        return {};
    Vertices storage = take_shared(room);
    storage.clear();
    // Counted as fresh storage is (model/vertex_storage.cpp): the call works on as many vertices.
    return storage;
}

void keep_vertex_storage(Vertices&& points) noexcept {
    count_heap_drawn(thread_state, points.size() * kHeapBytesPerVertexHeld);
    Spare& s = spare;
    const std::size_t room = points.capacity();
    if (s.ended || room == 0 || room > kLargestKept) return;
    if (room > kSmallRoom) {
        // Spare chunks beyond the few always kept give way to it: they serve any storage, this
        // one the next part as large, which would otherwise map and fault it in afresh.
        if (room > shared_floor.load(std::memory_order_relaxed) && !keep_shared(points) &&
            give_back_spare_chunks(bytes_of(room)))
            keep_shared(points);
        return;
    }
    if (s.small_room + room > kSmallKept || !spare_made(s) || s.small->size() == kSmallCount ||
        !keep_bytes(thread_state, bytes_of(room)))
        return;
    s.small->push_back(std::move(points));  // within the room reserved: no allocation
    s.small_room += room;
}

Vertices storage_for(std::size_t room) {
    Vertices storage = kept_storage_for(room);
    // Fresh room of a large part is a power of two, like a grown part's: kept when the part ends,
    // it then serves a part grown as large, where room for this part alone would be taken by one
    // that soon outgrows it, and mapped afresh.
    if (storage.capacity() < room) storage.reserve(room > kSmallRoom ? std::bit_ceil(room) : room);
    return storage;
}

Part part_copy(const Part& from) {
    Part copy;
    copy.points = storage_for(from.points.size());
    copy.points.assign(from.points.begin(), from.points.end());
    copy.curves = from.curves;
    copy.ring = from.ring;
    copy.dims = from.dims;
    return copy;
}

std::vector<Part> part_copies(const std::vector<Part>& from) {
    std::vector<Part> copies;
    copies.reserve(from.size());
    for (const Part& part : from) copies.push_back(part_copy(part));
    return copies;
}

void arm_thread_caches() noexcept {
    arm_kept_share();
    arm_pool_drain();
    spare_made(spare);
}

}  // namespace model
