/*
 * Turns the couple chains of "D2_cple" into word runs, one line per run. SDICBC fills SccrTables
 * first: classes from "C2_TUCE." when that file is present, word texts, then the retained couples
 * taken from the head of "D2_cpl0". Only then does it stream "D2_cple", handing each chain to
 * process_chain, which breaks a run wherever CHERCHE_CPLE finds a couple not retained. The
 * retained table must therefore be complete before the first chain.
 */
#include "stages/d/d2/sccr.h"

#include "stages/c/shared/int_records.h"
#include "stages/common/class_results.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"

namespace d2 {

namespace {

[[noreturn]] void stop(tvr::TextArg message) { tvr::S_ARRET(message, "D21#"); }

// Returns a reference into words or to a static blank, so it holds only while words is left
// unchanged. Number 0 and numbers past the table give 20 blanks.
const std::string& word_text(const std::vector<std::string>& words, int w) {
    static const std::string blank(kWordLength, ' ');
    return w >= 1 && static_cast<std::size_t>(w) < words.size() ? words[static_cast<std::size_t>(w)] : blank;
}

// The class of each u.c.e. from "C2_TUCE.": its class when its class of
// origin and its new class agree, else 0.
void read_classes(SccrTables& t, const std::string& path) {
    io::open(units::kTuce, path, io::Status::Old);
    tvr::TuceHead head;
    io::Rd rd = tvr::read_tuce_head(units::kTuce, head);
    tvr::TuceRecord r;
    while (rd == io::Rd::Ok &&
           (rd = tvr::int_records::read_tuce_record(units::kTuce, head, r)) == io::Rd::Ok) {
        // Classes are class codes 1 to 62; anything else counts as no class,
        // so that the two columns of the class in "D2_SR." always hold it.
        if (r.uce >= 1 && r.uce <= kMaxUce && r.origin_class == r.new_class && r.new_class >= 1 &&
            r.new_class <= kMaxClass)
            t.uce_class[static_cast<std::size_t>(r.uce)] = r.new_class;
    }
    io::close(units::kTuce);
    // Reached by a malformed head as well as a malformed record; the plain end of the file passes.
    if (rd == io::Rd::Bad) stop("### D21 : Erreur de lecture dans C2_TUCE");
}

// The text of "D2_DICBC": the first word up to its first blank, "=", the
// second word without its trailing blanks.
std::string couple_text(const std::vector<std::string>& words, const Couple& c) {
    const std::string& a = word_text(words, c.a);
    const std::string& b = word_text(words, c.b);
    return a.substr(0, io::len_before_blanks(a)) + "=" + std::string(io::trim_right(b));
}

}  // namespace

// The code must decode to a valid couple: its first word indexes first_of_word without a check
// here.
void RetainedCouples::add(int code) {
    // codes starts with a filler entry, so the first couple gets index 1 and 0 is free to mark the
    // end of a list.
    const int i = static_cast<int>(codes.size());
    codes.push_back(code);
    next.push_back(0);
    // Appended at the end of the list of its first word, so that the lists
    // keep the order of "D2_cpl0".
    const int a = decode_couple(code).a;
    // Taken after the push_back calls, since link may point into next and growth would move its
    // storage. With (5,7) then (5,9) added, first_of_word[5] is 1 and next[1] becomes 2.
    int* link = &first_of_word[static_cast<std::size_t>(a)];
    while (*link != 0) link = &next[static_cast<std::size_t>(*link)];
    *link = i;
}

bool CHERCHE_CPLE(const RetainedCouples& retained, int code, Couple& words) {
    words = decode_couple(code);
    // Must precede the list lookup, which uses words.a as an index. A code of 0 or less decodes to
    // (0,0) and ends here, with words already set.
    if (!couple_is_valid(words)) return false;
    for (int i = retained.first_of_word[static_cast<std::size_t>(words.a)]; i != 0;
         i = retained.next[static_cast<std::size_t>(i)])
        if (retained.codes[static_cast<std::size_t>(i)] == code) return true;
    return false;
}

std::string run_line(const std::vector<int>& words, int uce, int uce_class) {
    // The first of the nine Z3 fields takes the class, leaving eight for words. Words 5 and 300,
    // u.c.e. 12, class 3 give "2  12  3  512C".
    return io::format("(Z1,I4,9Z3)", static_cast<int>(words.size()), uce, uce_class, words);
}

void process_chain(SccrTables& t, const std::vector<int>& chain, int uce) {
    const int uce_class = uce >= 1 && uce <= kMaxUce ? t.uce_class[static_cast<std::size_t>(uce)] : 0;
    std::vector<int> run;
    auto write_run = [&] {
        if (run.size() >= 2) {
            if (static_cast<int>(run.size()) > kMaxSegmentWords) {
                io::write_list(io::Console, " SCCR > 8 mots -> troncature. N° uce:", uce);
                // Eight retained couples in a row make nine words: the ninth is dropped and does
                // not start another run.
                run.resize(kMaxSegmentWords);
            }
            const std::string line = run_line(run, uce, uce_class);
            io::write(units::kSccrm, "(a)", line);
            io::write(units::kSccr, "(a)", line);
            ++t.runs;
        }
        run.clear();
    };
    for (int code : chain) {
        Couple w;
        if (!CHERCHE_CPLE(t.retained, code, w)) {
            write_run();
            continue;
        }
        // Neighbouring couples share a word, so only the first adds both: (5,9), (9,4) give 5 9 4.
        // The match between neighbours is taken from the chain, not checked.
        if (run.empty()) run.push_back(w.a);
        run.push_back(w.b);
    }
    // The last run has no unretained couple after it to trigger its writing.
    write_run();
}

void SDICBC(tvr::StageContext& ctx) {
    SccrTables t;
    const C1Line c1 = read_c1();
    if (c1.c12.empty()) return;
    const std::string folder = c1.analysis_folder();

    const std::string tuce = folder + std::string(names::kTuce) + c1.c12;
    const bool has_tuce = io::optional_input_present(tuce);
    io::write_list(io::Console, tuce);
    io::write_list(io::Console, has_tuce ? " existe" : " n'existe pas");
    if (has_tuce) read_classes(t, tuce);

    int fmin = read_d21();
    if (fmin < 1) {
        int mean = 0;
        io::read_internal(ctx.handed(c1.par.corpus_folder() + std::string(tvr::protocol::results::kHandedA), "$A22"),
                          "(4x,I6)", mean);
        // Without a minimum in the plan, it comes from the mean in "$A22": 7 gives 6, 5 gives 4,
        // and 4 stays 4.
        fmin = mean > 4 ? mean - 1 : mean;
    }
    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, "* SDICBC : sortie des couples les plus fréquents *");
    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, "D21: Fréquence minimum d'un couple retenu :", fmin);
    io::write_list(io::Console, "D22: Décompte des seuls SCCR maximaux <= ", kMaxSegmentWords);
    io::write(io::Console, "(a)", "");

    io::open(units::kDicbc, folder + std::string(names::kDicbc), io::Status::Replace);
    io::open(units::kDicb, folder + std::string(names::kB1Dicb), io::Status::Old);
    io::open(units::kCpl0, folder + std::string(names::kCpl0), io::Status::Old);
    io::open(units::kSccr, folder + std::string(names::kSccr) + c1.c12, io::Status::Replace);
    io::open(units::kSccrm, folder + std::string(names::kSccrm) + c1.c12, io::Status::Replace);
    io::open(units::kCple, folder + std::string(names::kCple), io::Status::Old);

    t.words = read_word_texts(units::kDicb, "### D21 : Plus de 2000 mots", "D21#");
    io::write_list(io::Console, "Nombre de mots dans DICB", static_cast<int>(t.words.size()) - 1);
    io::write_list(io::Console, "Lecture de D2_cpl0");

    int count = 0, code = 0, last_count = fmin;
    while (t.retained.size() < kMaxRetained && io::read_more(units::kCpl0, "(Z4,Z6)", count, code)) {
        // Stopping here relies on "D2_cpl0" being sorted by falling count; a count equal to fmin
        // is still kept.
        if (count < fmin) break;
        const int i = t.retained.size() + 1;
        const Couple w = decode_couple(code);
        if (!couple_is_valid(w)) {
            io::write_list(io::Console, i, code, w.a, w.b);
            stop("### D21 : Erreur dans le numero de couple");
        }
        t.retained.add(code);
        io::write(units::kDicbc, "(2i4,1x,a)", i, count, couple_text(t.words, w));
        // The minimum reported is the count of the last couple retained: with 5 asked and counts
        // 9, 7, 3, it becomes 7.
        last_count = count;
    }
    // With no couple retained the minimum stays the one asked for.
    fmin = last_count;
    io::write_list(io::Console, "Nombre de couples retenus dans DICBC  :", t.retained.size());
    io::write_list(io::Console, "Fréquence minimum d'un couple retenu :", fmin);
    io::endfile(units::kDicbc);
    io::close(units::kDicbc);
    io::close(units::kDicb);

    io::write_list(io::Console, "* Calcul des SCCR *");
    io::write_list(io::Console, "Seuls les 2000 premiers mots d'une uce sont retenus !");
    std::vector<int> chain;
    int uce = 0;
    int v = 0;
    while (read_couple_record(units::kCple, v)) {
        if (v > 0) {
            // Couples past the limit are still read, to reach the next u.c.e. record, but not
            // kept.
            if (static_cast<int>(chain.size()) < kMaxChain) chain.push_back(v);
            continue;
        }
        // A record of 0 or less opens a new u.c.e., so the chain gathered so far belongs to the
        // previous number and is processed before uce changes. On the first such record an empty
        // chain writes nothing.
        process_chain(t, chain, uce);
        uce = -v;
        chain.clear();
    }
    process_chain(t, chain, uce);
    io::write_list(io::Console, "Nombre de SCCRM :", t.runs);

    write_file19(keys::kSccr);
    // SSR2 compares this count with the lines it reads from both run files and stops when they
    // differ.
    ctx.put("D23", t.runs, "Nombre de segments SCCRM       :");
    ctx.put("D24", fmin, "Fréquence minimum d'un couple :");
    ctx.put("D25", kMaxSegmentWords, "Longueur maximum d'un SR      :");
    io::endfile(units::kSccr);
    io::close(units::kSccr);
    io::endfile(units::kSccrm);
    io::close(units::kSccrm);
    io::close(units::kCpl0);
    io::close(units::kCple);
}

}  // namespace d2
