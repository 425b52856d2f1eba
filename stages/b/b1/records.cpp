#include "stages/b/b1/records.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "stages/common/fields.h"
#include "stages/common/units.h"

namespace b1 {

RecordReader::RecordReader(int unit) : unit_(unit), u_(&io::detail::unit(unit)) {}

bool RecordReader::other_field(std::size_t first, std::size_t width, int& value) const {
    // A field within the record, digits right-aligned after blanks.
    if (width <= 9 && first >= 1 && first - 1 + width <= rec_.size()) {
        const char* p = rec_.data() + (first - 1);
        if (io::detail::digits_field(p, width, value)) return true;
        const char* const end = p + width;
        while (p < end && *p == ' ') ++p;
        if (p == end) {
            value = 0;
            return true;
        }
        const bool negative = *p == '-';
        if (negative) ++p;
        const char* d = p;
        int v = 0;
        while (d < end && static_cast<unsigned>(*d - '0') < 10) v = v * 10 + (*d++ - '0');
        if (d == end && d > p) {
            value = negative ? -v : v;
            return true;
        }
    }
    return any_field(first, width, value);
}

bool RecordReader::any_field(std::size_t first, std::size_t width, int& value) const {
    std::string_view f;
    if (first - 1 < rec_.size()) f = rec_.substr(first - 1, width);
    // The common case, right-aligned digits after blanks, without the
    // general parser.
    std::size_t i = 0;
    while (i < f.size() && f[i] == ' ') ++i;
    if (i == f.size()) {
        value = 0;
        return true;
    }
    bool neg = false;
    if (f[i] == '-') {
        neg = true;
        ++i;
    }
    std::int64_t v = 0;
    std::size_t j = i;
    while (j < f.size() && f[j] >= '0' && f[j] <= '9' && v < 100000000000LL) v = v * 10 + (f[j++] - '0');
    if (j == f.size() && j > i) {
        if (v > INT32_MAX) return false;
        value = static_cast<int>(neg ? -v : v);
        return true;
    }
    std::int64_t w = 0;
    if (!io::detail::parse_int(f, w) || w > INT32_MAX || w < INT32_MIN) return false;
    value = static_cast<int>(w);
    return true;
}

void RecordReader::bad() const { io::stop_on(unit_, io::Rd::Bad); }

IntFields::IntFields(int unit, int width, int per_line)
    : in_(unit), width_(width), per_line_(per_line), col_(per_line) {}

io::Rd IntFields::read(int n, int* out) {
    new_read();
    for (int i = 0; i < n; ++i) {
        const io::Rd r = get(out[i]);
        if (r != io::Rd::Ok) return r;
    }
    if (n == 0 && !in_.next()) return io::Rd::End;
    return io::Rd::Ok;
}

io::Rd read_counted_table(int unit, int width, int limit, std::vector<int>& values, int& count) {
    IntFields in(unit, width);
    count = 0;
    io::Rd r = in.get(count);
    if (r != io::Rd::Ok) return r;
    if (count < 0 || count > limit) return io::Rd::Bad;
    values.assign(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        if ((r = in.get(values[static_cast<std::size_t>(i)])) != io::Rd::Ok) return r;
    return io::Rd::Ok;
}

namespace {

// The number of decimal digits of u.
int digits(unsigned u) {
    static constexpr unsigned kPowers[] = {1u,      10u,      100u,      1000u,      10000u,
                                           100000u, 1000000u, 10000000u, 100000000u, 1000000000u};
    int d = 1;
    while (d < 10 && u >= kPowers[d]) ++d;
    return d;
}

// "   0" to "9999": every value below 10000 right-aligned in four columns,
// the most frequent case of the stage's records. Made by the compiler: no
// test of a first use at each value.
constexpr std::array<char, 40000> make_four_columns() {
    std::array<char, 40000> t{};
    for (int v = 0; v < 10000; ++v) {
        std::size_t p = 4 * static_cast<std::size_t>(v) + 4;
        int u = v;
        do {
            t[--p] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u > 0);
        while (p > 4 * static_cast<std::size_t>(v)) t[--p] = ' ';
    }
    return t;
}
constexpr std::array<char, 40000> kFourColumns = make_four_columns();

// Two digits a step: half the divisions of a digit at a time.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A value of 10000 to 9999999 in seven columns, as a pair of words of
// "B1_cple" is: the high part (1 to 999) in the three columns of its table
// entry that hold it, then the four low digits by pairs.
inline void put_seven(char* out, int v) {
    const auto u = static_cast<unsigned>(v);
    const unsigned high = u / 10000, low = u % 10000;
    std::memcpy(out, kFourColumns.data() + 4 * high + 1, 3);
    std::memcpy(out + 3, kPairs + 2 * (low / 100), 2);
    std::memcpy(out + 5, kPairs + 2 * (low % 100), 2);
}

// put() for the values it does not lay itself.
void put_other(char* out, int w, int v) {
    if (w == 7 && v >= 10000 && v < 10000000) {
        put_seven(out, v);
        return;
    }
    if (v < 0 && v > -10000 && w >= 5) {
        // The u.c.e. numbers that head the pairs of "B1_cple": the digits
        // from the table, the sign just before them.
        const auto u = 0u - static_cast<unsigned>(v);
        for (int i = 0; i < w - 4; ++i) out[i] = ' ';
        std::memcpy(out + w - 4, kFourColumns.data() + 4 * u, 4);
        const int d = u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : 4;
        out[w - 1 - d] = '-';
        return;
    }
    if (v >= 10000 && v < 100000000) {
        // The four low digits by pairs, the high ones (1 to 9999) from the
        // table: the pairs of words of "B1_cple" are all of this kind.
        const auto u = static_cast<unsigned>(v);
        const unsigned high = u / 10000, low = u % 10000;
        const int high_digits = high < 10 ? 1 : high < 100 ? 2 : high < 1000 ? 3 : 4;
        if (high_digits + 4 <= w) {
            char* p = out + w - 4;
            std::memcpy(p, kPairs + 2 * (low / 100), 2);
            std::memcpy(p + 2, kPairs + 2 * (low % 100), 2);
            // The high part's four columns from the table: the blanks
            // before its digits are the field's.
            const char* h = kFourColumns.data() + 4 * high;
            if (w >= 8) {
                std::memcpy(p - 4, h, 4);
                for (char* b = out; b < p - 4; ++b) *b = ' ';
            } else {
                for (int i = 0; i < w - 4; ++i) out[i] = h[8 - w + i];
            }
            return;
        }
    }
    const bool negative = v < 0;
    unsigned u = negative ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    if (digits(u) + (negative ? 1 : 0) > w) {
        for (int i = 0; i < w; ++i) out[i] = '*';
        return;
    }
    char* p = out + w;
    while (u >= 100) {
        const unsigned pair = u % 100;
        u /= 100;
        *--p = kPairs[2 * pair + 1];
        *--p = kPairs[2 * pair];
    }
    if (u >= 10) {
        *--p = kPairs[2 * u + 1];
        *--p = kPairs[2 * u];
    } else {
        *--p = static_cast<char>('0' + u);
    }
    if (negative) *--p = '-';
    while (p > out) *--p = ' ';
}

// v right-aligned in the w columns at out, or w asterisks when it does not
// fit: the digits are written from the right, in place. The most frequent
// case inline, the others in put_other().
inline void put(char* out, int w, int v) {
    if (static_cast<unsigned>(v) < 10000u && w >= 4) {
        // A few blanks at most: a loop rather than a call.
        for (int i = 0; i < w - 4; ++i) out[i] = ' ';
        std::memcpy(out + w - 4, kFourColumns.data() + 4 * v, 4);
        return;
    }
    put_other(out, w, v);
}

}  // namespace

void put_field(char* out, int width, int value) { put(out, width, value); }

void write_ints(int unit, int width, std::initializer_list<std::span<const int>> parts) {
    io::detail::Unit& u = io::detail::unit(unit);
    // A file's records are made in its buffer, without a copy.
    const bool in_place = u.plain_text();
    const auto w = static_cast<std::size_t>(width);
    std::size_t total = 0;
    for (std::span<const int> p : parts) total += p.size();
    const std::span<const int>* part = parts.begin();
    std::size_t at = 0;  // the next value is (*part)[at]
    std::string line;
    std::size_t done = 0;
    do {
        const std::size_t n = std::min<std::size_t>(20, total - done);
        const std::size_t size = n * w;
        char* out = in_place ? u.record_space(size) : (line.resize(size), line.data());
        for (std::size_t k = 0; k < n;) {
            while (at == part->size()) {
                ++part;
                at = 0;
            }
            const std::size_t take = std::min(n - k, part->size() - at);
            const int* v = part->data() + at;
            for (std::size_t i = 0; i < take; ++i) put(out + (k + i) * w, width, v[i]);
            k += take;
            at += take;
        }
        if (in_place)
            u.record_done();
        else
            u.put_record(line);
        done += n;
    } while (done < total);
}

void write_ints(int unit, int width, std::span<const int> values) { write_ints(unit, width, {values}); }

void write_int(int unit, int width, int value) {
    char field[16];
    put(field, width, value);
    // The unit found inline: B1_cple takes a million such records.
    io::detail::Unit* u = io::detail::find_unit(unit);
    (u != nullptr ? *u : io::detail::unit(unit)).put_record(std::string_view(field, static_cast<std::size_t>(width)));
}

void write_fields(int unit, std::string_view layout, std::span<const int> widths, std::span<const int> values) {
    io::detail::Unit* u = io::detail::find_unit(unit);
    if (u == nullptr || !u->plain_text()) {
        io::write(unit, layout, values);
        return;
    }
    std::size_t size = 0;
    for (int w : widths) size += static_cast<std::size_t>(w);
    char* out = u->record_space(size);
    for (std::size_t k = 0; k < widths.size(); ++k) {
        put(out, widths[k], values[k]);
        out += widths[k];
    }
    u->record_done();
}

void write_pair_records(int unit, int head, std::span<const int> words, int base) {
    constexpr int kWidth = 7;
    io::detail::Unit* found = io::detail::find_unit(unit);
    io::detail::Unit& u = found != nullptr ? *found : io::detail::unit(unit);
    if (!u.plain_text()) {
        write_int(unit, kWidth, head);
        for (std::size_t p = 0; p + 1 < words.size(); ++p) write_int(unit, kWidth, words[p] * base + words[p + 1]);
        return;
    }
    // Each record made in the file's buffer, its value computed there: a
    // million of them on a large corpus.
    put(u.record_space(kWidth), kWidth, head);
    u.record_done();
    for (std::size_t p = 0; p + 1 < words.size(); ++p) {
        const int v = words[p] * base + words[p + 1];
        char* const out = u.record_space(kWidth);
        if (v >= 10000 && v < 10000000)
            put_seven(out, v);  // nearly every pair
        else
            put(out, kWidth, v);
        u.record_done();
    }
}

}  // namespace b1
