// The calling thread's state found without a call. The library is loaded at run time, where each
// lookup of a thread-local is a call into the dynamic loader, and a point handed out and destroyed
// per vertex read back paid two. A thread that joined the object registry holds a slot of a small
// table, found from its thread pointer; it gives the slot up as it ends (model/object.cpp), before
// its thread pointer can become another thread's, and a forked child keeps only its own. A thread
// whose slot another holds, or that has ended, looks its state up the usual way.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "model/thread_state.h"

namespace model {

struct ThreadSlot {
    // Written by the thread that holds the slot only, so a reader that finds its own thread pointer
    // here finds the state that it stored itself.
    std::atomic<uintptr_t> owner{0};
    std::atomic<ThreadState*> state{nullptr};
};

constexpr size_t kThreadSlotBits = 8;
inline std::array<ThreadSlot, size_t{1} << kThreadSlotBits> thread_slots;

// The thread pointer, one per live thread; 0 where the machine gives none cheaply.
inline uintptr_t thread_pointer() noexcept {
#if defined(__x86_64__)
    uintptr_t tp;
    asm("mov %%fs:0, %0" : "=r"(tp));
    return tp;
#elif defined(__aarch64__)
    return reinterpret_cast<uintptr_t>(__builtin_thread_pointer());
#else
    return 0;
#endif
}

// Threads' control blocks lie a stack apart, a power of two: a multiplicative hash spreads them.
inline ThreadSlot& thread_slot_of(uintptr_t tp) noexcept {
    return thread_slots[(tp * 0x9E3779B97F4A7C15ull) >> (64 - kThreadSlotBits)];
}

// The thread's state by its slot, else by the thread-local lookup.
inline ThreadState& this_thread_state() noexcept {
    const uintptr_t tp = thread_pointer();
    ThreadSlot& slot = thread_slot_of(tp);
    if (tp != 0 && slot.owner.load(std::memory_order_relaxed) == tp) [[likely]]
        return *slot.state.load(std::memory_order_relaxed);
    // The compiler takes a thread-local's address for a constant and looks it up again wherever it
    // would otherwise keep it in a register; the barrier keeps the one lookup.
    ThreadState* t = &thread_state;
    asm("" : "+r"(t));
    return *t;
}

// Takes the thread's slot where it is free; gives it up; in a forked child, frees every slot but
// the calling thread's.
void take_thread_slot(ThreadState& t) noexcept;
void give_up_thread_slot() noexcept;
void keep_own_thread_slot_only() noexcept;

}  // namespace model
