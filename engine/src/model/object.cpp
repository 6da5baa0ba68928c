#include "model/object.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "model/part_storage.h"
#include "model/thread_slot.h"

namespace model {
namespace {

// Every engine object counts itself in and out. A shared atomic counter would cost each a locked
// instruction twice, which for a point handed out per vertex is a good part of its cost; so each
// thread counts in counters of its own (in model::thread_state), written only by it, and a reader
// adds them all up.
struct Registry {
    std::mutex mutex;
    std::vector<const ObjectCounts*> threads;
    ObjectCounts ended{};  // the counts of threads that ended, and of objects destroyed at a thread's very end
};

Registry& registry();

// A forked child runs only the thread that forked: the other threads' counters stay where they
// were, but their memory is the parent's copy, which the child's C library reuses for the first
// threads it starts. Their counts (of objects that the child's memory still holds) move into
// `ended` as the child begins, so the registry lists the child's own threads alone. The lock is
// held across the fork so that no list is copied halfway through a change. The other threads'
// slots (model/thread_slot.h) are freed for the same reason.
void before_fork() { registry().mutex.lock(); }
void after_fork_in_parent() { registry().mutex.unlock(); }
void after_fork_in_child() {
    Registry& r = registry();
    const ObjectCounts* own = &thread_state.counts;
    for (const ObjectCounts* counts : r.threads) {
        if (counts == own) continue;
        for (size_t i = 0; i < kClasses; ++i) r.ended[i] += (*counts)[i].load(std::memory_order_relaxed);
    }
    const bool joined = std::ranges::find(r.threads, own) != r.threads.end();
    r.threads.clear();
    if (joined) r.threads.push_back(own);
    keep_own_thread_slot_only();
    r.mutex.unlock();
}

// Never destroyed: objects may be destroyed after the end of static objects.
Registry& registry() {
    static Registry* instance = [] {
        auto* r = new Registry;
        pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child);
        return r;
    }();
    return *instance;
}

// Takes the thread's counts out of the registry when the thread ends, after which objects still
// destroyed on the thread count in the registry's `ended`; and gives up the thread's slot
// (model/thread_slot.h) before a thread started on the same stack could find it.
struct Leave {
    ~Leave() {
        ThreadState& t = thread_state;
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        for (size_t i = 0; i < kClasses; ++i) r.ended[i] += t.counts[i].load(std::memory_order_relaxed);
        std::erase(r.threads, &t.counts);
        t.counts_ended = true;
        give_up_thread_slot();
    }
};

void join(ThreadState& t) {
    {
        std::lock_guard lock(registry().mutex);
        registry().threads.push_back(&t.counts);
    }
    t.counts_joined = true;
    static thread_local Leave leave;
    take_thread_slot(t);
    arm_thread_caches();
}

constexpr std::array<const char*, static_cast<size_t>(ClassTag::Count_)> kNames = {
    "",
    "Geometry",
    "Segment",
    "GeometryBuilder",
    "MutablePart",
    "ImmutablePart",
    "MutablePartCollection",
    "ImmutablePartCollection",
    "MutablePointCollection",
    "ImmutablePointCollection",
    "SpatialReference",
    "Unit",
    "DatumTransformation",
    "Array",
    "Element",
    "Vector",
    "String",
    "Error",
};

}  // namespace

const char* class_name(ClassTag tag) { return kNames.at(static_cast<size_t>(tag)); }

int64_t live_objects(ClassTag tag) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    int64_t total = 0;
    const auto add = [&](const ObjectCounts& counts) {
        for (size_t i = 0; i < kClasses; ++i)
            if (tag == ClassTag::Count_ || i == static_cast<size_t>(tag))
                total += counts[i].load(std::memory_order_relaxed);
    };
    add(r.ended);
    for (const ObjectCounts* counts : r.threads) add(*counts);
    return total;
}

void Object::count_first_or_last(ClassTag tag, int64_t delta) {
    const auto i = static_cast<size_t>(tag);
    ThreadState& t = thread_state;
    if (t.counts_ended) {
        registry().ended[i] += delta;
        return;
    }
    join(t);
    auto& c = t.counts[i];
    c.store(c.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

}  // namespace model
