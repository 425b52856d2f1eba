/*
 * Turns the dictionary and the unit records into the table of ones that a classification divides.
 * The dictionary is scanned first to number the retained forms as items; the records are then
 * translated through that numbering into rows of distinct items. When the rows hold too many ones,
 * the frequency window narrows, the random thinning grows, and both steps start again from
 * nothing. The draws depend on the caller's seed and the dictionary alone, so equal inputs give
 * the same selection.
 */
#include "stages/b/b3/reading.h"

#include <algorithm>
#include <cctype>

#include "stages/common/stage.h"

namespace b3 {

namespace {

// Bounds of the thinning loops: the share of forms to draw out stays below
// 1 and the draw threshold stops growing at a value no real selection needs.
constexpr float max_thinning_share = 0.9f;
constexpr float max_draw_threshold = 1000.0f;
constexpr char cannot_reduce[] = "### B3: LECDO : réduction du tableau impossible !";

}  // namespace

// The end of the new record is pushed onto start, which therefore keeps one entry more than
// unit_no. A record left without words still gets its entry, as an empty slice, so record indexes
// stay aligned with unit numbers.
void DonnFile::add(int unit, std::span<const int> record_words) {
    for (int w : record_words)
        if (w > 0 && w <= max_word) word.push_back(static_cast<std::uint16_t>(w));
    unit_no.push_back(unit);
    start.push_back(static_cast<int>(word.size()));
}

// position counts from 1. "$" is needed to ask for a blank in columns 1-3, because key_filter
// skips a blank there as not filled in.
bool KeyFilter::matches(const std::array<char, 4>& key) const {
    const char want = c == '$' ? ' ' : c;
    return key[position - 1] == want;
}

// Padding to four characters makes the column accesses valid for a short field. " e" gives
// position 2 and 'e'; an empty field falls through to column 4 with a blank, which is no digit, so
// the filter is on and keeps the keys whose fourth column is blank.
KeyFilter key_filter(const std::string& field) {
    std::string f = field;
    f.resize(4, ' ');
    KeyFilter k;
    k.position = 4;
    k.c = f[3];
    for (int p = 0; p < 3; ++p)
        if (f[p] != ' ') {
            k.position = p + 1;
            k.c = f[p];
            break;
        }
    k.on = !std::isdigit(static_cast<unsigned char>(k.c));
    return k;
}

// The five remainders, each raised by 1, multiply to at most 3*7*13*17*23 = 106743, so the doubled
// product peaks at the divisor 213486 and the result at 1. For m = 5 the factors are 3, 6, 6, 6
// and 6, giving 7776 / 213486, about 0.036. m must not be negative, as its remainders could then
// be negative or zero.
float HASARD(int m) {
    const int product = 2 * (m % 3 + 1) * (m % 7 + 1) * (m % 13 + 1) * (m % 17 + 1) * (m % 23 + 1);
    return static_cast<float>(product) / 213486.0f;
}

ReadingSummary LECDO(const std::vector<DicRecord>& dic, const DonnFile& donn, const std::string& field,
                     int jra, float& c22, B3Tables& t, const ReadingOut& ro) {
    const Out& out = ro.out;
    auto arbre_free = [&](const auto&... items) {
        if (ro.arbre != kNoUnit) io::write_list(ro.arbre, items...);
    };
    auto report_free = [&](const auto&... items) {
        if (ro.report != kNoUnit) io::write_list(ro.report, items...);
    };

    const KeyFilter filter = key_filter(field);
    if (filter.on) {
        out.con_free("Position de la clé :", filter.position);
        arbre_free("Position de la clé :", filter.position);
        report_free("Position de la clé :", filter.position);
        const std::string c(1, filter.c);
        out.con_free("Seuls les vocables de clé ", c, " sont retenus");
        arbre_free("Seuls les vocables de clé ", c, " sont retenus");
        report_free("Seuls les vocables de clé ", c, " sont retenus");
    }

    // A negative c22 carries a starting thinning share in tenths: -3 gives 0.1 here and 0.3 once
    // the window loop has added its 0.2. Zero or a positive value starts at a share of 0, which
    // draws nothing out. This must be read before c22 is raised to 4.
    float tstran = c22 <= 0 ? -c22 / 10.0f - 0.2f : -0.2f;
    if (c22 < 4) c22 = 4;
    out.con_free("tstran =", tstran);
    out.con_free("CDH: Les vocables de poids > 3000 ne sont pas retenus");
    arbre_free("CDH: Les vocables de poids > 3000 ne sont pas retenus");
    int iwtot = 0, wmax = 3750, nboucl = 0;
    // The window loop tightens before it scans, so the starting values are set one step back: the
    // first pass adds the 4 again and brings wmax from 3750 to 3000.
    c22 -= 4;

    const int header_jma = donn.header_jma;
    OnesTable& ones = t.ones;
    int jma = header_jma, jmax = 0, nitems = 0;
    int records_read = 0, total_ones = 0;
    ReadingSummary s;
    for (;;) {
        ++nboucl;
        // The frequency window tightens until the weight drawn out covers
        // the ones to eliminate.
        for (;;) {
            wmax = static_cast<int>(0.8f * static_cast<float>(wmax));
            c22 += 4;
            const int fmin = static_cast<int>(c22);
            out.con_free("Elimination des mots de poids > ", wmax, "et <", fmin);
            if (ro.report != kNoUnit)
                io::write(ro.report, "(1x,a,i5,a,i4)", "Elimination des mots de fréquence > ", wmax, " et <",
                          fmin);
            tstran = std::min(tstran + 0.2f, max_thinning_share);
            out.con_free("nouvelle valeur de TSTRAN :", tstran);
            float seuil = tstran - 0.02f;
            int kran = 0, nkept = 0, iwtt = 0;
            float ratio = 0;
            // Repeats the scan with a draw threshold 0.02 higher until the share of eligible forms
            // drawn out reaches tstran. The seed restarts from jra each time, so a form meets the
            // same draws on every pass and, once drawn out, stays out as seuil rises.
            for (;;) {
                seuil += 0.02f;
                kran = nkept = iwtt = 0;
                int seed = jra;
                // The check on word numbers below needs the header's bound, but the previous pass
                // left jma at its own item count.
                jma = header_jma;
                t.item_of_word.fill(0);
                t.item_word.clear();
                nitems = 0;
                for (const DicRecord& d : dic) {
                    if (d.word == 0) continue;
                    char type = d.type;
                    if (filter.on) {
                        // Forms refused by the key are skipped before any counting, so their
                        // weight does not enter iwtt.
                        if (!filter.matches(d.key)) continue;
                        // With the type blanked, an 'r' or 's' record is handled like any other
                        // instead of ending the scan.
                        type = ' ';
                    }
                    if (static_cast<float>(d.freq) < c22 || d.freq > wmax) {
                        iwtt += d.freq;
                        continue;
                    }
                    // The seed advances for every form inside the window, drawn out or not, which
                    // keeps later draws independent of seuil.
                    seed = (d.freq + seed + d.word) % 1762823;
                    const float x = HASARD(seed);
                    const float y = HASARD(seed + 1) * seuil;
                    if (y > x) {
                        iwtt += d.freq;
                        ++kran;
                        continue;
                    }
                    ++nkept;
                    if (type == 'r' || type == 's') break;
                    if (d.word < 1 || d.word > jma || d.word > max_word) {
                        out.con_free("CDH1 : numero du mot ", d.word, " > 1500 (DICB) -> STOP");
                        // A word number that the table does not hold: the
                        // dictionary and the table are of two runs.
                        io::stop_in_files("### B3: CDH1 : erreur 5", ro.dicb, donn.path);
                    }
                    ++nitems;
                    // item_of_word counts items from 1 because 0 marks a word that is not
                    // retained; item_word and the table's columns count from 0, hence the -1 when
                    // the units are read.
                    t.item_of_word[d.word] = nitems;
                    t.item_word.push_back(d.word);
                }
                if (nitems > jma) {
                    out.con_free("*** LECDO : erreur dans DICB ");
                    tvr::stop("### B3: Erreur dans les numéros de DICB");
                }
                jma = jmax = nitems;
                out.both("(a,i6/)", " Nombre d'items analysables :", jmax);
                out.con("(a,i6,a,i6)", " iwtt =", iwtt, " iwtot=", iwtot);
                // No eligible form: nothing can be drawn out.
                ratio = kran + nkept > 0 ? static_cast<float>(kran) / static_cast<float>(kran + nkept) : 0.0f;
                out.con_free(" tstran =", tstran, " kran=", kran, ratio, seuil);
                if (!(tstran > ratio)) break;
                if (kran + nkept == 0 || seuil > max_draw_threshold) tvr::stop(cannot_reduce);
            }
            s.thinned = kran;
            s.eligible = kran + nkept;
            if (ro.report != kNoUnit)
                io::write(ro.report, "(1x,i4,a,f7.2,a)", kran, " mots éliminés au hasard soit",
                          100.0f * ratio, " % de la fenêtre");
            // iwtot is 0 before the first reading, so one pass is enough then. Later, with 20000
            // ones in excess, the window keeps tightening until the forms left out by frequency or
            // by draw weigh at least 20000 together. That weight comes from dictionary
            // frequencies, so the new table still has to be counted.
            if (!(iwtot > iwtt)) break;
            // An empty window draws out all it can.
            if (wmax < fmin) tvr::stop(cannot_reduce);
        }

        // Reading the units.
        t.item_weight.assign(jma, 0.0f);
        t.selected.assign(jma, 0);
        out.con_free("Lecture de DONN :", jma, header_jma, jmax);
        ones = OnesTable{};
        ones.jmax = jmax;
        t.unit_no.clear();
        records_read = 0;
        total_ones = 0;
        std::vector<int> present;
        const std::size_t records = std::min<std::size_t>(donn.size(), max_unit_records);
        // The table's room at its largest, reserved once: the ones are not
        // copied into fresh memory again and again as it grows.
        ones.row_ptr.reserve(records + 1);
        ones.row_items.reserve(std::min<std::size_t>(donn.word.size(), max_ones));
        t.unit_no.reserve(records);
        for (std::size_t r = 0; r < records; ++r) {
            ++records_read;
            present.clear();
            // The file's words are 1..max_word already.
            for (const std::uint16_t w : donn.words(r))
                if (t.item_of_word[w] > 0) present.push_back(t.item_of_word[w] - 1);
            std::sort(present.begin(), present.end());
            // Sorting first lets unique remove every repeat, so a form used several times in a
            // unit counts as a single one: items 7, 2, 7 become 2, 7.
            present.erase(std::unique(present.begin(), present.end()), present.end());
            // A unit with fewer than two retained items gets no row and adds nothing to the item
            // weights, which can thus be lower than the dictionary frequencies.
            if (present.size() > 1) {
                if (ones.imax + 1 > max_kept_units) {
                    out.lst("('**** encod : imw  insuffisant',2I6)", ones.imax + 1, max_kept_units);
                    tvr::stop("### B3: CDH4 : Erreur 4 !");
                }
                for (int j : present) t.item_weight[j] += 1.0f;
                // Counting goes on past max_ones although the ones are no longer stored, because
                // the full total is needed to work out iwtot. The truncated table never leaves the
                // loop: it is rebuilt by the next reading or the stage stops.
                total_ones += static_cast<int>(present.size());
                if (total_ones <= max_ones)
                    for (int j : present) ones.row_items.push_back(static_cast<std::uint16_t>(j));
                ones.row_ptr.push_back(static_cast<int>(ones.row_items.size()));
                t.unit_no.push_back(donn.unit_no[r]);
                ++ones.imax;
            } else {
                out.con_free("u.c. n°", donn.unit_no[r], " éliminée car ki < 2");
            }
        }
        if (donn.end == DonnFile::End::TooMany) tvr::stop("### B3: CDH : Plus de 9999 u.c. !");
        if (donn.end == DonnFile::End::Bad) {
            out.con_free("* CDH1 * ERREUR de lecture dans DONN : imq=", records_read);
            io::stop_in_file("### B3: CDH1 : erreur 8", donn.path);
        }
        constexpr std::string_view counts_line =
            "(/,' Nombre d''unites lues               :',I6,/,"
            "' Nombre d''unites analysables        :',I6)";
        out.both(counts_line, records_read, ones.imax);
        out.lst("(a)", "");
        out.lst("(a,i6)", "Nombre de uns                       :", total_ones);
        out.con("(a,i6)", " Nombre de uns                       :", total_ones);
        if (total_ones <= max_ones) break;
        iwtot = total_ones - max_ones;
        // nboucl includes the first reading, so max_reductions further readings are allowed before
        // the stage stops.
        if (nboucl > max_reductions) tvr::stop("### B3: LECDO : nboucl>10");
        out.con_free("Nombre de \"uns\" à éliminer :", iwtot);
    }

    if (ones.imax <= 4) tvr::stop("### B3: Moins de quatre u.c. !");
    const int estimate = 22 * jma + 7 * ones.imax + 1500;
    out.con_free(" nbre de mémoires utilisées : ", estimate);
    if (estimate > 70000) out.con_free(" Attention le tableau risque d'être trop grand :");

    out.lst("(/a/)", " Liste des mots retenus :");
    int listed = 0;
    for (const DicRecord& d : dic) {
        if (d.word == 0) continue;
        if (d.type == 'r' || d.type == 's' || d.type == 'w' || d.type == 'z') break;
        if (d.word > max_word) continue;
        const int item = t.item_of_word[d.word];
        if (item > 0 && t.item_weight[item - 1] > c22)
            out.lst_free(++listed, d.word, static_cast<int>(t.item_weight[item - 1]),
                         " " + d.text.substr(0, 19));
    }

    int analysed = 0;
    for (int j = 0; j < jmax; ++j) {
        // The weight, taken over the kept units, must exceed c22 strictly: with c22 = 4, an item
        // present in 4 units is not selected and one present in 5 is. An unselected item keeps its
        // column, so item numbers do not shift.
        t.selected[j] = t.item_weight[j] > c22 ? 1 : 0;
        analysed += t.selected[j];
    }
    out.lst("(/a,i6)", " Nombre d'items rejetes car de poids < 3 :", jmax - analysed);
    out.lst("(a,i6/)", " Nombre d'items analyses                 :", analysed);
    if (ro.arbre != kNoUnit)
        io::write(ro.arbre, "(a,i6/)", " Nombre d'items analyses                 :", analysed);
    out.con_free("nombre de mots analysés :", analysed);

    // The units of each item, counted: the divisions read the table by
    // its units, so the list of each item's units is not built.
    ones.count_columns();
    for (int j = 0; j < jmax; ++j)
        if (ones.col_ptr[j + 1] - ones.col_ptr[j] > max_item_units) {
            out.lst_free(" encod2 : poids d'une colonne > 3000 -> stop");
            tvr::stop("### B3: CDH4 : erreur 3");
        }
    const float zeros = 100.0f - 100.0f * static_cast<float>(total_ones) /
                                     (static_cast<float>(ones.imax) * static_cast<float>(jmax));
    out.both_free("Nombre de \"uns\" dans le tableau    :", static_cast<int>(ones.row_items.size()));
    out.lst_free("Pourcentage de \"zeros\"             :", zeros, " %");
    out.con_free("Pourcentage de \"zéros\"             :", zeros, " %");
    out.both("(a)", "");

    // The local jma now holds the number of items, so the header's value is stored instead.
    t.jma = header_jma;
    s.readings = nboucl;
    s.ones = total_ones;
    s.imax = ones.imax;
    s.analysed = analysed;
    return s;
}

}  // namespace b3
