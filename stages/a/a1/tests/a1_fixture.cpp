/*
 * Builds the small inputs that the tests of this stage share and runs its passes on them. Table
 * texts are generated in memory as CR LF records; tiny_tables parses them directly, while the
 * sandbox constructor writes them to disk for a run of the whole stage. run_first_pass combines
 * both: the sandbox supplies the folder for the output unit, and the tables come from tiny_tables.
 * Results are read back from the files only after the unit that wrote them is closed.
 */
#include "stages/a/a1/tests/a1_fixture.h"

#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"
#include "stages/common/stop.h"

#include <cstdio>

namespace a1::testing {

std::vector<std::string> records(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        // Only one CR, and only at the end of the line, is dropped; a CR elsewhere stays in the
        // record.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        // An empty line inside the text gives an empty record, but a final LF adds none:
        // "a\n\nb\n" gives "a", "" and "b". Without a final LF, start ends one past the size and
        // the loop stops.
        start = end + 1;
    }
    return out;
}

namespace {

struct Entry {
    const char* ch;  // UTF-8
    const char* repl;
    int code;
};

std::string table(std::initializer_list<Entry> extra) {
    std::string out;
    // An entry is the character, its replacement and its code with nothing between them, so 'A'
    // gives "Aa2" and CR LF.
    auto add = [&](std::string c, std::string r, int k) { out += c + r + std::to_string(k) + "\r\n"; };
    for (char c = 'a'; c <= 'z'; ++c) add(std::string(1, c), std::string(1, c), 1);
    // Adding 32 turns an ASCII capital into its small letter (65 to 97), so this table lowers
    // capitals by itself. A test of the case rule has to put the capitals back.
    for (char c = 'A'; c <= 'Z'; ++c) add(std::string(1, c), std::string(1, static_cast<char>(c + 32)), 2);
    for (char c = '0'; c <= '9'; ++c) add(std::string(1, c), std::string(1, c), 3);
    for (const char* s : {"é", "è", "ê", "à", "ç", "œ", "ù", "ô"}) add(cp(s), cp(s), 1);
    add(cp("É"), cp("é"), 2);
    add(cp("Œ"), cp("œ"), 2);
    add("'", "'", 4);
    add(" ", " ", 5);
    for (const char* s : {",", ";", ":", "/"}) add(s, s, 6);
    for (const char* s : {".", "?", "!"}) add(s, s, 7);
    add(cp("£"), cp("£"), 8);
    add("$", "$", 9);
    for (const Entry& e : extra) add(cp(e.ch), cp(e.repl), e.code);
    return out;
}

}  // namespace

std::string tiny_cdb() { return table({}); }
// The hyphen is the one entry that tiny_cdb lacks.
std::string tiny_cod() { return table({{"-", "-", 3}}); }
std::string tiny_loc() { return "a priori\r\nparce que\r\nau fur et\r\nc'est-<\r\n"; }

A1Tables tiny_tables(int A11, int A12, int A13) {
    A1Tables t;
    t.A11 = A11;
    t.A12 = A12;
    t.A13 = A13;
    // A12 picks the mark by position: 0 a blank, 1 ";", 2 the pound sign as its single byte, 3
    // "$". A value outside 0 to 3 takes the blank.
    t.end_mark = std::string_view(" ;\xA3$")[A12 >= 0 && A12 <= 3 ? A12 : 0];
    t.cdb = parse_cdb(records(tiny_cdb()), A11 == 2);
    t.cod = parse_cod(records(tiny_cod()), A11);
    t.loc = parse_loc(records("a priori\nparce que\n"));
    // Both variants are copies of the finished coding table and differ from each other only in the
    // code of the apostrophe: 4 as a separator here, 1 like a small letter in cod_words. They are
    // independent copies, so a test that changes cod afterwards must change them too.
    t.cod_split = t.cod;
    t.cod_split.code['\''] = 4;
    t.cod_words = t.cod;
    t.cod_words.code['\''] = 1;
    return t;
}

