#include "stages/d/d3/inputs.h"

#include <algorithm>
#include <array>
#include <span>

#include "stages/c/shared/int_records.h"
#include "stages/common/class_results.h"
#include "stages/common/recio.h"

namespace d3 {

std::vector<DicRow> read_dicb(const std::string& path) {
    io::open(units::kDicb, path, io::Status::Old);
    std::vector<DicRow> dic;
    DicRow row;
    io::Text word(19);
    std::array<int, kMaxClasses> counts{};
    char key12 = ' ';
    while (io::read_more(units::kDicb, "(2I4,A1,A1,I1,2A1,1X,A19,1X,62I5)", row.line, row.freq, row.type,
                         row.best, row.level, key12, row.key, word, std::span(counts))) {
        if (row.type == ' ') row.type = 'a';
        row.word = word.str();
        row.counts.assign(counts.begin(), counts.end());
        dic.push_back(row);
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
        tvr::TuceRecord record;
        while (tvr::int_records::read_tuce_record(units::kTuce, head, record) == io::Rd::Ok)
            rows.push_back(TuceRow{record.uce, record.origin_class, record.new_class, record.value});
    }
    io::close(units::kTuce);
    return rows;
}

std::vector<DonnRow> read_donn0(const std::string& path) {
    io::open(units::kDonn0, path, io::Status::Old);
    std::vector<DonnRow> rows;
    std::array<int, 20> v{};
    if (tvr::int_records::try_read(units::kDonn0, kDonn0Layout, v) == io::Rd::Ok) {
        for (;;) {
            if (tvr::int_records::try_read(units::kDonn0, kDonn0Layout, v) != io::Rd::Ok) break;
            DonnRow rec;
            rec.uce = v[1];
            int left = std::max(v[2], 0);
            for (int p = 3; p < 20 && left > 0; ++p, --left) rec.lines.push_back(v[p]);
            bool whole = true;
            while (left > 0) {
                if (tvr::int_records::try_read(units::kDonn0, kDonn0Layout, v) != io::Rd::Ok) {
                    whole = false;
                    break;
                }
                for (int p = 0; p < 20 && left > 0; ++p, --left) rec.lines.push_back(v[p]);
            }
            if (!whole) break;
            rows.push_back(std::move(rec));
        }
    }
    io::close(units::kDonn0);
    return rows;
}

}  // namespace d3
