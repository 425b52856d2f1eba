/*
 * Builds the classes of a cross-sort from two files of stage B: the dictionary "B1_DICB" shows
 * which words stand for a class, and "B1_donn.0" lists the forms of the u.c.e., which decide where
 * each one goes. CLAS_TC follows a single path: it reads the plan line, marks dictionary lines
 * with class numbers, assigns the u.c.e., drops the small classes, renumbers the others and writes
 * the results. The two files are joined by the dictionary line number, which the u.c.e. records
 * use as form number. The minimum of the plan acts twice, first on the frequency of a word, then
 * on the number of u.c.e. its class received. Fewer than two remaining classes stop the stage.
 */
#include "stages/c/c1/cross_sort.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "stages/c/c1/inputs.h"
#include "stages/common/datetime.h"

namespace c1 {

namespace {

// The length must stay equal to kMaxCrossClasses (26 + 26 + 10 = 62), because class_code indexes
// this string after checking only that limit.
constexpr std::string_view kCodes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kIdentifierLength = 32;
constexpr int kMaxDicbLines = 3000;
constexpr int kMaxClassified = 10001;

// The factor 100.0f comes first so that the division is done in floating point; an empty whole
// gives 0 instead of a division by zero.
float percent_of(int part, int whole) {
    return whole > 0 ? 100.0f * static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

void both_free(int report, const auto&... items) {
    io::write_list(report, items...);
    io::write_list(io::Console, items...);
}

}  // namespace

int selected_uce(const std::string& folder) {
    // The count of the stage B results themselves: the trace holds it only
    // when this run went through Tvr_B1, and a cross-sort runs steps C and D
    // alone.
    const std::string dim = folder + std::string(names::kDim);
    if (!io::exists(dim)) {
        io::write_list(io::Console, " Nom du fichier  ", dim);
        stop("### C1: B1_dim est introuvable!");
    }
    io::open(units::kDim, dim, io::Status::Old);
    int total = 0;
    const io::Rd r = io::try_read(units::kDim, "(30x,i6)", total);
    io::close(units::kDim);
    // The stream is closed before this test, so a stop does not leave it open. The count is the
    // denominator of the percentages in CLAS_TC, which is why 0 is refused as well as a count
    // above the table limit.
    if (r != io::Rd::Ok || total < 1 || total > kMaxUce) stop("### C1: Erreur dans B1_dim");
    return total;
}

// Classes start at 1 and the codes at index 0, so class 27 takes kCodes[26], "a", and class 53
// takes "0". A number out of range gives a blank rather than a read past the string.
char class_code(int c) { return c >= 1 && c <= kMaxCrossClasses ? kCodes[c - 1] : ' '; }

// The result has a fixed width of 32, so the test of its first character holds even for an empty
// plan text, and the later comparison with dictionary words covers the same width.
std::string cross_sort_identifier(std::string_view c1_text) {
    std::string id = tvr::padded(c1_text, kIdentifierLength);
    if (id[0] == '$') id[0] = '*';
    return id;
}

int prefix_length(std::string_view identifier) {
    const std::string id = tvr::padded(identifier, kIdentifierLength);
    // The length includes the "_" itself: "*age_" followed by blanks has it at index 4 and gives
    // 5, so "*age_1" and "*age_2" both match. In "*age_2" the "_" is followed by a digit, so the
    // result is 32 and only that exact word matches.
    for (int p = 0; p + 1 < kIdentifierLength; ++p)
        if (id[p] == '_' && id[p + 1] == ' ') return p + 1;
    return kIdentifierLength;
}

void CLAS_TC() {
    const std::string dashes(52, '-');
    io::write_list(io::Console, " ");
    io::write(io::Console, "(a)", dashes);
    io::write(io::Console, "(a)", "* CLAS_TC : Définition des classes d'u.c. dans le *");
    io::write(io::Console, "(a)", "*           cas d'un tri-croisé                    *");
    io::write(io::Console, "(a)", dashes);
    io::write_list(io::Console, " ");
    io::write_list(io::Console, " Attention ! 62 classes analysées maximum... ");
    io::write_list(io::Console, " ");

    const tvr::ParLine par = tvr::NOM_DOS("C1");
    const std::string folder = par.analysis_folder();
    const int total = selected_uce(folder);
    io::write_list(io::Console, "Nombre d'uce :", total);
    int minimum = 0;
    std::string text;
    // The same text serves twice: its first 30 characters, cut at the first blank, name the files,
    // while all 32 characters select the words. The "$" is replaced only in the second, so file
    // names keep it.
    io::read_internal(par.line, "(2x,i4,3x,a32)", minimum, text);
    const std::string suffix30 = tvr::padded(text, 30);
    const std::string suffix = file_suffix(suffix30);
    const std::string identifier = cross_sort_identifier(text);
    // A blank or zero count in the plan means the default of 20, and a negative one is treated
    // alike.
    if (minimum < 1) minimum = 20;
    io::write_list(io::Console, "Nombre minimum d'uce par classe retenue :", minimum);

    // No operator watches the stage: a blank identifier is a plan fault, not
    // a question.
    if (io::trim_right(identifier).empty()) stop("### C1: Identificateur de classe absent");
    const std::string donn0 = folder + std::string(names::kDonn0);
    if (!io::exists(donn0)) {
        io::write_list(io::Console, "kng=", par.analysis_len, " Nom du fichier  ", donn0);
        stop("### C1: B1_donn.0 est introuvable!");
    }
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "La partition sera définie par ", identifier);

