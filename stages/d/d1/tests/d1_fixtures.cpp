/*
 * Builds the input files of the D1 stage in a sandbox, in fixed-column layouts, and reads the
 * results back. The constructor prepares the trace and the suffix line, and the small corpus then
 * calls the writers in turn and sets the thresholds. Each writer replaces one file, so a test can
 * change one input and keep the rest. Files that describe the same forms or units have to agree,
 * unless the test is about a stop.
 */
#include "d1_fixtures.h"

#include <sstream>

#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"

namespace d1test {

std::string cp(std::string_view utf8) { return cp1252::from_utf8(utf8); }

std::string dicb_line(const DicbLine& l) {
    // The padding keeps key and form at the left of their fields, since a Fortran A edit sets a
    // shorter value to the right. The form starts in column 15 and the counts in column 35;
    // without counts the line ends after the form.
    std::string line = io::format("(2I4,A1,A4,1X,A20)", l.number, 1, std::string(1, l.type),
                                  tvr::padded(l.key, 4), tvr::padded(l.form, 20));
    for (int c : l.counts) line += io::format("(i5)", c);
    return line;
}

D1Box::D1Box(std::string_view s) : suffix(s) {
    box.write_batch_run({tvr::testing::StageSandbox::operation_trace_line("D1")});
    set_par_line("C1   0   " + suffix);
}

std::string D1Box::analysis(std::string_view name) const { return box.analysis_folder() + std::string(name); }

void D1Box::set_par_line(const std::string& line) { box.set_par_line(line); }

void D1Box::set_d1(int threshold, int min_marked, int caldic_key, int vocsp_key) {
    // With the default keys, set_d1(5, 2) gives "D1   5   2   2   0".
    set_par_line(io::format("(a2,4i4)", "D1", threshold, min_marked, caldic_key, vocsp_key));
}

// The lines are added to the trace, so a second call leaves both counts in it. A count above 99999
// overflows its five columns; the MUCE test passes 150000 for that case.
void D1Box::set_nstc(int nstc) {
    std::vector<std::string> trace = box.read_lines("TVR_t_essai.pl");
    trace.push_back(io::format("(a,i5)", "$B16 Nbre de s.t.c.    :", nstc));
    trace.push_back(io::format("(a,i5)", "$B16 Nbre d'u.c.i.     :", 2));
    box.write_lines("TVR_t_essai.pl", trace);
}

void D1Box::write_dico(const std::vector<std::string>& forms_from_10) {
    std::vector<std::string> lines;
    const std::string signs = cp("/,:?!;.£$");
    // substr takes bytes, so the signs must be converted first: in UTF-8 "£" has two bytes and
    // would shift form 9.
    for (int f = 1; f <= 9; ++f) lines.push_back(io::format("(I5,31X,A)", f, signs.substr(f - 1, 1)));
    int f = 10;
    for (const std::string& form : forms_from_10) lines.push_back(io::format("(I5,31X,A)", f++, form));
    box.write_lines(box.corpus_folder() + "A2_DICO", lines);
}

void D1Box::write_is(const std::vector<int>& reduced_of_form) {
    // The number of forms leads, and element i of the vector belongs to form i + 1, signs
    // included. MUCE stops when this number differs from that of "A2_DICO".
    std::vector<int> values{static_cast<int>(reduced_of_form.size())};
    values.insert(values.end(), reduced_of_form.begin(), reduced_of_form.end());
    std::string text = io::format_records("(20I5)", values);
    box.write_file(analysis("B1_is"), text);
}

void D1Box::write_dicb(const std::vector<DicbLine>& lines) {
    std::vector<std::string> out;
    for (const DicbLine& l : lines) out.push_back(dicb_line(l));
    box.write_lines(analysis("C2_DICB." + suffix), out);
}

void D1Box::write_donn(const std::vector<Uce>& uces) {
    std::string text = io::format_records("(3i5)", 8, 9, 10);
    for (const Uce& u : uces) {
        std::vector<int> values{u.uci_ordinal, u.uce, static_cast<int>(u.forms.size())};
        values.insert(values.end(), u.forms.begin(), u.forms.end());
        // Each u.c.e. starts a new record. Three numbers precede the forms, so 17 forms fit in the
        // first record and further ones continue in the next. in_tuce plays no part here.
        text += io::format_records("(20I5)", values);
    }
    box.write_file(analysis("B1_donn"), text);
}

void D1Box::write_tuce(const std::string& key_codes, const std::vector<Uce>& uces) {
    const int unit = 90;
    tvr::TuceHead head;
    head.keys = static_cast<int>(key_codes.size());
    head.key_codes = key_codes;
    head.key_totals.assign(key_codes.size() + 1, 0);
    // The head goes out ahead of the records, so the units to be written are counted first.
    for (const Uce& u : uces) head.units += u.in_tuce ? 1 : 0;
    io::open(unit, analysis("C2_TUCE." + suffix), io::Status::Replace);
    tvr::write_tuce_head(unit, head);
    for (const Uce& u : uces) {
        if (!u.in_tuce) continue;
        tvr::TuceRecord r;
        r.uce = u.uce;
        r.uci_number = u.uci_key;
        r.uci_ordinal = u.uci_ordinal;
        r.origin_class = u.origin;
        r.new_class = u.best;
        r.value = u.value;
        r.counts.assign(key_codes.size() + 1, 0);
        tvr::write_tuce_record(unit, r);
    }
    io::close(unit);
}

void D1Box::write_tuci(const std::vector<int>& classes) {
    std::vector<std::string> lines;
    int n = 0;
    // The ordinal is the position in the vector, from 1, and the class stands in columns 17-20.
    for (int c : classes) lines.push_back(io::format("(i8,3i4,2i8)", ++n, 0, 0, c, 0, 0));
    box.write_lines(analysis("C2_TUCI." + suffix), lines);
}

// Forms 10-18: chat, chats, chien, dort, le, *sexe_f, *age_3, mange, os.
// Reduced forms: 1 chat (class A, key 5), 2 chien (B, 4), 3 dormir (A, 2),
// 4 manger (B, 3), 8 os (not marked), 5 le ("r"), 6 and 7 the starred words.
// U.c.i. 37 (ordinal 1, class 1): u.c.e. 1 (classes 1 and 1, chi2 12),
// u.c.e. 2 (classes 1 and 2). U.c.i. 38 (ordinal 2, class 2): u.c.e. 3
// (2 and 2, chi2 9), u.c.e. 4 (absent from "C2_TUCE."), u.c.e. 5 (2 and 2,
// chi2 1). Class C has no u.c.e.
void D1Box::write_small_corpus() {
    write_dico({"chat", "chats", "chien", "dort", "le", "*sexe_f", "*age_3", "mange", "os"});
    write_is({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 5, 6, 7, 4, 8});
    write_dicb({{1, ' ', "A5 n", "chat", {2, 1, 0}},
                {3, ' ', "A2 v", "dormir", {1, 0, 0}},
                {2, ' ', "B4 n", "chien", {1, 2, 0}},
                {4, ' ', "B3 v", "manger", {1, 1, 0}},
                {8, 'a', "   n", "os", {1, 0, 0}},
                {5, 'r', "   d", "le", {2, 0, 0}},
                {6, 's', "A1  ", "*sexe_f", {2, 3, 0}},
                {7, 's', "   ", "*age_3", {2, 0, 0}}});
    // Form 7 is the full stop, so u.c.e. 1 holds *sexe_f, *age_3, le, chat, dort and "."; MUCE
    // writes its text as "le #chat #dort.".
    const std::vector<Uce> uces = {
        {1, 37, 1, 1, 1, 12, {15, 16, 14, 10, 13, 7}},
        {2, 37, 1, 1, 2, 5, {15, 16, 14, 12, 17, 18, 7}},
        {3, 38, 2, 2, 2, 9, {15, 12, 17, 11, 7}},
        {4, 38, 2, 2, 2, 4, {15, 10, 7}, false},
        {5, 38, 2, 2, 2, 1, {15, 10, 7}},
    };
    write_donn(uces);
    write_tuce("ABC", uces);
    write_tuci({1, 2});
    // With a threshold of 5, u.c.e. 5 and its chi2 of 1 stay out of the file of class B.
    set_d1(5, 2);
}

std::vector<std::string> D1Box::lines(std::string_view name) const { return box.read_lines(analysis(name)); }

std::vector<std::string> D1Box::report_lines() const {
    return box.read_lines(box.corpus_folder() + "RAPPORT");
}

}  // namespace d1test
