/*
 * Builds keyword-in-context lines by walking the index lists instead of rereading the corpus.
 * CONCORD picks reduced forms from a dictionary, finds the units holding each one, rebuilds a
 * unit's text from its form numbers with a '#' before the wanted forms, and cuts a window around
 * each '#'. In cumul mode, work then takes the result left in TVR_resume, adds it to TVR_cumul if
 * asked, sorts it and copies it to the report. These steps share their data through files in the
 * run's folder, so the order of reading, sorting and removing them matters.
 */
#include "stages/d/d4/concord.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/d/d4/index_base.h"
#include "stages/d/d4/index_lists.h"

#include <algorithm>
#include <array>

namespace d4 {

namespace {

constexpr int kIn = 41;
constexpr int kOut = 45;
// Shared by first_line, lines_before_dollar, TVR_TRI, CONCORD and work, so whoever opens it must
// close it before calling another of them.
constexpr int kAux = 46;
constexpr int kSortWidth = 80;

// Stops carry the stage's own failure marker, which the frame adds.
using tvr::stop;

// For an all-blank string the search gives npos, and npos + 1 wraps to 0, so the whole string is
// erased.
std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The control files of the cumul mode come from a procedure outside the
// system, and end with "$": their last line may lack its line end.
constexpr io::OpenOptions kOutsideFile = io::kWrittenByHand;

// A file that cannot be opened gives an empty string, while an empty file gives a blank line
// padded to the width. Callers trim or compare from position 0, which works for both.
std::string first_line(const std::string& path, int width) {
    std::string line;
    if (!io::try_open(kAux, path, kOutsideFile)) return line;
    if (io::try_read(kAux, "(a)", line) != io::Rd::Ok) line.clear();
    io::close(kAux);
    return tvr::padded(line, width);
}

bool is_dollar_line(const std::string& line) { return !line.empty() && line[0] == '$'; }

// Lines of a text file up to its first line beginning with "$".
std::vector<std::string> lines_before_dollar(const std::string& path) {
    std::vector<std::string> lines;
    io::open(kAux, path, kOutsideFile);
    std::string line;
    // The "$" line itself is not kept. Blank lines are, as empty strings.
    while (io::try_read(kAux, "(a)", line) == io::Rd::Ok && !is_dollar_line(line))
        lines.push_back(trimmed(line));
    io::close(kAux);
    return lines;
}

}  // namespace

// Numbers start at 1, so 0 is left for a character outside the table: 'A' gives 1, 'a' 27 and '0'
// 53.
int class_of_code(char code) {
    const auto at = kClassCodes.find(code);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// "cumul-oui" turns on both the mode and the appending, "cumul-non" the mode alone. Any other
// first line, or no file, leaves both off.
CumulMode read_cumul_mode() {
    CumulMode mode;
    if (!io::exists("TVR_exe")) return mode;
    const std::string line = first_line("TVR_exe", 79);
    mode.on = line.compare(0, 9, "cumul-oui") == 0 || line.compare(0, 9, "cumul-non") == 0;
    mode.append = line.compare(0, 9, "cumul-oui") == 0;
    return mode;
}

FormTexts read_form_texts(const std::string& dico_path) {
    FormTexts t;
    t.text.assign(10, std::string());
    // This value stands only when the dictionary has no record 7; such a record replaces it below.
    t.text[7] = std::string(1, '/');
    // Converted to cp1252 so that each sign is one byte: form f is then the character at place f -
    // 1, for instance 2 gives ",". In UTF-8 the pound sign would take two bytes and shift the "$".
    static const std::string punctuation = cp1252::from_source("/,:?!;.£$");
    io::open(kIn, dico_path, io::Status::Old);
    int f = 0;
    io::Text form(30);
    while (io::try_read(kIn, "(I5,31X,A)", f, form) == io::Rd::Ok) {
        if (f < 1) continue;
        if (f > kMaxForms) stop("### D4: Plus de 50000 formes dans A2_DICO");
        // Growing to f + 1 makes f itself a valid index. Numbers the dictionary skips keep an
        // empty text and add nothing to a line.
        if (f >= static_cast<int>(t.text.size())) t.text.resize(static_cast<std::size_t>(f) + 1);
        t.highest = std::max(t.highest, f);
        if (f < 10) {
            t.text[f] = punctuation.substr(static_cast<std::size_t>(f) - 1, 1);
            continue;
        }
        std::string word = form.str();
        // The added blank gives the search something to find even when the form has no blank of
        // its own.
        int r = tvr::blank_run_position(word + " ", 1);
        // A starred word shows in upper case without its star, one shorter.
        if (!word.empty() && word[0] == '*' && r >= 2) tvr::trmM(word, r);
        std::string text(1, ' ');
        text.append(word, 0, static_cast<std::size_t>(std::max(r - 1, 0)));
        t.text[f] = std::move(text);
    }
    io::close(kIn);
    return t;
}

// Reads the dictionary in file order. A chosen word is compared on 20 padded characters, ignores
// the keys and ends the reading at its first match. Otherwise an entry is kept when its key digit
// reaches the threshold t of its group.
Selection select_forms(const std::string& dicb_path, bool class_dictionary, int threshold,
                       const std::string& chosen_word) {
    Selection s;
    const std::string word = tvr::padded(chosen_word, 20);
    const bool chosen = chosen_word.find_first_not_of(' ') != std::string::npos;
    io::open(kIn, dicb_path, io::Status::Old);
    int number = 0, frequency = 0;
    char type = ' ', group = ' ', digit = ' ';
    std::string form;
    char previous = '.';
    int t = threshold;
    while (io::try_read(kIn, "(2I4,3A1,3X,A)", number, frequency, type, group, digit, form) == io::Rd::Ok) {
        if (number < 1) continue;
        if (number > kMaxReducedForms) stop("### D4 : num > 3000 !");
        if (type == 's' || (type == 'r' && class_dictionary)) continue;
        const int key = digit >= '0' && digit <= '9' ? digit - '0' : 0;
        // A positive threshold serves all groups alike. Zero or a negative one is relative to the
        // key of the first entry retained for the test in each group, with a floor of 2: with -2,
        // a first key of 8 gives t = 6, and a first key of 3 gives 2. The entries' order in the
        // file therefore affects the selection.
        if (group != previous) {
            t = threshold > 0 ? threshold : std::max(key + threshold, 2);
            previous = group;
        }
        const std::string padded_form = tvr::padded(form, 20);
        if (chosen) {
            // A chosen word gives the concordance of that word alone.
            if (padded_form == word) {
                s.forms.push_back({number, std::string(1, group) + digit + " " + padded_form.substr(0, 17)});
                break;
            }
            continue;
        }
        if (key < t) continue;
        s.forms.push_back({number, std::string(1, group) + digit + " " + padded_form.substr(0, 17)});
    }
    io::close(kIn);
    s.found = !chosen || !s.forms.empty();
    return s;
}

// The prefix takes 4 + 3 + 3 + 1 = 11 columns, so the left context fills columns 12 to 46, the '#'
// falls in column 47 and the right context ends at 79 at the latest. The sorts in work rely on
// these columns, so a change to the format or to the context widths must be carried there.
std::vector<std::string> concordance_lines(int uce, int cls, int chi2, const UnitLine& line) {
    std::vector<std::string> out;
    const int p = static_cast<int>(line.text.size());
    for (int m : line.marks) {
        // The earliest mark is at 62, after 60 blanks and the blank put before it, so from is at
        // least 27 and the substring never starts before the text.
        const int from = m - kLeftContext;  // >= 26: the first 60 positions are blank
        const int to = std::min(m + kRightContext, p);
        out.push_back(io::format(
            "(I4,2I3,1X,a)", uce, cls, chi2,
            line.text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1))));
    }
    return out;
}

