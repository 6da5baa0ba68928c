// Working arrays of a call (the boxes and sizes of a polygon's rings, the indexes over them), kept
// by the thread when the call ends and handed to its next call. A polygon of many rings needs
// megabytes of them; freed, the allocator hands that memory back to the system at the end of each
// call, and the next call pays a page fault for every 4 KiB it touches again, more than the work
// done in them. Only storage is kept, never a geometry or a result, within a bound a thread and
// within the process's allowance for kept memory (model/kept_memory.h). Large arrays are mapped on
// their own (model/mapped_allocator.h), so that one kept holds no page the call freed around it.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "model/kept_memory.h"
#include "model/mapped_allocator.h"

namespace ops {

template <typename T>
using ScratchVector = std::vector<T, model::MappedAllocator<T>>;

namespace scratch_detail {

// Bytes of kept storage a thread holds at most, over every element type, and buffers kept of each:
// as many as a reading of a polygon's rings holds at once, since a large one not kept is mapped
// afresh, page by page, on every call.
inline constexpr std::size_t kKeptBytes = std::size_t{32} << 20;
inline constexpr std::size_t kKeptBuffers = 16;

struct Budget {
    std::size_t bytes = 0;
    bool ended = false;  // past the thread's end: nothing more is kept
};
inline thread_local Budget budget;

template <typename T>
struct Kept {
    // Armed before the buffers' own end, so that the thread's share is returned after they are freed.
    Kept() { model::arm_kept_share(); }
    std::array<ScratchVector<T>, kKeptBuffers> buffers;
    std::size_t count = 0;
    ~Kept() { budget.ended = true; }
};

template <typename T>
Kept<T>& kept() {
    static thread_local Kept<T> k;
    return k;
}

// Each type's buffers are set up with the thread's first engine object: set up on first use,
// half-way through a call, the record of their end would be made on the heap above what the call
// frees, and hold all of it for as long as the thread lives.
template <typename T>
inline const bool kept_armed = (model::arm_with_each_thread([]() noexcept { (void)kept<T>(); }), true);

}  // namespace scratch_detail

// A vector whose storage comes from the thread's kept buffers and goes back to them. It
// starts empty, with whatever room its buffer has.
template <typename T>
class Scratch : public ScratchVector<T> {
public:
    Scratch() : ScratchVector<T>(take()) {}
    explicit Scratch(std::size_t n, const T& value = T()) : Scratch() { this->assign(n, value); }
    Scratch(Scratch&& other) noexcept : ScratchVector<T>(std::move(static_cast<ScratchVector<T>&>(other))) {}
    Scratch& operator=(Scratch&& other) noexcept {
        give(std::exchange(static_cast<ScratchVector<T>&>(*this), std::move(static_cast<ScratchVector<T>&>(other))));
        return *this;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { give(std::move(static_cast<ScratchVector<T>&>(*this))); }

private:
    static ScratchVector<T> take() {
        using namespace scratch_detail;
        (void)kept_armed<T>;
        if (budget.ended) return {};
        Kept<T>& k = kept<T>();
        if (k.count == 0) return {};
        ScratchVector<T> v = std::move(k.buffers[--k.count]);
        budget.bytes -= v.capacity() * sizeof(T);
        model::release_bytes(model::thread_state, v.capacity() * sizeof(T));
        return v;
    }
    static void give(ScratchVector<T>&& v) noexcept {
        using namespace scratch_detail;
        const std::size_t bytes = v.capacity() * sizeof(T);
        if (bytes == 0 || budget.ended || budget.bytes + bytes > kKeptBytes) return;
        Kept<T>& k = kept<T>();
        if (k.count == kKeptBuffers || !model::keep_bytes(model::thread_state, bytes)) return;
        v.clear();
        budget.bytes += bytes;
        k.buffers[k.count++] = std::move(v);
    }
};

}  // namespace ops
