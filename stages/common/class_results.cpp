/*
 * Writes the "C2_TUCE." table and reads it back, one head followed by its records. A reader needs
 * the head first, because its K decides how many counts are asked of each record.
 */
#include "stages/common/class_results.h"

namespace tvr {

bool is_classification_id(std::string_view id) { return !id.empty() && id[0] >= '1' && id[0] <= '9'; }

namespace {
constexpr std::string_view kHeadLayout = "(3i12/a/63i8)";
constexpr std::string_view kRecordLayout = "(I5,I8,3I4,(62I5))";
}  // namespace

void write_tuce_head(int unit, const TuceHead& head) {
    io::write(unit, kHeadLayout, head.keys, head.units, head.total, head.key_codes, head.key_totals);
}

void write_tuce_record(int unit, const TuceRecord& record) {
    // The value and the counts go out as one list, so that the repeated group "(62I5)" wraps them
    // together over continuation lines.
    std::vector<int> values;
    values.reserve(record.counts.size() + 1);
    values.push_back(record.value);
    values.insert(values.end(), record.counts.begin(), record.counts.end());
    io::write(unit, kRecordLayout, record.uce, record.uci_number, record.uci_ordinal, record.origin_class,
              record.new_class, values);
}

// `head` is assigned only once all three reads have succeeded; any other result leaves it as it
// was.
io::Rd read_tuce_head(int unit, TuceHead& head) {
    int keys = 0, units = 0, total = 0;
    if (io::Rd rd = io::try_read(unit, "(3i12)", keys, units, total); rd != io::Rd::Ok) return rd;
    // K sizes the vector of totals below, so it is checked first.
    if (keys < 0 || keys > kMaxClassKeys) return io::Rd::Bad;
    std::string codes;
    if (io::Rd rd = io::try_read(unit, "(a)", codes); rd != io::Rd::Ok) return rd;
    std::vector<int> totals(static_cast<std::size_t>(keys) + 1);
    if (io::Rd rd = io::try_read(unit, "(63i8)", totals); rd != io::Rd::Ok) return rd;
    head.keys = keys;
    head.units = units;
    head.total = total;
    head.key_codes = codes.substr(0, std::min<std::size_t>(codes.size(), keys));
    head.key_totals = std::move(totals);
    return io::Rd::Ok;
}

io::Rd read_tuce_record(int unit, const TuceHead& head, TuceRecord& record) {
    // One reclassification value plus keys 0 to K: K = 61 gives 63 values, one more than a line
    // holds.
    std::vector<int> values(static_cast<std::size_t>(head.keys) + 2);
    io::Rd rd = io::try_read(unit, kRecordLayout, record.uce, record.uci_number, record.uci_ordinal,
                             record.origin_class, record.new_class, values);
    if (rd != io::Rd::Ok) return rd;
    record.value = values[0];
    record.counts.assign(values.begin() + 1, values.end());
    return io::Rd::Ok;
}

}  // namespace tvr
