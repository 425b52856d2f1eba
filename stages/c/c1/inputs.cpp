/*
 * Reads fixed-width integer tables into vectors indexed from 1, with entry 0 as filler.
 * read_values and read_counted handle the record layout and report failures as a status, which
 * read_nuce and read_rcdh turn into a stop naming the file. read_table_counts instead leaves 0 for
 * whatever it cannot read.
 */
#include "stages/c/c1/inputs.h"

#include <algorithm>
#include <array>

#include "stages/c/c1/c1.h"

namespace c1 {

io::Rd read_values(int unit, std::string_view layout, int per_line, int count, std::vector<int>& values) {
    std::vector<int> line(static_cast<std::size_t>(per_line));
    int left = std::max(count, 0);
    // The values' room taken once: growing by doubling would copy them
    // into fresh memory again and again.
    values.reserve(values.size() + static_cast<std::size_t>(left));
    // Values are appended, so callers clear or seed the vector themselves. A count of 45 at 20 a
    // line takes 20, 20 and 5.
    do {
        const io::Rd r = io::try_read(unit, layout, std::span(line));
        if (r != io::Rd::Ok) return r;
        const int take = std::min(left, per_line);
        values.insert(values.end(), line.begin(), line.begin() + take);
        left -= take;
    } while (left > 0);
    return io::Rd::Ok;
}

io::Rd read_counted(int unit, std::string_view layout, int per_line, int limit, std::vector<int>& values) {
    std::vector<int> line(static_cast<std::size_t>(per_line));
    const io::Rd r = io::try_read(unit, layout, std::span(line));
    if (r != io::Rd::Ok) return r;
    const int count = line[0];
    if (count < 0 || count > limit) return io::Rd::Bad;
    // The count uses up one field of the first record: at 20 a line, 25 values come as 19 here and
    // 6 from read_values.
    const int first = std::min(count, per_line - 1);
    values.reserve(static_cast<std::size_t>(count));
    values.assign(line.begin() + 1, line.begin() + 1 + first);
    // Called only when values remain, because read_values consumes a record even for a count of 0.
    if (count > first) return read_values(unit, layout, per_line, count - first, values);
    return io::Rd::Ok;
}

namespace {

[[noreturn]] void malformed(std::string_view name) { stop("### C1: Erreur dans " + std::string(name)); }

}  // namespace

NuceTable read_nuce(int unit, std::string_view name) {
    io::rewind(unit);
    NuceTable t;
    std::vector<int> values;
    if (read_counted(unit, "(20I4)", 20, kMaxUce, values) != io::Rd::Ok) malformed(name);
    t.nuce = static_cast<int>(values.size());
    t.uc_of_uce.reserve(values.size() + 1);
    t.uc_of_uce.assign(1, 0);
    t.uc_of_uce.insert(t.uc_of_uce.end(), values.begin(), values.end());
    return t;
}

TableCounts read_table_counts(const std::string& folder, char s, int nuce_unit) {
    TableCounts counts;
    io::OpenOptions old;
    old.status = io::Status::Old;
    if (io::try_open(units::kDonn, folder + std::string(names::kDonnIn) + s, old)) {
        std::array<int, 4> head{};
        if (io::try_read(units::kDonn, "(4I4)", std::span(head)) == io::Rd::Ok) counts.words = head[3];
        io::close(units::kDonn);
    }
    io::rewind(nuce_unit);
    std::vector<int> ucs;
    if (read_counted(nuce_unit, "(20I4)", 20, kMaxUce, ucs) == io::Rd::Ok && !ucs.empty())
        counts.ucs = *std::max_element(ucs.begin(), ucs.end());
    // Leaves the shared unit at its start, as it was on entry to the count, for whoever reads it
    // next.
    io::rewind(nuce_unit);
    return counts;
}

Cdh read_rcdh(int unit, std::string_view name) {
    io::rewind(unit);
    Cdh t;
    if (io::try_read(unit, "(I4)", t.classified) != io::Rd::Ok || t.classified < 0 ||
        t.classified > kMaxUc + 1)
        malformed(name);
    std::vector<int> pairs;
    // Ten pairs a record, u.c. first and node second; an empty classification still has one record
    // to pass over before the parents.
    if (read_values(unit, "(20I4)", 20, 2 * t.classified, pairs) != io::Rd::Ok) malformed(name);
    std::vector<int> parents;
    if (read_counted(unit, "(40I2)", 40, kMaxNodeTable, parents) != io::Rd::Ok || parents.empty())
        malformed(name);
    t.m = static_cast<int>(parents.size());
    t.parent.assign(1, 0);
    t.parent.insert(t.parent.end(), parents.begin(), parents.end());
    // Requiring each parent to be numbered above its node rules out loops, so any climb ends at
    // root m.
    for (int j = 1; j < t.m; ++j)
        if (t.parent[j] <= j || t.parent[j] > t.m) malformed(name);
    if (t.parent[t.m] != 0) malformed(name);
    t.node_of_uc.assign(kMaxUc + 1, 0);
    for (int p = 0; p < t.classified; ++p) {
        const int uc = pairs[2 * p];
        const int node = pairs[2 * p + 1];
        if (uc < 0 || uc > kMaxUc || node < 0 || node > t.m) malformed(name);
        // If a u.c. appears twice, its last pair wins.
        t.node_of_uc[uc] = node;
    }
    return t;
}

}  // namespace c1