    const int lvar = prefix_length(identifier);
    const bool whole_word = lvar == kIdentifierLength;
    io::write_list(io::Console, "Nom du dossier traité:", folder);
    io::write_list(io::Console, " Calcul des classes à partir de DONN.0 et DICB");
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "lvar=", lvar, " nvar ->", identifier.substr(0, lvar), "<- ");
    tvr::S_RAP("C1: Calcul des spécificités", par.folder_line, par.corpus_len, "$", 0);
    const int rep = tvr::units::kReport;
    io::write_list(rep, "La partition sera définie par ", identifier);
    io::write_list(io::Console, " le suffixe identifiant l'analyse sera : ", suffix30);
    io::write_list(io::Console, " --------------------------------------");
    io::write_list(io::Console, " ");
    const std::string rcdh_name = std::string(names::kRcdh) + suffix;
    if (io::exists(folder + rcdh_name))
        io::write_list(io::Console, "Le fichier " + rcdh_name + " est ecrase...");
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "Nom du fichier sortie : ", rcdh_name);
    io::write_list(io::Console, " ");
    const std::string dicb = folder + std::string(names::kDicb);
    if (!io::exists(dicb)) {
        io::write_list(io::Console, "kng=", par.analysis_len, " Nom du fichier  ", dicb);
        stop("### C1: B1_DICB est introuvable!");
    }
    // Both inputs have been found by now, so a missing one stops the stage before the earlier
    // "C1_rcdh." and "C1_NOM." files of this suffix are replaced.
    io::open(units::kDonn0, donn0, io::Status::Old);
    io::open(units::kDicb, dicb, io::Status::Old);
    io::open(units::kRcdh, folder + rcdh_name, io::Status::Replace);
    io::open(units::kNom, folder + std::string(names::kNom) + suffix, io::Status::Replace);
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "Liste des classes retenues : ");
    io::write_list(io::Console, " ");

    // Class words: a word whose first lvar characters are the identifier's,
    // with at least the minimum frequency. A whole word makes one class.
    std::vector<int> class_of_line(kMaxDicbLines + 1, 0);
    // Slot 0 is a placeholder that makes class numbers start at 1; the number of classes is
    // therefore name.size() - 1, and the next free number is name.size().
    std::vector<std::string> name(1);
    int lines = 0, analysed = -1, words = -1;
    // The modalities of a variable in the dictionary, whatever their
    // frequency: with one alone, no partition can come out.
    int modalities = 0;
    std::string modality;
    for (;;) {
        int number = 0, freq = 0;
        char mark = ' ';
        std::string word;
        const io::Rd r = io::try_read(units::kDicb, "(2I4,A1,5X,A32)", number, freq, mark, word);
        if (r == io::Rd::End) break;
        if (r == io::Rd::Bad) io::stop_in_file("### C1: Erreur dans B1_DICB", io::path_of(units::kDicb));
        if (number == 0) continue;
        if (mark == 'r' && analysed < 0) analysed = lines;
        if (mark == 's' && words < 0) words = lines;
        ++lines;
        // Numbers must run 1, 2, 3 without a gap, lines numbered 0 apart. This check comes before
        // class_of_line[number] is written, so it also keeps that index inside the table.
        if (lines != number || lines > kMaxDicbLines) {
            io::write_list(io::Console, "CLAS_TC : jma _ num ", lines, number);
            io::stop_in_file("### C1: Erreur dans B1_DICB", io::path_of(units::kDicb));
        }
        if (word.compare(0, lvar, identifier, 0, lvar) != 0) continue;
        if (!whole_word && ++modalities == 1) modality = std::string(io::trim_right(word));
        if (freq < minimum) continue;
        // A whole word keeps its first match only, because the second class is reserved for the
        // u.c.e. without the word.
        if (whole_word && name.size() > 1) continue;
        const int c = static_cast<int>(name.size());
        if (c > kMaxCrossClasses) stop("### C1: CLAS_TC : PLUS DE 62 CLASSES");
        class_of_line[number] = c;
        name.push_back(word);
        io::write(io::Console, "(1x,a,i3,4a,i5)", "Classe n°", c, " clé ", std::string(1, class_code(c)),
                  " : ", word, freq);
    }
    // The order matters: without an "s" line all lines are words, and without an "r" line all
    // words are analysed, so words must be settled before analysed copies it.
    if (words < 0) words = lines;
    if (analysed < 0) analysed = words;
    int classes = static_cast<int>(name.size()) - 1;

    const io::Date today = io::today();
    io::write(rep, "(a,2(i2,1h/),i2)", " Date de l'analyse :", today.day, today.month, today.year % 100);
    io::write_list(rep, "Nom du dossier traité             ", folder);
    io::write_list(io::Console, "Nombre des classes initiales :", classes);
    io::write_list(io::Console, " ");
    io::write_list(rep, "Nombre d'u.c. minimum par classe analysée    :", minimum);
    io::write_list(io::Console, "Nombre d'u.c. minimum par classe analysée     :", minimum);
    io::write_list(rep, "Suffixe de l'analyse                         :", identifier);
    io::write_list(rep, "Nombre de mots (formes réduites)             :", words);
    io::write_list(rep, "Nombre de mots analysés                      :", analysed);
    io::write_list(rep, "Nombre de mots \"hors-corpus\"                 :", lines - words);
    io::write_list(rep, "Nombre de classes                            :", classes);
    io::write_list(rep, " ");
    // This test precedes the one on zero classes so that a variable with a single modality gets
    // its own message even when that modality is below the minimum frequency.
    if (!whole_word && modalities == 1) {
        const std::string variable = identifier.substr(0, lvar);
        io::write_list(rep, " ");
        io::write_list(rep, "Exécution interrompue car la variable n'a qu'une modalité : ", modality);
        io::write_list(io::Console, "*** La variable ", variable, " n'a qu'une modalité : ", modality);
        stop("### C1: La variable " + variable + cp1252::from_source(" n'a qu'une modalité (") + modality +
             cp1252::from_source(") : elle ne peut pas définir de classes !"));
    }
    if (classes == 0) {
        io::write_list(rep, " ");
        io::write_list(rep, "Execution interroppue car le nombre de classe est nul ");
        io::write_list(io::Console, "*** Le nombre de classes est nul     : ", classes);
        stop("### C1: Pas de classes retenues !");
    }
    // Class 1 is the word and class 2 its complement. The name is cut to 28 characters because
    // "non " takes 4 of the 32.
    if (whole_word) {
        classes = 2;
        name.push_back("non " + name[1].substr(0, 28));
    }

    // Each u.c.e. goes to the class of the first of its forms that has one.
    std::vector<std::pair<int, int>> classified;
    std::vector<int> size(classes + 1, 0);
    std::array<int, 20> record{};
    // The first record is read and left unused; the u.c.e. records start after it.
    if (io::try_read(units::kDonn0, "(20I4)", std::span(record)) == io::Rd::Bad)
        stop("### C1: Erreur dans B1_donn.0");
    for (;;) {
        const io::Rd r = io::try_read(units::kDonn0, "(20I4)", std::span(record));
        if (r == io::Rd::End) break;
        const int uce = record[1], forms = record[2];
        if (r == io::Rd::Bad || forms < 0) stop("### C1: Erreur dans B1_donn.0");
        // A record has 20 fields, 3 of them ahead of the forms, so it holds at most 17 forms. With
        // 40 forms, 17 come from this record and the other 23 from the continuation records, which
        // must be consumed before the next u.c.e. is read.
        std::vector<int> items(record.begin() + 3, record.begin() + 3 + std::min(forms, 17));
        if (forms > 17 && read_values(units::kDonn0, "(20I4)", 20, forms - 17, items) != io::Rd::Ok)
            stop("### C1: Erreur dans B1_donn.0");
        if (forms == 0) continue;
        int c = 0;
        for (int item : items)
            if (item >= 1 && item <= kMaxDicbLines && class_of_line[item] != 0) {
                c = class_of_line[item];
                break;
            }
        // Without a class word, a u.c.e. joins the complement for a whole word, but is not listed
        // at all for a starred variable.
        if (c == 0) {
            if (!whole_word) continue;
            c = 2;
        }
        if (static_cast<int>(classified.size()) == kMaxClassified) stop("### C1: Erreur dans B1_donn.0");
        classified.push_back({uce, c});
        ++size[c];
    }
    io::write_list(io::Console, "Nombre d'uce classées :", static_cast<int>(classified.size()), " sur",
                   total);

    // Classes below the minimum are left out; the u.c.e. they held stay
    // listed, unclassified, and never join a renumbered class.
    std::vector<int> renumber(classes + 1, 0);
    // The tables are compacted in place, which works because kept never exceeds c, so no entry is
    // overwritten before it is read. With a minimum of 20, sizes 30, 12 and 45 give the new
    // numbers 1, 0 and 2, and the third name moves to slot 2.
    int kept = 0, kept_uce = 0;
    for (int c = 1; c <= classes; ++c) {
        if (size[c] < minimum) {
            io::write_list(io::Console, "Classe ", name[c], " éliminée car poids <", minimum);
            io::write_list(io::Console, "         poids :", size[c]);
            continue;
        }
        renumber[c] = ++kept;
        name[kept] = name[c];
        size[kept] = size[c];
        kept_uce += size[c];
    }
    for (auto& entry : classified) entry.second = renumber[entry.second];
    if (kept <= 1) {
        io::write_list(rep, "Exécution interrompue car le mot est de trop faible fréquence");
        stop("### C1: Fréquence trop faible !");
    }

    std::vector<int> pairs;
    for (const auto& [uce, c] : classified) {
        pairs.push_back(uce);
        pairs.push_back(c);
    }
    // The count comes first, then pairs of u.c.e. number and class, ten pairs to a record. The
    // count includes the u.c.e. whose class is 0.
    io::write(units::kRcdh, "(I4,/,(20I4))", static_cast<int>(classified.size()), pairs);
    io::write(units::kNom, "(i4)", kept);
    std::vector<io::Text> names15;
    for (int c = 1; c <= kept; ++c) names15.emplace_back(kIdentifierLength, name[c]);
    io::write(units::kNom, "(20a15)", names15);
    tvr::S_VAL("    ", "$C1", 0);
    const int tr = tvr::units::kTrace;
    io::write_list(rep, " ");
    both_free(rep, " Nombre de classes retenues :", kept);
    both_free(rep, " ");
    for (int c = 1; c <= kept; ++c) {
        const std::string code(1, class_code(c));
        // Percentages are taken on the u.c.e. that stage B selected, not on the classified ones,
        // so they need not add up to 100.
        const float pc = percent_of(size[c], total);
        for (int u : {rep, static_cast<int>(io::Console)})
            io::write(u, "(1X,I2,1X,A,1X,A,1X,A,I4,A,F7.2,'%')", c, "Classe", code, name[c], size[c],
                      " uce soit", pc);
        io::write(tr, "(3a,i4,a)", "$C1", code, name[c], size[c], " uce");
    }
    both_free(rep, " ");
    const float pc = percent_of(kept_uce, total);
    tvr::HandedLines handed;
    // These lines are prepared here but saved only after the result streams have been ended and
    // closed.
    handed.add(io::format("(a,a,a,i4)", "$C1x", suffix30, "  ", kept));
    handed.add(io::format("('$C1y',I4,A,I4,A,F7.2,A)", kept_uce, " u.c.e classees sur ", total, " soit ", pc, " %"));
    io::write_list(rep, "Nombre d'u.c.e. classées      :", kept_uce, " soit", pc, "%");
    io::write_list(io::Console, "Nombre d'u.c.e. classées      :", kept_uce, " sur ", total);
    io::write_list(io::Console, " ");
    io::write_list(rep, " ");
    io::write_list(io::Console, "*** fin de clas_TC");
    for (int u : {static_cast<int>(units::kRcdh), rep, static_cast<int>(units::kNom), tr}) {
        io::endfile(u);
        io::close(u);
    }
    handed.save(folder + std::string(tvr::protocol::results::kHandedC1) + suffix);
    io::close(units::kDonn0);
    io::close(units::kDicb);

    // The name has no folder in front, unlike the other results, so the file goes to the current
    // directory. It is written last, once every check has passed.
    io::open(units::kNvar, std::string(names::kNvar), io::Status::Replace);
    io::write(units::kNvar, "(a,i4)", identifier, kept);
    io::endfile(units::kNvar);
    io::close(units::kNvar);
}

}  // namespace c1
