#include "model/thread_slot.h"

namespace model {

void take_thread_slot(ThreadState& t) noexcept {
    const uintptr_t tp = thread_pointer();
    if (tp == 0) return;
    ThreadSlot& slot = thread_slot_of(tp);
    uintptr_t free = 0;
    // Claimed first, then the state written: no other thread reads the state of a slot it does not
    // own, and this one reads it only once this function has returned.
    if (slot.owner.compare_exchange_strong(free, tp, std::memory_order_relaxed))
        slot.state.store(&t, std::memory_order_relaxed);
}

void give_up_thread_slot() noexcept {
    const uintptr_t tp = thread_pointer();
    if (tp == 0) return;
    ThreadSlot& slot = thread_slot_of(tp);
    if (slot.owner.load(std::memory_order_relaxed) != tp) return;
    slot.owner.store(0, std::memory_order_release);
}

void keep_own_thread_slot_only() noexcept {
    const uintptr_t tp = thread_pointer();
    for (ThreadSlot& slot : thread_slots)
        if (slot.owner.load(std::memory_order_relaxed) != tp) slot.owner.store(0, std::memory_order_relaxed);
}

}  // namespace model
