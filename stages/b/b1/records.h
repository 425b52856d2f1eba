// Records of fixed-width integers ("(i5)", "(20I5)", "(20I4)") read and
// written straight through the unit's buffer: the stage files of step B hold
// millions of such values, read several times, and the general layout
// interpreter would spend most of the stage's time on them. Fields follow
// the layouts' rules: blanks ignored, a blank field 0, a value too wide for
// its field written as asterisks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stages/common/fields.h"
#include "stages/common/recio.h"
#include "stages/common/units.h"

namespace b1 {

class RecordReader {
public:
    explicit RecordReader(int unit);

    int unit() const { return unit_; }
    // The next record; false at the end of the file. Inline: once a value
    // in the larger files.
    bool next() {
        if (u_->next_record(rec_) == io::Rd::Ok) return true;
        rec_ = {};
        return false;
    }
    std::string_view record() const { return rec_; }
    // The integer of the `width` columns from column `first` (1-based); a
    // record shorter than that reads as padded with blanks. False when the
    // field is not a number.
    bool field(std::size_t first, std::size_t width, int& value) const {
        // The usual fields of these files inline: five columns within the
        // record, a blank and a value below 10000, or five digits. Small
        // enough to be inlined wherever a file is read a value at a time.
        if (width == 5 && first >= 1 && first + 4 <= rec_.size()) {
            const char* p = rec_.data() + (first - 1);
            if (p[0] == ' ') {
                if (below_10000(p + 1, value)) return true;
            } else if (const unsigned d = static_cast<unsigned>(p[0] - '0'); d < 10 && p[1] != ' ') {
                // Four more digits (the blanks below_10000 allows come first).
                int low = 0;
                if (below_10000(p + 1, low)) {
                    value = static_cast<int>(d) * 10000 + low;
                    return true;
                }
            }
        }
        return other_field(first, width, value);
    }
    // The stop for a malformed record, naming the file.
    [[noreturn]] void bad() const;

private:
    // Four columns of digits after blanks (all blanks: 0), read as one
    // word: the usual field of five columns, a blank and a value below
    // 10000, costs half of the general read. False for anything else.
    static bool below_10000(const char* p, int& value) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);  // the first column in the lowest byte
        // 0xFF in each byte whose bit 4 is clear, as in a blank and in no
        // digit; those must be blanks, before the first digit.
        const std::uint32_t m = ((~w & 0x10101010u) >> 4) * 0xFFu;
        if ((m & (m + 1)) != 0 || ((w ^ 0x20202020u) & m) != 0) return false;
        w |= 0x10101010u;  // the leading blanks read as zeros, the digits as they are
        if ((w & 0xF0F0F0F0u) != 0x30303030u || ((w + 0x06060606u) & 0xF0F0F0F0u) != 0x30303030u) return false;
        w -= 0x30303030u;
        w = (w * 10 + (w >> 8)) & 0x00FF00FFu;  // two digits in bytes 0 and 2
        value = static_cast<int>((w * 100 + (w >> 16)) & 0xFFFFu);
        return true;
    }

    bool other_field(std::size_t first, std::size_t width, int& value) const;
    bool any_field(std::size_t first, std::size_t width, int& value) const;

    int unit_;
    io::detail::Unit* u_;
    std::string_view rec_;
};

// The values of a "(20Iw)" sequence, one after the other across its lines.
class IntFields {
public:
    IntFields(int unit, int width, int per_line = 20);
    // The next read starts on a new record.
    void new_read() { col_ = per_line_; }
    // The next value: End at the end of the file, Bad on a malformed field.
    // Inline: the tables of step B are read a value at a time, millions of them.
    io::Rd get(int& v) {
        if (col_ >= per_line_) {
            if (!in_.next()) return io::Rd::End;
            col_ = 0;
        }
        const std::size_t first = static_cast<std::size_t>(col_ * width_ + 1);
        ++col_;
        return in_.field(first, static_cast<std::size_t>(width_), v) ? io::Rd::Ok : io::Rd::Bad;
    }
    // n values from a new record on.
    io::Rd read(int n, int* out);
    // The next n values, as n calls of get() give them (up to the first
    // that is not Ok); a line's values in one loop.
    io::Rd get_n(std::size_t n, int* out) {
        std::size_t i = 0;
        while (i < n) {
            if (col_ >= per_line_) {
                if (!in_.next()) return io::Rd::End;
                col_ = 0;
            }
            const std::size_t take = std::min(n - i, static_cast<std::size_t>(per_line_ - col_));
            const auto w = static_cast<std::size_t>(width_);
            std::size_t first = static_cast<std::size_t>(col_) * w + 1;
            for (const std::size_t end = i + take; i < end; ++i, first += w) {
                ++col_;
                if (!in_.field(first, w, out[i])) return io::Rd::Bad;
            }
        }
        return io::Rd::Ok;
    }
    [[noreturn]] void bad() const { in_.bad(); }
    int unit() const { return in_.unit(); }

private:
    RecordReader in_;
    int width_, per_line_, col_;
};

// A table written "(20Iw)": its count, then that many values. The count is
// checked against `limit` by the caller through `count`; End when the file
// ends before the last value, Bad on a malformed field or a count outside
// 0..limit.
io::Rd read_counted_table(int unit, int width, int limit, std::vector<int>& values, int& count);

// The value right-aligned in `width` columns at out, as "(Iw)" writes it
// (asterisks when it does not fit).
void put_field(char* out, int width, int value);

// Writes the values as "(20Iw)" does, 20 a line (one empty line for none).
void write_ints(int unit, int width, std::span<const int> values);
// The same for the values of the parts one after the other, as one write:
// a record made of a head and runs of another table needs no copy first.
void write_ints(int unit, int width, std::initializer_list<std::span<const int>> parts);
// Writes one value alone on its record, as "(Iw)" does (width up to 16).
void write_int(int unit, int width, int value);
// One record of I fields of the given widths, as io::write(unit, layout,
// values) writes it; `layout` is theirs ("(2i5,i8)" for widths 5, 5, 8),
// for a unit that is no plain file.
void write_fields(int unit, std::string_view layout, std::span<const int> widths, std::span<const int> values);
// The records of a phrase's pairs of words, as write_int writes them in
// seven columns: `head`, then words[p] * base + words[p + 1] for each
// word but the last.
void write_pair_records(int unit, int head, std::span<const int> words, int base);

}  // namespace b1
