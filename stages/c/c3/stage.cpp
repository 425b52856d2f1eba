/*
 * Runs the correspondence analysis of one treatment, from its plan lines to the listing, the trace
 * values and the plots in the report. AFC reads the parameters and the class table, settles which
 * classes stay and turns back when they are too few; after that it opens the listing and hands
 * over to analyse. There the rows are read, weighed and decomposed into factors, which feed the
 * tables and, through PointsFile, the plots. Both functions write through one Out, whose report
 * and listing units AFC sets as it goes.
 */
#include "stages/c/c3/stage.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "stages/c/c3/diag.h"
#include "stages/c/c3/factors.h"
#include "stages/c/c3/out.h"
#include "stages/c/c3/plot.h"
#include "stages/c/c3/reading.h"
#include "stages/c/c3/tables.h"
#include "stages/c/c3/weights.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"

namespace c3 {

namespace {

constexpr int kFirstReduction = 35;
constexpr int kKeyWordsShown = 130;  // analysed words with a class code shown on a plot
constexpr int kSeparatePlots = 60;   // more rows than this: one plot per kind of point

void title_box() {
    const std::string text = "* Analyse Factorielle des Correspondances *";
    io::write_list(io::Console, " ");
    io::write(io::Console, "(1X,A)", std::string(text.size(), '-'));
    io::write(io::Console, "(1X,A)", text);
    io::write(io::Console, "(1X,A)", std::string(text.size(), '-'));
}

// " Tableau des ..." with its factor numbers, then a blank line.
void table_header(const Out& out, const char* what, int q) {
    std::vector<int> factors;
    for (int a = 1; a <= q; ++a) factors.push_back(a);
    // Only the factors kept are named.
    const std::string layout = "(' Tableau des',A,/,/,21X," + std::to_string(q) + "(' Fact.',I2))";
    out.lst(layout, what, std::span<const int>(factors));
    out.lst_free(" ");
}

void table_rows(const Out& out, const std::string& label, std::span<const double> values,
                const double* quality = nullptr) {
    std::vector<float> v(values.begin(), values.end());
    if (quality) v.push_back(static_cast<float>(*quality));
    out.lst("(A20,(1X,7F8.3))", label, std::span<const float>(v));
}

// The weights, inertias and their shares, for the columns or the rows.
void weight_table(const Out& out, const char* what) {
    out.lst("(a)", "");
    out.lst("(' Poids, inerties et pourcentages des',A)", what);
    out.lst("(a)", "");
}

constexpr std::string_view kWeightRow = "(1X,I4,1X,A,F12.4,' (',F6.2,' %) ',F12.4,' (',F6.2,' %) ')";

// Steps 6 to 20, once the listing is open.
void analyse(Out& out, const Params& p, const Classes& classes, int kept, Shortage shortage, const Suffix& suffix,
             const std::string& folder) {
    int reduction = kFirstReduction;
    const int width = kLabelWidth;
    out.lst_free("Analyse Factorielle des Correspondances de ", folder, "C2_DICB.", suffix.field);
    out.rap_free("A.F.C. de ", folder, "C2_DICB.", suffix.field);
    out.rap_free(" ");
    out.lst_free(" ");
    std::vector<std::string> heads;
    // A head is made for each class read, dropped ones included, to match the counts that
    // read_rows lists. It is cut to the four characters of A4, which with 1X gives the five
    // columns of an F5.0 count.
    for (int k = 1; k <= classes.n; ++k) heads.push_back(column_label(k).substr(0, 4));
    {
        std::vector<io::Text> texts;
        for (const std::string& h : heads) texts.emplace_back(4, h);
        out.lst("('Sortie du tableau des donnees :',/,/,25X,12(1X,A4))", texts);
    }
    out.lst_free(" ");

    // Step 7: the rows.
    AfcTables t;
    read_rows(units::kDicb, classes, p, t, out);
    const int stored = static_cast<int>(t.rows.size());

    // Step 8: counts, trace values.
    out.rap_free("Effectif minimum d'un mot        :", p.c31);
    out.rap_free("Nombre d'uce minimum par classe  :", p.c32);
    out.rap_free("Nombre de lignes analysées       :", t.analysed);
    out.rap_free("Nombre total de lignes           :", stored);
    out.rap_free("Nombre de colonnes analysées     :", kept);
    out.lst_free(" ");
    out.lst_free("Effectif minimum d'un mot       :", p.c31);
    out.lst_free("Nombre d'uce minimum par classe  :", p.c32);
    out.lst_free("Nombre de lignes analysées       :", t.analysed);
    out.lst_free("Nombre total de lignes           :", stored);
    out.lst_free("Nombre de colonnes analysees     :", kept);
    out.lst_free(" ");
    out.lst_free("Nombre de mots \"a\" a cle1    :", t.counts.a_keyed);
    out.lst_free("Nombre de mots \"a\" sans cle1 :", t.counts.a_unkeyed);
    out.lst_free("Nombre de mots \"r\" a cle4    :", t.counts.r_keyed);
    out.lst_free("Nombre de mots \"r\" sans cle4 :", t.counts.r_unkeyed);
    out.lst_free("Nombre de mots \"s\"           :", t.counts.starred);
    out.lst_free(" ");
    {
        tvr::S_VAL("    ", "$C3", 0);
        const std::string three = suffix.field.substr(0, 3);
        io::write(tvr::units::kTrace, "(3a,i5)", "$C31 ", three, " Effectif minimum d'un mot:", p.c31);
        io::write(tvr::units::kTrace, "(3a,i5)", "$C32 ", three, " Nombre de lignes analysees:", t.analysed);
        io::write(tvr::units::kTrace, "(3a,i5)", "$C33 ", three, " Nombre de classes retenues:", classes.n);
        io::endfile(tvr::units::kTrace);
        io::close(tvr::units::kTrace);
    }

    // Step 9.
    if (t.analysed == 0 || kept == 0) {
        out.con_free("*** ERREUR DANS LES DONNEES...");
        shortage.kept = kept;
        shortage.highest_form_freq = t.highest_form_freq;
        stop(cp1252::from_source("### C3: AFC : ERREUR DANS LES DONNEES..." + too_little_for_afc(shortage)));
    }

    // Step 10: weight control and the starred profiles.
    PIPJ(t, static_cast<float>(p.c32), out);
    if (starred_rows(t) >= 1) CORRS(t, out);
    // A table of j columns has at most j - 1 factors that are not trivial, so two columns give a
    // single axis and no plane to plot. The columns are counted as they stand after PIPJ.
    if (t.columns.size() <= 2) {
        out.con_free("**** Moins de trois variables : pas d'A.F.C.");
        return;
    }

    // Step 11: chi-square decomposition.
    const Matrix s = chi_square(t, out);
    const double inertia = total_inertia(s);
    // Inertia is chi-square divided by the total weight: with a weight of 5000 and an inertia of
    // 0.12, chi2 is 600.
    const double chi2 = t.total_weight * inertia;
    out.con_free("Inertie totale : ", static_cast<float>(inertia), "  Chi2 : ", static_cast<float>(chi2));
    // The negated test also catches a result that is not a number. The shares of step 12 divide by
    // chi2 and epsilon divides by inertia, so neither may be 0 past this point.
    if (!(inertia > kInertiaFloor)) {
        // Every profile equals the mean profile: nothing to analyse.
        out.con_free("**** Inertie totale nulle : pas d'A.F.C.");
        out.rap_free("**** Inertie totale nulle : pas d'A.F.C.");
        io::close(units::kListing, true);
        return;
    }

    // Step 12: weights and inertias.
    const int k = static_cast<int>(t.columns.size());
    const int n = static_cast<int>(t.rows.size());
    const double w = t.total_weight;
    // The columns, then the rows: number, label, weight and inertia, each
    // also as a share of the whole.
    const auto weights = [&](const char* title, const auto& items) {
        out.lst_free(" ");
        weight_table(out, title);
        int number = 0;
        for (const auto& item : items)
            out.lst(kWeightRow, ++number, item.label, item.weight, 100.0 * item.weight / w, item.inertia,
                    100.0 * item.inertia / chi2);
    };
    weights(" colonnes :", t.columns);
    weights(" lignes :", t.rows);
    out.lst_free(" ");
    out.con_free("jmax=", k);

    // Step 13: diagonalisation.
    Eigen eigen = DIAG(s, out);
    separate_trivial(t, eigen);
    // The gap between the sum of the nontrivial eigenvalues and the inertia taken from the matrix,
    // relative to that inertia: 0.12012 against 0.12 gives 0.001. A value near 0 shows that the
    // two routes agree.
    const double epsilon = (eigen.nontrivial_sum - inertia) / inertia;
    for (const int unit : {out.console, out.listing}) {
        io::write_list(unit, " ");
        io::write(
            unit,
            "(' Poids du nuage :',F12.2,' ; Inertie =',F12.5,' Erreur-epsilon : ',F10.8,/,' Chi2 :',F12.2)",
            w, inertia, epsilon, chi2);
        io::write_list(unit, " ");
    }

    // Step 14: the factors kept.
    const Factors f = choose_factors(eigen, inertia);
    // The coefficient chosen with the factors replaces the starting value. PROJ receives it by
    // value, so a plot that has to lower it does not affect the next one.
    reduction = f.reduction;
    for (const int unit : {out.console, out.listing})
        io::write(unit, "(' Les',I4,' premiers facteurs recueillent',F6.2)", f.q, 100.0 * f.cumulated);
    PointsFile points;
    points.q = f.q;
    for (int a = 0; a < f.q; ++a) {
        points.values.push_back(static_cast<float>(f.values[static_cast<std::size_t>(a)]));
        points.percentages.push_back(static_cast<float>(f.percentages[static_cast<std::size_t>(a)]));
    }

    // Steps 15, 16, 18: coordinates, correlations, contributions.
    const Results res = project(t, eigen, f);
    for (int j = 0; j < k; ++j)
        points.lines.push_back(point_line(t.columns[static_cast<std::size_t>(j)].label,
                                          res.col_corr[static_cast<std::size_t>(j)]));

    // Step 17: the rows on the plots.
    int running = 0;
    int threshold = 0;
    // Walks from the highest key level down and stops where the running count passes 130. With 50,
    // 60 and 40 words in the top three levels the sums are 50, 110 and 150, so the third level is
    // the threshold. With 130 words or fewer in all, the threshold stays 0.
    for (int level = kKeyLevels - 1; level >= 0; --level) {
        running += t.key_levels[static_cast<std::size_t>(level)];
        if (running > kKeyWordsShown) {
            threshold = level;
            break;
        }
    }
    out.con_free("les mots \"a\" dont la valeur-clé est < ", threshold, " sont éliminés des gaphiques ");
    int retained = 0;
    for (int i = 0; i < n; ++i) {
        const Row& r = t.rows[static_cast<std::size_t>(i)];
        // With C34 at 2 each row is shown. Otherwise a threshold of 3 keeps codes 1 to 15, and a
        // higher one trims more codes from the top. Starred rows have code 8 and stay while the
        // threshold is 10 or less; a code of 0 or below is left out.
        if (p.c34 == 2 || (r.code >= 1 && r.code <= 18 - threshold)) {
            points.lines.push_back(point_line(r.label, res.row_corr[static_cast<std::size_t>(i)]));
            ++retained;
        }
    }

    // The six tables.
    table_header(out, " coordonnees des colonnes", f.q);
    for (int j = 0; j < k; ++j)
        table_rows(out, t.columns[static_cast<std::size_t>(j)].label,
                   res.col_coord[static_cast<std::size_t>(j)]);
    out.lst_free(" ");
    table_header(out, " coordonnees des lignes", f.q);
    // Rows of weight 0 get no line here, though the correlation and contribution tables list them,
    // so the row tables can differ in length.
    for (int i = 0; i < n; ++i)
        if (t.rows[static_cast<std::size_t>(i)].weight != 0)
            table_rows(out, t.rows[static_cast<std::size_t>(i)].label,
                       res.row_coord[static_cast<std::size_t>(i)]);
    out.lst_free(" ");
    table_header(out, " correlations des colonnes (cosinus)", f.q);
    for (int j = 0; j < k; ++j)
        table_rows(out, t.columns[static_cast<std::size_t>(j)].label,
                   res.col_corr[static_cast<std::size_t>(j)], &res.col_quality[static_cast<std::size_t>(j)]);
    out.lst_free(" ");
    table_header(out, " correlations des lignes (cosinus)", f.q);
    for (int i = 0; i < n; ++i)
        table_rows(out, t.rows[static_cast<std::size_t>(i)].label, res.row_corr[static_cast<std::size_t>(i)],
                   &res.row_quality[static_cast<std::size_t>(i)]);
    out.lst_free(" ");
    table_header(out, " contributions des colonnes ", f.q);
    for (int j = 0; j < k; ++j)
        table_rows(out, t.columns[static_cast<std::size_t>(j)].label,
                   res.col_contrib[static_cast<std::size_t>(j)]);
    out.lst_free(" ");
    table_header(out, " contributions des lignes ", f.q);
    for (int i = 0; i < n; ++i)
        table_rows(out, t.rows[static_cast<std::size_t>(i)].label,
                   res.row_contrib[static_cast<std::size_t>(i)]);

    // Step 19: what the plots show.
    int key_words = 0;
    for (int c : t.key_levels) key_words += c;
    out.con("(1X,A,(10I4))", "Distribution des valeurs de clé", std::span<const int>(t.key_levels));
    out.con_free("Nombre total de mots retenus :", retained);
    if (p.c34 != 2)
        out.rap("(/a,i2,a)", " Seuls les mots à valeur de clé >=", threshold, " sont représentés");
    out.rap_free("Nombre total de mots retenus  :", retained);
    out.rap_free("Nombre de mots pleins retenus :", key_words);
    out.rap_free("Nombre total de points        :", k + retained);
    out.rap_free(" ");
    // The columns are not counted: 60 retained rows still share one plot, and 61 give separate
    // ones.
    const bool separate = retained > kSeparatePlots;
    if (separate) {
        out.con_free("Représentation séparée car plus de 60 points ");
        out.rap_free("Représentation séparée car plus de 60 points ");
    }
    out.rap_free(" ");

    // Step 20: the plots, which read the points back once.
    if (p.c35 > 0 && p.c36 > p.c35 && f.q >= p.c36) {
        // Comes after the last line is added and before the first plot, since the plots then work
        // from the points read back here.
        read_points(points);
        if (!separate) {
            PROJ(points, kSimultaneous, "simultanee", p.c35, p.c36, width, reduction, out);
        } else {
            PROJ(points, kColumnsAndStarred, "des colonnes et mots \"*\"", p.c35, p.c36, width, reduction,
                 out);
            PROJ(points, kAnalysedWords, "des mots analyses", p.c35, p.c36, width, reduction, out);
            // Counts the type 'r' words stored in the table, keyed or not, rather than those
            // retained for the plots; with two or fewer this plot is left out.
            if (t.counts.r_keyed + t.counts.r_unkeyed > 2)
                PROJ(points, kTypeRWords, "des mots de type \"r\"", p.c35, p.c36, width, reduction, out);
        }
    } else {
        out.con_free("Pas de graphique possible aux vues de C35 et C36!");
    }
    io::close(units::kDicb);
    io::endfile(units::kListing);
    io::close(units::kListing);
    io::close(tvr::units::kReport);
}

}  // namespace

// Prepares the analysis and decides whether it takes place. A blank suffix, an absent class table
// or a table with two classes kept ends in a plain return; an absent DICB file or a class count
// out of range stops with a message.
void AFC(tvr::StageContext& ctx) {
    Out out;
    title_box();

    // Step 1: the suffix and the table.
    const tvr::ParLine c1 = tvr::NOM_DOS("C1");
    const Suffix suffix = read_suffix(c1.line);
    if (suffix.name.empty()) return;
    const std::string folder = c1.analysis_folder();
    const std::string dicb_name = folder + "C2_DICB." + suffix.name;
    const std::string listing_name = folder + "C3_AFC." + suffix.name;
    // A listing of an earlier run never stands for this one.
    fsx::remove(listing_name);
    if (!io::exists(dicb_name)) {
        out.con_free("AFC : Pas de fichier ", dicb_name);
        stop(io::missing_message(dicb_name));
    }
    out.con_free(" A.F.C. de ", dicb_name);

    // Step 2: parameters, report section, defaults.
    const tvr::ParLine c3 = tvr::NOM_DOS("C3");
    const Params raw = read_c3_line(c3.line);
    tvr::S_RAP(std::string("$C3: A.F.C. du tableau C2_DICB.") + suffix.name, c3.folder_line, c3.corpus_len,
               "$", 0);
    out.report = tvr::units::kReport;
    // The counts that Tvr_C2 left for this identifier.
    const std::string c2_record = folder + std::string(tvr::protocol::results::kHandedC2) + suffix.name;
    const TraceCount c24 = read_trace_count(ctx.handed(c2_record, "$C24"));
    // The count is used when its 30-character suffix field equals that of this treatment.
    // Otherwise u is 0, and with_defaults gives 8, 10 and 6 for parameters left at 0.
    const int u = c24.suffix == suffix.field ? c24.count : 0;
    out.con_free("Nombre d'uce classées :", u);
    const Params p = with_defaults(raw, u);
    out.con_free("*** fréquence d'élimination d'un mot     :", p.c31);
    out.con_free("*** nombre d'uce minimum par  classe      :", p.c32);
    out.con_free("*** fréquence d'élimination d'un mot \"*\" :", p.c33);
    out.con_free("*** Représentation des mots sur les graphiques :");
    if (p.c34 == 2)
        out.con_free("   Représentation complète...");
    else
        out.con_free("   Représentation partielle (mots à clé uniquement)  ");

    // Step 3: the class table.
    const std::string rprof_name = folder + "C2_rprof." + suffix.name;
    if (!io::exists(rprof_name)) {
        out.con_free(" Pas d'A.F.C. car le fichier ", rprof_name, " n'existe pas... ");
        out.rap_free(" Pas d'A.F.C. car le fichier ", rprof_name, " n'existe pas... ");
        return;
    }
    io::open(units::kDicb, dicb_name, io::Status::Old);

    // Step 4: the classes kept.
    Classes classes;
    io::open(units::kRprof, rprof_name, io::Status::Old);
    const bool rprof_read = read_rprof(units::kRprof, classes);
    io::close(units::kRprof);
    // Must come before the loops below, which index codes and uce up to n, because read_rprof
    // stores n unchecked.
    if (!rprof_read || classes.n < 0 || classes.n > kMaxClasses)
        io::stop_in_file("### C3: Nbre colonnes de DICB incorrect (62 classes au plus)", rprof_name);
    // The sizes are copied before retain_classes sets those of dropped classes to 0; the messages
    // need them to advise a lower C32.
    std::vector<int> class_uce;
    for (int k = 1; k <= classes.n; ++k)
        if (classes.codes[static_cast<std::size_t>(k - 1)] != ' ')
            class_uce.push_back(static_cast<int>(classes.uce[static_cast<std::size_t>(k - 1)]));
    Shortage shortage;
    shortage.classes = classes.n;
    shortage.c31 = p.c31;
    shortage.c32 = p.c32;
    for (int k = 1; k <= classes.n; ++k) {
        if (classes.codes[static_cast<std::size_t>(k - 1)] == ' ') continue;
        const int uce = static_cast<int>(classes.uce[static_cast<std::size_t>(k - 1)]);
        shortage.largest = std::max(shortage.largest, uce);
        // A 0 means that no size is held yet: sizes of 14, 9 and 20 give 14, then 9, then 9.
        shortage.smallest = shortage.smallest == 0 ? uce : std::min(shortage.smallest, uce);
    }
    const int kept = retain_classes(classes, p.c32, out);
    out.con_free(" liste des clés conservées : ",
                 classes.codes.substr(0, static_cast<std::size_t>(classes.n)));
    const TraceCount c22 = read_trace_count(ctx.handed(c2_record, "$C22"));
    // A difference gives a warning and no more; the analysis goes on with the number from the
    // class table.
    if (c22.count != classes.n) {
        out.con_free("Attention ! le nombre de classes de $C22 est", " différent de celui de RPROF");
        out.con_free(c22.count, " .ne. ", classes.n);
    }
    out.con_free("Nombre de classes de DICB." + suffix.name + ":", classes.n);

    // Step 5.
    if (kept == 2) {
        out.con_free("Pas d'A.F.C.. car il n'y a que deux classes");
        // More classes than the two kept: the factor map is left out by
        // the setting, which the run, the report and the viewer say.
        if (class_uce.size() > 2) {
            const std::string said = cp1252::from_source(two_classes_for_afc(suffix.name, class_uce, p.c32));
            // One line, whatever its length: the viewer finds it by its opening.
            out.rap("(a)", " " + said);
            tvr::leave_notice(said);
        }
        return;
    }
    if (classes.n <= 1)
        io::stop_in_file("### C3: Nbre colonnes de DICB incorrect (62 classes au plus)", rprof_name);
    // Reached when at most one of the two classes was kept, since two kept have already returned
    // above.
    if (classes.n == 2) {
        out.con_free("**** Moins de trois variables : pas d'A.F.C.");
        return;
    }

    // Step 6: the listing and its head. A stop from here on leaves no
    // listing cut short.
    io::open(units::kListing, listing_name, io::Status::Replace);
    out.listing = units::kListing;
    try {
        analyse(out, p, classes, kept, shortage, suffix, folder);
    } catch (...) {
        // The exception is passed on after the listing is closed, so that the stop still reaches
        // the caller.
        io::close(units::kListing, true);
        throw;
    }
}

void work(tvr::StageContext& ctx) { AFC(ctx); }

}  // namespace c3
