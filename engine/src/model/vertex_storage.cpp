#include "model/vertex_storage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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

// Mappings of a few MiB and more are asked to be backed by huge pages where the system has them,
// before anything is written: a part filled vertex by vertex then costs a fault per 2 MiB rather
// than per 4 KiB, which (in a virtual machine above all) costs more than the vertices written.
constexpr std::size_t kHugeFrom = std::size_t{4} << 20;

std::size_t page_size() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t mapped_length(std::size_t bytes) { return (bytes + page_size() - 1) / page_size() * page_size(); }

}  // namespace

void* take_storage(std::size_t bytes) {
    if (!kMapping || bytes < kMappedFrom) {
        void* p = ::operator new(bytes);
        count_heap_drawn(thread_state, bytes);
        return p;
    }
    void* p = mmap(nullptr, mapped_length(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    if (bytes >= kHugeFrom) madvise(p, mapped_length(bytes), MADV_HUGEPAGE);
    return p;
}

void give_storage(void* p, std::size_t bytes) noexcept {
    if (!kMapping || bytes < kMappedFrom) {
        ::operator delete(p);
        return;
    }
    munmap(p, mapped_length(bytes));
}

}  // namespace model
