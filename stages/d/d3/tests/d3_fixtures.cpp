/*
 * Builds the stage's four input texts from one in-memory Fixture and writes them to the sandbox's
 * analysis folder. The class count is taken from class_uce.size() in each class file, so that
 * vector decides how many codes, sizes and counts are written. three_classes() supplies the
 * ready-made case, which a test can alter before passing it to write_inputs.
 */
#include "d3_fixtures.h"

#include <algorithm>

#include "stages/common/recio.h"

namespace d3test {

namespace {

// Class k has the code at position k - 1, so 62 classes is the ceiling: rprof_text indexes this
// string by class.
const std::string kCodes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string rprof_text(const Fixture& f) {
    const int n = static_cast<int>(f.class_uce.size());
    // The code record keeps its full 62 columns, with blanks after the last class.
    std::string codes(62, ' ');
    for (int k = 0; k < n; ++k) codes[static_cast<std::size_t>(k)] = kCodes[static_cast<std::size_t>(k)];
    std::vector<float> sizes(f.class_uce.begin(), f.class_uce.end());
    // The count takes four columns and each size five: 30, 10 and 25 give "   3  30.  10.  25.".
    return io::format_records("(a)", codes) + io::format_records("(i4,(62F5.0))", n, sizes);
}

std::string dicb_text(const Fixture& f) {
    std::string text;
    const std::size_t n = f.class_uce.size();
    for (const Word& w : f.words) {
        std::vector<int> counts = w.counts;
        // Missing counts become 0 and surplus ones are cut, so the records stay in step with
        // class_uce even after a test changes it.
        counts.resize(n, 0);
        // The five one-character fields fill columns 9 to 13, and the word starts in column 15.
        text += io::format_records("(2I4,5A1,1X,A20,62I5)", w.line, w.freq, w.type, w.best, w.level, ' ',
                                   w.key, tvr::padded(w.word, 20), counts);
    }
    return text;
}

std::string tuce_text(const Fixture& f) {
    const int keys = static_cast<int>(f.class_uce.size());
    std::vector<int> totals(static_cast<std::size_t>(keys) + 1, 0);
    std::string text = io::format_records("(3i12/a/63i8)", keys, static_cast<int>(f.uces.size()), 0,
                                          kCodes.substr(0, static_cast<std::size_t>(keys)), totals);
    for (const Uce& u : f.uces) {
        // The first value is the one select_uce compares with its threshold; the others stay 0.
        std::vector<int> values(static_cast<std::size_t>(keys) + 2, 0);
        values[0] = u.value;
        text += io::format_records("(I5,I8,3I4,(62I5))", u.uce, u.uce, u.uce, u.origin, u.new_class, values);
    }
    return text;
}

std::string donn0_text(const Fixture& f) {
    int top = 0;
    for (const Word& w : f.words) top = std::max(top, w.line);
    std::string text = io::format_records("(20I4)", top, top, top);
    for (const Uce& u : f.uces) {
        if (u.lines.empty()) continue;
        // The number is written twice, then the count of lines. Twenty fields fit a record, so a
        // u.c.e. of more than 17 lines continues on the next one.
        std::vector<int> record{u.uce, u.uce, static_cast<int>(u.lines.size())};
        record.insert(record.end(), u.lines.begin(), u.lines.end());
        text += io::format_records("(20I4)", record);
    }
    return text;
}

void write_inputs(const tvr::testing::StageSandbox& box, const Fixture& f, const std::string& suffix) {
    const std::string a = box.analysis_folder();
    box.write_file(a + "C2_rprof." + suffix, rprof_text(f));
    box.write_file(a + "C2_DICB." + suffix, dicb_text(f));
    box.write_file(a + "C2_TUCE." + suffix, tuce_text(f));
    box.write_file(a + "B1_donn.0", donn0_text(f));
}

Fixture three_classes() {
    Fixture f;
    f.class_uce = {30, 10, 25};
    const char* names[] = {"maison", "jardin",  "fenetre", "voiture", "route",
                           "moteur", "riviere", "pont",    "mot_r",   "mot_s"};
    // Lines 1-6: class A in two groups; 7-8: class C; 9 an "r" word; 10 a starred word.
    for (int l = 1; l <= 10; ++l) {
        Word w;
        w.line = l;
        w.freq = 20;
        w.word = names[l - 1];
        w.counts = {0, 0, 0};
        if (l <= 6) {
            w.best = 'A';
            w.level = '3';
            w.counts[0] = 12;
        } else if (l <= 8) {
            w.best = 'C';
            w.level = '4';
            w.counts[2] = 15;
        } else {
            w.type = l == 9 ? 'r' : 's';
        }
        f.words.push_back(w);
    }
    // Class A: u.c.e. 1-30; the first half holds words of lines 1-3, the
    // second half words of lines 4-6, with one bridge word now and then.
    for (int u = 1; u <= 30; ++u) {
        Uce x;
        x.uce = u;
        x.origin = x.new_class = 1;
        x.value = u % 7;
        const int base = u <= 15 ? 1 : 4;
        for (int k = 0; k < 3; ++k)
            if ((u + k) % 4 != 0) x.lines.push_back(base + k);
        if (u % 5 == 0) x.lines.push_back(base == 1 ? 4 : 1);
        std::sort(x.lines.begin(), x.lines.end());
        x.lines.push_back(9);
        f.uces.push_back(x);
    }
    // Class B: 10 u.c.e.; class C: 25.
    for (int u = 31; u <= 40; ++u) f.uces.push_back(Uce{u, 2, 2, 3, {7, 9}});
    for (int u = 41; u <= 65; ++u) f.uces.push_back(Uce{u, 3, 3, 4, {7, 8}});
    // A u.c.e. of class A reclassified elsewhere is left out of A's table.
    f.uces.push_back(Uce{66, 1, 3, 2, {1, 2, 3, 4, 5, 6}});
    return f;
}

}  // namespace d3test
