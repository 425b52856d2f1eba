// Records of integer fields only ("(20I4)", "(20I5)", "(i7)"), the bulk of
// the work files that stages C and D read and write in long runs (the forms
// of every u.c.e., the couples of words): taken and put straight in the
// unit's buffer, field for field as the record I/O reads and writes them
// with the layout, without going through the layout engine for each record.
// Anything out of the ordinary (a unit that is no plain file, a malformed
// field, a value too wide for its columns) is left to the caller's own read
// or write through the layout, so that results, stops and messages stay
// the engine's.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "stages/common/class_results.h"
#include "stages/common/fields.h"
#include "stages/common/recio.h"
#include "stages/common/units.h"

namespace tvr::int_records {

// A layout of n I fields of one width from column 1: "(20I4)" is {"(20I4)", 4}.
struct IntLayout {
    std::string_view text;
    std::size_t width;
};

// An I field of the record as the engine reads it: blanks ignored wherever
// they stand, a sign before the first digit, a field beyond the end of the
// record reads 0; false when malformed or beyond 32 bits.
inline bool read_field(std::string_view rec, std::size_t offset, std::size_t width, int& out) {
    return io::detail::int_field(rec, offset, width, out);
}

// A field of 4 columns (all 4 within the record) that holds blanks then
// digits, or blanks only: the usual field of the work files, decoded as
// one 32-bit word, with no loop or branch per character. False for any
// other field (a sign, a blank among the digits, any other character),
// which read_field reads; on a field it takes, the value is read_field's.
inline bool read_plain_field4(const char* p, int& out) {
    if constexpr (std::endian::native != std::endian::little) {
        int v = 0;
        std::size_t i = 0;
        while (i < 4 && p[i] == ' ') ++i;
        for (; i < 4; ++i) {
            const unsigned d = static_cast<unsigned char>(p[i]) - 48u;
            if (d >= 10u) return false;
            v = v * 10 + static_cast<int>(d);
        }
        out = v;
        return true;
    } else {
        std::uint32_t x;
        std::memcpy(&x, p, 4);  // the field's first column in the low byte
        // 0x80 in each byte that is a blank, exactly (no borrow between bytes).
        const std::uint32_t t = x ^ 0x20202020u;
        const std::uint32_t blank = ~(((t & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | t) & 0x80808080u;
        // 0x80 in each byte that is a digit: its high half 3 and its low half below 10.
        const std::uint32_t u = x ^ 0x30303030u;
        const std::uint32_t not_digit = (u & 0xF0F0F0F0u) | (((u & 0x0F0F0F0Fu) + 0x06060606u) & 0x10101010u);
        const std::uint32_t digit = ~(((not_digit & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | not_digit) & 0x80808080u;
        if ((blank | digit) != 0x80808080u) return false;
        // The blanks must lead: their columns, one bit each, 0, 1, 11, 111 or 1111.
        const std::uint32_t lead = (((blank >> 7) * 0x01020408u) >> 24) & 0xFu;
        if ((lead & (lead + 1)) != 0) return false;
        // A blank's low four bits are 0, as are those of "0": the digits
        // of the four columns, paired, then the pairs.
        const std::uint32_t n = x & 0x0F0F0F0Fu;
        const std::uint32_t pairs = (n * 10u + (n >> 8)) & 0x00FF00FFu;
        out = static_cast<int>((pairs & 0xFFu) * 100u + (pairs >> 16));
        return true;
    }
}

// The next record of the unit into v, each of its n fields of `width`
// columns through field(rec, offset, value). Ok: read; End: the end of the
// file, met as the engine meets it; Bad: nothing taken (the unit is no plain
// file, or the record has a malformed field and is given back): the caller
// reads it through the layout, as it would have without this path.
template <std::size_t N, typename Field>
io::Rd take_fields(int unit, std::size_t width, std::array<int, N>& v, Field field) {
    io::detail::Unit* u = io::detail::find_unit(unit);
    if (u == nullptr || !u->plain_text()) return io::Rd::Bad;
    std::string_view rec;
    const io::Rd rd = u->next_record(rec);
    if (rd != io::Rd::Ok) return rd;
    for (std::size_t k = 0; k < N; ++k) {
        if (!field(rec, k * width, v[k])) {
            u->backspace();
            return io::Rd::Bad;
        }
    }
    return io::Rd::Ok;
}

// take_fields() with the layout's fields read as the engine reads them.
template <std::size_t N>
io::Rd take(int unit, const IntLayout& layout, std::array<int, N>& v) {
    return take_fields(unit, layout.width, v, [&layout](std::string_view rec, std::size_t offset, int& out) {
        return read_field(rec, offset, layout.width, out);
    });
}

// As io::try_read(unit, layout.text, std::span(v)): through take(), or
// through the layout when take() leaves the record.
template <std::size_t N>
io::Rd try_read(int unit, const IntLayout& layout, std::array<int, N>& v) {
    const io::Rd rd = take(unit, layout, v);
    return rd == io::Rd::Bad ? io::try_read(unit, layout.text, std::span(v)) : rd;
}

// take() for a layout of fields of 4 columns ("(20I4)"): each field
// through read_plain_field4 first, read_field for the others. The same
// values and outcomes as take().
template <std::size_t N>
io::Rd take_i4(int unit, std::array<int, N>& v) {
    return take_fields(unit, 4, v, [](std::string_view rec, std::size_t offset, int& out) {
        return (offset + 4 <= rec.size() && read_plain_field4(rec.data() + offset, out)) ||
               read_field(rec, offset, 4, out);
    });
}

// As try_read(unit, layout, v) for a layout of fields of 4 columns, through
// take_i4(); any other layout goes to try_read.
template <std::size_t N>
io::Rd try_read_i4(int unit, const IntLayout& layout, std::array<int, N>& v) {
    if (layout.width != 4) return try_read(unit, layout, v);
    const io::Rd rd = take_i4(unit, v);
    return rd == io::Rd::Bad ? io::try_read(unit, layout.text, std::span(v)) : rd;
}

// The same for a layout of one field.
inline io::Rd take_one(int unit, const IntLayout& layout, int& v) {
    io::detail::Unit* u = io::detail::find_unit(unit);
    if (u == nullptr || !u->plain_text()) return io::Rd::Bad;
    std::string_view rec;
    const io::Rd rd = u->next_record(rec);
    if (rd != io::Rd::Ok) return rd;
    if (read_field(rec, 0, layout.width, v)) return io::Rd::Ok;
    u->backspace();
    return io::Rd::Bad;
}

// Writes v right-aligned in `width` columns at out, as the I descriptor
// does; false when it does not fit (the columns may then hold part of it:
// the engine writes its asterisks over them).
inline bool put_field(char* out, std::size_t width, int v) {
    char* p = out + width;
    std::uint32_t m = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    do {
        if (p == out) return false;
        *--p = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (v < 0) {
        if (p == out) return false;
        *--p = '-';
    }
    while (p > out) *--p = ' ';
    return true;
}

// One record of one field, as io::write(unit, layout.text, v) writes it;
// false, writing nothing, when the unit is no plain file or v does not fit:
// the caller writes it through the layout.
inline bool put_one(int unit, const IntLayout& layout, int v) {
    char field[12];
    if (layout.width > sizeof field || !put_field(field, layout.width, v)) return false;
    io::detail::Unit* u = io::detail::find_unit(unit);
    if (u == nullptr || !u->plain_text()) return false;
    std::memcpy(u->record_space(layout.width), field, layout.width);
    u->record_done();
    return true;
}

// tvr::read_tuce_record, the record taken straight from the unit's buffer
// when it is one line (the reclassification value and the K + 1 counts
// fit the 62 fields of the layout's group): "(I5,I8,3I4,(62I5))". A longer
// record, and any record take() would leave, is read by
// tvr::read_tuce_record itself.
inline io::Rd read_tuce_record(int unit, const tvr::TuceHead& head, tvr::TuceRecord& record) {
    constexpr std::size_t kGroupFields = 62;
    const auto values = static_cast<std::size_t>(head.keys) + 2;
    io::detail::Unit* u = io::detail::find_unit(unit);
    if (values > kGroupFields || u == nullptr || !u->plain_text())
        return tvr::read_tuce_record(unit, head, record);
    std::string_view rec;
    const io::Rd rd = u->next_record(rec);
    if (rd != io::Rd::Ok) return rd;
    int head_fields[5];
    std::array<int, kGroupFields> group;
    bool ok = read_field(rec, 0, 5, head_fields[0]) && read_field(rec, 5, 8, head_fields[1]) &&
              read_field(rec, 13, 4, head_fields[2]) && read_field(rec, 17, 4, head_fields[3]) &&
              read_field(rec, 21, 4, head_fields[4]);
    for (std::size_t k = 0; ok && k < values; ++k) ok = read_field(rec, 25 + 5 * k, 5, group[k]);
    if (ok) {
        record.uce = head_fields[0];
        record.uci_number = head_fields[1];
        record.uci_ordinal = head_fields[2];
        record.origin_class = head_fields[3];
        record.new_class = head_fields[4];
        record.value = group[0];
        record.counts.assign(group.begin() + 1, group.begin() + static_cast<std::ptrdiff_t>(values));
        return io::Rd::Ok;
    }
    u->backspace();
    return tvr::read_tuce_record(unit, head, record);
}

// tvr::write_tuce_record, the record laid straight in the unit's buffer
// when it is one line (the value and the counts fit the 62 fields of the
// layout's group) and every number fits its columns; else written by
// tvr::write_tuce_record itself.
inline void write_tuce_record(int unit, const tvr::TuceRecord& record) {
    constexpr std::size_t kGroupFields = 62;
    constexpr std::size_t kHeadColumns = 25;
    const std::size_t values = record.counts.size() + 1;
    io::detail::Unit* u = io::detail::find_unit(unit);
    if (values > kGroupFields || u == nullptr || !u->plain_text()) {
        tvr::write_tuce_record(unit, record);
        return;
    }
    std::array<char, kHeadColumns + 5 * kGroupFields> line;
    bool ok = put_field(line.data(), 5, record.uce) && put_field(line.data() + 5, 8, record.uci_number) &&
              put_field(line.data() + 13, 4, record.uci_ordinal) &&
              put_field(line.data() + 17, 4, record.origin_class) &&
              put_field(line.data() + 21, 4, record.new_class) &&
              put_field(line.data() + kHeadColumns, 5, record.value);
    for (std::size_t k = 1; ok && k < values; ++k)
        ok = put_field(line.data() + kHeadColumns + 5 * k, 5, record.counts[k - 1]);
    if (!ok) {
        tvr::write_tuce_record(unit, record);
        return;
    }
    const std::size_t width = kHeadColumns + 5 * values;
    std::memcpy(u->record_space(width), line.data(), width);
    u->record_done();
}

}  // namespace tvr::int_records
