#include "stages/d/d3/inputs.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>

#include "stages/c/shared/int_records.h"
#include "stages/common/class_results.h"
#include "stages/common/recio.h"

namespace d3 {

std::vector<DicRow> read_dicb(const std::string& path) {
    io::open(units::kDicb, path, io::Status::Old);
    std::vector<DicRow> dic;
    // Room for the most lines the file can hold (33 columns and a line end
    // at least), from its size: reserved once, the rows are not copied into
    // fresh memory as the table grows.
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (!ec) dic.reserve(static_cast<std::size_t>(bytes / 34));
    DicRow row;
    io::Text word(19);
    std::array<int, kMaxClasses> counts{};
    char key12 = ' ';
    while (io::read_more(units::kDicb, "(2I4,A1,A1,I1,2A1,1X,A19,1X,62I5)", row.line, row.freq, row.type,
                         row.best, row.level, key12, row.key, word, std::span(counts))) {
        if (row.type == ' ') row.type = 'a';
        row.word = word.str();
        // A line holds the counts of the analysis's classes, the others 0:
        // the row keeps them up to the last that is not.
        std::size_t kept = counts.size();
        while (kept > 0 && counts[kept - 1] == 0) --kept;
        row.counts.assign(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(kept));
        dic.push_back(std::move(row));
    }
    io::close(units::kDicb);
    return dic;
}

void read_rprof(const std::string& path, D3Inputs& in) {
    io::open(units::kRprof, path, io::Status::Old);
    std::array<int, kMaxClasses> counts{};
    io::read(units::kRprof, "(/i4,62(i4,1x))", in.classes, std::span(counts));
    io::close(units::kRprof);
    const int n = std::clamp(in.classes, 0, kMaxClasses);
    in.class_uce.assign(counts.begin(), counts.begin() + n);
}

namespace {
// The records of "B1_donn.0", straight from the unit's buffer.
constexpr tvr::int_records::IntLayout kDonn0Layout{"(20I4)", 4};
}  // namespace

std::vector<TuceRow> read_tuce(const std::string& path) {
    io::open(units::kTuce, path, io::Status::Old);
    std::vector<TuceRow> rows;
    tvr::TuceHead head;
    if (tvr::read_tuce_head(units::kTuce, head) == io::Rd::Ok) {
        // Room for as many records as the file's size allows (each takes
        // its head and the value and counts in full columns): reserved once.
        std::error_code ec;
        const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
        const std::uintmax_t record_bytes = 26 + 5 * (static_cast<std::uintmax_t>(std::max(head.keys, 0)) + 2);
        if (!ec) rows.reserve(static_cast<std::size_t>(bytes / record_bytes));
        tvr::TuceRecord record;
        while (tvr::int_records::read_tuce_record(units::kTuce, head, record) == io::Rd::Ok)
            rows.push_back(TuceRow{record.uce, record.origin_class, record.new_class, record.value});
    }
    io::close(units::kTuce);
    return rows;
}

void DonnTable::add(int u, std::span<const int> record_lines) {
    for (int x : record_lines)
        if (x >= 1 && x <= kMaxWordLine) line.push_back(static_cast<std::uint16_t>(x));
    uce.push_back(u);
    start.push_back(static_cast<int>(line.size()));
}

DonnTable read_donn0(const std::string& path) {
    io::open(units::kDonn0, path, io::Status::Old);
    DonnTable t;
    // Room for the most the file can hold, from its size: a field takes 4
    // columns, a record at least a line of 3 fields. Reserved once, only
    // what is filled is ever touched; growing by doubling would copy the
    // lines into fresh memory again and again.
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (!ec) {
        t.line.reserve(static_cast<std::size_t>(bytes / 4));
        t.uce.reserve(static_cast<std::size_t>(bytes / 13));
        t.start.reserve(static_cast<std::size_t>(bytes / 13) + 1);
    }
    std::array<int, 20> v{};
    if (tvr::int_records::try_read_i4(units::kDonn0, kDonn0Layout, v) == io::Rd::Ok) {
        auto keep = [&t](int x) {
            if (x >= 1 && x <= kMaxWordLine) t.line.push_back(static_cast<std::uint16_t>(x));
        };
        for (;;) {
            if (tvr::int_records::try_read_i4(units::kDonn0, kDonn0Layout, v) != io::Rd::Ok) break;
            const std::size_t mark = t.line.size();
            const int uce = v[1];
            int left = std::max(v[2], 0);
            for (int p = 3; p < 20 && left > 0; ++p, --left) keep(v[p]);
            bool whole = true;
            while (left > 0) {
                if (tvr::int_records::try_read_i4(units::kDonn0, kDonn0Layout, v) != io::Rd::Ok) {
                    whole = false;
                    break;
                }
                for (int p = 0; p < 20 && left > 0; ++p, --left) keep(v[p]);
            }
            if (!whole) {
                // A record cut short is not taken.
                t.line.resize(mark);
                break;
            }
            t.uce.push_back(uce);
            t.start.push_back(static_cast<int>(t.line.size()));
        }
    }
    io::close(units::kDonn0);
    return t;
}

}  // namespace d3