// Settles the word and the options first, then loads the index, opens the output and writes one
// block for each selected form. A word in the D4 line of the plan wins over the one in TVR_motch,
// and word_from_motch remembers which was used because it decides where the output goes.
void CONCORD(tvr::StageContext& ctx) {
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "----------------------------------------------");
    io::write_list(io::Console, "* TVR_D4 : concordances à partir de DICB.suf *");
    io::write_list(io::Console, "----------------------------------------------");

    const tvr::ParLine c1 = ctx.par("C1");
    const std::string suffix = trimmed(c1.line.substr(9, 30));
    std::string word;
    bool word_from_motch = false;
    if (io::exists("TVR_motch")) {
        word = trimmed(first_line("TVR_motch", 20));
        word_from_motch = !word.empty();
    }
    const tvr::ParLine d4line = ctx.par("D4");
    int d41 = 0, d42 = 0, flag = 0;
    std::string plan_word;
    io::read_internal(d4line.line, "(2x,3i4,3x,a)", d41, d42, flag, plan_word);
    plan_word = trimmed(plan_word.substr(0, std::min<std::size_t>(plan_word.size(), 20)));
    io::write_list(io::Console, d41, d42, flag, "mtch1 =", plan_word);
    if (!plan_word.empty()) {
        word = plan_word;
        word_from_motch = false;
    }
    const bool chosen = !word.empty();
    // A chosen word overrides the plan's options: it is looked up in B1_DICB, in units of every
    // class, and d42 = 1 keeps the test below from ending the stage.
    if (chosen) {
        d41 = 0;
        d42 = 1;
        flag = 0;
    }
    io::write_list(io::Console, "motch->", word, "<-", chosen, suffix);
    if (d42 == 0) return;
    const bool class_only = flag == 1 && d41 == 1;
    const int threshold = flag == 1 ? d42 : 1;

    const std::string analysis = c1.analysis_folder();
    const std::string corpus = c1.corpus_folder();
    const std::string base = corpus + "&&_base/";
    if (!io::exists(base + ind::kUce)) {
        io::write_list(io::Console, "CONCORD : Pas de fichier ", c1.folder_line);
        stop("### D4: Le fichier B_uce est introuvable!");
    }
    const std::string dicb = flag == 1 ? analysis + "C2_DICB." + suffix : analysis + "B1_DICB";
    io::write_list(io::Console, "lsuf=", flag, "; suf=", suffix);
    io::write_list(io::Console, "Nom du DICB utilisé :", dicb);
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "Sortie du concordancier                 :", true);
    io::write_list(io::Console, "Uniquement sur les uce de la classe     :", class_only);
    io::write_list(io::Console, "Seuil minimum de la sélection           :", threshold);
    io::write_list(io::Console, "Transfert des mots étoilés dans les uce :", true);
    io::write_list(io::Console, "Choix du type de classification         :", 1);

    // The index lists, read once into memory.
    ind::ListRecords uce_words, form_units, form_forms;
    // uce_words leads from a unit to its complete forms, form_units from a reduced form to its
    // units, and form_forms from a reduced form to its complete forms. The field widths must equal
    // those the index builder writes these files with.
    if (!ind::read_list_file(base + ind::kUce, 5, 8, uce_words))
        stop("### D4: Le fichier B_uce est introuvable!");
    if (!ind::read_list_file(base + ind::kFr, 4, 8, form_units))
        stop("### D4: Le fichier B_fr est introuvable!");
    if (!ind::read_list_file(base + ind::kIs, 5, 5, form_forms))
        stop("### D4: Le fichier B_is est introuvable!");
    // The forms of the units' text: without them the concordance would be
    // written with no text, over the one of the earlier run.
    io::stop_if_missing(corpus + "A2_DICO");

    // Output.
    int out = kOut;
    std::string out_path;
    // Only a word from the plan goes straight to the report. One from TVR_motch goes to
    // TVR_resume, where work picks it up.
    const bool to_report = chosen && !word_from_motch && flag != 1;
    if (to_report) {
        // With an earlier result gone, work finds no TVR_resume in cumul mode and returns without
        // treating an old concordance as the new one.
        fsx::remove("TVR_resume");
        ctx.report(cp1252::from_source("D4: Concordances de ") + tvr::padded(word, 40), "$");
        out = tvr::units::kReport;
    } else {
        if (flag == 1)
            out_path = analysis + "D4_CONC." + suffix;
        else if (chosen)
            out_path = "TVR_resume";
        else
            out_path = corpus + "TVR_CONC";
        io::open(kOut, out_path, io::Status::Replace);
    }

    // "B_dim": the number of u.c.e. and of classes.
    int units = 0, classes = 0;
    {
        std::array<int, 7> dims{};
        std::string dim_suffix;
        if (io::try_open(kAux, base + ind::kDim, {.status = io::Status::Old})) {
            if (io::try_read(kAux, "(7I6)", std::span(dims)) != io::Rd::Ok ||
                io::try_read(kAux, "(i5,a)", classes, dim_suffix) != io::Rd::Ok)
                stop("### D4: Le fichier B_dim est illisible");
            io::close(kAux);
        } else {
            stop("### D4: Le fichier B_dim est introuvable!");
        }
        // The sixth number of the first record is the unit count, which bounds all unit numbers
        // used below.
        units = dims[5];
        if (units < 0 || units > kMaxUnits) stop("### D4: Plus de 10000 uce dans B_dim");
    }

    const FormTexts texts = read_form_texts(corpus + "A2_DICO");
    io::write_list(io::Console, "Nombre de mots dans dic :", texts.highest);

    // Class and chi2 of each u.c.e.; the class file keeps the identifier of
    // the analysis even for a chosen word.
    io::write_list(io::Console, "Nombre d'uce      :", units);
    std::vector<int> cls(static_cast<std::size_t>(units) + 1, 0), chi(static_cast<std::size_t>(units) + 1, 0);
    std::vector<ind::UnitRecord> unit_records;
    int highest_class = 0;
    // A class file that cannot be opened does not stop the stage: all classes and chi2 values then
    // stay 0.
    if (ind::read_unit_records(base + ind::kTuce + suffix, unit_records)) {
        for (int u = 1; u <= units && u < static_cast<int>(unit_records.size()); ++u) {
            cls[u] = unit_records[u].cls;
            // The chi2 belongs to the best class, so it is shown only when that is also the unit's
            // own class: class 3 with best class 2 shows 0.
            chi[u] = unit_records[u].best == unit_records[u].cls ? unit_records[u].chi2 : 0;
            highest_class = std::max(highest_class, cls[u]);
        }
    }
    io::write_list(io::Console, "Nombre de classes :", highest_class, classes);

    const Selection selection = select_forms(dicb, flag == 1, threshold, word);
    io::write_list(io::Console, "Nombre de mots retenus :", static_cast<int>(selection.forms.size()));
    // A chosen word that is not in the dictionary is only reported on the console and leaves an
    // output without lines, whereas an empty selection without a chosen word stops the stage.
    if (!selection.found) {
        io::write_list(io::Console, "*** Mot absent du dictionnaire :", word);
    } else if (selection.forms.empty()) {
        stop("### D4: Le fichier DICB est vide");
    }

    // Indexed by complete form number. The flags are set for one selected form and cleared at the
    // end of its turn; otherwise its words would also be marked in the blocks of the following
    // forms.
    std::vector<char> marked(texts.text.size(), 0);
    for (const Selected& w : selection.forms) {
        const int length = tvr::blank_run_position(w.entry, 5) - 1;
        const int c = class_of_code(w.entry[0]);
        io::write_list(io::Console, " ");
        io::write(io::Console, "(7H **** *,a,a,i2.2)", w.entry.substr(0, length), " *_", c);
        io::write_list(io::Console, " ");
        // With a chosen word no heading is written, so TVR_resume holds concordance lines alone
        // and can be sorted by column.
        if (!chosen) {
            io::write_list(out, " ");
            if (class_only)
                io::write(out, "(6H**** *,a,a,i2.2)", w.entry.substr(0, length), " *cl_", c);
            else
                io::write(out, "(6H**** *,a)", trimmed(w.entry.substr(3)));
            io::write_list(out, " ");
        }
        const std::vector<int> forms = ind::walk(form_forms, w.form);
        for (int f : forms)
            if (f > 0 && f < static_cast<int>(marked.size())) marked[f] = 1;
        if (!forms.empty()) {
            for (int f : forms)
                if (f > 0 && f < static_cast<int>(texts.text.size()))
                    io::write(io::Console, "(3x,a)", texts.text[f]);
            io::write_list(io::Console, " ");
            for (int u : ind::walk(form_units, w.form)) {
                // This guards the indexing of cls and chi, which hold units 1 to units.
                if (u < 1 || u > units) continue;
                if (class_only && cls[u] != c) continue;
                // Record u is the head of the unit's list, so the walk starts at the record it
                // points to. The other two lists are walked from the reduced form number itself.
                const int head = u < static_cast<int>(uce_words.size()) ? uce_words[u].next : 0;
                const std::vector<int> words = ind::walk(uce_words, head);
                if (words.empty()) continue;
                UnitLine line;
                line.text.assign(kLineStart, ' ');
                for (int f : words) {
                    if (f <= 0 || f >= static_cast<int>(texts.text.size())) continue;
                    if (marked[f]) {
                        line.text += ' ';
                        // Taken before the '#' is added, so size + 1 is its 1-based position. The
                        // blank that opens the form's text is dropped, since one already stands
                        // before the '#': " mot" becomes " #mot", while a punctuation sign is kept
                        // whole.
                        line.marks.push_back(static_cast<int>(line.text.size()) + 1);
                        line.text += '#';
                        line.text +=
                            texts.text[f].substr(texts.text[f].empty() || texts.text[f][0] != ' ' ? 0 : 1);
                    } else {
                        line.text += texts.text[f];
                    }
                }
                // A unit with several marked words gives one line for each, all cut from the same
                // text.
                for (const std::string& l : concordance_lines(u, cls[u], chi[u], line))
                    io::write(out, "(a)", l);
            }
        }
        for (int f : forms)
            if (f > 0 && f < static_cast<int>(marked.size())) marked[f] = 0;
    }
    io::close(out);
}

