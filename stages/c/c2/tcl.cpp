/*
 * Counts how many forms of each text unit carry each class key, and uses the counts to give the
 * unit a class. It takes two passes, because a unit's chi-square needs the key totals and grand
 * total of all records: the records are first read and held in memory, then classified and
 * written. The dictionary must be read before them, as it fixes the key of each form and the
 * number of keys. RECLAS judges both levels, each u.c.e. by itself and each u.c.i. from the sums
 * of its consecutive u.c.e.
 */
#include "stages/c/c2/tcl.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/files.h"
#include "stages/c/shared/int_records.h"
#include "stages/common/class_results.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"

namespace c2 {

// Finds the key from 1 to K with the highest signed chi-square, then lets the type decide what the
// class of origin changes. Key 0 cannot win but still weighs in T and G. Under type 1, chi-squares
// of 3.1, 5.4 and 5.4 for keys 1 to 3 give class 3 with value 5.
Reclassement RECLAS(std::span<const int> counts, std::span<const int> key_totals, int G, int T, int K,
                    int origin, int type) {
    // A unit with a class of origin needs a chi-square of only 0.5, one without needs 2.7. The bar
    // then rises to the best value met, so it ends as the winner's chi-square.
    float threshold = origin != 0 ? 0.5f : 2.7f;
    float chi_origin = 0;
    Reclassement r;
    for (int g = 1; g <= K; ++g) {
        const std::size_t gi = static_cast<std::size_t>(g);
        const float chi = tvr::S_KHI2(static_cast<float>(counts[gi]), static_cast<float>(T),
                                      static_cast<float>(key_totals[gi]), static_cast<float>(G));
        // Stays 0 for type 1, which keeps the fallback to the origin below from applying.
        if (g == origin && type >= 2) chi_origin = chi;
        // Of equal values the later key wins.
        if (chi >= threshold) {
            threshold = chi;
            r.new_class = g;
        }
    }
    // Type 2 ignores the winner: the unit keeps its origin even at a negative chi-square, and only
    // the value is held at 0 or more.
    if (type == 2) {
        r.value = std::max(static_cast<int>(chi_origin + 0.5f), 0);
        r.new_class = origin;
        return r;
    }
    // Type 3 keeps the origin when no key reached the bar but the origin is slightly positive. At
    // 0.3 the value rounds to 0 and the class still stands, so a value of 0 alone does not mean
    // unclassified.
    if (chi_origin > 0.1f && r.new_class == 0) {
        r.value = static_cast<int>(chi_origin + 0.5f);
        r.new_class = origin;
    } else {
        r.value = static_cast<int>(threshold + 0.5f);
    }
    if (r.value <= 0 && r.new_class != origin) r.new_class = 0;
    // Without a class the bar still holds its starting value, and 2.7 would be recorded as 3.
    if (r.new_class == 0) r.value = 0;
    return r;
}

namespace {

using io::Console;
constexpr int kReport = tvr::units::kReport;

// One u.c.e. as recorded: its place in the text; its counts by key (keys 0
// to K) are the u.c.e.'s slice of one array shared by all (K + 1 apiece),
// not a block of memory of their own.
struct UceKeys {
    int uce = 0, uci_number = 0, uci_ordinal = 0, origin = 0, total = 0;
};

float percent(int part, int whole) {
    return whole > 0 ? 100.f * static_cast<float>(part) / static_cast<float>(whole) : 0.f;
}

}  // namespace

void TCL(tvr::StageContext& ctx) {
    const std::string dashes(49, '-');
    io::write(Console, "(a)", "");
    io::write(Console, "(a)", dashes);
    io::write(Console, "(a)", "* TCL  : calcul des tableaux TUCE et TUCI       *");
    io::write(Console, "(a)", dashes);
    io::write(Console, "(a)", "");

    // -1 marks a form that is not analysed or has no dictionary line, and it enters no count. 0
    // marks an analysed form without a class, which does count in the totals. Merging the two
    // would change T and G, and with them the chi-squares.
    std::vector<int> form_key(kMaxForms + 1, -1);
    const tvr::ParLine c1par = ctx.par("C1");
    const C1Line c1 = read_c1_line(c1par.line);
    if (is_blank(c1.c12)) return;
    io::write(Console, "(a)", c1par.line);
    const tvr::ParLine& par = ctx.par();
    const std::string folder = folder_with_donn0(par);
    const C2Line c2 = read_c2_line(par.line);
    io::write_list(Console, c2.c21, c2.c22, c2.option, c1.c11, c1.c12);
    if (c2.option == 1) return;
    const std::string suffix = suffix_of(c1.c12);

    ctx.report("C2: Reclassement des uce et uci", "$");
    io::write_list(kReport, " ");
    io::write_list(kReport, "Type de reclassement choisi pour les uce :");
    if (c2.c22 == 1) io::write(kReport, "(a)", "Classement contextuel");
    if (c2.c22 == 2) io::write(kReport, "(a)", "Classement d'origine");
    if (c2.c22 == 3) io::write(kReport, "(a)", "Validation du classement d'origine");
    io::write_list(kReport, " ");

    open_input(units::kDonn0, folder, names::kDonn0);
    open_input(units::kC2Dicb, folder, std::string(names::kC2Dicb) + suffix);
    open_input(units::kTuce, folder, names::kTuce);
    const std::string rcdh = std::string(names::kC2Rcdh) + suffix;
    io::write_list(Console, rcdh);
    open_input(units::kC2Rcdh, folder, rcdh);
    int nuce = 0;
    std::vector<int> uce_class;
    {
        std::array<int, 20> first{};
        bool ok = io::try_read(units::kC2Rcdh, "(20I4)", std::span(first)) == io::Rd::Ok;
        nuce = first[0];
        // The count is checked before it sizes uce_class, so a damaged header does not ask for a
        // negative or huge array.
        ok = ok && nuce >= 0 && nuce <= kMaxUce;
        if (ok) {
            io::write_list(Console, "nuce =", nuce);
            uce_class.assign(static_cast<std::size_t>(nuce) + 1, 0);
            if (nuce > 0)
                ok = io::try_read(units::kC2Rcdh, "(20I4)", std::span(uce_class).subspan(1)) == io::Rd::Ok;
        }
        if (!ok) {
            io::write_list(Console, "**** Fin de fichier anormale sur C2_rcdh");
            stop("###C2: TCL : Fin de fichier anormale C2_rcdh");
        }
    }
    io::close(units::kC2Rcdh, true);

    // The key of every analysed form: the class that marks it at a level of
    // 1 or more, 0 for the other forms of the dictionary.
    int K = 0;
    std::string key_string(kMaxClasses, ' ');
    {
        int number = 0, level = 0;
        char type = ' ', code = ' ';
        for (;;) {
            const io::Rd rd = io::try_read(units::kC2Dicb, "(I4,4X,A,A,I1)", number, type, code, level);
            if (rd == io::Rd::End) break;
            if (rd == io::Rd::Bad) stop("###C2: TCL : Erreur dans C2_DICB." + suffix);
            if (type == 'r' || type == 's') continue;
            if (number < 1 || number > kMaxForms) stop("###C2: TCL : Erreur num");
            const int key = level == 0 ? 0 : class_of_code(code);
            form_key[static_cast<std::size_t>(number)] = key;
            if (key > 0) {
                // K is the highest class that marks a form, not the number of such classes. If
                // only classes 1 and 4 do, K is 4 and positions 2 and 3 of key_string stay blank.
                K = std::max(K, key);
                key_string[static_cast<std::size_t>(key - 1)] = code;
            }
        }
    }
    io::close(units::kC2Dicb);
    io::write_list(Console, "Nombre maximum de clés :", K,
                   " clés :", key_string.substr(0, static_cast<std::size_t>(K)));

    int jma = 0, jmz = 0, jmax = 0;
    io::read(units::kDonn0, "(3I4)", jma, jmz, jmax);
    io::write_list(Console, "B1_donn.0 : jma,jmz,jmax :", jmax, jmz, jma);
    if (jmz > kMaxForms) stop("###C2: TCL : plus de 3000 mots!");

    const std::size_t nkeys = static_cast<std::size_t>(K) + 1;
    std::vector<int> key_totals(nkeys, 0);
    int G = 0;
    std::vector<UceKeys> recorded;
    std::vector<int> recorded_counts;  // nkeys per recorded u.c.e.
    // A record a u.c.e. as a rule: the room reserved once.
    recorded.reserve(static_cast<std::size_t>(nuce));
    recorded_counts.reserve(static_cast<std::size_t>(nuce) * nkeys);
    Donn0Record rec;
    while (read_donn0_record(units::kDonn0, rec, kMaxUceForms) == io::Rd::Ok) {
        if (rec.m > kMaxUceForms)
            io::stop_in_file("###C2: Erreur dans lecture de DONN.0 !", io::path_of(units::kDonn0));
        UceKeys u;
        const std::size_t at = recorded_counts.size();
        // The resize zeroes the new slice, and the pointer is taken after it because growing the
        // vector may move its memory. The array and recorded must grow together, one slice and one
        // entry per record, since the second pass looks for slice e at e * nkeys.
        recorded_counts.resize(at + nkeys, 0);
        int* const counts = recorded_counts.data() + at;
        for (int w : rec.forms) {
            if (w < 1 || w > kMaxForms) {
                io::write_list(Console, rec.ordinal, rec.uce, rec.m);
                io::stop_in_file("###C2: Erreur dans la lecture de DONN.0", io::path_of(units::kDonn0));
            }
            const int key = form_key[static_cast<std::size_t>(w)];
            // The other forms, key 0 included, add one to the slice, the key total, G and the unit
            // total together, so the key totals sum to G and each slice sums to its u.total.
            if (key < 0) continue;
            ++counts[key];
            ++key_totals[static_cast<std::size_t>(key)];
            ++G;
            ++u.total;
        }
        // The place of the u.c.e. in the text, from "B1_tuce".
        int tuce = 0, ordinal = 0, uci = 0;
        for (;;) {
            if (!io::read_more(units::kTuce, "(2i5,i8)", tuce, ordinal, uci)) {
                io::write_list(Console, "*** Il y a plus d'uce dans DONN.0 que dans TUC...");
                stop("###C2: Erreur dans le nombre d'uce");
            }
            if (tuce == rec.uce) break;
            if (tuce > rec.uce) {
                io::write_list(Console, "TCLE : erreur dans DONN ou TUCE",
                               std::to_string(rec.uce) + ".ne." + std::to_string(tuce));
                break;
            }
        }
        u.uce = rec.uce;
        u.uci_number = uci;
        u.uci_ordinal = ordinal;
        // A number outside 1 to nuce has no entry in uce_class and counts as having no origin.
        u.origin = rec.uce >= 1 && rec.uce <= nuce ? uce_class[static_cast<std::size_t>(rec.uce)] : 0;
        recorded.push_back(std::move(u));
    }
    io::close(units::kDonn0);
    io::close(units::kTuce);

    const int nrecorded = static_cast<int>(recorded.size());
    io::write(Console, "(a)", "");
    io::write(Console, "(1x,3i12,1x,a)", K, nrecorded, G, key_string.substr(0, static_cast<std::size_t>(K)));
    io::write(Console, "(1x,63i8)", key_totals);
    const auto output = [&](int unit, std::string_view name) {
        io::open(unit, folder + std::string(name) + suffix, io::Status::Replace);
    };
    output(units::kC2Tuce, names::kC2Tuce);
    output(units::kC2Tuci, names::kC2Tuci);
    // The head can be written only now, as it carries the record count and the totals of the first
    // pass.
    tvr::TuceHead head;
    head.keys = K;
    head.units = nrecorded;
    head.total = G;
    head.key_codes = key_string.substr(0, static_cast<std::size_t>(K));
    head.key_totals = key_totals;
    tvr::write_tuce_head(units::kC2Tuce, head);
    io::write_list(Console, " Nombre d'u.c.e. :", nrecorded);

    int uce_classified = 0, uci_recorded = 0, uci_classified = 0;
    struct Uci {
        int number = 0, first = 0, last = 0, total = 0;
        std::vector<int> counts;
    } uci;
    // The number alone is not enough: uci.number starts at 0, so a first u.c.i. numbered 0 would
    // seem to be open already.
    bool open_uci = false;
    // Origin 0 and type 0 make RECLAS ask for 2.7 and take the strongest key. The value and the K
    // + 1 counts share the 64 last fields of the format, enough up to K = 62.
    const auto close_uci = [&] {
        const Reclassement r = RECLAS(uci.counts, key_totals, G, uci.total, K, 0, 0);
        std::vector<int> values{r.value};
        values.insert(values.end(), uci.counts.begin(), uci.counts.end());
        io::write(units::kC2Tuci, "(i8,3i4,64i8)", uci.number, uci.first, uci.last, r.new_class, values);
        ++uci_recorded;
        if (r.new_class > 0) ++uci_classified;
    };
    tvr::TuceRecord t;
    for (std::size_t e = 0; e < recorded.size(); ++e) {
        const UceKeys& u = recorded[e];
        const std::span<const int> u_counts(recorded_counts.data() + e * nkeys, nkeys);
        const Reclassement r = RECLAS(u_counts, key_totals, G, u.total, K, u.origin, c2.c22);
        t.uce = u.uce;
        t.uci_number = u.uci_number;
        t.uci_ordinal = u.uci_ordinal;
        t.origin_class = u.origin;
        t.new_class = r.new_class;
        t.value = r.value;
        t.counts.assign(u_counts.begin(), u_counts.end());
        tvr::int_records::write_tuce_record(units::kC2Tuce, t);
        if (r.new_class != 0) ++uce_classified;
        // A change of number closes the previous u.c.i., so its u.c.e. must be adjacent. If u.c.e.
        // 1 to 3 belong to one u.c.i. and 4 to the next, the fourth writes a record with first 1
        // and last 3 before the sums restart.
        if (!open_uci || u.uci_number != uci.number) {
            if (open_uci) close_uci();
            open_uci = true;
            uci.number = u.uci_number;
            uci.first = u.uce;
            uci.total = 0;
            uci.counts.assign(nkeys, 0);
        }
        uci.last = u.uce;
        uci.total += u.total;
        for (std::size_t g = 0; g < nkeys; ++g) uci.counts[g] += u_counts[g];
    }
    // No later u.c.e. closes the last u.c.i., so it is written here; without records there is
    // none.
    if (open_uci) close_uci();

    // Under type 2 the classified u.c.e. are just those with an origin, since RECLAS returns it
    // unchanged.
    const float uce_pct = percent(uce_classified, nrecorded);
    io::write_list(Console, " Nombre d'uce enregistrées  :", nrecorded);
    io::write_list(Console, " Nombre d'uce classées      :", uce_classified, "soit :", uce_pct, "%");
    io::write_list(kReport, " ");
    io::write_list(kReport, "Tableaux des clés (TUCE et TUCI) : ");
    io::write_list(kReport, " ");
    io::write(kReport, "(a,i5)", " Nombre d'uce enregistrées :", nrecorded);
    io::write(kReport, "(a,i5,a,f6.2,a)", " Nombre d'uce classées     :", uce_classified, " soit :", uce_pct,
              "%");
    io::write_list(kReport, " ");
    open_trace_for_append();
    tvr::HandedLines handed;
    // Only the u.c.e. counts are handed on; the u.c.i. counts below go to the console and the
    // report.
    handed.add(io::format("(3a,i5)", "$C23 ", c1.c12, " ", nrecorded));
    handed.add(io::format("(3a,i5)", "$C24 ", c1.c12, " ", uce_classified));

    const float uci_pct = percent(uci_classified, uci_recorded);
    io::write_list(Console, " Nombre d'uci enregistrées  :", uci_recorded);
    io::write_list(Console, " Nombre d'uci classées      :", uci_classified, "soit :", uci_pct, "%");
    io::write_list(kReport, " ");
    io::write(kReport, "(a,i5)", " Nombre d'uci enregistrées :", uci_recorded);
    io::write(kReport, "(a,i5,a,f6.2,a)", " Nombre d'uci classées     :", uci_classified, " soit :", uci_pct,
              "%");
    io::write_list(kReport, " ");
    for (int u : {kReport, units::kC2Tuce, units::kC2Tuci}) {
        io::endfile(u);
        io::close(u);
    }
    close_trace();
    handed.save(folder + std::string(tvr::protocol::results::kHandedC2) + suffix, true);
}

}  // namespace c2
