#include "stages/common/table_memory.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

namespace tvr {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a table takes heap memory: a large page would be mostly empty.
// Under the address checker every table does, so that it watches their
// bounds.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kBigTable = ~std::size_t{0};
#else
constexpr std::size_t kBigTable = std::size_t{1} << 20;
#endif

std::size_t mapped_length(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* table_allocate(std::size_t bytes) {
    if (bytes < kBigTable) {
        if (void* p = std::calloc(bytes == 0 ? 1 : bytes, 1)) return p;
        throw std::bad_alloc();
    }
    const std::size_t length = mapped_length(bytes);
    // One large page more, so that the table can start on a page boundary;
    // what lies before and after it is given back.
    const std::size_t mapped = length + kHugePage;
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(p, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

void table_free(void* p, std::size_t bytes) {
    if (p == nullptr) return;
    if (bytes < kBigTable) {
        std::free(p);
        return;
    }
    munmap(p, mapped_length(bytes));
}

void keep_freed_memory() {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

}  // namespace tvr
