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

// Arms the thread's return of its share at its very end. Each cache calls it before it arms its
// own drain, so that the share is returned, and the freed memory given back to the system, after
// every cache of the thread has been freed.
void arm_kept_share() noexcept;

// The storage kept for the whole process (model/part_storage.cpp) draws from the same allowance.
bool draw_shared(std::size_t bytes) noexcept;
void return_shared(std::size_t bytes) noexcept;

}  // namespace model
