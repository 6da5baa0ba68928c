#include "model/kept_memory.h"

#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace model {
namespace {

// Drawn from the allowance in all (threads' shares and the shared storage), and by the shared
// storage alone.
std::atomic<std::size_t> drawn_total{0};
std::atomic<std::size_t> drawn_shared{0};
std::atomic<std::size_t> drawn_threads{0};

// A forked child runs only the thread that forked: the shares of the parent's other threads
// are gone with them (their memory is the parent's copy, which the child never frees).
void after_fork_in_child() {
    drawn_total.store(thread_state.kept_drawn + drawn_shared.load(std::memory_order_relaxed),
                      std::memory_order_relaxed);
    drawn_threads.store(thread_state.kept_drawn, std::memory_order_relaxed);
}

// Up to `want` and at least `need` bytes of what `drawn` may still reach under `bound`; none when
// not even `need` is left.
std::size_t granted(std::atomic<std::size_t>& drawn, std::size_t bound, std::size_t need, std::size_t want) noexcept {
    std::size_t now = drawn.load(std::memory_order_relaxed);
    while (true) {
        if (need > bound - std::min(now, bound)) return 0;
        const std::size_t grant = std::min(want, bound - now);
        if (drawn.compare_exchange_weak(now, now + grant, std::memory_order_relaxed)) return grant;
    }
}

// The same from the process's allowance, for the shared storage or (within their own bound) for
// the threads' shares.
std::size_t granted(std::size_t need, std::size_t want, bool for_thread) noexcept {
    static const bool fork_handled = (pthread_atfork(nullptr, nullptr, after_fork_in_child), true);
    (void)fork_handled;
    std::size_t grant = want;
    if (for_thread) {
        grant = granted(drawn_threads, kThreadsKeptBound, need, want);
        if (grant == 0) return 0;
    }
    const std::size_t total = granted(drawn_total, kKeptBound, std::min(need, grant), grant);
    if (for_thread && total < grant) drawn_threads.fetch_sub(grant - total, std::memory_order_relaxed);
    return total;
}

// Returns the thread's whole share when it ends, once every cache armed after it has been freed.
struct ShareEnd {
    ~ShareEnd() {
        ThreadState& t = thread_state;
        while (t.room_end_count != 0) {
            const RoomEnd& end = t.room_ends[--t.room_end_count];
            end.end(end.object);
        }
        t.room_used = kThreadRoom;
        const std::size_t drawn = std::exchange(t.kept_drawn, 0);
        drawn_total.fetch_sub(drawn, std::memory_order_relaxed);
        drawn_threads.fetch_sub(drawn, std::memory_order_relaxed);
        t.kept_credit = 0;
        t.kept_ended = true;
        // The C library keeps what a thread freed (its calls' memory as well as its caches) in
        // the thread's arena, for threads yet to come, until asked to give it back. Under the
        // address sanitizer its own allocator serves every block: the C library's was never set up,
        // and two threads trimming it at once read state that does not exist.
#ifndef __SANITIZE_ADDRESS__
        malloc_trim(0);
#endif
    }
};

}  // namespace

void arm_kept_share() noexcept {
    ThreadState& t = thread_state;
    if (t.kept_armed) return;
    static thread_local ShareEnd end;
    t.kept_armed = true;
}

bool draw_kept(ThreadState& t, std::size_t bytes) noexcept {
    if (t.kept_ended) return false;
    arm_kept_share();
    const std::size_t need = bytes - t.kept_credit;
    const std::size_t grant = granted(need, need + kKeptChunk, true);
    if (grant == 0) return false;
    t.kept_drawn += grant;
    t.kept_credit = t.kept_credit + grant - bytes;
    return true;
}

void return_kept(ThreadState& t) noexcept {
    if (t.kept_ended) {
        t.kept_credit = 0;
        return;
    }
    const std::size_t back = t.kept_credit - kKeptChunk;
    t.kept_credit -= back;
    t.kept_drawn -= back;
    drawn_total.fetch_sub(back, std::memory_order_relaxed);
    drawn_threads.fetch_sub(back, std::memory_order_relaxed);
}

void trim_if_call_ended(ThreadState& t) noexcept {
    // A geometry counts itself out after its parts and its GEOS form have been freed: its end is
    // where what the call drew, GEOS's share included, has all been given back to the heap.
    if (t.parts_live > 0 || t.counts[static_cast<size_t>(ClassTag::Geometry)].load(std::memory_order_relaxed) > 0)
        return;
    // The process's main thread is left alone: its free memory sits in the C library's main arena,
    // whose top the library gives back itself once it outgrows its threshold, and it is one thread,
    // not a pool each keeping its last call's memory; trimmed, a script's calls one after another
    // faulted in afresh what each drew (a union of a hundred buffered rings ran at half its speed).
    [[maybe_unused]] const bool drew_much = t.heap_drawn > kTrimAfter && gettid() != getpid();
    t.heap_drawn = 0;
    t.parts_live = 0;  // a part made on another thread and ended here leaves none in its count
#ifndef __SANITIZE_ADDRESS__
    if (drew_much) malloc_trim(0);
#endif
}

void* thread_room(std::size_t size, std::size_t align, void (*end)(void*)) noexcept {
    ThreadState& t = thread_state;
    if (t.kept_ended || t.room_end_count == kRoomEnds || align > alignof(std::max_align_t)) return nullptr;
    const std::size_t at = (t.room_used + align - 1) / align * align;
    if (at > kThreadRoom || size > kThreadRoom - at) return nullptr;
    arm_kept_share();
    t.room_used = at + size;
    t.room_ends[t.room_end_count++] = RoomEnd{end, t.room.data() + at};
    return t.room.data() + at;
}

bool draw_shared(std::size_t bytes) noexcept {
    if (granted(bytes, bytes, false) == 0) return false;
    drawn_shared.fetch_add(bytes, std::memory_order_relaxed);
    return true;
}

void return_shared(std::size_t bytes) noexcept {
    drawn_shared.fetch_sub(bytes, std::memory_order_relaxed);
    drawn_total.fetch_sub(bytes, std::memory_order_relaxed);
}

}  // namespace model
