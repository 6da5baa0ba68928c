#include "model/vertex_storage.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "model/kept_memory.h"

namespace model {
namespace {

#ifdef __SANITIZE_ADDRESS__
// Under the address sanitizer every block comes from its allocator, which catches a use after
// release or past the end in storage it made, and never in a mapping of the engine's own.
constexpr bool kMapping = false;
#else
constexpr bool kMapping = true;
#endif

// Storage up to half a chunk is a block of a power of two bytes cut from a chunk of blocks of that
// size; larger storage is a mapping of its own, of whole huge pages.
constexpr std::size_t kLargestBlock = kChunk / 2;
constexpr std::size_t kBlockSizes = std::countr_zero(kLargestBlock) - std::countr_zero(kMappedFrom) + 1;
constexpr std::size_t kMostBlocks = kChunk / kMappedFrom;
constexpr std::size_t kWordBits = 64;

struct Chunk {
    std::uintptr_t base = 0;
    std::size_t size_class = 0;  // blocks of kMappedFrom << size_class bytes
    std::size_t used = 0;        // blocks in use; 0 for a spare chunk
    std::array<std::uint64_t, kMostBlocks / kWordBits> taken{};
    // Its place in the list of its size's chunks with a free block.
    Chunk* prev = nullptr;
    Chunk* next = nullptr;
    bool open = false;
};

std::size_t blocks_of(const Chunk& c) { return kChunk / (kMappedFrom << c.size_class); }

struct Chunks {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, Chunk> by_base;
    std::array<Chunk*, kBlockSizes> open{};
    std::vector<Chunk*> spare;
};

void lock_for_fork();
void unlock_after_fork();

// Never destroyed: storage may be given back after the end of static objects.
Chunks& chunks() {
    static Chunks* instance = [] {
        auto* c = new Chunks;
        c->spare.reserve(kMainThreadSpareChunks);
        pthread_atfork(lock_for_fork, unlock_after_fork, unlock_after_fork);
        return c;
    }();
    return *instance;
}
void lock_for_fork() { chunks().mutex.lock(); }
void unlock_after_fork() { chunks().mutex.unlock(); }

std::size_t huge_pages(std::size_t bytes) { return (bytes + kChunk - 1) / kChunk * kChunk; }

// `bytes` (whole huge pages) mapped at an address aligned to a huge page and asked to be backed by
// huge pages: its first write of each 2 MiB then costs one fault, not 512. The system aligns such a
// mapping itself where it can; else a larger one is mapped and trimmed to the aligned part.
void* map_huge(std::size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    auto at = reinterpret_cast<std::uintptr_t>(p);
    if (at % kChunk != 0) {
        munmap(p, bytes);
        p = mmap(nullptr, bytes + kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(p);
        at = (start + kChunk - 1) / kChunk * kChunk;
        if (at != start) munmap(p, at - start);
        if (const std::uintptr_t end = start + bytes + kChunk; end != at + bytes)
            munmap(reinterpret_cast<void*>(at + bytes), end - at - bytes);
    }
    madvise(reinterpret_cast<void*>(at), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(at);
}

// The wholly free chunks kept when one more is given back on this thread. A script's main thread
// that converts many geometries kept alive together (the inputs of a union, a layer's features)
// gives their chunks back all at once and, converting the next as many, takes them again: each
// mapped afresh costs a huge-page fault that zeroes it, which writes as much as the vertices it
// holds, and the writing of memory out of every cache. A pool's threads give back what a burst of
// calls at once grew, which the next call on one thread never needs again: they keep a few, so a
// waiting pool holds next to nothing.
// Asked once a thread: a system call here, where the blocks of a part's growth empty a chunk at
// every part, cost more than the conversion's own writing.
std::size_t spare_bound() {
    static thread_local const bool main_thread = gettid() == getpid();
    return main_thread ? kMainThreadSpareChunks : kSpareChunks;
}

void link_open(Chunks& all, Chunk& c) {
    Chunk*& head = all.open[c.size_class];
    c.prev = nullptr;
    c.next = head;
    if (head != nullptr) head->prev = &c;
    head = &c;
    c.open = true;
}

void unlink_open(Chunks& all, Chunk& c) {
    if (c.prev != nullptr) c.prev->next = c.next;
    if (c.next != nullptr) c.next->prev = c.prev;
    if (all.open[c.size_class] == &c) all.open[c.size_class] = c.next;
    c.prev = c.next = nullptr;
    c.open = false;
}

// A chunk with a free block of the size: one that has some, else a spare one, else a new mapping.
Chunk& open_chunk(Chunks& all, std::size_t size_class) {
    if (Chunk* c = all.open[size_class]) return *c;
    Chunk* c = nullptr;
    if (!all.spare.empty()) {
        c = all.spare.back();
        all.spare.pop_back();
        return_shared(kChunk);
    } else {
        const auto base = reinterpret_cast<std::uintptr_t>(map_huge(kChunk));
        c = &all.by_base[base];
        c->base = base;
    }
    c->size_class = size_class;
    c->taken = {};
    link_open(all, *c);
    return *c;
}

void* take_block(std::size_t size_class) {
    Chunks& all = chunks();
    std::lock_guard lock(all.mutex);
    Chunk& c = open_chunk(all, size_class);
    std::size_t word = 0;
    while (c.taken[word] == ~std::uint64_t{0}) ++word;
    const std::size_t bit = std::countr_one(c.taken[word]);
    c.taken[word] |= std::uint64_t{1} << bit;
    if (++c.used == blocks_of(c)) unlink_open(all, c);
    return reinterpret_cast<void*>(c.base + (word * kWordBits + bit) * (kMappedFrom << size_class));
}

void give_block(void* p) noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    void* unmapped = nullptr;
    {
        Chunks& all = chunks();
        std::lock_guard lock(all.mutex);
        const auto found = all.by_base.find(at / kChunk * kChunk);
        Chunk& c = found->second;
        const std::size_t index = (at - c.base) / (kMappedFrom << c.size_class);
        c.taken[index / kWordBits] &= ~(std::uint64_t{1} << (index % kWordBits));
        if (!c.open) link_open(all, c);
        if (--c.used != 0) return;
        // Wholly free: kept, faulted in, for the next storage of any size, or given back.
        unlink_open(all, c);
        if (all.spare.size() < spare_bound() && draw_shared(kChunk)) {
            all.spare.push_back(&c);
            return;
        }
        unmapped = reinterpret_cast<void*>(c.base);
        all.by_base.erase(found);
    }
    munmap(unmapped, kChunk);
}

}  // namespace

void* take_storage(std::size_t bytes) {
    if (!kMapping || bytes < kMappedFrom) {
        count_heap_drawn(thread_state, bytes);
        return ::operator new(bytes);
    }
    if (bytes > kLargestBlock) return map_huge(huge_pages(bytes));
    return take_block(std::countr_zero(std::bit_ceil(bytes)) - std::countr_zero(kMappedFrom));
}

void give_storage(void* p, std::size_t bytes) noexcept {
    if (!kMapping || bytes < kMappedFrom) {
        ::operator delete(p);
        return;
    }
    if (bytes > kLargestBlock) {
        munmap(p, huge_pages(bytes));
        return;
    }
    give_block(p);
}

bool give_back_spare_chunks(std::size_t bytes) noexcept {
    std::vector<std::uintptr_t> unmapped;
    {
        Chunks& all = chunks();
        std::lock_guard lock(all.mutex);
        if ((all.spare.size() - std::min(all.spare.size(), kSpareChunks)) * kChunk < bytes) return false;
        for (std::size_t back = 0; back < bytes; back += kChunk) {
            const std::uintptr_t base = all.spare.back()->base;
            all.spare.pop_back();
            all.by_base.erase(base);
            return_shared(kChunk);
            unmapped.push_back(base);
        }
    }
    for (const std::uintptr_t base : unmapped) munmap(reinterpret_cast<void*>(base), kChunk);
    return true;
}

std::size_t mapped_chunks() noexcept {
    Chunks& all = chunks();
    std::lock_guard lock(all.mutex);
    return all.by_base.size();
}

}  // namespace model
