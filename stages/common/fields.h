// Internal: numeric fields of the layouts, to and from text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace io::detail {

// Each writes exactly w bytes at out (w asterisks when the value does not
// fit).
void put_int(char* out, int w, int min_digits, std::int64_t v);
void put_hex(char* out, int w, std::uint64_t v);
void put_fixed(char* out, int w, int d, double v);
void put_exp(char* out, int w, int d, double v);

// The text of a real in free layout: `digits` significant digits.
std::string free_real(double v, int digits);

// Fields read with blanks ignored; false when malformed or out of range.
bool parse_int(std::string_view field, std::int64_t& v);
bool parse_hex(std::string_view field, std::int64_t& v);
// `d` decimals are implied when the field has no point (-1: none).
bool parse_real(std::string_view field, int d, double& v);

// The usual integer field of 4 to 8 columns, blanks then digits (or blanks
// alone, 0), read eight bytes at a time: the stage files hold millions of
// them, and a digit at a time costs several times more. False for any other
// field (a sign, a blank between digits, another width), which the caller
// reads by the general rule. The words are read in the byte order of x86-64
// (first byte lowest).
inline bool digits_field(const char* p, std::size_t w, std::int32_t& out) {
    if (w < 4 || w > 8) return false;
    std::size_t blanks = 0;
    while (blanks < w && p[blanks] == ' ') ++blanks;
    const std::size_t n = w - blanks;
    if (n == 0) {
        out = 0;
        return true;
    }
    // The w bytes of the field at the top of the word (the two reads may
    // overlap: the same bytes), then zeros in place of all below its digits.
    std::uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + w - 4, 4);
    std::uint64_t word = (lo | (std::uint64_t{hi} << (8 * (w - 4)))) << (8 * (8 - w));
    const std::uint64_t below = n == 8 ? 0 : (std::uint64_t{1} << (8 * (8 - n))) - 1;
    word = (word & ~below) | (0x3030303030303030ull & below);
    // Every byte from 0x30 to 0x39: its high half is 3, and stays 3 with 6
    // more (no byte carries into the next once the first test holds).
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kThrees = 0x3030303030303030ull;
    if ((word & kHigh) != kThrees || ((word + 0x0606060606060606ull) & kHigh) != kThrees) return false;
    // Pairs of digits, then fours, then the eight.
    word -= kThrees;
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFull;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFull;
    word = (word * 10000 + (word >> 32)) & 0xFFFFFFFFull;
    out = static_cast<std::int32_t>(word);
    return true;
}

// An I field read straight from the record (blanks ignored, a sign may
// lead); false when malformed or beyond 32 bits.
inline bool int_field(std::string_view rec, std::size_t off, std::size_t w, std::int32_t& out) {
    if (off >= rec.size()) {
        out = 0;
        return true;
    }
    std::size_t n = rec.size() - off < w ? rec.size() - off : w;
    const char* p = rec.data() + off;
    if (digits_field(p, n, out)) return true;
    // Then the other usual fields, in one simple loop: blanks, a minus
    // perhaps, then at most nine digits up to its end (no overflow). Any
    // other field takes the general rule below.
    const char* const end = p + n;
    const char* q = p;
    while (q < end && *q == ' ') ++q;
    if (q == end) {
        out = 0;
        return true;
    }
    const bool minus = *q == '-';
    const char* digits = minus ? q + 1 : q;
    if (digits < end && end - digits <= 9) {
        std::int32_t u = 0;
        const char* k = digits;
        while (k < end && static_cast<unsigned>(*k - '0') < 10) u = u * 10 + (*k++ - '0');
        if (k == end) {
            out = minus ? -u : u;
            return true;
        }
    }
    std::int64_t v = 0;
    bool neg = false, started = false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = p[i];
        if (c == ' ') continue;
        unsigned d = static_cast<unsigned char>(c) - '0';
        if (d < 10) {
            v = v * 10 + d;
            started = true;
        } else if ((c == '-' || c == '+') && !started) {
            started = true;
            neg = c == '-';
        } else {
            return false;
        }
    }
    if (neg) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace io::detail