// Reads the whole file before replacing it, since input and output are the same path. Lines are
// padded to 80 columns so that columns p to q exist in each, which is why q may not exceed 80.
void TVR_TRI(const std::string& path, int p, int q, char order, char mode) {
    io::open(kAux, path, io::Status::Old);
    if (q > kSortWidth) stop("### TVR_TRI : ligne trop longue (80 car. max.)!");
    const bool reversed = mode != 'n';
    std::vector<std::string> lines;
    std::string line;
    while (io::try_read(kAux, "(a)", line) == io::Rd::Ok) {
        line = tvr::padded(line, kSortWidth);
        // Tested after the padding, so a bare "$" matches, while a line such as "$D4: ..." does
        // not end the reading.
        if (line.compare(0, 5, "$    ") == 0) break;
        // Reversing the key columns makes the sort compare from column q back to p. The same
        // reversal is applied again before writing, which restores the text.
        if (reversed && p >= 1 && p <= q) std::reverse(line.begin() + (p - 1), line.begin() + q);
        lines.push_back(line);
    }
    io::write_list(io::Console, " kma =", static_cast<int>(lines.size()));
    const std::vector<int> order_of = tvr::S_TRI(std::span<const std::string>(lines), p, q, order != 'd');
    io::close(kAux);
    io::open(kAux, path, io::Status::Replace);
    io::write_list(io::Console, " kma =", static_cast<int>(lines.size()));
    for (int i : order_of) {
        std::string l = lines[static_cast<std::size_t>(i)];
        if (reversed && p >= 1 && p <= q) std::reverse(l.begin() + (p - 1), l.begin() + q);
        io::write(kAux, "(a)", trimmed(l));
    }
    // Later readers stop at this line, and it is written even when the input had none.
    io::write(kAux, "(a)", "$");
    io::close(kAux);
}

