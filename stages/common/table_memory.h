// Memory of the stages' large tables, one way for every program: page
// faults, not the work on the entries, are what large tables cost on a
// virtual machine (every fresh page of 4 KB is a fault of tens of
// microseconds, and a table of the whole dictionary takes thousands).
//
// - A table of 1 MB or more is mapped on its own, in pages of 2 MB where the
//   system allows; a smaller one comes from the heap. Both come zeroed.
// - A vector of n elements made in one go (TableVector<int>(n), resize(n))
//   leaves elements without a constructor as the memory holds them: zero on
//   a fresh table, whose pages are then touched only as entries are used.
//   (A resize after a clear() therefore leaves the old values: give the
//   value, assign(n, 0), when it matters.)
// - keep_freed_memory() at the start of a program: heap memory that a pass
//   frees is kept for the next one, instead of being given back and faulted
//   in again page by page.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tvr {

// Zeroed memory for a table of `bytes`; table_free with the same size.
void* table_allocate(std::size_t bytes);
void table_free(void* p, std::size_t bytes);

// Sets the heap's thresholds as above.
void keep_freed_memory();

template <class T>
struct TableAllocator {
    using value_type = T;
    TableAllocator() = default;
    template <class U>
    TableAllocator(const TableAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(table_allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { table_free(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        if constexpr (!std::is_trivially_default_constructible_v<U>) ::new (static_cast<void*>(p)) U();
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <class U>
    bool operator==(const TableAllocator<U>&) const {
        return true;
    }
};

template <class T>
using TableVector = std::vector<T, TableAllocator<T>>;

}  // namespace tvr
