/*
 * Runs the stage from the plan lines to the closed listing: it reads the parameters, loads the
 * four input files once, then takes the classes in turn. For each one, classify_class() picks
 * words, then u.c.e., builds their co-occurrence table, lets PIPJ() thin it and hands the result
 * to CAH(). A step that leaves too little ends that class with a notice, and the loop goes on to
 * the next. The Out object gets its report and listing units only once the listing is open.
 */
#include "stages/d/d3/stage.h"

#include <algorithm>

#include "stages/common/recio.h"
#include "stages/d/d3/cah.h"
#include "stages/d/d3/inputs.h"
#include "stages/d/d3/selection.h"
#include "stages/d/d3/stop.h"

namespace d3 {

namespace {

// The suffix of the "C1" line: columns 10-39 up to the first blank.
std::string read_suffix(const std::string& c1_line) {
    io::Text field(30);
    io::read_internal(c1_line, "(9x,a)", field);
    const std::string s = field.str();
    // With no blank in the field, find() gives npos and min() keeps the whole field; a blank in
    // column 10 gives an empty suffix.
    return s.substr(0, std::min(s.find(' '), s.size()));
}

// A class that could not be classified: the notice goes to the console and
// into the class's block of the listing and the report.
void notice(const Out& out, tvr::TextArg text) {
    out.con_free(text.view());
    out.lst_free(text.view());
    out.rap_free(text.view());
}

}  // namespace

D3Line read_d3_line(const std::string& line) {
    D3Line d;
    // D31 is in columns 3-6, D32 in column 10, D33 in columns 11-14 and the all-classes flag in
    // columns 15-18.
    io::read_internal(line, "(2x,i4,3x,a,2i4)", d.d31, d.d32, d.d33, d.all_classes);
    return d;
}

std::string listing_name(char d32, const std::string& suffix) {
    if (d32 == '+') return "D3_CAHar." + suffix;
    return "D3_CAH" + std::string(1, d32) + "." + suffix;
}

void write_class_list(const D3Inputs& in, const std::vector<int>& levels, int d33, const Out& out) {
    out.lst_free("Liste des classes retenues :");
    out.lst_free("  ");
    out.lst("(3(a,i5))", "classe n°", 0, " : valeur de clé minimum :", d33);
    int analysed = 0;
    for (int k = 1; k < static_cast<int>(levels.size()); ++k) {
        if (levels[static_cast<std::size_t>(k)] < 0) continue;
        ++analysed;
        const int count = in.class_uce[static_cast<std::size_t>(k - 1)];
        out.lst("(3(a,i5))", "classe n°", k, "nbre d'uce :", count,
                " valeur de clé :", levels[static_cast<std::size_t>(k)]);
        out.con("(3(a,i5))", "classe n°", k, "nbre d'uce :", count,
                " valeur de clé :", levels[static_cast<std::size_t>(k)]);
    }
    out.lst_free("  ");
    out.lst_free("Nombre de classes analysées             : ", analysed);
    out.con_free("Nombre de classes analysées             : ", analysed);
}

bool classify_class(const D3Inputs& in, int cls, const D3Line& d3, int level, const Out& out,
                    int trace_unit) {
    const char code = class_code(cls);
    // Class 0 ignores D31 and starts at a frequency of 10, which word_taken() compares with the
    // word's overall frequency instead of its count in one class.
    const WordRule rule{cls, d3.d32, cls == 0 ? 10 : d3.d31, std::min(level, kMaxLevel)};
    const WordChoice words = select_words(in.dic, rule, out);
    const int nwords = static_cast<int>(words.rows.size());
    if (nwords < kMinWords) {
        notice(out, "Moins de trois mots retenus");
        return false;
    }
    out.con_free("Nombre de mots sélectionnés    :", nwords);
    out.rap_free("Nombre de mots sélectionnés        :", nwords);

    const UceChoice uces = select_uce(in.tuce, cls);
    const int nuce = static_cast<int>(uces.uces.size());
    out.con_free("Nombre d'uce sélectionnées :", nuce);
    if (nuce <= kMinUce) {
        notice(out, "Moins de 10 uce retenues");
        return false;
    }

    Cooccurrences co = cooccurrences(in.donn, uces.uces, in.dic, words);
    out.rap_free("Valeur de clé minimum après calcul :", words.level);
    out.rap_free(" ");
    out.rap_free("Nombre d'uce analysées             :", nuce);
    out.rap_free("Seuil du chi2 pour les uce         :", uces.threshold);
    out.rap_free("Nombre de mots retenus             :", nwords);
    out.rap_free("Poids total du tableau             :", co.incidences);
    out.rap_free(" ");

    int flag = 0;
    // PIPJ() removes light columns and lines from the table in place, so the size is read only
    // afterwards, and the lines may no longer be as many as the columns.
    const Weights weights = PIPJ(co.table, flag, out);
    const int lines = co.table.lines();
    const int columns = co.table.columns();
    if (lines < kMinTable || columns < kMinTable) {
        out.con_free("J1 =", lines, " Jmax =", columns);
        notice(out, "L'une de ces deux valeurs est < 4 : pas de calcul");
        return false;
    }
    const std::string c(1, code);
    // The word count in the trace is the number of columns left by PIPJ(), while the report's
    // figure above is the number selected before it.
    if (trace_unit != kNoUnit) {
        io::write(trace_unit, "(3a,i5)", "$D31", c, " Nombre d'uce    :", nuce);
        io::write(trace_unit, "(3a,i5)", "$D32", c, " Nombre de mots : ", columns);
    }
    CAH(co.table, weights, out);
    return true;
}

void CAH_CL(tvr::StageContext& ctx) {
    Out out;
    const std::string dashes(53, '-');
    out.con_empty();
    out.con("(a)", dashes);
    out.con("(a)", " * Classification (cah) des mots à clé contextuelle *");
    out.con("(a)", dashes);
    out.con_empty();

    const tvr::ParLine c1 = ctx.par("C1");
    const tvr::ParLine& par = ctx.par();
    const std::string suffix = read_suffix(c1.line);
    D3Line d3 = read_d3_line(par.line);
    out.con("(2x,i4,3x,a,2i4)", d3.d31, d3.d32, d3.d33, d3.all_classes);
    // The type becomes part of the listing's name.
    const auto t = static_cast<unsigned char>(d3.d32);
    // The cast matters where char is signed: an accented byte would be negative there and be
    // refused as a control character.
    if (t <= ' ' || t == 0x7F || d3.d32 == '/' || d3.d32 == '\\')
        stop("### D3: CAH_CL : Paramètre D32 incorrect");

    const std::string folder = par.analysis_folder();
    out.con_free(" Dossier traité :", folder);
    out.con_free(" Suffixe de l'analyse :", suffix);
    out.con_empty();
    out.con_free("Fréquence minimum d'un mot      :", d3.d31);
    out.con_free("Nombre minimum d'uce par classe :", kMinUce);

    const std::string dicb = folder + "C2_DICB." + suffix;
    if (!io::exists(dicb)) {
        out.con_free(" Pas de C.A.H. car le fichier C2_DICB.", suffix, " n'existe pas...");
        stop(io::missing_message(dicb));
    }
    D3Inputs in;
    in.dic = read_dicb(dicb);
    read_rprof(folder + "C2_rprof." + suffix, in);
    in.donn = read_donn0(folder + "B1_donn.0");
    in.tuce = read_tuce(folder + "C2_TUCE." + suffix);
    // Opened after the reads, so a stop during them leaves a listing of the same name from an
    // earlier run untouched.
    io::open(units::kListing, folder + listing_name(d3.d32, suffix), io::Status::Replace);
    ctx.report("$D3: C.A.H. des mots par classe", "$");
    out.report = tvr::units::kReport;
    out.listing = units::kListing;

    const bool classes_ok = in.classes >= 1 && in.classes <= kMaxClasses;
    // With a class count outside 1 to 62 the list is emptied: class_levels() then returns class 0
    // alone, and the loop runs from 1 to 0, that is not at all, while the closing steps still take
    // place.
    if (!classes_ok) {
        in.classes = 0;
        in.class_uce.clear();
    }
    const std::vector<int> levels = class_levels(in, d3.d33);
    write_class_list(in, levels, d3.d33, out);
    if (!classes_ok) out.con_free("Erreur dans les classes sélectionnées...  ");

    tvr::S_VAL("    ", "$D3", 0);
    const int first = classes_ok && d3.all_classes != 0 ? 0 : 1;
    const int last = in.classes;
    for (int j = first; j <= last; ++j) {
        out.con_free("boucle 731 : jcla=", j, in.classes);
        // min() brings a level of 13 down to 9 and leaves the -1 of a class too small to analyse
        // for the test below.
        const int level = std::min(levels[static_cast<std::size_t>(j)], kMaxLevel);
        const std::string title(1, class_code(j));
        // The title is written before the level is tested, so a skipped class still has its
        // heading in both files.
        for (int u : {units::kListing, tvr::units::kReport}) {
            io::write_list(u, "  ");
            io::write_list(u, "C.A.H. du contexte lexical ", title);
            io::write_list(u, " ");
        }
        out.con_free("C.A.H. du contexte lexical ", title);
        out.con_free("Valeur de clé minimum : ", level);
        if (level < 0) continue;
        // A class that could not be classified gets no form feed, so the next title follows on the
        // same page of the report.
        if (!classify_class(in, j, d3, level, out, tvr::units::kTrace)) continue;
        out.con_free("Fin de la coucle 731 : jcla=", j, in.classes);
        io::write(tvr::units::kReport, "(a)", "\f");
    }

    out.con_free("Fin normale de CAH_cl...");
    // The end-of-file mark needs the unit still open, so it comes before each close.
    io::endfile(tvr::units::kTrace);
    io::close(tvr::units::kTrace);
    io::endfile(units::kListing);
    io::close(units::kListing);
    io::endfile(tvr::units::kReport);
    io::close(tvr::units::kReport);
}

void work(tvr::StageContext& ctx) { CAH_CL(ctx); }

}  // namespace d3
