/*
 * Walks a listing from top to bottom with one cursor and turns its fixed-width lines into an
 * AfcListing. The Walker holds the position and throws when a line is not the one due, while small
 * helpers cut columns, convert numbers and read the two repeated layouts, weight lines and factor
 * tables. Order matters: the counts read in the upper blocks decide how many lines the lower loops
 * take, so a wrong count surfaces as a mismatch at the next title or blank line.
 */
#include "stages/c/c3/tests/c3_listing_reader.h"

#include <stdexcept>

namespace c3test {

namespace {

// Keeps a reference to the caller's lines, which must outlive it. The cursor i_ is 0-based, while
// line_number() is 1-based.
class Walker {
public:
    explicit Walker(const std::vector<std::string>& lines) : lines_(lines) {}

    bool done() const { return i_ >= lines_.size(); }
    int line_number() const { return static_cast<int>(i_) + 1; }
    // Past the end this gives a placeholder that is neither blank nor empty. A loop waiting for a
    // blank line or a frame therefore goes on to next(), which throws, instead of spinning.
    const std::string& peek(std::size_t ahead = 0) const {
        static const std::string none = "<end of file>";
        return i_ + ahead < lines_.size() ? lines_[i_ + ahead] : none;
    }
    const std::string& next() {
        if (done()) fail("unexpected end of file");
        return lines_[i_++];
    }
    // Reports the line at the cursor, which is why expect, blank and starting test before they
    // advance.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("line " + std::to_string(line_number()) + ": " + what + " [" + peek() + "]");
    }
    void expect(const std::string& exact) {
        if (peek() != exact) fail("expected [" + exact + "]");
        ++i_;
    }
    // A free-layout blank line: blanks only, at least one.
    void blank() {
        // An empty line is refused here, and empty() refuses blanks: the two kinds of separator
        // are not interchangeable.
        const std::string& l = peek();
        if (l.empty() || l.find_first_not_of(' ') != std::string::npos) fail("expected a blank line");
        ++i_;
    }
    void empty() { expect(""); }
    // The prefixes used below begin with a blank, so the end placeholder fails the comparison and
    // the index stays in range.
    const std::string& starting(const std::string& prefix) {
        if (peek().compare(0, prefix.size(), prefix) != 0) fail("expected a line starting [" + prefix + "]");
        return lines_[i_++];
    }

private:
    const std::vector<std::string>& lines_;
    std::size_t i_ = 0;
};

// Columns are 1-based and inclusive, as in a Fortran format. The result has the full width even
// when the line is short, so labels keep their trailing blanks and compare at 19 characters.
std::string cols(const std::string& l, int from, int to) {
    if (static_cast<int>(l.size()) < from) return std::string(static_cast<std::size_t>(to - from + 1), ' ');
    std::string s = l.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
    s.resize(static_cast<std::size_t>(to - from + 1), ' ');
    return s;
}

double number(const std::string& field) {
    std::size_t used = 0;
    const std::string f =
        field.substr(field.find_first_not_of(' ') == std::string::npos ? 0 : field.find_first_not_of(' '));
    // Fortran fills a field with stars when the value does not fit, so a star means the figure is
    // lost.
    if (f.empty() || f.find('*') != std::string::npos) throw std::runtime_error("bad number [" + field + "]");
    const double v = std::stod(f, &used);
    return v;
}

// The value takes exactly 11 columns after the label. "Nombre de lignes analysees   :" has 30
// characters, so its line has 1 + 30 + 11 = 42 and the number ends at column 42.
int counted(Walker& w, const std::string& label) {
    const std::string& l = w.starting(" " + label);
    if (l.size() != 1 + label.size() + 11) w.fail("count not in 11 columns");
    return static_cast<int>(number(l.substr(1 + label.size())));
}

WeightLine weight_line(const std::string& l) {
    // (1X,I4,1X,A19,F12.4,' (',F6.2,' %) ',F12.4,' (',F6.2,' %) ')
    if (l.size() != 73)
        throw std::runtime_error("weight line of " + std::to_string(l.size()) + " characters");
    WeightLine w;
    w.number = static_cast<int>(number(cols(l, 2, 5)));
    w.label = cols(l, 7, 25);
    w.weight = number(cols(l, 26, 37));
    w.weight_pct = number(cols(l, 40, 45));
    w.inertia = number(cols(l, 50, 61));
    w.inertia_pct = number(cols(l, 64, 69));
    return w;
}

// Value a (from 0) stands in columns 22 + 8a to 29 + 8a. With q = 3 and a quality, a row has 21 +
// 8 × 4 = 53 characters and the quality fills columns 46 to 53.
FactorTable factor_table(Walker& w, const std::string& title, int q, int rows, bool quality) {
    FactorTable t;
    t.title = title;
    w.expect(" Tableau des" + title);
    w.empty();
    std::string head(21, ' ');
    for (int a = 1; a <= q; ++a) {
        head += " Fact.";
        head += a < 10 ? " " + std::to_string(a) : std::to_string(a);
        t.factors.push_back(a);
    }
    w.expect(head);
    w.blank();
    // The quality follows the factors in each row but has no "Fact." head, so the head line stays
    // at q entries.
    const int values = q + (quality ? 1 : 0);
    for (int r = 0; r < rows; ++r) {
        const std::string& l = w.next();
        if (static_cast<int>(l.size()) != 20 + 1 + 8 * values) w.fail("table line of the wrong width");
        t.labels.push_back(cols(l, 2, 20));
        std::vector<double> v;
        for (int a = 0; a < values; ++a) v.push_back(number(cols(l, 22 + 8 * a, 29 + 8 * a)));
        t.values.push_back(v);
    }
    return t;
}

}  // namespace

