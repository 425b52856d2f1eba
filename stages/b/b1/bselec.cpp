/*
 * Chooses which dictionary lines an analysis keeps, then cuts the coded corpus into elementary
 * units and writes the "B1_" result files. BSELEC() parses the sorted dictionary and drives a
 * Selection: attempt() reads the plan line and the form index, fits the dictionary to the table
 * limits, then streams "A2_num" through BSORT(). An attempt that reaches the limit of selected
 * units is closed and repeated with units twice as long; finish() may run only after one that went
 * through. The tables in B1Tables link the steps: the dictionary pass fills the word-to-line
 * table, after_dictionary() turns it into a form-to-line index, and the stream relies on that
 * index.
 */
#include "stages/b/b1/bselec.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "platform/cp1252.h"
#include "stages/b/b1/bsort.h"
#include "stages/b/b1/filter.h"
#include "stages/b/b1/records.h"
#include "stages/common/stage.h"
#include "stages/common/recio.h"

namespace b1 {

namespace {

constexpr int kDefaultOccurrences = 300000;
constexpr int kDefaultSegments = 10000;
constexpr int kMinAutoB16 = 20;

// A ratio printed for the reader: 0 when there is nothing to divide by.
float ratio(double a, double b) { return b == 0 ? 0.0f : static_cast<float>(a / b); }

void blank(int unit) { io::write_list(unit, " "); }

// A record of "B1_tuci", "(2i5,2i8)".
void write_tuci(int ordinal, int selected, int uci, int uce) {
    // The widths repeat the format's own, field by field, so the two must be changed together.
    static constexpr std::array<int, 4> kWidths{5, 5, 8, 8};
    write_fields(units::kTuci, "(2i5,2i8)", kWidths, std::array{ordinal, selected, uci, uce});
}

}  // namespace

// Fixed columns of the plan line: b11 in column 6, eight numbers of four columns from 7 to 38, the
// folder letter in column 42 and the suffix in 44 to 46. A suffix left blank is what later makes
// read_forms() take "A3_is".
B1Line read_b1_line(const std::string& line) {
    B1Line b;
    io::Text suffix(3);
    io::read_internal(line, "(5x,a,8i4,3x,a,1x,a)", b.b11, b.b12, b.b13, b.b14, b.b15, b.b16, b.b17, b.b18,
                      b.b19, b.folder, suffix);
    b.suffix = suffix.str();
    return b;
}

// Keeps every line in its order and rejects none, even those without a usable number:
// check_forms_index() takes the size of the result as the number of lines of "A3_DICB". Filtering
// is left to select_dictionary().
std::vector<DicLine> parse_dictionary(const std::vector<std::string>& lines) {
    std::vector<DicLine> dic;
    dic.reserve(lines.size());
    io::Text key(4), form(20);
    for (const std::string& line : lines) {
        DicLine d;
        io::read_internal(line, "(2I4,A,A,1X,A)", d.number, d.freq, d.type, key, form);
        d.key = key.str();
        d.form = form.str();
        dic.push_back(std::move(d));
    }
    return dic;
}

// Mean number of occurrences per segment, by integer division, with a floor of 20. For example,
// 9000 occurrences in 600 segments give 15, so 20 is returned, while the message shows the 15.
int automatic_b16(const std::optional<StepACounts>& counts) {
    constexpr long kMost = 99999999;  // the eight digits that step A gives each count
    const int occurrences = counts ? static_cast<int>(std::clamp(counts->occurrences, 0L, kMost)) : kDefaultOccurrences;
    int segments = counts ? static_cast<int>(std::clamp(counts->segments, 0L, kMost)) : kDefaultSegments;
    // The lower bound keeps the division from meeting a zero. The upper one makes units longer in
    // a corpus with many segments: 500000 occurrences in 25000 segments give 500000 / 10000 = 50
    // and not 20.
    segments = std::clamp(segments, 1, 10000);
    int b16 = occurrences / segments;
    io::write_list(io::Terminal, "1 er calcul :", occurrences, "/", segments, " =", b16);
    return std::max(b16, kMinAutoB16);
}

// Raises the minimum frequencies in b by one, and starts again, until the kept lines fit the
// limits: b14 for the starred words, b12 for the others. The caller reads the final thresholds
// back from b. The loop ends because each restart raises a threshold, and lines below it no longer
// count.
void select_dictionary(B1Tables& t, const std::vector<DicLine>& dic, B1Line& b) {
    // A line without a word number cannot be named by a form.
    const auto numbered = [](const DicLine& d) { return d.freq * d.number >= 1 && d.number >= 1; };
    // A large corpus takes a few hundred passes: they count, check and mark
    // only; the pass that goes through is followed by the line table and
    // the copies of the lines it selected.
    for (;;) {
        // An abandoned pass leaves partial marks and sums behind, so each pass clears all that it
        // accumulates, the filter's counts included.
        std::fill(t.mark.begin(), t.mark.end(), 0);
        t.na = t.nr = t.ns = t.nl = 0;
        Filter& f = t.filter;
        f.words = 0;
        f.count_rule = false;
        f.analysed_occ = f.filter_occ = 0;
        int words = 0;  // "a" and "r"
        bool again = false;
        for (const DicLine& d : dic) {
            if (!numbered(d)) continue;
            if (d.type == 's') {
                if (d.freq < b.b14) continue;
                // Counted before the test, so a pass may hold exactly max_starred starred words;
                // one more abandons it. The maximum b13 does not apply to starred words.
                if (++t.ns > max_starred) {
                    ++b.b14;
                    again = true;
                    break;
                }
            } else {
                if (d.freq < b.b12) continue;
                // Lines above the maximum are skipped before the counting, so they never push b12
                // up.
                if (d.freq > b.b13) {
                    io::write_list(io::Console, io::trim_right(d.form), " est éliminé car ", d.freq, " > ",
                                   b.b13);
                    continue;
                }
                // Two limits share the threshold b12: one on all words that are not starred, the
                // other, below, on the analysed ones alone. Passing either raises it by one.
                if (++words > max_selected) {
                    ++b.b12;
                    again = true;
                    break;
                }
                // Whatever is neither "r" nor "s" counts as analysed, so the blank type does as
                // well as "a".
                if (d.type != 'r') {
                    f.analysed_occ += static_cast<float>(d.freq);
                    if (++t.na > max_analysed) {
                        ++b.b12;
                        again = true;
                        break;
                    }
                }
            }
            // This running number is the line the word will have in "B1_DICB"; the copying loop
            // below must arrive at the same one.
            ++t.nl;
            // The word number serves as an index into line_of_word below, so it is bounded before
            // the copying loop can use it.
            if (d.number > max_word_number) tvr::stop("### B1: DICB : numéro mot > 10 000 !");
            filter_line(f, t.mark, d, t.nl);
        }
        if (again) continue;
        // What is neither starred nor analysed is of type "r": 100 lines with 10 starred and 70
        // analysed leave 20.
        t.nr = t.nl - t.ns - t.na;
        // The lines that pass went through, selected by the same tests.
        std::fill(t.line_of_word.begin(), t.line_of_word.end(), 0);
        std::fill(t.occurrences.begin(), t.occurrences.end(), 0);
        t.selected.clear();
        t.selected.reserve(static_cast<std::size_t>(t.nl));
        for (const DicLine& d : dic) {
            if (!numbered(d)) continue;
            // The conditional operator binds last: starred words are tested against b14 alone, the
            // others against both b12 and b13. A change to the tests of the pass above must be
            // made here too, or the counts no longer match the lines.
            if (d.type == 's' ? d.freq < b.b14 : d.freq < b.b12 || d.freq > b.b13) continue;
            const int line = static_cast<int>(t.selected.size()) + 1;
            // Maps the old word number to the new line; a word that was not kept stays at 0. The
            // copy takes the new line as its number, which finish() checks before writing.
            t.line_of_word[static_cast<std::size_t>(d.number)] = line;
            DicLine w = d;
            w.number = line;
            t.selected.push_back(std::move(w));
        }
        return;
    }
}

namespace {

// Holds what lasts from one attempt to the next (the dictionary, the form index, the counts of
// step A) beside what each attempt sets again (the parameters, the tables, the current unit).
// After attempt() returns false, close_attempt() must run before the next one, since the same
// units are opened again.
class Selection {
public:
    Selection(tvr::StageContext& ctx, std::vector<DicLine> dic) : ctx_(ctx), dic_(std::move(dic)) {}

