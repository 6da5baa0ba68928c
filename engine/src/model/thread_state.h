// What each thread keeps for the engine objects it makes: its live-object counts and the free
// blocks of its object pools. One plain value, constant-initialised and alive to the thread's very
// end: the library is loaded at run time, where every thread-local lookup is a call, and an object
// made or destroyed reaches all of it (its count and its block) through a single one.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace model {

class Point;

enum class ClassTag : uint32_t {
    Geometry = 1,
    Segment,
    GeometryBuilder,
    MutablePart,
    ImmutablePart,
    MutablePartCollection,
    ImmutablePartCollection,
    MutablePointCollection,
    ImmutablePointCollection,
    SpatialReference,
    Unit,
    DatumTransformation,
    Array,
    Element,
    Vector,
    String,
    Error,
    Count_
};

constexpr size_t kClasses = static_cast<size_t>(ClassTag::Count_);
using ObjectCounts = std::array<std::atomic<int64_t>, kClasses>;

// The free blocks of one size: a list threaded through the blocks themselves.
struct FreeBlock {
    FreeBlock* next;
};
struct PoolList {
    FreeBlock* head = nullptr;
    uint32_t kept = 0;
};

// Pools by block size, in steps of kPoolStep bytes.
constexpr size_t kPoolStep = 16;
constexpr size_t kPoolSizes = 16;

// The chunk in which a thread draws its share of what the engine keeps (model/kept_memory.h).
constexpr size_t kKeptChunk = size_t{256} << 10;

// Bytes of room, and ends, for the bookkeeping of caches set up on first use (model/kept_memory.h).
constexpr size_t kThreadRoom = 6144;
constexpr size_t kRoomEnds = 48;
struct RoomEnd {
    void (*end)(void*) = nullptr;
    void* object = nullptr;
};

struct ThreadState {
    // Written only by this thread; others read them (model::live_objects). Joined to the registry
    // with the first object counted, taken out again when the thread ends.
    ObjectCounts counts{};
    bool counts_joined = false;
    bool counts_ended = false;
    std::array<PoolList, kPoolSizes> pools{};
    bool pools_drain_armed = false;
    bool pools_ended = false;  // drained at the thread's end: blocks given after that go to the heap
    // The thread's share of the process's allowance for kept memory: drawn in all, and drawn but
    // not yet used by any cache.
    size_t kept_drawn = 0;
    size_t kept_credit = 0;
    bool kept_armed = false;
    bool kept_ended = false;  // returned at the thread's end: nothing more is kept
    // Room for the bookkeeping of caches that a thread sets up on first use, and what each runs at
    // the thread's end (model/kept_memory.h, thread_room).
    alignas(std::max_align_t) std::array<std::byte, kThreadRoom> room{};
    size_t room_used = 0;
    std::array<RoomEnd, kRoomEnds> room_ends{};
    uint32_t room_end_count = 0;
    // Bytes the thread drew from the heap for part data and vertex storage since its arena was
    // last trimmed, and the part data it holds (model/kept_memory.h, part_data_ended).
    size_t heap_drawn = 0;
    int64_t parts_live = 0;
    // Points destroyed by this thread, kept whole for its next ones (model/point.h).
    std::array<Point*, 8> resting_points{};
    uint32_t resting_count = 0;
    uint32_t resting_room = 0;  // places left to keep one in, 0 while unarmed and once ended
    bool resting_drain_armed = false;
    bool resting_ended = false;  // freed at the thread's end: points destroyed after that are deleted
};

inline thread_local ThreadState thread_state;

}  // namespace model
