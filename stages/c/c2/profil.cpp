/*
 * Counts in how many classified u.c.e. of each class a form occurs, and derives from these counts
 * the profile, the anti-profile and the marking of the forms by their signed chi-square. PROFIL
 * drives it all: it settles the threshold and the minimum class size, loads the classes and the
 * dictionary into one ProfilTables, then adds the records of "B1_donn.0" one by one. The
 * chi-square values depend on the totals of the whole pass, so the listings, best_class and the
 * key table come after the last record. Two lines of results are saved at the very end for later
 * stages.
 */
#include "stages/c/c2/profil.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "stages/c/c2/sotab.h"
#include "stages/common/class_results.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"

namespace c2 {

// The level is the number of thresholds that chi2 reaches; a value equal to a threshold counts as
// reaching it, and one below them all gives 0.
int level_digit(float chi2) {
    int level = 0;
    for (float threshold : kLevelThresholds)
        if (threshold <= chi2) ++level;
    return level;
}

// Compares the count of form w in class c with the two margins t and n and the total N. It has its
// final value only once add_uce has taken the last record, since each call moves these totals.
float ProfilTables::chi2(int w, int c) const {
    return tvr::S_KHI2(static_cast<float>(count(w, c)), t[static_cast<std::size_t>(w)],
                       n[static_cast<std::size_t>(c)], N);
}

// Every table gets one entry more than there are forms, because forms are numbered from 1 and
// entry 0 stays unused. The counts k form one flat array with classes_room entries per form, so
// classes_room must be set before this call and must not change after it.
void ProfilTables::set_forms(int forms) {
    nforms = forms;
    const std::size_t size = static_cast<std::size_t>(forms) + 1;
    ident.assign(size, std::string(kLongIdLength, ' '));
    number.assign(size, 0);
    freq.assign(size, 0);
    type.assign(size, ' ');
    t.assign(size, 0.f);
    k.assign(size * static_cast<std::size_t>(classes_room), 0);
}

// Adds one classified u.c.e. to class c. The indices are used unchecked, so the caller must have
// verified the form numbers. A form that is neither analysed nor supplementary still enters t and
// k, and so has a chi-square, but it leaves the "ones" in a and r as they are.
void ProfilTables::add_uce(int c, std::span<const int> forms) {
    N += 1;
    n[static_cast<std::size_t>(c)] += 1;
    for (int w : forms) {
        t[static_cast<std::size_t>(w)] += 1;
        // The row of form w starts at w * classes_room and class 1 is its first entry: with
        // classes_room = 5, form 3 in class 2 is entry 15 + 2 - 1 = 16.
        k[static_cast<std::size_t>(w) * static_cast<std::size_t>(classes_room) + static_cast<std::size_t>(c) - 1] += 1;
        if (analysed(w))
            a[static_cast<std::size_t>(c)] += 1;
        else if (supplementary(w))
            r[static_cast<std::size_t>(c)] += 1;
    }
}

Marking best_class(const ProfilTables& tab, int w) {
    Marking m;
    // A form whose chi-square exceeds 0.5 in no retained class stays unmarked. The strict
    // comparison below leaves a tie to the lower class: 3.2, 5.1 and 5.1 for classes 1 to 3 give
    // class 2.
    float best = 0.5f;
    for (int c = 1; c <= tab.nclasses; ++c) {
        if (!tab.retained[static_cast<std::size_t>(c)]) continue;
        const float chi = tab.chi2(w, c);
        if (chi > best) {
            best = chi;
            m.cls = c;
            m.chi2 = chi;
        }
    }
    if (m.cls > 0) m.level = level_digit(m.chi2);
    return m;
}

bool build_key_table(const ProfilTables& tab, KeyTable& keys) {
    keys.classes = tab.nclasses;
    bool any = false;
    for (int w = 1; w <= tab.n_rs; ++w) {
        // The fourth character of the identifier is the key's code, numbered like a class code.
        // Forms without such a code are left out, and when none has one the result is false and
        // the caller writes no table.
        const int g = class_of_code(tab.ident[static_cast<std::size_t>(w)][3]);
        if (g == 0) continue;
        any = true;
        for (int c = 1; c <= tab.nclasses; ++c) {
            const int v = tab.count(w, c);
            // Each count goes into its cell and into the three totals together, so the margins
            // always agree with the cells. Classes that were not retained are counted too.
            keys.at(c, g) += v;
            keys.class_total[static_cast<std::size_t>(c)] += v;
            keys.key_total[static_cast<std::size_t>(g)] += v;
            keys.grand_total += v;
        }
    }
    return any;
}

namespace {

using io::Console;
constexpr int kReport = tvr::units::kReport;

// The field of a count of the report: six columns, or what the count needs
// and a blank before it, so that a large class is written whole, never as
// asterisks.
std::string whole_count(float count) {
    // Six columns hold five digits and the point, hence the limit 99999.5, from which rounding
    // gives a sixth digit. For 123456 the width grows to 7, and the layout becomes f8.0 to keep a
    // blank in front.
    int width = 6;
    for (double fits = 99999.5; std::fabs(count) >= fits && width < 15; fits *= 10) ++width;
    return "f" + std::to_string(width == 6 ? width : width + 1) + ".0";
}

// The header block of class c in the profile, anti-profile, report and
// console.
constexpr std::string_view kHeaderLayout =
    "(' Classe n°',I3,' => ',A,/,1X,26('-'),/,"
    "1X,'Nombre d''u.c.e.                 :',F8.0,' soit : ',F5.2,' % ',/,"
    "1X,'Nombre de \"uns\" (a+r)           :',F8.0,' soit : ',F5.2,' % ',/,"
    "' Nombre de mots analysés par uce : ',F6.2,/,/,"
    "' num   effectifs   pourc.    chi2 identification',/)";
constexpr std::string_view kFormLayout = "(1X,I4,A2,2F5.0,2F8.2,A2,1X,A)";

float percent(double part, double whole) {
    // An empty whole gives 0 instead of a division by zero.
    return whole > 0 ? static_cast<float>(100.0 * part / whole) : 0.f;
}

void banner() {
    const std::string dashes(52, '-');
    io::write(Console, "(a)", dashes);
    io::write(Console, "(a)", "* PROFIL : recherche du profil des classes d'u.c.  *");
    io::write(Console, "(a)", "*          et calcul des clés                       *");
    io::write(Console, "(a)", dashes);
    io::write(Console, "(a)", " Attention ! 62 classes analysées maximum... ");
}

// The "B1_DICB" lines into the form tables: numbers 1, 2, ... in order,
// lines numbered 0 passed over.
void read_dictionary(int unit, ProfilTables& tab) {
    struct Line {
        int number, freq;
        char type;
        std::string ident;
    };
    // The lines are gathered first because set_forms needs their number before the tables can be
    // filled.
    std::vector<Line> lines;
    int number = 0, freq = 0;
    char type = ' ';
    io::Text ident(kLongIdLength);
    while (io::read_more(unit, "(2I4,A1,A32)", number, freq, type, ident)) {
        if (number == 0) continue;
        const int j = static_cast<int>(lines.size()) + 1;
        if (j > kMaxForms) stop("###C2: Plus de 3000 lignes dans DICB !");
        // The line number must equal the form's rank, since the records of "B1_donn.0" refer to
        // forms by that number; a gap or a repeat stops the stage.
        if (number != j) {
            io::write_list(Console, "Profil : jma _ num ", j, number);
            io::stop_in_file("###C2: Erreur dans B1_DICB", io::path_of(unit));
        }
        lines.push_back({number, freq, type, ident.str()});
    }
    tab.set_forms(static_cast<int>(lines.size()));
    int first_r = 0, first_s = 0;
    for (int w = 1; w <= tab.nforms; ++w) {
        const Line& l = lines[static_cast<std::size_t>(w - 1)];
        tab.number[static_cast<std::size_t>(w)] = l.number;
        tab.freq[static_cast<std::size_t>(w)] = l.freq;
        tab.type[static_cast<std::size_t>(w)] = l.type;
        tab.ident[static_cast<std::size_t>(w)] = l.ident;
        if (l.type == 'r' && first_r == 0) first_r = w;
        if (l.type == 's' && first_s == 0) first_s = w;
    }
    // The borders rest on the order of the dictionary: analysed forms, then type 'r', then type
    // 's'. With the first 'r' at 6 and the first 's' at 9, n_a is 5 and n_rs is 8; without any
    // 'r', n_a equals n_rs.
    tab.n_rs = first_s > 0 ? first_s - 1 : tab.nforms;
    tab.n_a = first_r > 0 ? first_r - 1 : tab.n_rs;
}

// The classes of the u.c.e. from "C1_rcdh.": a count, then pairs (u.c.e.,
// class).
void read_classes(int unit, ProfilTables& tab) {
    int m = 0;
    io::read(unit, "(I4)", m);
    // A negative count is taken as 0, and with no pairs the second read is skipped.
    std::vector<int> pairs(static_cast<std::size_t>(std::max(m, 0)) * 2);
    if (!pairs.empty()) io::read(unit, "(20I4)", pairs);
    for (std::size_t p = 0; p < pairs.size(); p += 2) {
        const int uce = pairs[p], cls = pairs[p + 1];
        // Checked before the number serves as an index. If a u.c.e. appears in two pairs, the
        // later class replaces the earlier one.
        if (uce < 1 || uce > kMaxUce) stop("###C2: PROFIL: Numéro d'u.c.e. incorrect dans C1_rcdh.");
        tab.uce_class[static_cast<std::size_t>(uce)] = cls;
    }
}

void delete_earlier_outputs(const std::string& folder, const std::string& suffix) {
    // "C2_TUCE." and "C2_TUCI." are in the list although PROFIL does not write them itself. The
    // file of "C1" results is not, since the threshold below may be computed from it.
    for (std::string_view name : {names::kC2Rcdh, names::kRprof, names::kProfp, names::kAntip, names::kC2Dicb,
                                  names::kCatg, names::kC2Tuce, names::kC2Tuci, tvr::protocol::results::kHandedC2})
        fsx::remove(folder + std::string(name) + suffix);
}

}  // namespace

// Runs in a fixed order: parameters, classes, dictionary, records, class sizes, listings, marking,
// key table, results. Each step uses tables filled by the ones before it, so moving one usually
// means checking the array sizes and totals that it reads.
void PROFIL(tvr::StageContext& ctx) {
    banner();
    ProfilTables tab;
    const C1Line c1 = read_c1_line(ctx.par("C1").line, kLongIdLength);
    const tvr::ParLine& par = ctx.par();
    const std::string folder = folder_with_donn0(par);
    C2Line c2 = read_c2_line(par.line);
    int c11 = c1.c11;
    io::write(Console, "(a)", par.line);
    io::write_list(Console, c2.c21, c2.c22, c2.option);
    // Without an identifier the routine ends here, before any earlier output is deleted or any new
    // one opened.
    if (is_blank(c1.c12)) return;

    const std::string c12_30 = c1.c12.substr(0, kIdLength);
    const std::string suffix = suffix_of(c12_30);
    const bool classification = tvr::is_classification_id(c1.c12);
    // A later stage must never find the files of an earlier run of this
    // identifier: whatever this run does not write is gone.
    delete_earlier_outputs(folder, suffix);

    // A threshold of 0.5 or less asks for a computed one. For a classification it is the number of
    // classified u.c.e. over 300, held between 2 and 20: 1500 gives 5, while 300 gives 1 and is
    // raised to 2. An unreadable count becomes 0 and so gives 2 as well.
    if (c2.c21 <= 0.5f) {
        if (classification) {
            int classified = 0;
            const std::string c1y = ctx.handed(folder + std::string(tvr::protocol::results::kHandedC1) + suffix, "$C1y");
            if (io::try_read_internal(c1y, "(4X,i4)", classified) != io::Rd::Ok) classified = 0;
            c2.c21 = std::clamp(static_cast<float>(classified) / 300.f, 2.f, 20.f);
            io::write_list(Console, "Nouvelle valeur de C21 :", c2.c21);
        } else {
            c2.c21 = 2.7f;
        }
    }
    if (c11 < 1) {
        if (classification) {
            int p = 0;
            open_input(units::kNuce, folder, std::string(names::kNuce) + c1.c12[0]);
            io::read(units::kNuce, "(i4)", p);
            io::close(units::kNuce);
            // The minimum class size grows with p, by integer division: p = 1000 gives 126 for a
            // simple classification and 51 for a double one. With p = 100 the double one would
            // give 6, so the floor of 10 applies.
            c11 = std::max(is_double_classification(c1.c12) ? p / 20 + 1 : p / 8 + 1, 10);
        } else {
            c11 = 10;
        }
    }

    io::write_list(Console, folder);
    io::write_list(Console, "Les profils sont calculés a partir...");
    if (classification) {
        io::write_list(Console, "...des classes d'une CDH ;");
    } else {
        io::write_list(Console, " des classes associées à un mot ou une VHC ; ");
        io::write_list(Console, "*** Mot ou Variable Hors-Corpus traité : ", c12_30);
    }
    io::write_list(Console, " le suffixe identifiant l'analyse sera :", suffix);
    io::write_list(Console, "*** Seuil du chi2 :", c2.c21);
    io::write_list(Console, "*** Nombre d'u.c. minimum par classe analysée ", ":", c11);
    io::write_list(Console, "Plusieurs options possibles :");
    io::write_list(Console, " 1 : Profil des classes seules");
    io::write_list(Console, " 2 : Profil des classes + calcul des clés");
    io::write_list(Console, " 3 : Idem + sortie des tableaux TUCI et TUCE");
    io::write_list(Console, "*** Votre choix :", c2.option);

    open_input(units::kDonn0, folder, names::kDonn0);
    open_input(units::kDicb, folder, names::kDicb);
    // Opened for option 1 alone and closed under the same condition at the end; its name carries
    // neither the folder nor the suffix.
    if (c2.option == 1) io::open(units::kResume, std::string(names::kResume), io::Status::Replace);
    const auto output = [&](int unit, std::string_view name) {
        io::open(unit, folder + std::string(name) + suffix, io::Status::Replace);
    };
    output(units::kAntip, names::kAntip);
    output(units::kProfp, names::kProfp);
    output(units::kC2Rcdh, names::kC2Rcdh);
    output(units::kCatg, names::kCatg);
    ctx.report("C2: profil des classes", "$");
    io::write(kReport, "(a,F12.2)", " Chi2 minimum pour la sélection d'un mot     :", c2.c21);

    int jma = 0, jmz = 0, jmax = 0;
    io::read(units::kDonn0, "(3i4)", jma, jmz, jmax);
    io::write_list(Console, "Nombre de mots analysés     :", jma);
    io::write_list(Console, "Nombre de mot retenus       :", jmz);
    io::write_list(Console, "Nombre total d'indicateurs  :", jmax);
    if (jmax > kMaxForms) stop("###C2: Plus de 3000 lignes dans DICB !");

    int nuce = 0;
    open_input(units::kDim, folder, names::kDim);
    io::read(units::kDim, "(30x,i6)", nuce);
    io::close(units::kDim);
    // Checked before nuce becomes the length of the slice of uce_class written below and the bound
    // of the loop over the u.c.e.
    if (nuce < 0 || nuce > kMaxUce) stop("###C2: PROFIL: Nombre d'u.c.e. incorrect dans B1_dim");
    open_input(units::kC1Rcdh, folder, std::string(names::kC1Rcdh) + suffix);
    read_classes(units::kC1Rcdh, tab);
    io::close(units::kC1Rcdh);
    io::write_list(Console, "Nombre total d'uce          :", nuce);
    io::write(units::kC2Rcdh, "(I4,/,(20I4))", nuce,
              std::span(tab.uce_class).subspan(1, static_cast<std::size_t>(nuce)));
    io::close(units::kC2Rcdh);

    int classified = 0, lowest = 0;
    for (int u = 1; u <= nuce; ++u) {
        const int c = tab.uce_class[static_cast<std::size_t>(u)];
        if (c > 0) ++classified;
        // nclasses is the highest class number in use, not the number of classes that have
        // members: if only classes 1 and 3 occur it is 3, and class 2 is simply empty.
        tab.nclasses = std::max(tab.nclasses, c);
        lowest = std::min(lowest, c);
    }
    io::write(Console, "(a,i5)", " Nombre d'uce classées       :", classified);
    if (tab.nclasses < 1 || tab.nclasses > kMaxClasses || lowest < 0) {
        io::write_list(Console, "Nombre de classes à analyser :", tab.nclasses);
        stop("###C2: PROFIL: Erreur dans nbre classes");
    }
    const int nclasses = tab.nclasses;
    // The highest class of any u.c.e. of "C1_rcdh." (those beyond nuce
    // included): the rows of the counts need no room past it.
    int highest = 1;
    for (int c : tab.uce_class) highest = std::max(highest, c);
    tab.classes_room = std::min(highest, kMaxClasses);

    // Must follow the setting of classes_room, from which set_forms sizes the counts.
    read_dictionary(units::kDicb, tab);
    io::close(units::kDicb);

    io::write_list(units::kProfp, "Profil pour les formes caractéristiques.");
    io::write_list(units::kProfp, " ");
    io::write_list(units::kProfp, "Suffixe de l'analyse   :", c1.c12);
    io::write_list(units::kProfp, "Nombre des classes retenues  :", nclasses);
    io::write_list(kReport, " ");
    io::write_list(kReport, "Nombre de mots (formes réduites)            :", tab.n_rs);
    io::write_list(kReport, "Nombre de mots analysés                     :", tab.n_a);
    io::write_list(kReport, "Nombre de mots \"hors-corpus\"                :", tab.nforms - tab.n_rs);
    io::write_list(kReport, "Nombre de classes                           :", nclasses);

    Donn0Record rec;
    for (;;) {
        if (read_donn0_record(units::kDonn0, rec, kMaxForms) != io::Rd::Ok) break;
        // The reader returns an oversized record as Ok with no forms, so it has to be caught here
        // or it would be counted as a u.c.e. without any.
        if (rec.m > kMaxForms)
            io::stop_in_file("###C2: Erreur dans la lecture de DONN.0", io::path_of(units::kDonn0));
        if (rec.m < 1) continue;
        if (rec.uce < 1 || rec.uce > kMaxUce)
            io::stop_in_file("###C2: Erreur dans la lecture de DONN.0", io::path_of(units::kDonn0));
        const int c = tab.uce_class[static_cast<std::size_t>(rec.uce)];
        // Unclassified u.c.e. are left out altogether, so N, t and n describe the classified ones
        // only, and the chi-square compares a class with these and not with the whole corpus.
        if (c < 1) continue;
        // add_uce indexes its tables with these numbers unchecked, so the whole record is verified
        // before any of it is counted.
        for (int w : rec.forms)
            if (w < 1 || w > tab.nforms)
                io::stop_in_file("###C2: Erreur dans la lecture de DONN.0", io::path_of(units::kDonn0));
        tab.add_uce(c, rec.forms);
    }
    io::close(units::kDonn0);

    double sum_a = 0, sum_r = 0;
    for (int c = 1; c <= nclasses; ++c) {
        sum_a += tab.a[static_cast<std::size_t>(c)];
        sum_r += tab.r[static_cast<std::size_t>(c)];
    }
    const int N = static_cast<int>(tab.N);
    io::write_list(units::kProfp, "Statistique effectuée sur les", N, " u.c.e. classees");
    io::write_list(kReport, " ");
    io::write_list(kReport, N, " u.c.e. classées soit", percent(N, nuce), "%");
    io::write_list(kReport, " ");
    io::write_list(kReport, "Nombre de \"1\" analysés                    :", static_cast<int>(sum_a));
    io::write_list(kReport, "Nombre de \"1\" suppl. (\"r\")                :", static_cast<int>(sum_r));
    io::write_list(Console, "Nombre d'u.c.e. classées                    :", N);
    io::write(Console, "(a,i8)", " Nbre minimum d'u.c.e. par classe :", c11);

    io::write_list(kReport, " ");
    io::write_list(kReport, "Distribution des u.c.e. par classe...");
    io::write_list(kReport, " ");
    // One position per class, blank for a class that is too small: with classes 1 and 3 kept and 2
    // dropped, the line begins "A C".
    std::string retained_codes(kMaxClasses, ' ');
    for (int c = 1; c <= nclasses; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        const std::string layout = "(1x,i2,a," + whole_count(tab.n[i]) + ",a," + whole_count(tab.a[i]) + ",a," +
                                   whole_count(tab.r[i]) + ",a)";
        io::write(kReport, layout, c, "eme classe : ", tab.n[i], " u.c.e.", tab.a[i], " \"1\" analysés ;", tab.r[i],
                  " \"1\" suppl..");
        // The retention set here governs both the listings and best_class, so it must be complete
        // before either runs. A class of exactly c11 u.c.e. is kept.
        tab.retained[i] = tab.n[i] >= static_cast<float>(c11);
        if (tab.retained[i]) retained_codes[i - 1] = class_code(c);
    }
    output(units::kRprof, names::kRprof);
    io::write(units::kRprof, "(a)", retained_codes);
    io::write(units::kRprof, "(i4,(62F5.0))", nclasses,
              std::span(tab.n).subspan(1, static_cast<std::size_t>(nclasses)));
    io::close(units::kRprof);

    bool first_retained = true;
    const double ones = sum_a + sum_r;
    for (int c = 1; c <= nclasses; ++c) {
        const std::size_t ci = static_cast<std::size_t>(c);
        if (!tab.retained[ci]) continue;
        write_to({units::kAntip, kReport}, "(/,1X,26('-'))");
        const std::string name = tvr::padded(std::string("Contexte ") + class_code(c), kLongIdLength);
        const float a_r = tab.a[ci] + tab.r[ci];
        write_to({kReport, Console, units::kProfp, units::kAntip}, kHeaderLayout, c, name, tab.n[ci],
                 percent(tab.n[ci], tab.N), a_r, percent(a_r, ones),
                 tab.n[ci] > 0 ? tab.a[ci] / tab.n[ci] : 0.f);
        int selected = 0;
        double sum_chi = 0;
        for (int w = 1; w <= tab.nforms; ++w) {
            const float tw = tab.t[static_cast<std::size_t>(w)];
            // Forms with two occurrences or fewer in the classified u.c.e. are listed nowhere;
            // this also keeps tw above zero for the percentage below.
            if (tw <= 2) continue;
            const float chi = tab.chi2(w, c);
            const std::string mark = tab.analysed(w) ? "  " : " *";
            const int kwc = tab.count(w, c);
            const auto line = [&](std::initializer_list<int> units) {
                write_to(units, kFormLayout, w, mark, static_cast<float>(kwc), tw,
                         static_cast<float>(100.0 * kwc / tw), chi, mark,
                         tab.ident[static_cast<std::size_t>(w)]);
            };
            // An analysed form needs the full threshold, while for the others a chi-square above 2
            // is enough: with C21 = 5, a value of 3 lists a starred form but not an analysed one.
            if (chi >= c2.c21 || (!tab.analysed(w) && chi > 2)) {
                line({kReport, units::kProfp});
                // Only the first retained class reaches "TVR_resume"; both numbers lose their
                // decimals, and the first four characters of the identifier are dropped.
                if (c2.option == 1 && first_retained)
                    io::write(units::kResume, "(2i4,a)", static_cast<int>(chi), static_cast<int>(tw),
                              tab.ident[static_cast<std::size_t>(w)].substr(4, 28));
                ++selected;
                sum_chi += chi;
            }
            // The chi-square carries a sign, and a strongly negative value marks a form that the
            // class avoids. Here both kinds of forms need the full threshold.
            if (chi <= -c2.c21) line({units::kAntip});
        }
        io::write_list(kReport, " ");
        io::write(kReport, "(a,i5)", " Nombre de mots sélectionnés   :", selected);
        io::write_list(units::kProfp, " ");
        // The added 0.1 prevents a division by zero when nothing was selected, and lowers the mean
        // slightly: 10 forms with a sum of 101 show 10.0, not 10.1.
        io::write_list(units::kProfp, " Nombre de mots sélectionnés   :", selected,
                       "; Chi2 moy. :", static_cast<float>(sum_chi / (selected + 0.1)));
        first_retained = false;
    }

    // The marking of every form; the dictionary is written unless only the
    // profiles of at most two classes were asked for.
    const bool write_dictionary = !(c2.option == 1 && nclasses <= 2);
    if (write_dictionary) output(units::kC2Dicb, names::kC2Dicb);
    int marked = 0;
    std::vector<int> counts(static_cast<std::size_t>(nclasses));
    for (int w = 1; w <= tab.nforms; ++w) {
        const std::size_t wi = static_cast<std::size_t>(w);
        // The first two characters of the key become the class code and the level, or blanks when
        // the form is unmarked; the last two stay as they were. Class 2 at level 4 thus begins
        // with "B4".
        std::string key = tab.ident[wi].substr(0, 4);
        key[0] = key[1] = ' ';
        char type = tab.type[wi];
        const Marking m = best_class(tab, w);
        if (m.cls > 0) {
            key[0] = class_code(m.cls);
            key[1] = static_cast<char>('0' + m.level);
            if (type == 'a') type = ' ';
            // Tests the type in the table, because the local one may just have been blanked. Type
            // 's' is not counted, which matches the percentage below, taken over n_rs.
            if (tab.type[wi] != 's') ++marked;
        }
        // The loop goes on without a dictionary because the number of marked forms is still needed
        // for the percentage and the saved results.
        if (!write_dictionary) continue;
        for (int c = 1; c <= nclasses; ++c) counts[static_cast<std::size_t>(c - 1)] = tab.count(w, c);
        // The fifth character of the identifier is not copied: the blank of 1X takes its place
        // between the key and the 20 characters that follow. The counts begin after column 34,
        // five columns per class.
        io::write(units::kC2Dicb, "(2I4,A,A,1X,A20,(62I5))", tab.number[wi], tab.freq[wi], type, key,
                  tab.ident[wi].substr(5, 20), counts);
    }
    if (write_dictionary) io::close(units::kC2Dicb);

    const float marked_pct = percent(marked, tab.n_rs);
    for (int twice = 0; twice < 2; ++twice)
        io::write(Console, "(a,i5,a,i5,a,F6.2,a)", " Nombre de mots marqués     :", marked, " sur", tab.n_rs,
                  " soit ", marked_pct, "%");
    io::write(kReport, "(a,i5,a,i5,a,F6.2,a)", " Nombre de mots marqués        :", marked, " sur", tab.n_rs,
              " soit ", marked_pct, "%");

    if (classification) {
        io::write_list(kReport, " ");
        io::write_list(kReport, "Liste des valeurs de clé :");
        for (int g = 0; g < 9; ++g)
            io::write(kReport, "(2x,i3,a,F5.2)", g, " si chi2 < ",
                      kLevelThresholds[static_cast<std::size_t>(g)]);
        io::write_list(kReport, " ");
        // Stops a classification before the key table and before the results are saved: 1 marked
        // form of 400 is 0.25 % and ends the run, 3 of 400 are 0.75 % and let it go on.
        if (marked_pct <= 0.5f)
            stop("###C2: Le pourcentage de mots marqués est trop faible pour continuer !");
        KeyTable keys;
        if (build_key_table(tab, keys))
            sotab(kReport, units::kCatg, keys, static_cast<float>(ones), kClassCodes);
    }

    io::write_list(Console, "*** fin de profil");
    if (c2.option == 1) {
        io::write(units::kResume, "(1h$)");
        io::close(units::kResume);
    }
    // "C2_CATG." was opened in any case, so it exists, though empty, when no key table was
    // written.
    for (int u : {units::kAntip, units::kProfp, units::kCatg, kReport}) {
        io::endfile(u);
        io::close(u);
    }
    open_trace_for_append();
    tvr::HandedLines handed;
    handed.add(io::format("(3a,i5)", "$C21 ", c12_30, " ", marked));
    handed.add(io::format("(3a,i5)", "$C22 ", c12_30, " ", nclasses));
    close_trace();
    // Saved last, after the earlier file was deleted at the start, so a run that stops on the way
    // leaves no results for this identifier.
    handed.save(folder + std::string(tvr::protocol::results::kHandedC2) + suffix);
}

}  // namespace c2
