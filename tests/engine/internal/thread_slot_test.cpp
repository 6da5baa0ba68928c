// A thread finds its state through a slot of its own, taken with its first engine object and given
// up as it ends: a thread started later on the same stack (the C library reuses ended threads'
// stacks, and their thread pointers with them) must not find the ended thread's state there.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "model/point.h"
#include "model/thread_slot.h"

namespace {

struct Seen {
    uintptr_t tp = 0;
    model::ThreadState* state = nullptr;
    bool through_slot = false;
};

// Makes and destroys an engine object, which joins the thread to the registry, and says where the
// thread's state was found.
Seen make_an_object() {
    delete new model::Point({1, 2}, {});
    Seen seen{model::thread_pointer(), &model::thread_state, false};
    const model::ThreadSlot& slot = model::thread_slot_of(seen.tp);
    seen.through_slot = slot.owner.load() == seen.tp && slot.state.load() == seen.state;
    return seen;
}

TEST(ThreadSlot, AThreadFindsItsOwnStateAndGivesItsSlotUpAsItEnds) {
    if (model::thread_pointer() == 0) GTEST_SKIP() << "no thread pointer on this machine";
    for (int round = 0; round < 8; ++round) {
        Seen seen;
        std::thread([&] {
            seen = make_an_object();
            EXPECT_EQ(&model::this_thread_state(), &model::thread_state);
        }).join();
        // Another thread may hold the slot (then the ended one never had it); none holds it for the
        // ended one.
        EXPECT_NE(model::thread_slot_of(seen.tp).owner.load(), seen.tp) << "round " << round;
    }
}

TEST(ThreadSlot, AForkedChildKeepsOnlyItsOwnSlot) {
    if (model::thread_pointer() == 0) GTEST_SKIP() << "no thread pointer on this machine";
    const Seen own = make_an_object();
    std::mutex mutex;
    std::condition_variable changed;
    bool joined = false, leave = false;
    Seen other;
    std::thread waiting([&] {
        other = make_an_object();
        std::unique_lock lock(mutex);
        joined = true;
        changed.notify_all();
        changed.wait(lock, [&] { return leave; });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return joined; });
    }
    const pid_t child = fork();
    if (child == 0) {
        // The waiting thread does not exist here: its slot would hand its state to a thread started
        // on its stack. Exit codes: 0 right, 1 its slot kept, 2 the child's own given up.
        if (other.through_slot && model::thread_slot_of(other.tp).owner.load() == other.tp) _exit(1);
        if (own.through_slot && model::thread_slot_of(own.tp).owner.load() != own.tp) _exit(2);
        _exit(&model::this_thread_state() == &model::thread_state ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    {
        std::lock_guard lock(mutex);
        leave = true;
    }
    changed.notify_all();
    waiting.join();
}

}  // namespace
