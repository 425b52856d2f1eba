#include "stages/d/d4/index_lists.h"

#include "stages/common/recio.h"

#include <string_view>

namespace ind {

namespace {
constexpr int kListUnit = 47;

std::string record_layout(int width_value, int width_next) {
    return "(i" + std::to_string(width_value) + ",i" + std::to_string(width_next) + ")";
}
}  // namespace

ListBuilder::ListBuilder(int heads)
    : heads_(heads), records_(static_cast<std::size_t>(heads) + 1), last_(static_cast<std::size_t>(heads) + 1, 0) {}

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

void write_list_file(const std::string& path, const ListRecords& records, int width_value, int width_next) {
    // Every record is written, in order, and fills its length exactly: the
    // sequential lines are the direct-access records, without a seek apiece.
    const std::string layout = record_layout(width_value, width_next);
    io::open(kListUnit, path, io::Status::Replace);
    for (std::size_t r = 1; r < records.size(); ++r) io::write(kListUnit, layout, records[r].value, records[r].next);
    io::close(kListUnit);
}

bool read_list_file(const std::string& path, int width_value, int width_next, ListRecords& records) {
    records.assign(1, ListRecord{});
    if (!io::try_open(kListUnit, path, {.status = io::Status::Old})) return false;
    const std::string layout = record_layout(width_value, width_next);
    ListRecord rec;
    for (;;) {
        rec = {};
        const io::Rd rd = io::try_read(kListUnit, layout, rec.value, rec.next);
        if (rd == io::Rd::End) break;
        if (rd == io::Rd::Bad) rec = {};
        records.push_back(rec);
    }
    io::close(kListUnit);
    return true;
}

}  // namespace ind
