/*
 * Writes small input files for the repeated-segment works into a sandbox and runs one work on them
 * in process. SetUp() lays down the run, its parameters and a trace; a test then adds the
 * dictionary, couples, classes or starred lines its work reads, calls run(), and looks at the
 * output files or stop_message().
 */
#include "d2_fixtures.h"

#include "platform/cp1252.h"
#include "stages/common/class_results.h"
#include "stages/common/recio.h"
#include "stages/d/d2/stage.h"

namespace d2test {

std::string cp(const char* utf8) { return cp1252::from_source(utf8); }

void D2Test::SetUp() {
    box.write_batch_run();
    set_c12("121");
    set_d21(0);
    write_trace({});
}

void D2Test::set_par_line(const std::string& key, const std::string& rest) {
    ASSERT_TRUE(box.set_par_line(key + rest)) << key;
}

// The identifier follows a four-column number and three blanks: "121" gives "C1   0   121".
void D2Test::set_c12(const std::string& c12) { set_par_line("C1", io::format("(i4,3x,a)", 0, c12)); }

void D2Test::set_d21(int d21) { set_par_line("D2", io::format("(i4)", d21)); }

void D2Test::write_trace(const std::vector<std::string>& lines) {
    // The line of operation "B1" heads the list whatever the caller passes, even nothing.
    std::vector<std::string> all{tvr::testing::StageSandbox::operation_trace_line("B1")};
    all.insert(all.end(), lines.begin(), lines.end());
    box.write_lines("TVR_t_essai.pl", all);
}

void D2Test::write_dicb(const std::vector<std::string>& words) {
    std::vector<std::string> dic;
    int n = 0;
    for (const std::string& w : words) {
        ++n;
        // The fields before the word take 14 columns, so it starts in column 15.
        dic.push_back(io::format("(2I4,A1,A4,1X,A)", n, 10, "a", "    ", w));
    }
    // One starred entry closes the dictionary, numbered just after the last word.
    dic.push_back(io::format("(2I4,A1,A4,1X,A)", n + 1, 10, "s", "    ", "*var_a"));
    box.write_lines(analysis("B1_DICB"), dic);
}

void D2Test::write_dicb(int n) {
    std::vector<std::string> words;
    for (int i = 1; i <= n; ++i) words.push_back("mot" + std::to_string(i));
    write_dicb(words);
}

// The count announced in the trace is a separate argument, so it can differ from the number of
// couples written.
void D2Test::write_couples_listed(const std::vector<Phrase>& phrases, int listed) {
    std::string text;
    for (const Phrase& p : phrases) {
        // Fewer than two words make no couple, so such a phrase gets no chain heading either.
        if (p.words.size() < 2) continue;
        text += io::format_records("(i7)", -p.uce);
        // Words 5, 9, 5 of u.c.e. 3 give the records -3, 10009 and 18005; the sign tells a heading
        // from a couple.
        for (std::size_t k = 1; k < p.words.size(); ++k)
            text += io::format_records("(i7)", p.words[k - 1] * 2000 + p.words[k]);
    }
    text += " -99999\r\n";
    box.write_file(analysis("B1_cple"), text);
    write_trace({io::format("(a,i7)", "$B1A Nbre de cples     :", listed)});
}

void D2Test::write_couples(const std::vector<Phrase>& phrases, int a22) {
    int listed = 0;
    for (const Phrase& p : phrases)
        if (p.words.size() >= 2) listed += static_cast<int>(p.words.size()) - 1;
    write_couples_listed(phrases, listed);
    // A negative a22 leaves the trace without a "$A22" line; otherwise the "$B1A" line is given
    // again beside it.
    if (a22 >= 0)
        write_trace({io::format("(a,i7)", "$B1A Nbre de cples     :", listed),
                     io::format("(a,i6,a)", "$A22", a22, " Fréquence moyenne par mot")});
}

void D2Test::write_tuce(const std::map<int, std::pair<int, int>>& classes, const std::string& c12) {
    tvr::TuceHead head;
    head.keys = 4;
    head.units = static_cast<int>(classes.size());
    head.key_codes = "ABCD";
    // One total more than there are keys, as with the counts of each record below.
    head.key_totals.assign(5, 1);
    io::open(40, analysis("C2_TUCE." + c12), io::Status::Replace);
    tvr::write_tuce_head(40, head);
    // The map yields the u.c.e. in increasing order, each with its origin class first and its new
    // class second.
    for (const auto& [uce, cls] : classes) {
        tvr::TuceRecord r;
        r.uce = uce;
        r.uci_number = uce;
        r.uci_ordinal = uce;
        r.origin_class = cls.first;
        r.new_class = cls.second;
        r.value = 3;
        r.counts.assign(5, 1);
        tvr::write_tuce_record(40, r);
    }
    io::close(40);
}

void D2Test::write_let(const std::vector<Uci>& ucis, const std::string& c12) {
    std::vector<std::string> out;
    // The "2h *" edit puts a blank and a star between the number and the text.
    for (const Uci& u : ucis) out.push_back(io::format("(i4,2h *,a)", u.first_uce, u.starred));
    box.write_lines(analysis("D1_let." + c12), out);
}

int D2Test::run(const char* code) {
    const tvr::StageInfo& info = tvr::stage_info(code);
    const std::string c(code);
    // A code other than "D21", "D22" or "D23" falls through to work_d24.
    const tvr::StageWork work = c == "D21"   ? tvr::StageWork(d2::work_d21)
                                : c == "D22" ? tvr::StageWork(d2::work_d22)
                                : c == "D23" ? tvr::StageWork(d2::work_d23)
                                             : tvr::StageWork(d2::work_d24);
    return box.run_in_process(info, work);
}

std::string D2Test::stop_message() const {
    const std::vector<std::string> v = box.read_lines("TVR_verif");
    // The message is the second line; a shorter file gives an empty string.
    return v.size() >= 2 ? v[1] : std::string();
}

}  // namespace d2test