AfcListing read_afc_listing(const std::vector<std::string>& lines) {
    AfcListing a;
    Walker w(lines);
    // Title (free layout, two lines for a folder of up to 76 characters), blank.
    w.starting(" Analyse Factorielle des Correspondances de ");
    a.title_lines = 1;
    while (w.peek().find_first_not_of(' ') != std::string::npos) {
        w.next();
        ++a.title_lines;
    }
    w.blank();
    // Data table head: the title, an empty line, the class heads (12 a line).
    w.expect("Sortie du tableau des donnees :");
    w.empty();
    const std::string& first_heads = w.starting(std::string(25, ' '));
    // Heads are five columns wide, after a margin of 25 on the first line only. For 62 classes the
    // first line gives 12, four more give 48 and the last gives 2.
    a.classes = static_cast<int>((first_heads.size() - 25) / 5);
    while (w.peek().compare(0, 2, " #") == 0) a.classes += static_cast<int>(w.next().size() / 5);
    w.blank();
    // Data rows: ceil(classes / 12) lines each, until the blank line.
    const int per_row = (a.classes + 11) / 12;
    a.first_data_line = w.line_number();
    while (w.peek().find_first_not_of(' ') != std::string::npos) {
        const std::string& l = w.next();
        // Rows must count up from 1, which also catches a continuation line taken for a new row.
        if (static_cast<int>(number(cols(l, 2, 5))) != static_cast<int>(a.data_labels.size()) + 1)
            w.fail("data row out of sequence");
        a.data_labels.push_back(cols(l, 7, 25));
        std::vector<int> counts;
        // Joining the continuation lines lets the counts be cut every five characters without
        // regard to line ends; 62 classes need (62 + 11) / 12 = 6 lines.
        std::string rest = l.substr(25);
        for (int extra = 1; extra < per_row; ++extra) rest += w.next();
        for (std::size_t p = 0; p + 5 <= rest.size(); p += 5)
            counts.push_back(static_cast<int>(number(rest.substr(p, 5))));
        if (static_cast<int>(counts.size()) != a.classes) w.fail("data row with the wrong number of counts");
        a.data_counts.push_back(counts);
    }
    // Counts block.
    w.blank();
    // Read for label and width only; the value is dropped, as are the five word counts further
    // down.
    counted(w, "Effectif minimum d'un mot       :");
    counted(w, "Nombre d'uce minimum par classe  :");
    // The literal is split because the "e" after \xE9 would otherwise be read as another hex
    // digit.
    a.analysed_rows = counted(w,
                              "Nombre de lignes analys\xE9"
                              "es       :");
    a.stored_rows = counted(w, "Nombre total de lignes           :");
    a.kept_classes = counted(w, "Nombre de colonnes analysees     :");
    w.blank();
    for (const char* label : {"Nombre de mots \"a\" a cle1    :", "Nombre de mots \"a\" sans cle1 :",
                              "Nombre de mots \"r\" a cle4    :", "Nombre de mots \"r\" sans cle4 :",
                              "Nombre de mots \"s\"           :"})
        counted(w, label);
    w.blank();
    if (a.stored_rows != static_cast<int>(a.data_labels.size()))
        w.fail("stored rows differ from the data table");
    // Weight control.
    w.blank();
    w.expect(" Apres le controle des poids...");
    w.blank();
    // Taken before the line is consumed, so it is the number of that line itself.
    a.weight_control_line = w.line_number();
    a.analysed = counted(w, "Nombre de lignes analysees   :");
    a.rows = counted(w, "Nombre total de lignes       :");
    a.columns = counted(w, "Nombre de colonnes           :");
    w.blank();
    w.starting(" Somme Pi=");
    // Correction of the starred profiles.
    if (w.peek(1).compare(0, 25, " * Correction des profils") == 0) {
        // This block is optional and, like what follows without it, starts after a blank line,
        // hence the look one line ahead. Without it the coefficients stay 0.
        a.corrected = true;
        w.blank();
        w.next();
        const std::string& c = w.next();
        a.coef_min = number(cols(c, 31, 42));
        a.coef_max = number(cols(c, 43, 54));
        w.blank();
    }
    w.blank();
    // Weights and inertias.
    w.empty();
    w.expect(" Poids, inerties et pourcentages des colonnes :");
    w.empty();
    // If the count is too high, the loop meets a separator that is not 73 characters long; if too
    // low, the blank line check fails.
    for (int j = 0; j < a.columns; ++j) a.column_weights.push_back(weight_line(w.next()));
    w.blank();
    w.empty();
    w.expect(" Poids, inerties et pourcentages des lignes :");
    w.empty();
    for (int i = 0; i < a.rows; ++i) a.row_weights.push_back(weight_line(w.next()));
    w.blank();
    // Eigenvalues.
    a.test_one = number(w.starting("  Test (=1) :").substr(13));
    w.empty();
    const std::string stars = " ***********************************************";
    w.expect(stars);
    w.expect(" * Num.* Valeur Propre * Pourcentage *  Cumul  *");
    w.expect(stars);
    a.first_eigen_row_line = w.line_number();
    // The number of eigenvalues is not announced, so the closing frame ends the loop.
    while (w.peek() != stars) {
        const std::string& l = w.next();
        // (' * ',I3,' * ',F13.8,' * ',F11.5,' * ',F7.3,' *')
        if (l.size() != 48) w.fail("eigenvalue row of the wrong width");
        EigenLine e;
        e.number = static_cast<int>(number(cols(l, 4, 6)));
        e.value = number(cols(l, 10, 22));
        e.pct = number(cols(l, 26, 36));
        e.cumulated = number(cols(l, 40, 46));
        a.eigen.push_back(e);
    }
    w.expect(stars);
    w.blank();
    const std::string& cloud = w.starting(" Poids du nuage :");
    a.cloud_weight = number(cols(cloud, 18, 29));
    a.inertia = number(cols(cloud, 42, 53));
    a.epsilon = number(cols(cloud, 72, 81));
    a.chi2 = number(cols(w.starting(" Chi2 :"), 8, 19));
    w.blank();
    const std::string& les = w.starting(" Les");
    // This q sets the width of all six tables; it is not compared with the number of eigenvalue
    // rows.
    a.q = static_cast<int>(number(cols(les, 5, 8)));
    a.q_pct = number(cols(les, 39, 44));
    // The six tables.
    a.first_table_line = w.line_number();
    // The order fixes the indexes callers use: 0 and 1 coordinates, 2 and 3 correlations, 4 and 5
    // contributions, columns before rows. Titles match exactly, including the trailing blank of
    // the last two.
    a.tables.push_back(factor_table(w, " coordonnees des colonnes", a.q, a.columns, false));
    w.blank();
    a.tables.push_back(factor_table(w, " coordonnees des lignes", a.q, a.rows, false));
    w.blank();
    a.tables.push_back(factor_table(w, " correlations des colonnes (cosinus)", a.q, a.columns, true));
    w.blank();
    a.tables.push_back(factor_table(w, " correlations des lignes (cosinus)", a.q, a.rows, true));
    w.blank();
    a.tables.push_back(factor_table(w, " contributions des colonnes ", a.q, a.columns, false));
    w.blank();
    a.tables.push_back(factor_table(w, " contributions des lignes ", a.q, a.rows, false));
    // Rows beyond the announced count in the last table have no following title to trip on, so
    // they are caught here.
    if (!w.done()) w.fail("lines after the last table");
    return a;
}

}  // namespace c3test
