// What the engine keeps between calls (spare vertex storage, pooled blocks of part data and
// objects, working arrays) is bounded over the whole process, not per thread: a host running the
// engine on a pool of many worker threads would otherwise pay each thread's caches again. Each
// thread draws its share from the process's allowance in chunks, so that keeping one more block
// costs a thread-local subtraction, and hands every byte back when it ends, freeing what it kept
// and returning the memory to the system.
#pragma once

#include <cstddef>

#include "model/thread_state.h"

namespace model {

// Bytes the engine keeps between calls, over every thread and the process-wide vertex storage.
inline constexpr std::size_t kKeptBound = std::size_t{64} << 20;
// Of those, the bytes all threads' own caches keep together. A thread's caches sit in its arena of
// the C library among what its calls freed, which the library then cannot give back to the system
// while the thread lives: kept by one thread, that is one arena held; spread over every thread of
// a pool, all of theirs.
inline constexpr std::size_t kThreadsKeptBound = std::size_t{24} << 20;

// The slow paths of the two below (model/kept_memory.cpp).
bool draw_kept(ThreadState& t, std::size_t bytes) noexcept;
void return_kept(ThreadState& t) noexcept;

// Whether the thread may keep `bytes` more: false once the process's allowance is spent, or once
// the thread is ending.
inline bool keep_bytes(ThreadState& t, std::size_t bytes) noexcept {
    if (t.kept_credit >= bytes) [[likely]] {
        t.kept_credit -= bytes;
        return true;
    }
    return draw_kept(t, bytes);
}

// `bytes` the thread kept are in use again (or freed).
inline void release_bytes(ThreadState& t, std::size_t bytes) noexcept {
    t.kept_credit += bytes;
    if (t.kept_credit > kKeptChunk * 2) [[unlikely]]
        return_kept(t);
}

// After a call that drew more than this from the heap for the engine's parts, the C library is
// asked to give the free memory of its arenas back to the system: a thread of a pool keeps none of
// a large call's memory while it waits for the next. Counted a call at a time: what a run of small
// calls draws, each freeing it at its end, is the same memory drawn again, and trimming it would
// only have every later call fault it in afresh (buffers of one feature after another lost 3-5%).
inline constexpr std::size_t kTrimAfter = std::size_t{4} << 20;

// Counts `bytes` drawn from the heap by the thread.
inline void count_heap_drawn(ThreadState& t, std::size_t bytes) noexcept { t.heap_drawn += bytes; }

// What an operation draws from the heap for each vertex of the parts its call made, at least, counted
// as each part ends: its working arrays (boxes, indexes, copies handed on) grow with the vertices it
// works on, while the vertices themselves may sit in kept or mapped storage that draws nothing from
// the heap. Without it, a pool thread kept 1.5-4 MiB of its arena after one generalize or project
// of 10^5 vertices.
inline constexpr std::size_t kHeapBytesPerVertexHeld = 64;

// What GEOS draws from the heap for each vertex the engine gives it, at least: its coordinate and
// its share of what an operation builds over them (counted with the engine's own draws).
inline constexpr std::size_t kGeosBytesPerVertex = 64;

// Once the thread holds neither part data nor a geometry, the end of its call: trims if the call
// drew more than kTrimAfter, and counts the next call's draws afresh (model/kept_memory.cpp).
void trim_if_call_ended(ThreadState& t) noexcept;

// A part's data (a mutable part's, a geometry's part list) made, and one ended, on the thread.
inline void part_data_made(ThreadState& t) noexcept { ++t.parts_live; }
inline void part_data_ended(ThreadState& t) noexcept {
    if (--t.parts_live <= 0 && t.heap_drawn != 0) trim_if_call_ended(t);
}

// Arms the thread's return of its share at its very end. Each cache calls it before it arms its
// own drain, so that the share is returned, and the freed memory given back to the system, after
// every cache of the thread has been freed.
void arm_kept_share() noexcept;

// `size` bytes of room, aligned to `align`, in the thread's own state, for the bookkeeping of a
// cache set up on first use; `end` runs on it at the thread's end, before the thread's share is
// returned. Null once the room is spent or the thread is ending. A thread-local with a destructor
// would do, but the C library records each through an allocation of its own, and one made half-way
// through the thread's first large call sits above everything the call then frees: the library
// gives a thread's freed memory back to the system only from the top of its arena.
void* thread_room(std::size_t size, std::size_t align, void (*end)(void*)) noexcept;

// The storage kept for the whole process (model/part_storage.cpp) draws from the same allowance.
bool draw_shared(std::size_t bytes) noexcept;
void return_shared(std::size_t bytes) noexcept;

}  // namespace model
