// Internal: a layout compiled into a flat program of descriptors.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace io::detail {

enum class Op : std::uint8_t {
    Int,    // Iw, Iw.m (m < 0: none)
    Hex,    // Zw
    Fixed,  // Fw.d
    Exp,    // Ew.d
    Alpha,  // A (w < 0) or Aw
    Skip,   // nX
    Tab,    // Tc (w = c)
    Lit,    // nH... or '...'
    Slash,  // "/" (rep records)
    Begin,  // group start: rep = count; jump = index of its End
    End,    // group end: jump = index of its Begin
    Stop,   // the closing parenthesis of the layout
};

struct Node {
    Op op;
    int rep = 1;  // repeat count of a data descriptor, slash or group
    int w = 0;
    int d = -1;  // decimals (F, E) or minimum digits (I)
    int jump = 0;
    std::uint32_t lit = 0, lit_len = 0;  // literal bytes in Layout::text
};

// An integer field of a layout made of I and X only, at a fixed column.
struct IntField {
    std::uint32_t offset, width;
    int min_digits;
};

struct Layout {
    std::string source;  // as given
    std::string text;    // in the code page (literals point into it)
    std::vector<Node> nodes;
    int revert = 0;  // node where a reused layout starts again
    bool has_data = false;
    bool revert_has_data = false;
    // Layouts of I and X descriptors only ("(20I5)", "(i5)", "(2x,3i4)") take
    // a faster path: one record's fields and its width.
    bool int_only = false;
    std::vector<IntField> fields;
    std::uint32_t width = 0;

    bool is_data(const Node& n) const { return n.op <= Op::Alpha; }
};

// The compiled layout, from a cache: each layout text is parsed once.
// A malformed layout throws std::logic_error naming it.
const Layout& compiled_slow(std::string_view layout);

// A direct-mapped cache in front: the stages pass the same literal layouts
// again and again, so the address usually finds the slot; the text is
// still compared, as one address may hold another layout built at run time.
struct LayoutSlot {
    const char* ptr = nullptr;
    std::size_t len = 0;
    const char* text = nullptr;  // the cached layout's own copy
    const Layout* layout = nullptr;
};
extern LayoutSlot g_layout_slots[256];

// Whether the n bytes at a and b are the same. Layouts are short: from 4
// to 16 bytes, two overlapping words of each cover them (a call of memcmp
// would cost more than the comparison itself, made once a record).
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::uint64_t a1, a2, b1, b2;
        std::memcpy(&a1, a, 8);
        std::memcpy(&b1, b, 8);
        std::memcpy(&a2, a + n - 8, 8);
        std::memcpy(&b2, b + n - 8, 8);
        return a1 == b1 && a2 == b2;
    }
    if (n >= 4 && n < 8) {
        std::uint32_t a1, a2, b1, b2;
        std::memcpy(&a1, a, 4);
        std::memcpy(&b1, b, 4);
        std::memcpy(&a2, a + n - 4, 4);
        std::memcpy(&b2, b + n - 4, 4);
        return a1 == b1 && a2 == b2;
    }
    return n == 0 || std::memcmp(a, b, n) == 0;
}

inline const Layout& compiled(std::string_view layout) {
    auto h = (reinterpret_cast<std::uintptr_t>(layout.data()) >> 3) ^ layout.size();
    const LayoutSlot& s = g_layout_slots[h & 255];
    if (s.ptr == layout.data() && s.len == layout.size() && same_bytes(s.text, layout.data(), s.len))
        return *s.layout;
    return compiled_slow(layout);
}

[[noreturn]] void layout_fault(const Layout& l, const std::string& what);
[[noreturn]] void layout_fault(std::string_view layout, const std::string& what);

}  // namespace io::detail