A1Sandbox::A1Sandbox(int A11, int A12, int A13) {
    box.write_np("essai.pl");
    box.write_standard_plan("essai.pl", "corpus.txt");
    // Comes after the standard plan because it writes "essai.pl" again, with the given values in
    // the "A1" line.
    plan_a1(A11, A12, A13);
    box.write_file("TVR/TVR_CDB", tiny_cdb());
    box.write_file("TVR/TVR_COD", tiny_cod());
    box.write_file("TVR/TVR_LOC", "a priori\r\nparce que\r\n");
}

void A1Sandbox::plan_a1(int A11, int A12, int A13, std::string_view corpus_name) {
    std::vector<std::string> plan = box.standard_plan_lines(corpus_name);
    for (std::string& line : plan) {
        if (line.compare(0, 2, "A1") == 0) {
            char buf[32];
            // Each value is right-aligned in four columns: 1, 0, 0 gives "A1   1   0   0".
            std::snprintf(buf, sizeof buf, "A1%4d%4d%4d", A11, A12, A13);
            line = buf;
        }
    }
    box.write_plan("essai.pl", plan);
    // Derived from the same lines as the plan, so that the two control files agree.
    box.write_par(tvr::testing::StageSandbox::par_lines(plan));
}

void A1Sandbox::corpus(std::string_view bytes, std::string_view name) const {
    box.write_file(box.corpus_folder() + std::string(name), bytes);
}

std::string A1Sandbox::corpus_file(std::string_view name) const {
    return box.read_file(box.corpus_folder() + std::string(name));
}

std::vector<std::string> A1Sandbox::corpus_lines(std::string_view name) const {
    return box.read_lines(box.corpus_folder() + std::string(name));
}

int A1Sandbox::run() const { return box.run_in_process(tvr::stage_info("A1"), a1::work); }

std::string A1Sandbox::console() const { return box.read_file(tvr::names::kBatchOutput); }

}  // namespace a1::testing

namespace a1::testing {

std::string rtrim(std::string_view s) {
    // Only blanks count, not tabs or CR; an empty or all-blank text gives "".
    const std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::vector<std::string> written_records(int unit, const std::function<void()>& code) {
    A1Sandbox sandbox;
    sandbox.box.in_prog([&] {
        io::open(unit, "records.out", io::Status::Replace);
        code();
        io::close(unit);
    });
    return sandbox.box.read_lines("records.out");
}

FirstPassResult run_first_pass(std::string_view corpus, int A11, int A12, int A13) {
    FirstPassResult result;
    A1Sandbox sandbox(A11, A12, A13);
    sandbox.box.in_prog([&] {
        A1Tables t = tiny_tables(A11, A12, A13);
        CorpusLines lines(cp(corpus));
        io::open(units::kSegments, "A0_segm0", io::Status::Replace);
        try {
            first_pass(t, lines);
            // Taken before def_uce runs, so the result shows what first_pass left. When first_pass
            // stops, this line is skipped and the list stays empty.
            result.fragments = t.fragments;
            def_uce(t);
        } catch (const StageStop& stop) {
            result.stop = stop.message();
        }
        io::close(units::kSegments);
        // Read outside the try block, so the counters and notices are filled in even when a stop
        // ended the pass.
        result.star_error = t.pass.star_error;
        result.first_star_error = t.pass.first_star_error;
        result.star_errors = t.pass.star_errors;
        result.star_error_number = t.pass.star_fault == StarFault::Number;
        result.lines_read = t.pass.lines_read;
        result.empty_answers = t.pass.empty_answer_lines;
        result.joined_words = t.pass.joined_word_lines;
        result.star_blanks = t.pass.star_blank_lines;
        result.lone_stars = t.pass.lone_star_lines;
        result.double_stars = t.pass.double_star_lines;
        result.thematic_joined = t.pass.thematic_joined_lines;
        result.empty_thematics = t.pass.empty_thematic_lines;
        result.lone_crs = t.pass.lone_cr_lines;
        result.notices = reading_notices(t);
    });
    for (const std::string& line : sandbox.box.read_lines("A0_segm0")) result.segm0.push_back(rtrim(line));
    return result;
}

}  // namespace a1::testing
