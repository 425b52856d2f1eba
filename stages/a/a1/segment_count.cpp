// The calibrated segments of a corpus counted as the stage's first pass
// makes them, without a run: the same routines, writing no file. A check of
// the corpus before a run judges the stage's size limit by this count.

#include "stages/a/a1/tables.h"

#include "stages/common/recio.h"
#include "stages/common/stop.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace a1 {

namespace {

// The console lines of the pass (the number of each unit, the notices of
// long words) are the stage's screen: outside a run they go to a nameless
// file, not to the caller's standard output.
class QuietConsole {
public:
    QuietConsole() {
        if (!io::path_of(io::Console).empty()) return;  // sent to a file already: left there
        std::error_code e;
        std::string name = (std::filesystem::temp_directory_path(e) / "tvr_a1_count_XXXXXX").string();
        if (e) return;
        const int fd = ::mkstemp(name.data());
        if (fd < 0) return;
        ::close(fd);
        try {
            io::redirect_console(name);
            quiet_ = true;
        } catch (const StageStop&) {
        }
        ::unlink(name.c_str());
    }
    ~QuietConsole() {
        if (quiet_) io::close(io::Console);
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    bool quiet_ = false;
};

}  // namespace

SegmentCount count_calibrated_segments(std::string text, const CharTable& cdb, int A12,
                                       const CodingTables* coding, std::vector<std::size_t> added) {
    A1Tables t;
    t.A12 = A12 >= 0 && A12 < static_cast<int>(kEndMarks.size()) ? A12 : 0;
    t.end_mark = kEndMarks[static_cast<std::size_t>(t.A12)];
    t.cdb = cdb;
    if (coding) use_coding(t, *coding);
    t.calibrator = std::make_shared<Calibrator>(t, kNoOutput);
    SegmentJoiner joiner(t, 7, false);
    t.joiner = &joiner;
    CorpusLines corpus(std::move(text), std::move(added));
    SegmentCount n;
    {
        QuietConsole quiet;
        try {
            first_pass(t, corpus);
            joiner.take_held(false);
            joiner.flush();
            t.calibrator->finish();
        } catch (const StageStop& stop) {
            if (t.calibrated_segments >= kMaxSegmentNumber) {
                n.over_limit = true;
                n.line = std::max(1, corpus.number());
            } else {
                n.other_stop = stop.message();
            }
        }
    }
    n.segments = t.calibrated_segments;
    return n;
}

std::optional<CodingTables> load_coding(const std::string& cod_path, const std::string& loc_path, int A11) {
    // The records of a table as the stage reads them.
    const auto records = [](const std::string& path) {
        io::open(units::kTable, path, io::kWordsByHand);
        std::vector<std::string> lines;
        std::string line;
        while (io::try_read(units::kTable, "(a)", line) == io::Rd::Ok) lines.push_back(line);
        io::close(units::kTable);
        return lines;
    };
    QuietConsole quiet;  // a locution the stage leaves out is said on its screen
    try {
        CodingTables coding;
        coding.cod = parse_cod(records(cod_path), A11);
        coding.A11 = A11;
        coding.loc = parse_loc(records(loc_path));
        return coding;
    } catch (const StageStop&) {
        io::close(units::kTable);
        return std::nullopt;
    }
}

}  // namespace a1
