#include "core/geometry/ordinate_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace core::geometry {

namespace {

// Each block starts with its own size, so that it is given back whole whatever size the array in
// it asked for; the array starts after it, at the alignment of a cache line.
constexpr std::size_t kHeader = 64;
constexpr std::size_t kPage = 4096;
constexpr std::size_t kHuge = std::size_t{2} << 20;
// A kept block serves a request of at least this share of its size: an array much smaller would
// hold the block from the next array of its own size.
constexpr std::size_t kServesDown = 2;

// The freed blocks kept, each slot a block's address and its size in pages packed in one word, so
// that a block is taken or kept by one exchange: no lock, which a fork taken while another thread
// held it would leave held in the child. Addresses fit in the low 48 bits; a block elsewhere is
// not kept.
constexpr int kPageBits = 16;
constexpr int kAddressBits = 64 - kPageBits;
std::array<std::atomic<std::uintptr_t>, 8> kept_slots{};
std::atomic<std::size_t> kept_bytes{0};

std::size_t pages_of(std::uintptr_t slot) { return slot >> kAddressBits; }
char* address_of(std::uintptr_t slot) {
    return reinterpret_cast<char*>(slot & ((std::uintptr_t{1} << kAddressBits) - 1));
}

std::size_t& size_of(char* base) { return *reinterpret_cast<std::size_t*>(base); }

// The smallest kept block of `bytes` to kServesDown times as many, taken out of its slot; null where
// none is kept.
char* take_kept(std::size_t bytes) noexcept {
    for (int tries = 0; tries < 4; ++tries) {
        std::atomic<std::uintptr_t>* best = nullptr;
        std::uintptr_t best_slot = 0;
        for (auto& slot : kept_slots) {
            const std::uintptr_t value = slot.load(std::memory_order_acquire);
            const std::size_t size = pages_of(value) * kPage;
            if (value == 0 || size < bytes || size > bytes * kServesDown) continue;
            if (best == nullptr || pages_of(value) < pages_of(best_slot)) best = &slot, best_slot = value;
        }
        if (best == nullptr) return nullptr;
        if (best->compare_exchange_strong(best_slot, 0, std::memory_order_acquire)) {
            kept_bytes.fetch_sub(pages_of(best_slot) * kPage, std::memory_order_relaxed);
            return address_of(best_slot);
        }
    }
    return nullptr;
}

bool keep(char* base) noexcept {
    const std::size_t size = size_of(base);
    const auto address = reinterpret_cast<std::uintptr_t>(base);
    if (size > kKeptBlockBytes || (address >> kAddressBits) != 0) return false;
    if (kept_bytes.fetch_add(size, std::memory_order_relaxed) + size > kKeptBlockBytes) {
        kept_bytes.fetch_sub(size, std::memory_order_relaxed);
        return false;
    }
    const std::uintptr_t packed = address | (std::uintptr_t{size / kPage} << kAddressBits);
    for (auto& slot : kept_slots) {
        std::uintptr_t empty = 0;
        if (slot.compare_exchange_strong(empty, packed, std::memory_order_release)) return true;
    }
    kept_bytes.fetch_sub(size, std::memory_order_relaxed);
    return false;
}

}  // namespace

void* take_block(std::size_t bytes) {
    const std::size_t size = (bytes + kHeader + kPage - 1) / kPage * kPage;
    char* base = take_kept(size);
    if (base == nullptr) {
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        base = static_cast<char*>(mapped);
        // Every page present in one call rather than one trap a page as the array is written. A
        // kernel without it faults them in as before.
        if (size >= kHuge) (void)madvise(base, size, MADV_HUGEPAGE);
        (void)madvise(base, size, MADV_POPULATE_WRITE);
        size_of(base) = size;
    }
    return base + kHeader;
}

void give_back_block(void* block) noexcept {
    char* base = static_cast<char*>(block) - kHeader;
    if (!keep(base)) (void)munmap(base, size_of(base));
}

std::size_t kept_block_bytes() noexcept { return kept_bytes.load(std::memory_order_relaxed); }

}  // namespace core::geometry
