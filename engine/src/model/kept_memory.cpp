#include "model/kept_memory.h"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace model {
namespace {

// Drawn from the allowance in all (threads' shares and the shared storage), and by the shared
// storage alone.
std::atomic<std::size_t> drawn_total{0};
std::atomic<std::size_t> drawn_shared{0};

// A forked child runs only the thread that forked: the shares of the parent's other threads
// are gone with them (their memory is the parent's copy, which the child never frees).
void after_fork_in_child() {
    drawn_total.store(thread_state.kept_drawn + drawn_shared.load(std::memory_order_relaxed),
                      std::memory_order_relaxed);
}

// Up to `want` and at least `need` bytes of the allowance; none when not even `need` is left.
std::size_t granted(std::size_t need, std::size_t want) noexcept {
    static const bool fork_handled = (pthread_atfork(nullptr, nullptr, after_fork_in_child), true);
    (void)fork_handled;
    std::size_t drawn = drawn_total.load(std::memory_order_relaxed);
    while (true) {
        if (need > kKeptBound - std::min(drawn, kKeptBound)) return 0;
        const std::size_t grant = std::min(want, kKeptBound - drawn);
        if (drawn_total.compare_exchange_weak(drawn, drawn + grant, std::memory_order_relaxed)) return grant;
    }
}

// Returns the thread's whole share when it ends, once every cache armed after it has been freed.
struct ShareEnd {
    ~ShareEnd() {
        ThreadState& t = thread_state;
        const std::size_t drawn = std::exchange(t.kept_drawn, 0);
        drawn_total.fetch_sub(drawn, std::memory_order_relaxed);
        t.kept_credit = 0;
        t.kept_ended = true;
        // The C library keeps what a thread freed (its calls' memory as well as its caches) in
        // the thread's arena, for threads yet to come, until asked to give it back.
        malloc_trim(0);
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
    const std::size_t grant = granted(need, need + kKeptChunk);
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
}

bool draw_shared(std::size_t bytes) noexcept {
    if (granted(bytes, bytes) == 0) return false;
    drawn_shared.fetch_add(bytes, std::memory_order_relaxed);
    return true;
}

void return_shared(std::size_t bytes) noexcept {
    drawn_shared.fetch_sub(bytes, std::memory_order_relaxed);
    drawn_total.fetch_sub(bytes, std::memory_order_relaxed);
}

}  // namespace model
