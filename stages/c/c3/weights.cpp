/*
 * Trims the contingency table in place and then rescales the profiles of its starred rows. PIPJ
 * removes light columns first, then rows left empty, and stores the column and row weights as it
 * goes. CORRS divides those column weights by each class's u.c.e. count to get its coefficients,
 * so it has to run after PIPJ on the same table. Analysed rows come first in the row list, and
 * t.analysed marks where the supplementary ones begin.
 */
#include "stages/c/c3/weights.h"

#include <algorithm>
#include <string>

#include "platform/cp1252.h"

namespace c3 {

void PIPJ(AfcTables& t, float min_column, const Out& out) {
    int analysed = t.analysed;
    out.con_free("appel PIPJ : ", static_cast<int>(t.columns.size()), analysed,
                 static_cast<int>(t.rows.size()));
    for (Row& r : t.rows) r.weight = 0;
    for (Column& c : t.columns) c.weight = 0;

    // Columns, over the analysed rows.
    t.column_total = 0;
    // The smallest column total above 0 and the largest, said when every
    // column goes.
    double lightest = 0, richest = 0;
    // j advances only when a column is kept: after an erase the next column already sits at index
    // j.
    for (std::size_t j = 0; j < t.columns.size();) {
        double c = 0;
        for (int i = 0; i < analysed; ++i) c += t.rows[static_cast<std::size_t>(i)].counts[j];
        // Here 0 means no nonempty column has been met yet, so empty columns never become the
        // suggested floor.
        if (c > 0 && (lightest == 0 || c < lightest)) lightest = c;
        richest = std::max(richest, c);
        // Strict comparison: a column whose total equals the floor stays. That is why the stop
        // message can propose the lightest nonzero total as C32.
        if (min_column > c) {
            out.con_free(" colonne ", t.columns[j].label.substr(0, 5), " éliminée :");
            t.columns.erase(t.columns.begin() + static_cast<std::ptrdiff_t>(j));
            // Supplementary rows lose the entry too, since counts[j] must keep matching columns[j]
            // in every row.
            for (Row& r : t.rows) r.counts.erase(r.counts.begin() + static_cast<std::ptrdiff_t>(j));
            continue;
        }
        t.columns[j].weight = c;
        t.column_total += c;
        ++j;
    }
    if (t.columns.empty()) {
        const int light = static_cast<int>(lightest);
        stop(cp1252::from_source(
            "### C3: Toutes les colonnes sont éliminées : trop peu de formes pour l'analyse factorielle : "
            "aucune classe n'a, dans ses formes analysées, les " +
            std::to_string(static_cast<int>(min_column)) +
            " occurrences que demande C32 (nombre minimal d'u.c.e. d'une classe, et d'occurrences dans ses formes" +
            (light > 0 ? " ; la plus riche en a " + std::to_string(static_cast<int>(richest)) + "). Donnez C32 = " + std::to_string(light) +
                             " (Paramétrage expert, ligne C3), puis relancez l'analyse à partir de l'étape C."
                       : std::string(")."))));
    }

    // Rows, over the columns left; the rows kept move down in their order.
    t.total_weight = 0;
    std::size_t kept = 0;
    // The loop lowers analysed while i still runs over the old positions, so the test needs the
    // starting value. With 3 analysed rows and the second dropped, the third (i = 2) would
    // otherwise pass for supplementary.
    const int analysed_before = analysed;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        Row& row = t.rows[i];
        const bool active = static_cast<int>(i) < analysed_before;
        double r = 0;
        for (double v : row.counts) r += v;
        if (r > 0) {
            row.weight = r;
            if (active) t.total_weight += r;
            // Skipped while nothing has been dropped, which avoids moving a row onto itself.
            if (kept != i) t.rows[kept] = std::move(row);
            ++kept;
            continue;
        }
        out.con_free(" ligne ", row.label, " eliminee car de poids nul", static_cast<float>(r));
        if (active) --analysed;
    }
    // Cuts off the tail, whose rows were dropped or already moved down.
    t.rows.resize(kept);
    t.analysed = analysed;
    if (t.analysed == 0) stop("### C3: toutes les colonnes sont éliminées");

    const int a = t.analysed;
    const int n = static_cast<int>(t.rows.size());
    const int k = static_cast<int>(t.columns.size());
    const float w = static_cast<float>(t.total_weight);
    const float pj = static_cast<float>(t.column_total);
    out.con_free("  ");
    out.con_free("Après le contrôle des poids...");
    out.con_free("  ");
    out.con_free("Nombre de lignes analysées   :", a);
    out.con_free("Nombre total de lignes       :", n);
    out.con_free("Nombre de colonnes           :", k);
    out.con_free("  ");
    out.lst_free("  ");
    out.lst_free("Apres le controle des poids...");
    out.lst_free("  ");
    out.lst_free("Nombre de lignes analysees   :", a);
    out.lst_free("Nombre total de lignes       :", n);
    out.lst_free("Nombre de colonnes           :", k);
    out.lst_free("  ");
    out.lst_free("Somme Pi=", w, " Somme Pj=", pj);
    out.con_free("Somme Pi=", w, " Somme Pj=", pj);
}

int starred_rows(const AfcTables& t) {
    return static_cast<int>(
        std::count_if(t.rows.begin(), t.rows.end(), [](const Row& r) { return r.starred; }));
}

// Multiplies in place, so a second call would scale the starred rows again. Column weights 20, 40,
// 40 with u.c.e. 20, 0, 10 give coefficients 1, 40, 4; counts 3, 1, 2 become 3, 40, 8, weight 51.
void CORRS(AfcTables& t, const Out& out) {
    // Prevents a division by zero below; the replaced value stays in the table.
    for (Column& c : t.columns)
        if (!(c.uce > 0)) c.uce = 1;
    double lowest = 1000;
    double highest = 0;
    for (Row& row : t.rows) {
        if (!row.starred) continue;
        double r = 0;
        for (std::size_t j = 0; j < t.columns.size(); ++j) {
            const double a = t.columns[j].weight / t.columns[j].uce;
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
            row.counts[j] *= a;
            r += row.counts[j];
        }
        row.weight = r;
    }
    const float lo = static_cast<float>(lowest);
    const float hi = static_cast<float>(highest);
    for (const int unit : {out.listing, out.console}) {
        if (unit == kNoUnit) continue;
        io::write_list(unit, "  ");
        io::write_list(unit, "* Correction des profils \"s\" * Coef. min.* Coef. max.*");
        io::write(unit, "(30X,2F12.4)", lo, hi);
        io::write_list(unit, "  ");
    }
}

}  // namespace c3
