/*
 * Builds linked lists in memory as numbered records, walks them, and moves them to and from
 * fixed-length record files. Both builders set aside the head records first and append element
 * records behind them, so a record's position in the vector is its number, in memory and in the
 * file alike. Elements are added first, then finish hands the records over and leaves the builder
 * spent. A zero in either field ends a walk, so 0 cannot serve as an element.
 */
#include "stages/d/d4/index_lists.h"

#include "stages/common/recio.h"
#include "stages/common/units.h"

#include <algorithm>
#include <string_view>

namespace ind {

namespace {
constexpr int kListUnit = 47;

}  // namespace

ListBuilder::ListBuilder(int heads)
    : heads_(heads),
      records_(static_cast<std::size_t>(heads) + 1),
      last_(static_cast<std::size_t>(heads) + 1, 0) {}

// Fills the record that was waiting for this list and appends an empty one to wait next. With 2
// heads, add(1, 7) puts {7, 3} in record 1, and add(1, 9) then puts {9, 4} in record 3. Lists may
// be fed in mixed order, since each has its own waiting record.
void ListBuilder::add(int list, int element) {
    const int at = last_[list] != 0 ? last_[list] : list;
    const int next = static_cast<int>(records_.size());
    records_.push_back({});
    records_[at] = {element, next};
    last_[list] = next;
}

ListRecords ListBuilder::finish() {
    for (int r = 1; r <= heads_; ++r) {
        if (last_[r] != 0) records_[last_[r]] = {0, 0};
    }
    return std::move(records_);
}

UnitListBuilder::UnitListBuilder(int units) : units_(units), records_(static_cast<std::size_t>(units) + 1) {}

void UnitListBuilder::reserve(std::size_t elements) { records_.reserve(records_.size() + elements); }

void ListBuilder::reserve(std::size_t elements) { records_.reserve(records_.size() + elements); }

// With 2 units, add(1, 5, {7, 9}) gives head {5, 3}, then {7, 4}, {9, 5} and {0, 0} in records 3
// to 5. With no elements the head still names an end record, so walk returns a nonzero head value
// alone, whereas after add_empty it returns nothing.
void UnitListBuilder::add(int unit, int head_value, const std::vector<int>& elements) {
    int record = static_cast<int>(records_.size());
    records_[unit] = {head_value, record};
    for (int e : elements) {
        records_.push_back({e, record + 1});
        ++record;
    }
    records_.push_back({0, 0});
}

void UnitListBuilder::add_empty(int unit, int head_value) { records_[unit] = {head_value, 0}; }

ListRecords UnitListBuilder::finish() {
    if (records_.size() < static_cast<std::size_t>(units_) + 1) records_.resize(units_ + 1);
    return std::move(records_);
}

std::vector<int> walk(const ListRecords& records, int head) {
    std::vector<int> values;
    const int n = static_cast<int>(records.size()) - 1;
    if (head < 1 || head > n) return values;
    int r = head;
    // A well-formed chain never visits more records than the file holds.
    for (int steps = 0; steps <= n; ++steps) {
        const ListRecord& rec = records[r];
        if (rec.value == 0 || rec.next == 0) break;
        values.push_back(rec.value);
        if (rec.next < 1 || rec.next > n) break;
        r = rec.next;
    }
    return values;
}

namespace {

// Right-aligned in `width` columns; a value too wide for them is asterisks,
// as the layouts write it.
void put_int(char* at, int width, int value) {
    char digits[16];
    int n = 0;
    // Negating in unsigned arithmetic keeps the lowest int from overflowing. Digits come out last
    // first and are laid down from the right: 42 in width 4 gives two blanks and 42, while 12345
    // gives four asterisks.
    unsigned long v = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0) digits[n++] = '-';
    if (n > width) {
        std::fill(at, at + width, '*');
        return;
    }
    std::fill(at, at + width - n, ' ');
    for (int i = 0; i < n; ++i) at[width - 1 - i] = digits[i];
}

// The integer of a fixed field: blanks ignored, a blank field 0; false when
// the field holds anything else.
bool get_int(std::string_view field, int& value) {
    long v = 0;
    bool negative = false, digits = false;
    for (char c : field) {
        if (c == ' ') continue;
        if (c == '-' && !digits && !negative) {
            negative = true;
        } else if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            digits = true;
            // Checked after each digit, so the value stays within a 32-bit int however long the
            // field is.
            if (v > 1000000000L) return false;
        } else {
            return false;
        }
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

}  // namespace

void write_list_file(const std::string& path, const ListRecords& records, int width_value, int width_next) {
    // Every record is written, in order, and fills its length exactly: the
    // sequential lines are the direct-access records, without a seek apiece.
    io::open(kListUnit, path, io::Status::Replace);
    io::detail::Unit& unit = io::detail::unit(kListUnit);
    std::string line(static_cast<std::size_t>(width_value + width_next), ' ');
    for (std::size_t r = 1; r < records.size(); ++r) {
        put_int(line.data(), width_value, records[r].value);
        put_int(line.data() + width_value, width_next, records[r].next);
        unit.put_record(line);
    }
    io::close(kListUnit);
}

bool read_list_file(const std::string& path, int width_value, int width_next, ListRecords& records) {
    records.assign(1, ListRecord{});
    if (!io::try_open(kListUnit, path, {.status = io::Status::Old})) return false;
    io::detail::Unit& unit = io::detail::unit(kListUnit);
    const std::size_t wv = static_cast<std::size_t>(width_value), wn = static_cast<std::size_t>(width_next);
    std::string_view rec;
    std::string padded;
    while (unit.next_record(rec) == io::Rd::Ok) {
        if (rec.size() < wv + wn) {
            padded.assign(rec);
            padded.resize(wv + wn, ' ');
            rec = padded;
        }
        ListRecord r;
        // One bad field voids the whole record, but an entry is still added, because skipping it
        // would shift the record numbers that the links refer to.
        if (!get_int(rec.substr(0, wv), r.value) || !get_int(rec.substr(wv, wn), r.next)) r = {};
        records.push_back(r);
    }
    io::close(kListUnit);
    return true;
}

}  // namespace ind