tvr::StageInfo stage_for_run() {
    tvr::StageInfo info = tvr::stage_info("D4");
    // The assignment replaces the whole list of files to delete rather than adding to it.
    if (read_cumul_mode().on) info.deletes = {"lancement$"};
    return info;
}

// Outside cumul mode the work ends with CONCORD. Otherwise TVR_motch is read before it is removed,
// and TVR_resume is copied to TVR_cumul before it is sorted, so the gathered blocks keep the order
// in which CONCORD wrote them.
void work(tvr::StageContext& ctx) {
    const CumulMode mode = read_cumul_mode();
    CONCORD(ctx);
    if (!mode.on) return;

    if (!io::exists("TVR_motch")) {
        io::open(kAux, "TVR_motch", io::Status::Replace);
        io::close(kAux);
    }
    if (!io::exists("TVR_resume")) return;
    const std::string motch = first_line("TVR_motch", 79);
    if (mode.append) {
        // The blocks before the first "$" line stay; the new block and a "$"
        // line replace what followed.
        std::vector<std::string> kept;
        if (io::exists("TVR_cumul")) kept = lines_before_dollar("TVR_cumul");
        const std::vector<std::string> resume = lines_before_dollar("TVR_resume");
        // Written under another name and renamed when complete, so a stop midway leaves the
        // earlier TVR_cumul as it was.
        io::open(kAux, "TVR_cumul.tmp", io::Status::Replace);
        for (const std::string& l : kept) io::write(kAux, "(a)", l);
        if (!trimmed(motch).empty()) {
            const auto blank = motch.find(' ');
            // Keeps the word, the blank after it and one more character: for "mot" padded with
            // blanks, the blank is at index 3 and 5 characters are kept.
            const std::string head = blank == std::string::npos ? motch : motch.substr(0, blank + 2);
            io::write(kAux, "(1x)");
            io::write(kAux, "(11x,6H**** *,a)", head);
            io::write(kAux, "(1x)");
            for (const std::string& l : resume) io::write(kAux, "(a)", l);
        }
        io::write(kAux, "(a)", "$");
        io::close(kAux);
        if (!fsx::rename("TVR_cumul.tmp", "TVR_cumul")) stop("### D4: Impossible d'écrire TVR_cumul");
    }
    fsx::remove("TVR_motch");
    // Columns 48 to 70 are the text just after the '#'. This sort comes first because the next one
    // decides the final order.
    TVR_TRI("TVR_resume", 48, 70, 'a', 'n');
    // Columns 12 to 47 are the left context and the '#'. Reversed, the key starts with the '#'
    // that all lines share, then compares the preceding text from the nearest character outwards.
    TVR_TRI("TVR_resume", 12, 47, 'a', 'o');
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "+++ Fin de l'operation D4 +++");
    const std::vector<std::string> sorted = lines_before_dollar("TVR_resume");
    ctx.report("$D4: Calcul du concordancier", "$");
    for (const std::string& l : sorted) io::write(tvr::units::kReport, "(a)", l);
    io::close(tvr::units::kReport);
}

}  // namespace d4
