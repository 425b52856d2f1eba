/*
 * Builds made-up input for the stage in a sandbox and runs the stage on it in process. The
 * constructor lays down the batch run and default plan lines; the write functions add the trace,
 * the class profile and the dictionary rows under the box's suffix, and run() comes after them.
 * The words come from a seeded generator, so equal arguments give equal files.
 */
#include "stages/c/c3/tests/c3_fixtures.h"

#include <numeric>

#include "stages/c/c3/stage.h"
#include "stages/common/recio.h"

namespace c3test {

namespace {

// 26 + 26 + 10 = 62 codes, as many as kMaxClasses.
constexpr std::string_view kCodes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

// k counts from 1: 1 gives "A", 27 gives "a", 62 gives "9". The index is not checked, so k must
// lie in 1 to 62.
char class_code(int k) { return kCodes[static_cast<std::size_t>(k - 1)]; }

std::string dicb_line(int number, const Word& w) {
    // A negative frequency asks for the sum of the counts; 0 is written as it stands.
    const int freq = w.freq >= 0 ? w.freq : std::accumulate(w.counts.begin(), w.counts.end(), 0);
    // After two 4-digit numbers and the type in column 9, these four characters fill columns 10 to
    // 13: class code, level, blank, category, where row_code's arguments are taken from.
    std::string key{w.klass, w.level, ' ', w.category};
    return io::format("(2I4,A,A,1X,A20,(62I5))", number, freq, std::string(1, w.type), key,
                      tvr::padded(w.word, 20), w.counts);
}

std::vector<Word> standard_words(int classes, unsigned seed) {
    unsigned state = seed;
    auto draw = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(bound));
    };
    std::vector<Word> words;
    for (int k = 1; k <= classes; ++k)
        for (int m = 0; m < 8; ++m) {
            Word w;
            w.klass = class_code(k);
            // The eight words of a class take levels 9 down to 2.
            w.level = static_cast<char>('9' - m);
            w.word = "mot" + std::string(1, class_code(k)) + std::to_string(m);
            // A word has 12 to 31 in its own class and 0 to 3 elsewhere, so the classes separate
            // clearly.
            for (int c = 1; c <= classes; ++c) w.counts.push_back(c == k ? 12 + draw(20) : draw(4));
            words.push_back(w);
        }
    for (int m = 0; m < 5; ++m) {
        Word w;
        w.type = 'a';
        w.word = "commun" + std::to_string(m);
        for (int c = 1; c <= classes; ++c) w.counts.push_back(4 + draw(5));
        words.push_back(w);
    }
    // Through row_code these give the codes 7 (no digit), 2, 5 and 1.
    const char categories[] = {' ', '2', '8', '1'};
    for (int m = 0; m < 4; ++m) {
        Word w;
        w.type = 'r';
        w.category = categories[m];
        w.word = "outil" + std::to_string(m);
        for (int c = 1; c <= classes; ++c) w.counts.push_back(3 + draw(6));
        words.push_back(w);
    }
    for (int m = 0; m < 3; ++m) {
        Word w;
        w.type = 's';
        w.word = "*var_" + std::to_string(m);
        // Each starred word favours every third class: with m = 1, classes 1, 4, 7 and so on.
        for (int c = 1; c <= classes; ++c) w.counts.push_back(c % 3 == m ? 9 + draw(5) : draw(3));
        words.push_back(w);
    }
    return words;
}

C3Box::C3Box(const std::string& s) : suffix(s) {
    box.write_batch_run({tvr::testing::StageSandbox::operation_trace_line("C2")});
    set_c1(suffix);
    set_c3(0, 0, 0, 2, 1, 2);
}

void C3Box::set_c1(const std::string& id) { box.set_par_line(io::format("(a2,i4,3x,a)", "C1", 0, id)); }

void C3Box::set_c3(int c31, int c32, int c33, int c34, int c35, int c36) {
    box.set_par_line(io::format("(a2,6i4)", "C3", c31, c32, c33, c34, c35, c36));
}

void C3Box::write_trace(int classes, int classified, const std::string& trace_suffix) {
    const std::string s = tvr::padded(trace_suffix.empty() ? suffix : trace_suffix, 30);
    // The present lines are read and written back with two more, so calling this again adds
    // entries rather than replacing them.
    std::vector<std::string> lines = box.read_lines("TVR_t_essai.pl");
    lines.push_back(io::format("(3a,i5)", "$C22 ", s, " ", classes));
    lines.push_back(io::format("(3a,i5)", "$C24 ", s, " ", classified));
    box.write_lines("TVR_t_essai.pl", lines);
}

void C3Box::write_rprof(const std::string& codes, const std::vector<int>& uce) {
    // The F5.0 fields take real numbers, hence the copy to float.
    std::vector<float> counts(uce.begin(), uce.end());
    std::string text = tvr::padded(codes, 62) + "\r\n";
    text += io::format_records("(i4,(62F5.0))", static_cast<int>(uce.size()), counts);
    box.write_file(analysis("C2_rprof." + suffix), text);
}

void C3Box::write_rprof(const std::vector<int>& uce) {
    std::string codes;
    for (std::size_t k = 1; k <= uce.size(); ++k) codes += class_code(static_cast<int>(k));
    write_rprof(codes, uce);
}

void C3Box::write_dicb(const std::vector<Word>& words) {
    std::vector<std::string> lines;
    // Row numbers start at 10, so a number differs from the word's position in the list.
    for (std::size_t i = 0; i < words.size(); ++i)
        lines.push_back(dicb_line(static_cast<int>(i) + 10, words[i]));
    box.write_lines(analysis("C2_DICB." + suffix), lines);
}

int C3Box::run() const { return box.run_in_process(tvr::stage_info("C3"), c3::work); }

}  // namespace c3test