    // One attempt; false when the 10000th u.c.e. was selected.
    bool attempt(int restart);
    void finish();
    int b16() const { return b_.b16; }
    // The counts of the last pass over "A2_num", whole or abandoned.
    const Counters& counters() const { return t_.counters; }
    void close_attempt();

private:
    bool likely_abandoned();
    // Read once from the results of step A.
    const std::optional<StepACounts>& step_a_counts() {
        // The flag is separate from the optional so that counts found missing are not looked for
        // again. The path comes from corpus_, so parameters() must have run.
        if (!step_a_read_) step_a_ = read_step_a_counts(corpus_);
        step_a_read_ = true;
        return step_a_;
    }
    void parameters(int restart);
    void read_forms();
    void check_forms_index(const std::string& path) const;
    void open_outputs();
    void after_dictionary();
    bool stream();

    tvr::StageContext& ctx_;
    std::vector<DicLine> dic_;
    B1Line b_;
    B1Tables t_;
    Uce uce_;
    std::string corpus_, analysis_, dic_path_;
    // These numbers are kept unchanged between attempts; after_dictionary() derives the index of
    // the current selection from them each time.
    std::vector<int> words_of_forms_;  // the form-to-line table as read (word numbers)
    bool have_forms_ = false;
    int nuci_ = 0;
    int nstc_ = 0;
    std::optional<StepACounts> step_a_;
    bool step_a_read_ = false;
};

void Selection::parameters(int restart) {
    const tvr::ParLine& par = ctx_.par();
    corpus_ = par.corpus_folder();
    analysis_ = par.analysis_folder();
    if (!io::exists(corpus_ + "A3_DICB")) ctx_.stop("### B1: A3_DICB est introuvable!");
    // Read afresh from the plan line at each attempt, which drops the thresholds b12 and b14 that
    // the previous attempt may have raised. Only the unit length is carried over, through restart.
    b_ = read_b1_line(par.line);
    if (restart > 0) b_.b16 = restart;
    b_.b17 = 0;
    // Zero stands for no maximum; 9999 is the largest number the four frequency columns of the
    // dictionary hold.
    if (b_.b13 == 0) b_.b13 = 9999;
    // A plan value of 0 or 1 asks for the length to be computed from the corpus.
    if (b_.b16 <= 1) {
        b_.b16 = automatic_b16(step_a_counts());
        io::write_list(io::Console, "B16 est recalculée : nouvelle valeur =", b_.b16);
    }
    b_.b16 = std::min(b_.b16, max_auto_length);
    filter_modes(t_.filter, b_);

    ctx_.report("B1: Sélection des uce et calcul des données", "$");
    const int rep = tvr::units::kReport;
    blank(rep);
    io::write_list(rep, "B11: Le nom du dossier des résultats est &&_", std::string(1, b_.b11));
    io::write_list(rep, "B12: Fréquence minimum d'un \"mot\" analysé   :", b_.b12);
    io::write_list(rep, "B13: Fréquence maximum d'un  \"mot\" retenu   :", b_.b13);
    io::write_list(rep, "B14: Fréquence minimum d'un  \"mot étoilé\"   :", b_.b14);
    io::write_list(rep, "B15: Code de fin d'U.C.E.                   :", b_.b15);
    io::write_list(rep, "B16: Nombre d'occurrences par U.C.E.        :", b_.b16);
    io::write_list(io::Terminal, "B16: Nombre d'occurrences par U.C.E.        :", b_.b16);
    io::write_list(rep, "B17: Elimination des U.C.E. de longueur     <", b_.b17);
    if (t_.filter.b19 > 0)
        io::write_list(rep, "B19: Seuil pour le filtrage des uce         :", t_.filter.b19);
    blank(rep);
    io::write_list(io::Console, "B18: Position de la clé dans la zone-clé    :", b_.b18);
    // The report is closed after each part; after_dictionary() and finish() call ctx_.report()
    // again before they add theirs.
    io::endfile(rep);
    io::close(rep);
    check_filter(t_.filter);
}

// Loads the table that gives each form its word number: "A3_is" when the suffix is blank,
// otherwise the "B1_is" of the analysis folder whose letter the plan gives. An absent, short or
// unreadable table stops the stage.
void Selection::read_forms() {
    if (have_forms_) {  // the same file at every attempt: read once
        io::write_list(io::Console, "B1:kis=", static_cast<int>(words_of_forms_.size()));
        return;
    }
    std::string path = corpus_ + "A3_is";
    std::string name = "A3_is";
    if (!io::Text(3, b_.suffix).blank()) {
        io::write_list(io::Console, "dico utilisé pour le filtre ", dic_path_);
        blank(io::Console);
        path = corpus_ + "&&_" + std::string(1, b_.folder) + "/B1_is";
        name = "B1_is";
    }
    if (!io::exists(path)) ctx_.stop("### B1: " + name + " est introuvable!");
    io::open(units::kIs, path, io::Status::Old);
    int kis = 0;
    const io::Rd r = read_counted_table(units::kIs, 5, max_forms, words_of_forms_, kis);
    io::close(units::kIs);
    if (r == io::Rd::End) ctx_.stop("### B1: " + name + " est incomplet!");
    if (r == io::Rd::Bad) ctx_.stop("### B1: Erreur dans " + name + " !");
    // "B1_is" holds lines of a "B1_DICB", not of "A3_DICB", so the comparison is made for "A3_is"
    // alone.
    if (name == "A3_is") check_forms_index(path);
    io::write_list(io::Console, "B1:kis=", kis);
    have_forms_ = true;
}

// "A3_is" gives each form the line of "A3_DICB" that holds it, and every
// line holds a form: an index that names a line beyond the dictionary, or
// leaves one without a form, is of another analysis.
void Selection::check_forms_index(const std::string& path) const {
    const int lines = static_cast<int>(dic_.size());
    const std::string dicb = corpus_ + "A3_DICB";
    const std::string has = std::to_string(lines) + " lignes";
    std::vector<char> held(static_cast<std::size_t>(lines) + 1, 0);
    for (std::size_t f = 0; f < words_of_forms_.size(); ++f) {
        const int w = words_of_forms_[f];
        if (w < 0 || w > lines)
            io::stop_disagreeing(path, "la forme n° " + std::to_string(f + 1) + " à la ligne " + std::to_string(w),
                                 dicb, has);
        held[static_cast<std::size_t>(w)] = 1;
    }
    for (int l = 1; l <= lines; ++l)
        if (!held[static_cast<std::size_t>(l)])
            io::stop_disagreeing(path, "aucune forme à la ligne " + std::to_string(l), dicb, has);
}

// Replacing the files discards what an abandoned attempt wrote. "A2_num" is only read, and
// stream() rewinds it for each pass.
void Selection::open_outputs() {
    for (auto [unit, name] : {std::pair{units::kDicb, "B1_DICB"},
                              {units::kTuce, "B1_tuce"},
                              {units::kTuci, "B1_tuci"},
                              {units::kIsOut, "B1_is"},
                              {units::kDonn, "B1_donn"},
                              {units::kStc, "B1_donn.stc"},
                              {units::kDim, "B1_dim"},
                              {units::kCple, "B1_cple"},
                              {units::kMot, "B1_mot"}})
        io::open(unit, analysis_ + name, io::Status::Replace);
    io::open(units::kNum, corpus_ + "A2_num", io::Status::Old);
}

// Reports the selection, then joins two tables, form to word and word to new line, into the index
// t_.is. It needs the result of select_dictionary() and the units from open_outputs(), and must
// come before stream(), which checks form numbers against t_.kis.
void Selection::after_dictionary() {
    const int rep = tvr::units::kReport;
    const int mot = units::kMot;
    ctx_.report(" ", "$");
    io::write_list(rep, "Fréquence minimum finale d'un \"mot\" analysé   :", b_.b12);
    io::write_list(rep, "Fréquence minimum finale d'un \"mot étoilé\"    :", b_.b14);
    blank(rep);
    for (int u : {rep, mot, io::Console})
        io::write_list(u, "Nombre de mots analysés                     :", t_.na);
    if (t_.na < 1) ctx_.stop("### B1: Pas de mot analysé !");
    for (int u : {rep, mot}) io::write_list(u, "Nombre de mots supplémentaires de type \"r\"  :", t_.nr);
    io::write_list(io::Console, "Nombre total de mots (a+r)                   :", t_.na + t_.nr);
    for (int u : {rep, mot})
        io::write_list(u, "Nombre total de mots                        :", t_.na + t_.nr);
    for (int u : {rep, mot}) io::write_list(u, "Nombre de mots supplémentaires de type \"s\"  :", t_.ns);
    if (t_.filter.words > 0)
        io::write_list(rep, "Nombre de mots du filtre                    :", t_.filter.words);
    for (int u : {rep, mot}) io::write_list(u, "Nombre de lignes de B1_DICB                 :", t_.nl);
    blank(rep);
    io::write_list(rep,
                   "Nombre d'occurrences analysées              :", static_cast<int>(t_.filter.analysed_occ));
    filter_threshold(t_.filter, rep);
    blank(rep);
    io::endfile(rep);
    io::close(rep);
    io::write_list(io::Console, "Valeur de ist :", t_.filter.ist);
    blank(io::Console);

    tvr::S_VAL("    ", "$B1", 0);
    const int tr = tvr::units::kTrace;
    io::write(tr, "(a,i5)", "$B11 Nbre de mots analyses     :", t_.na);
    io::write(tr, "(a,i5)", "$B12 Nbre de mots sup type \"r\" :", t_.nr);
    io::write(tr, "(a,i5)", "$B13 Nbre de mots sup type \"s\" :", t_.ns);
    io::write(tr, "(a,i5)", "$B14 Nbre de lignes dans DICB  :", t_.nl);
    io::write(tr, "(a,i5)", "$B15 Nbre de mots du filtre    :", t_.filter.words);
    // The trace file is closed here and opened again at the end of the
    // stage: the control files read in between share its stream.
    io::endfile(tr);
    io::close(tr);

    t_.kis = static_cast<int>(words_of_forms_.size());
    std::fill(t_.is.begin(), t_.is.end(), 0);
    for (int f = 1; f <= t_.kis; ++f) {
        const int w = words_of_forms_[static_cast<std::size_t>(f - 1)];
        // Guards the index into line_of_word just below. For "A3_is" the numbers were already held
        // to the dictionary's size, but "B1_is" gets its range check here.
        if (w < 0 || w > max_word_number) {
            io::write_list(io::Console, f, w);
            ctx_.stop("### B1: Erreur dans IS");
        }
        t_.is[static_cast<std::size_t>(f)] = w == 0 ? 0 : t_.line_of_word[static_cast<std::size_t>(w)];
    }
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(t_.kis) + 1);
    out.push_back(t_.kis);
    // Forms are numbered from 1, so element 0 is left out: the file holds the count and then one
    // value per form.
    out.insert(out.end(), t_.is.begin() + 1, t_.is.begin() + 1 + t_.kis);
    write_ints(units::kIsOut, 5, out);
    io::close(units::kIsOut);

