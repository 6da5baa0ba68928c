#include "model/mapped_allocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace model {
namespace {

std::size_t page_size() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t whole_pages(std::size_t bytes) {
    const std::size_t page = page_size();
    return (bytes + page - 1) / page * page;
}

// From here on a mapping asks for huge pages: one fault per 2 MiB instead of one per 4 KiB.
constexpr std::size_t kHugeFrom = std::size_t{4} << 20;

}  // namespace

void* map_bytes(std::size_t bytes) {
    const std::size_t length = whole_pages(bytes);
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    if (length >= kHugeFrom) madvise(p, length, MADV_HUGEPAGE);
    return p;
}

void unmap_bytes(void* p, std::size_t bytes) noexcept { munmap(p, whole_pages(bytes)); }

}  // namespace model
