/*
 * Turns tables held in memory into the sandbox files that Tvr_C2 reads, and runs the stage on
 * them. A test takes an Inputs from small_table or blocks, may alter it, and passes it to
 * write_inputs, which derives the counts, frequencies and class pairs from that one structure so
 * that the files agree with each other. Plan lines and trace lines are set separately, before the
 * run.
 */
#include "c2_fixtures.h"

#include <algorithm>
#include <random>

#include "platform/cp1252.h"
#include "stages/c/c2/stage.h"
#include "stages/common/recio.h"

namespace c2test {

// The expected chi-squares of the profile tests rest on these exact counts: "maison" is in 8
// u.c.e. of class 1 and 1 of class 3, hence 9.90. Moving one form or class changes them.
Inputs small_table() {
    Inputs in;
    in.dic = {{'a', "   N", "maison"}, {'a', "   N", "jardin"}, {'a', "   V", "porte"},
              {'r', "   A", "tres"},   {'s', "    ", "*src_a"}, {'s', "    ", "*src_b"}};
    const auto uce = [&](int n, int cls, int uci, std::vector<int> forms) {
        in.uces.push_back({n, cls, uci, std::move(forms)});
    };
    uce(1, 1, 1, {1, 3, 4, 5});
    uce(2, 1, 1, {1, 2, 4, 5});
    uce(3, 1, 1, {1, 2, 4, 5});
    uce(4, 1, 1, {1, 4, 5});
    // The u.c.i. number never decreases from one u.c.e. to the next; write_inputs relies on this
    // to count them.
    for (int u = 5; u <= 8; ++u) uce(u, 1, u <= 5 ? 1 : 2, {1, 5});
    uce(9, 1, 2, {5});
    uce(10, 1, 2, {5});
    uce(11, 2, 3, {4, 6});
    uce(12, 2, 3, {6});
    uce(13, 3, 3, {1, 2, 3, 6});
    for (int u = 14; u <= 16; ++u) uce(u, 3, u <= 15 ? 3 : 4, {2, 6});
    for (int u = 17; u <= 20; ++u) uce(u, 3, 4, {6});
    // Unclassified u.c.e. still count in the "B1_DICB" frequencies: "maison" gets 11 there, but 9
    // in the profiles.
    uce(21, 0, 4, {1, 6});
    uce(22, 0, 4, {1, 6});
    return in;
}

Inputs blocks(int classes, int per_class, int forms_per_class, unsigned seed) {
    Inputs in;
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> draw(0, 1);
    const int own = classes * forms_per_class, shared = 5;
    const std::string keys = "NVAJ";
    for (int w = 1; w <= own + shared; ++w)
        in.dic.push_back({'a', std::string("   ") + keys[static_cast<std::size_t>(w) % keys.size()],
                          "mot" + std::to_string(w)});
    in.dic.push_back({'r', "   R", "outil1"});
    in.dic.push_back({'r', "   R", "outil2"});
    for (int c = 1; c <= classes; ++c) in.dic.push_back({'s', "    ", "*var_" + std::to_string(c)});
    int n = 0;
    for (int c = 1; c <= classes; ++c)
        for (int u = 0; u < per_class; ++u) {
            // Braced initialisers are evaluated left to right, so n is already incremented in the
            // third: u.c.e. 1-4 get u.c.i. 1, 5-8 get 2.
            Uce x{++n, c, (n - 1) / 4 + 1, {}};
            for (int w = 1; w <= own; ++w) {
                // With 12 forms per class, forms 13-24 give 1 and so belong to class 2.
                const bool mine = (w - 1) / forms_per_class == c - 1;
                if (draw(gen) < (mine ? 0.5 : 0.04)) x.forms.push_back(w);
            }
            for (int w = own + 1; w <= own + shared + 2; ++w)
                if (draw(gen) < 0.3) x.forms.push_back(w);
            // Pushed last because its line number is the highest, which keeps the forms ascending.
            x.forms.push_back(own + shared + 2 + c);
            in.uces.push_back(std::move(x));
        }
    return in;
}

C2Box::C2Box() { box.write_batch_run({tvr::testing::StageSandbox::operation_trace_line("C1")}); }

std::string C2Box::fmt_c1(int c11, const std::string& id) { return io::format("(i4,3x,a)", c11, id); }

void C2Box::set_par_line(const std::string& key, const std::string& rest) { box.set_par_line(key + rest); }

void C2Box::set_c2(const std::string& c21, int c22, int option) {
    set_par_line("C2", io::format("(a4,2i4)", c21, c22, option));
}

// Form numbers must lie between 1 and the dictionary size, since they index freq directly.
void C2Box::write_inputs(const Inputs& in, const std::string& id) {
    const int nl = static_cast<int>(in.dic.size());
    int na = 0, nar = 0;
    for (const Form& f : in.dic) {
        if (f.type == 'a') ++na;
        if (f.type != 's') ++nar;
    }
    std::vector<int> freq(static_cast<std::size_t>(nl) + 1, 0);
    int last = 0;
    for (const Uce& u : in.uces) {
        for (int w : u.forms) ++freq[static_cast<std::size_t>(w)];
        last = std::max(last, u.number);
    }
    // The highest number, not the count of u.c.e., so gaps in the numbering are included.
    const int nuce = in.nuce > 0 ? in.nuce : last;

    std::vector<std::string> dic;
    for (int w = 1; w <= nl; ++w) {
        const Form& f = in.dic[static_cast<std::size_t>(w - 1)];
        // A form that no u.c.e. holds is written with frequency 1, not 0.
        dic.push_back(io::format("(2I4,A1,A4,1X,A)", w, std::max(freq[static_cast<std::size_t>(w)], 1),
                                 f.type, f.key, f.form));
    }
    box.write_lines(analysis("B1_DICB"), dic);

    std::string donn = io::format_records("(20I4)", na, nar, nl);
    std::string tuce;
    std::vector<int> pairs;
    for (const Uce& u : in.uces) {
        std::vector<int> record{u.uci, u.number, static_cast<int>(u.forms.size())};
        record.insert(record.end(), u.forms.begin(), u.forms.end());
        // A record wraps after 20 values: 18 forms make 21 values, hence two lines.
        donn += io::format_records("(20I4)", record);
        tuce +=
            io::format_records("(2i5,i8,2i5,2i4,i2)", u.number, u.uci, u.uci, u.number, u.number, 10, 12, 7);
        pairs.push_back(u.number);
        pairs.push_back(u.cls);
    }
    box.write_file(analysis("B1_donn.0"), donn);
    box.write_file(analysis("B1_tuce"), tuce);
    const int nuci = in.uces.empty() ? 0 : in.uces.back().uci;
    box.write_file(analysis("B1_dim"), io::format_records("(7i6)", 100, na, nar, nl, 2 * nuce, nuce, nuci));
    // Only the group (20I4) repeats, so the count stands alone on the first line, followed by ten
    // number-class pairs a line.
    box.write_file(analysis("C1_rcdh." + id),
                   io::format_records("(I4,/,(20I4))", static_cast<int>(pairs.size() / 2), pairs));
}

std::string C2Box::c1x_line(const std::string& id, int classes) {
    return io::format("(a,a,a,i4)", "$C1x", tvr::padded(id, 30), "  ", classes);
}

// A total of 0 gives 0 % instead of a division by zero.
std::string C2Box::c1y_line(int classified, int total) {
    return io::format("('$C1y',I4,A,I4,A,F7.2,A)", classified, " u.c.e classees sur ", total, " soit ",
                      total > 0 ? 100.f * static_cast<float>(classified) / static_cast<float>(total) : 0.f,
                      " %");
}

// Reads the trace back and rewrites it whole, so that lines already there stay ahead of the new
// ones.
void C2Box::write_trace(const std::vector<std::string>& lines) {
    std::vector<std::string> all = box.read_lines("TVR_t_essai.pl");
    all.insert(all.end(), lines.begin(), lines.end());
    box.write_lines("TVR_t_essai.pl", all);
}

void C2Box::write_nom(const std::string& id, const std::vector<std::string>& names) {
    std::vector<io::Text> texts;
    for (const std::string& n : names) texts.emplace_back(15, n);
    box.write_file(analysis("C1_NOM." + id), io::format_records("(i4)", static_cast<int>(names.size())) +
                                                 io::format_records("(20a15)", texts));
}

int C2Box::run_stage() { return box.run_in_process(tvr::stage_info("C2"), c2::work); }

}  // namespace c2test

namespace c2test {

std::string cp(const char* text) { return cp1252::from_source(text); }

::testing::AssertionResult stopped_with(const C2Box& c2, const char* message) {
    return tvr::testing::run_stopped_with(c2.box, cp(message).c_str(), "C2#");
}

}  // namespace c2test