    // The limits are cumulative: analysed words first, then analysed and "r" together, then all
    // lines. Written before the stream starts, so that they head the file.
    io::write(units::kDonn, "(3i5)", t_.na, t_.na + t_.nr, t_.nl);
    io::write_list(io::Console, "B1 : calcul de DONN", t_.na, t_.na + t_.nr, t_.nl);
}

// One pass over "A2_num", one value per record. A negative value and a number open a starred line,
// positive values are forms, and 99999 with a number ends a segment; the first such end after a
// starred line carries 0 and closes its starred words. Returns false as soon as the limit of
// selected units is reached, leaving the state as it stands.
bool Selection::stream() {
    t_.counters = Counters{};
    uce_ = Uce{};
    uce_.items.reserve(max_items);
    int at_change = 0;  // selected u.c.e. at the last u.c.i. change
    nstc_ = 0;

    // The file may have been read already by the counting pass of the same attempt.
    io::rewind(units::kNum);
    RecordReader in(units::kNum);
    // False means the end of the file, which is a normal end only where a new value may begin. The
    // second record of a pair goes through read_number(), which stops when it is missing.
    auto read_field = [&in](int width, int& v) {
        if (!in.next()) return false;
        if (!in.field(1, static_cast<std::size_t>(width), v)) in.bad();
        return true;
    };
    auto read_number = [&](int& v) {
        if (!read_field(8, v)) io::stop_on(units::kNum, io::Rd::End);
    };

    int v = 0;
    if (!read_field(5, v) || v >= 0) ctx_.stop("### B1: Erreur dans A2_num !");
    read_number(uce_.uci);
    bool starred = true;
    int stc_start = 0;  // buffer position where the current s.t.c. began
    while (read_field(5, v)) {
        if (v > 0 && v != 99999) {
            // Tested before the push, so the buffer never grows past the room reserved above.
            if (uce_.r() >= max_items) ctx_.stop("### B1: Longueur de l'U.C.E. > 2000 mots !");
            uce_.items.push_back(v);
            if (v > t_.kis) {
                io::write_list(io::Console, "num =", v, " ; kis = ", t_.kis);
                // The forms of "A2_num" are those of the index: a form beyond
                // them is of another analysis.
                io::stop_disagreeing(io::path_of(units::kNum), "la forme n° " + std::to_string(v),
                                     corpus_ + (io::Text(3, b_.suffix).blank() ? "A3_is" : "&&_" +
                                                std::string(1, b_.folder) + "/B1_is"),
                                     std::to_string(t_.kis) + " formes");
            }
        } else if (v == 99999) {
            int kseg = 0;
            read_number(kseg);
            if (starred) {
                if (kseg != 0) ctx_.stop("### B1 : kseg _ 0");
                // The starred words stay at the front of the buffer; s is their number and marks
                // where the text words begin.
                uce_.s = uce_.r();
                starred = false;
            } else {
                if (kseg == 0) ctx_.stop("### B1 : kseg = 0");
                // Segments are numbered from 1 in corpus order, so the last number seen is also
                // their count, which finish() writes.
                uce_.stc = nstc_ = kseg;
                if (uce_.r() > stc_start && t_.write_files) {
                    // The last value is the number of items that follow: the starred words and
                    // this segment's own. With s = 2, a segment starting at 10 and 15 items in the
                    // buffer, it is 2 + 15 - 10 = 7. Written before BSORT() receives the unit.
                    const std::array<int, 4> head{kseg, uce_.ordinal, uce_.s, uce_.s + uce_.r() - stc_start};
                    const std::span<const int> items(uce_.items);
                    write_ints(units::kStc, 5,
                               {head, items.first(static_cast<std::size_t>(uce_.s)),
                                items.subspan(static_cast<std::size_t>(stc_start))});
                }
                if (uce_.first_stc == 0) uce_.first_stc = kseg;
                BSORT(t_, uce_, Mode::StcEnd, b_.b15, b_.b16);
                if (t_.counters.selected >= max_selected_uce) return false;
            }
            // Measured after BSORT(), so the position fits the items that the unit holds by then.
            stc_start = uce_.r();
        } else {
            int next = 0;
            if (!read_field(8, next)) break;
            // Closes the text of the previous starred line, unless only starred words are in the
            // buffer.
            if (uce_.r() > uce_.s) {
                BSORT(t_, uce_, Mode::UciEnd, b_.b15, b_.b16);
                if (t_.counters.selected >= max_selected_uce) return false;
            }
            uce_.first_stc = 0;
            // Consecutive starred lines with the same number belong to one u.c.i. The ordinal
            // moves on only when that u.c.i. gave selected units, so ordinals have no gaps. With
            // 25 selected at the last change and 40 now, the record holds 40 as the running total
            // and 15 as its own share.
            if (next != uce_.uci) {
                const int sel = t_.counters.selected;
                if (sel == at_change) {
                    if (t_.write_messages)
                        io::write_list(io::Console, "*** L'u.c.i.", uce_.uci, " est éliminée car vide");
                } else {
                    if (t_.write_files) write_tuci(uce_.ordinal, sel, uce_.uci, sel - at_change);
                    ++uce_.ordinal;
                }
                at_change = sel;
                uce_.uci = next;
            }
            uce_.items.clear();
            uce_.counted = 0;
            uce_.s = 0;
            starred = true;
            stc_start = 0;
        }
    }
    // No starred line follows the last text, so its unit is closed here and the limit tested once
    // more.
    BSORT(t_, uce_, Mode::UciEnd, b_.b15, b_.b16);
    if (t_.counters.selected >= max_selected_uce) return false;
    const int sel = t_.counters.selected;
    if (sel > at_change) {
        if (t_.write_files) write_tuci(uce_.ordinal, sel, uce_.uci, sel - at_change);
        nuci_ = uce_.ordinal;
    } else {
        // The ordinal was already moved on for a last u.c.i. that turned out to be empty.
        nuci_ = uce_.ordinal - 1;
    }
    if (!t_.write_messages) return true;

    const Counters& c = t_.counters;
    const int con = io::Console;
    blank(con);
    io::write_list(con, "Nombre d'u.c.i.                :", nuci_);
    io::write_list(con, "Nombre d'u.c.e. comptabilisées :", c.counted);
    io::write_list(con, "Plus grande u.c.e. (en occ)     :", c.largest_r);
    io::write_list(con, "Plus grande u.c.e. (en fra)     :", c.largest_fa);
    io::write_list(con,
                   "Moyenne de fra / u.c.e.         :", ratio(static_cast<double>(c.sum_fa), c.selected));
    io::write_list(con, "Nombre d'u.c.e. sélectionnées  :", c.selected, " soit",
                   ratio(c.selected * 100.0, c.counted), " %");
    return true;
}

// The order matters: parameters() sets the folders that the others use, the outputs are open
// before after_dictionary() writes to them, and the selection is final before the index is built.
bool Selection::attempt(int restart) {
    parameters(restart);
    read_forms();
    open_outputs();
    if (t_.filter.random) calibrate(t_.filter);
    select_dictionary(t_, dic_, b_);
    after_dictionary();
    if (!likely_abandoned()) return stream();
    // A pass that is likely to meet the 10000th u.c.e. counts first: the
    // files of an abandoned attempt would be written for nothing. When the
    // count goes through, the same pass writes the files from the same
    // state; its messages are already written.
    // A pass changes the counts, the filter's draws and, when it writes
    // the files, the occurrences of the lines; a counting pass writes no
    // file: the filter is put back, and the next pass starts its counts.
    // (Not the whole tables copied: they take a few hundred KB.)
    const Filter filter = t_.filter;
    const Counters before = t_.counters;
    t_.write_files = false;
    const bool whole = stream();
    const Counters counted = t_.counters;
    t_.filter = filter;
    t_.counters = before;
    t_.write_files = true;
    if (!whole) {
        // The stop says why the units closed.
        t_.counters = counted;
        return false;
    }
    t_.write_messages = false;
    // With the same input and the filter put back, this pass makes the choices of the counting
    // pass; reaching the limit here means that some state was carried over between them.
    if (!stream()) tvr::stop("### B1: BSELEC : le second passage diffère du comptage");
    t_.write_messages = true;
    return true;
}

bool Selection::likely_abandoned() {
    // A u.c.e. mostly holds b16 occurrences or more: a corpus of fewer than
    // three quarters of the limit times b16 seldom reaches it. (Only the
    // time depends on this guess, never the files.)
    const std::optional<StepACounts>& counts = step_a_counts();
    if (!counts) return false;
    // With a limit of 10000 and units of 30, the bound is 7500 * 30 = 225000 occurrences: from
    // there on the attempt counts first. Without counts from step A it writes the files directly.
    return counts->occurrences / std::max(b_.b16, 1) >= max_selected_uce * 3 / 4;
}

void Selection::close_attempt() {
    for (int unit : {units::kDicb, units::kTuce, units::kTuci, units::kIsOut, units::kDonn, units::kStc,
                     units::kDim, units::kCple, units::kMot, units::kNum})
        io::close(unit);
}

// Writes the totals and the files that depend on the whole stream, then closes the units. The
// frequencies of "B1_DICB" are among these, as they are known only once the corpus has been read.
void Selection::finish() {
    const Counters& c = t_.counters;
    if (c.selected < min_selected_uce) ctx_.stop("### B1: Moins de 5 u.c.e. !");
    io::write_list(io::Console, "Nombre de cples             :", c.pairs);
    blank(io::Console);
    // The trace takes the whole part of the mean, the report the ratio itself: 1234 over 100 units
    // give 12 here and 12.34 there.
    const int mean_fa = c.selected > 0 ? static_cast<int>(c.sum_fa / c.selected) : 0;

    tvr::S_VAL("    ", "$B1", 0);
    const int tr = tvr::units::kTrace;
    tvr::HandedLines handed;
    // Both "$B16" lines: a fetch of "$B16" finds the number of s.t.c. first.
    handed.add(io::format("(a,i5)", "$B16 Nbre de s.t.c.    :", nstc_));
    handed.add(io::format("(a,i5)", "$B16 Nbre d'u.c.i.     :", nuci_));
    handed.add(io::format("(a,i5)", "$B17 Nbre fa / u.c.e.  :", mean_fa));
    handed.add(io::format("(a,i5)", "$B18 Nbre d'u.c.e.     :", c.counted));
    handed.add(io::format("(a,i5)", "$B19 Nbre d'u.c.e. sel.:", c.selected));
    handed.add(io::format("(a,i7)", "$B1A Nbre de cples     :", c.pairs));
    io::endfile(tr);
    io::close(tr);
    handed.save(analysis_ + std::string(tvr::protocol::results::kHandedB));

    const int rep = tvr::units::kReport;
    const int mot = units::kMot;
    ctx_.report(" ", "$");
    blank(rep);
    blank(mot);
    for (int u : {rep, mot}) io::write_list(u, "Nombre d'u.c.i.                             :", nuci_);
    io::write_list(rep, "Nombre moyen de \"mots\" analysés / u.c.e.    : ",
                   ratio(static_cast<double>(c.sum_fa), c.selected));
    for (int u : {rep, mot}) io::write_list(u, "Nombre d'u.c.e.                             :", c.counted);
    for (int u : {rep, mot}) io::write_list(u, "Nombre d'u.c.e. sélectionnées               :", c.selected);
    io::write(rep, "(1x,f6.2,a)", ratio(c.selected * 100.0, c.counted), "% des u.c.e. sont sélectionnées");
    io::write_list(rep, "Nombre de couples                           :", c.pairs);
    io::endfile(rep);
    io::close(rep);
    io::endfile(mot);
    io::close(mot);

    io::write(units::kDim, "(7i6)", t_.kis, t_.na, t_.na + t_.nr, t_.nl, nstc_, c.selected, nuci_);
    io::endfile(units::kDim);
    io::close(units::kDim);

    int j = 0;
    for (const DicLine& d : t_.selected) {
        ++j;
        // The number given by select_dictionary() must be the position in the file, because
        // "B1_is" refers to these lines by position.
        if (d.number != j || j > max_lines) ctx_.stop("### B1: Erreur dans valeur de j");
        // The frequency written is the count made during the stream, not the one read from the
        // dictionary; it is capped at 9999 to fit its four columns.
        io::write(units::kDicb, "(2I4,A,A,1X,A)", j,
                  std::min(t_.occurrences[static_cast<std::size_t>(j)], 9999), d.type, d.key, d.form);
    }
    io::write_list(io::Console, "Nombre d'enregistrements dans DICB :", j);
    io::endfile(units::kDicb);
    io::close(units::kDicb);
    io::close(units::kNum);
    for (int unit : {units::kTuce, units::kTuci, units::kDonn}) {
        io::endfile(unit);
        io::close(unit);
    }
    // A closing record of -99999 after the last pair; the text counts seven characters with its
    // leading blank, as the format states.
    io::write(units::kCple, "(7h -99999)");
    io::endfile(units::kCple);
    io::close(units::kCple);
    io::endfile(units::kStc);
    io::close(units::kStc);
}

// Units of `length` words, the last length tried, still give the 10000th
// selected u.c.e.: lengthening no longer lowers the count, because a u.c.e.
// also closes where no length moves it. The stop names those ends, and how
// many of the units counted closed at each.
[[noreturn]] void stop_too_many_uce(tvr::StageContext& ctx, int length, const Counters& c) {
    ctx.stop(cp1252::from_source(too_many_uce_message(length, c)));
}

}  // namespace

// Builds the text of the stop from the counters of the last pass. Reasons with a zero count are
// left out, and only the first one named carries the verb: 6000 and 4000 give "6000 se sont
// fermées à la fin de leur texte, 4000 à la longueur demandée".
std::string too_many_uce_message(int length, const Counters& c) {
    const auto n = [&c](Closing why) { return c.closed_by[static_cast<std::size_t>(why)]; };
    const std::pair<Closing, std::string> ends[] = {
        {Closing::TextEnd, " à la fin de leur texte"},
        {Closing::Analysed, " à " + std::to_string(max_uce_analysed) + " mots analysés"},
        {Closing::Items, " à " + std::to_string(max_uce_items) + " éléments"},
        {Closing::Dollar, " sur un « $ »"},
        {Closing::WordEnd, " sur un segment qui ne finit pas par une ponctuation"},
        {Closing::Length, std::string(" à la longueur demandée")},
    };
    std::string counts;
    for (const auto& [why, where] : ends)
        if (n(why) > 0)
            counts += counts.empty() ? std::to_string(n(why)) + " se sont fermées" + where
                                     : ", " + std::to_string(n(why)) + where;
    return "### B1: Corpus trop gros ! Plus de " + std::to_string(max_selected_uce - 1) + " u.c.e. même de " +
           std::to_string(length) +
           " mots : une u.c.e. se ferme, quelle que soit sa longueur, à la fin de son texte (ligne étoilée) "
           "et à " + std::to_string(max_uce_analysed) + " mots analysés ; des " + std::to_string(c.selected) +
           " premières, " + counts + " ; réunissez des textes ou découpez le corpus";
}

// Repeats the selection with doubled lengths until an attempt goes through: from 20 the next ones
// ask for 40, then 80. A restart of 0 leaves the length to the plan.
void BSELEC(tvr::StageContext& ctx, const std::vector<std::string>& sorted) {
    const std::string dashes(49, '-');
    blank(io::Console);
    io::write(io::Console, "(a)", dashes);
    io::write(io::Console, "(a)", "* B1  : Modif de A3_DICB  et calcul de B1_DONN  *");
    io::write(io::Console, "(a)", dashes);
    blank(io::Console);

    Selection sel(ctx, parse_dictionary(sorted));
    int restart = 0;
    while (!sel.attempt(restart)) {
        // The 10000th selected u.c.e.: u.c.e. twice as long (the next
        // attempt caps them), until twice the length passes the longest.
        const int length = sel.b16();
        restart = 2 * length;
        sel.close_attempt();
        // The units are closed before this stop, and the counters are still those of the abandoned
        // attempt, since only a new stream() resets them.
        if (restart > max_uce_length) stop_too_many_uce(ctx, length, sel.counters());
    }
    sel.finish();
}

}  // namespace b1
