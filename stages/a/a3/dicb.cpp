/*
 * Gathers consecutive dictionary lines that share a reduced form into numbered, thresholded lines,
 * then lists those lines by frequency. The dictionary comes through a source that can be rewound,
 * because build_dicb repeats its whole pass with a higher minimum whenever the result is too
 * large. The key list decides which lines enter and whether a group is analysed or supplementary.
 * CDICB writes the lines, the low-frequency forms and the table from entry number to line, and
 * TRI_FREQ then reads the lines back from disk, so the two must run in that order. The fixed
 * column positions of a line are shared between the code that builds it and the code that sorts
 * it.
 */
#include "stages/a/a3/dicb.h"

#include <algorithm>

#include <sys/stat.h>

#include "stages/a/a2/a2_files.h"
#include "stages/a/a2/a2_record.h"
#include "stages/common/stage.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/common/units.h"

namespace a3 {

using a2::pad;

// Only the blank and unaccented letters and digits qualify, upper and lower case being distinct
// codes. read_key_list stops the stage on anything else.
bool is_key_code(char c) {
    return c == ' ' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// The list ends at "$", at the first line whose value cannot be read, or with the lines
// themselves, and none of these is reported here. Callers therefore run check_key_list_end first,
// or a truncated list would pass for a short one.
KeyList read_key_list(const std::vector<std::string>& lines, std::vector<std::string>* shown) {
    KeyList k;
    for (const std::string& line : lines) {
        char code = a2::at(line, 1);
        if (code == '$') break;
        long value = 0;
        if (!a2::read_int(a2::cols(line, 2, 3), value)) break;  // a line that cannot be read ends the list
        std::string label = a2::cols(line, 5, 64);
        // Stored before the two checks below, so that when one of them stops the stage the refused
        // line is the last one in `shown`, and CDICB can still print it in its report.
        if (shown) shown->push_back(io::format("(1x,a,i2,1x,a)", std::string(1, code), value, label));
        if (!is_key_code(code)) tvr::stop("### A3: Erreur lecture / TVR_CLE");
        if (value < 0 || value > 2) tvr::stop("### A3: Valeur de clé autre que 0, 1 ou 2 dans TVR_CLE");
        // A code given twice keeps its last value. The cast keeps the index from being negative
        // where char is signed.
        k.value[static_cast<unsigned char>(code)] = static_cast<int>(value);
    }
    return k;
}

// Looks for a "$" in column 1 of any line, not just the last. `corpus_copy` changes only the
// message, which then adds how to rebuild the file.
void check_key_list_end(const std::vector<std::string>& lines, const std::string& path, bool corpus_copy) {
    for (const std::string& line : lines)
        if (a2::at(line, 1) == '$') return;
    // Named as it is on disk (it is looked up ignoring case). The corpus
    // folder's copy is made whole again from the set's by the keys editor.
    io::stop_damaged(fsx::resolve(path),
                     std::string("coupé : la liste des clés n'a pas sa ligne finale \"$\"") +
                         (!corpus_copy ? "" : " ; refaites-la par « Initialiser » puis « Ok » dans « Modification des "
                                          "clés catégorielles »"));
}

// The key list ends with "$" alone, without a line end.
KeyList load_key_list(const std::string& path) {
    const std::vector<std::string> lines = a2::read_lines(2, path, true);
    check_key_list_end(lines, path);
    return read_key_list(lines);
}

namespace {

// Columns a..b (1-based) of the line into `out`, blank-padded.
template <size_t N>
void columns(std::string_view line, size_t a, std::array<char, N>& out) {
    // The array is blanked first so that a short line leaves no characters from the line parsed
    // before it. The size test matters because substr throws when its start lies beyond the end; a
    // part that is merely short is cut without error.
    out.fill(' ');
    if (line.size() >= a) {
        std::string_view part = line.substr(a - 1, N);
        std::copy(part.begin(), part.end(), out.begin());
    }
}

// The entry number and the frequency of a line; false when malformed.
bool read_numbers(std::string_view line, long& number, long& frequency) {
    // The blanks that pad a short field read as nothing: the first columns
    // as they are.
    return a2::read_int(line.substr(0, std::min<size_t>(line.size(), 5)), number) &&
           a2::read_int(line.size() > 5 ? line.substr(5, 5) : std::string_view(), frequency);
}

// A line whose numbers cannot be read: the dictionary is named with the
// step that writes it (nothing more when it was handed as lines).
[[noreturn]] void unreadable_dico(const std::string& path) {
    io::stop_in_file("### A3: Erreur de lecture dans A2_DICO", path);
}

// Columns 1-5 hold the entry number, 6-10 the frequency, 11 the type, 12-15 the key field and
// 17-35 the reduced form. Column 16 is not read.
void parse_line(std::string_view line, DicoLine& d, const std::string& path) {
    if (!read_numbers(line, d.number, d.frequency)) unreadable_dico(path);
    d.type = a2::at(line, 11);
    columns(line, 12, d.key_field);
    columns(line, 17, d.reduced);
}

}  // namespace

// The empty path goes with lines that came from memory, where there is no file to name in an
// error.
std::vector<DicoLine> parse_dico(const std::vector<std::string>& lines) {
    std::vector<DicoLine> out(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) parse_line(lines[i], out[i], std::string());
    return out;
}

// The unit must already be open. One full read checks the numbers and finds the highest entry
// number, which build_dicb needs to size its table before the first pass; the unit is then rewound
// for the caller.
DicoFile::DicoFile(int unit) : unit_(unit) {
    // The numbers are checked at once, as when the lines were all read
    // before the passes.
    io::detail::Unit& u = io::detail::unit(unit_);
    std::string_view line;
    long number = 0, frequency = 0;
    while (u.next_record(line) == io::Rd::Ok) {
        if (!read_numbers(line, number, frequency)) unreadable_dico(io::path_of(unit_));
        highest_ = std::max(highest_, number);
    }
    restart();
}

void DicoFile::restart() { io::rewind(unit_); }

// The pointer leads to the one line held by this object and is overwritten by the next call, so
// whoever needs a field for longer must copy it. Null marks the end of the dictionary.
const DicoLine* DicoFile::next() {
    std::string_view line;
    if (io::detail::unit(unit_).next_record(line) != io::Rd::Ok) return nullptr;
    parse_line(line, line_, io::path_of(unit_));
    return &line_;
}

namespace {

// The lines of a table in memory.
class DicoLines : public DicoSource {
public:
    // The highest number is found here once, so highest() can be asked before any line is taken.
    explicit DicoLines(const std::vector<DicoLine>& lines) : lines_(lines) {
        for (const DicoLine& l : lines_) highest_ = std::max(highest_, l.number);
    }
    void restart() override { i_ = 0; }
    const DicoLine* next() override { return i_ < lines_.size() ? &lines_[i_++] : nullptr; }
    long highest() const override { return highest_; }

private:
    // A reference, not a copy: the table must outlive this object. build_dicb keeps to this by
    // using the object only within its own call.
    const std::vector<DicoLine>& lines_;
    size_t i_ = 0;
    long highest_ = 1;
};

// What closing a group leads to: Done when it was written or dropped, Restart when a minimum was
// raised and the lines already built no longer hold.
enum class Outcome { Done, Restart };

}  // namespace

Dicb build_dicb(const std::vector<DicoLine>& dico, const KeyList& keys, Thresholds t) {
    DicoLines lines(dico);
    return build_dicb(lines, keys, t);
}

// Each pass reads the dictionary from its start and merges neighbouring lines with the same
// reduced form. When there are too many starred words or too many lines in all, a minimum in the
// local copy `t` is raised and the pass is run again. Thresholds only rise, so the passes end,
// either with a result or with a stop once fmin exceeds fmax.
Dicb build_dicb(DicoSource& dico, const KeyList& keys, Thresholds t) {
    int passes = 0;
    // One result for every pass, emptied at its start: a pass that starts
    // again finds the room of the last one instead of fresh memory.
    Dicb d;
    // line_of is indexed directly by entry number, hence the one extra element when it is
    // assigned; 0 there means that the entry has no line. The cap matches the range check made on
    // each number before it is used as an index.
    const size_t entry_count = static_cast<size_t>(std::min<long>(dico.highest(), kMaxEntry));
    d.lines.reserve(kMaxLines);
    d.hapax.reserve(entry_count);
    std::vector<int> counts;
    while (true) {
        ++passes;
        dico.restart();
        d.lines.clear();
        d.hapax.clear();
        d.highest = 1;
        d.na = d.nr = d.ns = 0;
        d.supplementary = d.analysable = d.outside = 0;
        // Taken before the pass can raise anything, so the result that is returned carries the
        // thresholds that were really applied to it.
        d.used = t;
        d.passes = passes;
        // The entries that the lines can give a line (up to kMaxEntry): a
        // small dictionary, a small table.
        d.line_of.assign(entry_count + 1, 0);
        counts.assign(kWindow + 1, 0);
        io::write(io::Console, "(a)", " ");
        io::write(io::Console, "(a)", " Nombre maximum de formes dans A3_ DICB  :        9999");
        io::write_list(io::Console, "Fréquence minimum d'une forme réduite  :", t.fmin);
        io::write_list(io::Console, "Fréquence minimum d'un mot étoilé      :", t.fmins);
        io::write(io::Console, "(a)", " ");

        // Called before any filter, so that `highest` also covers rejected lines and
        // each_index_record gives those entries a value of 0.
        auto note_number = [&](const DicoLine& l) { d.highest = std::max<long>(d.highest, l.number); };
        const DicoLine* first = nullptr;
        // Finds the line that opens the first group. Starred lines with a key value of 0 are
        // passed over here, while the main loop below lets them in.
        while (const DicoLine* l = dico.next()) {
            note_number(*l);
            if (keys.of(l->key()) == 0 || a2::is_blank(l->reduced_text())) continue;
            first = l;
            break;
        }
        if (first == nullptr) tvr::stop("### A3: CDICB : Aucunes formes retenues!");
        // Sorted on the type letter, the dictionary gives the forms of the
        // text (" ", "a", then "r") before the starred words: a starred word
        // first means that no form of the text is kept.
        if (first->type == 's')
            tvr::stop(cp1252::from_source("### A3: CDICB : Aucune forme du texte n'est retenue, seulement des mots "
                                          "étoilés : ajoutez du texte au corpus, ou rendez analysées ou "
                                          "supplémentaires des catégories rejetées de la liste des clés"));
        // A blank key takes the types that a group of that key may have (a
        // corpus whose only words are supplementary, such as single letters,
        // begins with "r").
        if (first->key() == ' ' && first->type != 'a' && first->type != ' ' && first->type != 'r')
            tvr::stop("### A3: CDICB : Le dico n'est pas trié !");
        // The number is about to index line_of, so it must be within 1 and kMaxEntry.
        if (first->number < 1 || first->number > kMaxEntry)
            tvr::stop("### A3: CDD : Erreur de numéro dans DICO!");

        // The group being gathered.
        int line = 1;
        long F = first->frequency;
        char gt = first->type;
        // (copies: the source reuses its line)
        std::array<char, 4> gkey_field = first->key_field;
        // gkey and greduced are views on these two arrays. Assigning the next group's fields to
        // the arrays is enough to change what the views show.
        std::array<char, 19> greduced_field = first->reduced;
        const std::string_view gkey(gkey_field.data(), gkey_field.size());
        const std::string_view greduced(greduced_field.data(), greduced_field.size());
        // The entries of the open group. Each is given the current line number at once, and
        // complete() sets it back to 0 if the group is dropped.
        std::vector<long> entries = {first->number};
        d.line_of[first->number] = line;

        // Past kMaxLines lines the pass is sure to give way to another one
        // (the test after the pass: more analysed lines than the room left
        // by the others is more lines than kMaxLines) or to stop: its texts
        // are no longer kept, only what the passes count.
        auto kept = [&] { return line <= kMaxLines; };
        std::string out;  // the line being written, in one buffer
        // Closes the open group. The order counts: hapax before the minimum, the final type before
        // the sums and counters, and the sums before the frequency is capped. `last` affects only
        // the wording of messages.
        auto complete = [&](bool last) -> Outcome {
            const char k = gkey[3];
            // Comes before the minimum is applied, so a form of frequency 1 is listed here even
            // when it gets no line of its own.
            if (F <= 1 && gt != 's' && kept()) d.hapax.push_back(greduced);
            // Starred words have their own minimum. A dropped group does not advance `line`, so
            // the numbers of the written lines have no gaps.
            if ((gt != 's' && F < t.fmin) || (gt == 's' && F < t.fmins)) {
                for (long e : entries) d.line_of[e] = 0;
                return Outcome::Done;  // the line number goes to the next group
            }
            // Dropping starred words would shift the line numbers already given, so the whole pass
            // is redone with a minimum one higher. The entries need no reset, since line_of is
            // cleared when a pass starts.
            if (d.ns > kMaxStarred) {
                io::write(io::Console, "(a)", "Plus de 1000 mots étoilés -> Nvlle itérations");
                ++t.fmins;
                return Outcome::Restart;
            }
            if (gt != 's') {
                if (k == ' ' && gt != 'a' && gt != ' ' && gt != 'r') {
                    io::write_list(io::Console, "CDICB : Erreur de codage dans DICO", line, F,
                                   std::string(1, gt), std::string(gkey), std::string(greduced));
                    last ? tvr::stop("### A3: CDICB: Erreur codage dans DICO !")
                         : tvr::stop("### A3: CDICB: Erreur codage dans DICO");
                }
                // The key value settles the type. With fmax at 500 and a key of value 1, a group
                // of frequency 12 becomes "a" if its key is blank and " " otherwise, while one of
                // frequency 501 becomes "r". A key of value 2 gives "r" at any frequency.
                int v = keys.of(k);
                if (v == 1)
                    gt = F <= t.fmax ? (k == ' ' ? 'a' : ' ') : 'r';
                else if (v == 2)
                    gt = 'r';
            }
            // Uses the full frequency, before the cap below. A form to be analysed counts as
            // analysable from 4 up to kWindow and as outside otherwise, so 3 goes to `outside` and
            // 4 to `analysable`. Starred words enter none of the three sums.
            if (gt == 'r')
                d.supplementary += F;
            else if (gt == 'a' || gt == ' ')
                (F > 3 && F <= kWindow ? d.analysable : d.outside) += F;
            // The frequency has only four columns in the line, so a larger one would upset the
            // fixed positions that tri_freq_of reads.
            if (F > kMaxFrequency) {
                io::write_list(io::Console, "Fréquence de ", std::string(greduced), " =", F,
                               last ? " > 9999" : " remis à 9999");
                F = kMaxFrequency;
            }
            // Line number in columns 1-4, frequency in 5-8, type in 9, key field in 10-13, a
            // blank, then the reduced form in 15-33.
            if (kept()) {
                out.clear();
                a2::put_int(out, line, 4);
                a2::put_int(out, F, 4);
                out.push_back(gt);
                out += gkey;
                out.push_back(' ');
                out += greduced;
                d.lines.push_back(out);
            }
            if (gt == 's')
                ++d.ns;
            else if (gt == 'r')
                ++d.nr;
            else {
                ++d.na;
                // The number of analysed lines at each frequency, from which a new minimum is
                // worked out after the pass. The clamp gathers all that reaches kWindow into the
                // last cell.
                ++counts[std::clamp<long>(F, 0, kWindow)];
            }
            ++line;
            return Outcome::Done;
        };

        bool restart = false;
        while (!restart) {
            const DicoLine* next = dico.next();
            if (next == nullptr) break;
            const DicoLine& l = *next;
            note_number(l);
            // A starred word enters whatever the value of its key; its minimum frequency alone can
            // remove it. Types "w" and "z" never enter.
            if ((keys.of(l.key()) == 0 && l.type != 's') || a2::is_blank(l.reduced_text()) || l.type == 'w' ||
                l.type == 'z')
                continue;
            if (l.number < 1 || l.number > kMaxEntry) {
                io::write_list(io::Console, l.number, l.frequency, std::string(1, l.type),
                               std::string(l.key_text()), std::string(l.reduced_text()));
                io::write(io::Console, "(a)", "CDICB : Erreur de numéro dans DICO");
                tvr::stop("### A3: CDICB: Erreur de N° dans DICO!");
            }
            // Only the open group is compared, so equal forms must be neighbours in the
            // dictionary. Entries 12 and 13 with frequencies 3 and 4 and the same form give one
            // line of frequency 7, to which both entries point. The type and key are those of the
            // group's first line.
            if (l.reduced_text() == greduced) {
                if (static_cast<int>(entries.size()) >= kMaxGroup)
                    tvr::stop("### A3: CDICB : plus de 3000 formes pour une forme réduite");
                entries.push_back(l.number);
                d.line_of[l.number] = line;
                F += l.frequency;
                continue;
            }
            // The old group must be closed before its fields are overwritten below. This also
            // moves `line` on, so the new group's first entry gets the right number.
            if (complete(false) == Outcome::Restart) {
                restart = true;
                break;
            }
            F = l.frequency;
            gt = l.type;
            gkey_field = l.key_field;
            greduced_field = l.reduced;
            entries.assign(1, l.number);
            d.line_of[l.number] = line;
        }
        if (restart) continue;
        // The last group has no following line to close it.
        if (complete(true) == Outcome::Restart) continue;

        // `line` is the number the next group would have taken, so the count is one less.
        const int lines = line - 1;
        io::write_list(io::Console, "Nombre total de mots        :", lines - d.ns);
        io::write_list(io::Console, "Nombre de lignes de DICB    :", lines);
        io::write(io::Console, "(a)", " ");
        // Supplementary and starred lines keep their places, and the analysed lines must fit in
        // what remains.
        const int room = kMaxLines - d.ns - d.nr;
        if (d.na > room) {
            io::write_list(io::Console, d.na, d.nr, d.ns, " total > 10000 ");
            // Down to 0: with a plan minimum of 0 or less, lines of frequency
            // 0 count too, and the minimum must still rise.
            long sum = 0;
            // Adds up lines from the highest frequency down and stops at the first that no longer
            // fits. With room for 100 and 40 lines above frequency 5, 50 at 5 and 30 at 4, the
            // sums are 40, 90 and 120, so the minimum becomes 5. If the room is negative, the
            // first step already exceeds it and the minimum becomes kWindow + 1.
            for (int f = kWindow; f >= 0; --f) {
                sum += counts[f];
                if (sum > room) {
                    t.fmin = f + 1;
                    break;
                }
            }
            io::write_list(io::Console, "Nouveau seuil de fréquence :", t.fmin);
            // No analysed form could pass both limits, so another pass would be pointless.
            if (t.fmin > t.fmax) tvr::stop("### A3: Fréquence maximale < Fréquence minimale");
            continue;
        }
        return d;
    }
}

namespace {

// The records of "A3_is" handed one at a time to `emit`, built in one
// buffer: the count, then the line of each entry, 20 values a record.
template <class Emit>
void each_index_record(const Dicb& d, Emit&& emit) {
    // Value 0 is the highest entry number and value i the line of entry i. A highest number of 45
    // gives 46 values, in records of 20, 20 and 6. Numbers above kMaxEntry can come from rejected
    // lines; they have no place in line_of and are written as 0.
    const size_t values = static_cast<size_t>(d.highest) + 1;
    auto value = [&d](size_t i) { return i == 0 ? d.highest : (i <= kMaxEntry ? d.line_of[i] : 0); };
    std::string r;
    for (size_t i = 0; i < values; i += 20) {
        r.clear();
        for (size_t j = i; j < values && j < i + 20; ++j) a2::put_int(r, value(j), 5);
        emit(std::string_view(r));
    }
}

}  // namespace

std::vector<std::string> index_records(const Dicb& d) {
    std::vector<std::string> records;
    // The view points into a buffer that is refilled for the next record, so each record has to be
    // copied.
    each_index_record(d, [&records](std::string_view r) { records.emplace_back(r); });
    return records;
}

namespace {

// tri_freq() over any lines that give a text for an index.
template <class Lines>
std::vector<std::string> tri_freq_of(const Lines& dicb, int& s) {
    // Each line read once: the passes that raise the threshold only count.
    struct Line {
        bool blank;
        bool readable;
        long f;
        char type;
    };
    std::vector<Line> read(dicb.size());
    for (size_t k = 0; k < dicb.size(); ++k) {
        // Frequency in columns 5-8 and type in column 9, as complete() laid them out. An
        // unreadable frequency is only noted here; it stops the stage when a line that is not
        // blank is examined for listing.
        const std::string_view l = std::string_view(dicb[k]).substr(0, 34);
        Line& r = read[k];
        r.blank = a2::is_blank(l);
        r.f = 0;
        r.readable = a2::read_int(l.size() > 4 ? l.substr(4, 4) : std::string_view(), r.f);
        r.type = a2::at(l, 9);
    }
    // The lines listed at threshold s: fewer than kMaxListed, else none.
    auto listed = [&](const Line& r) {
        if (r.blank) return false;
        if (!r.readable) tvr::stop("### A3: Erreur de lecture dans A3_DICB");
        return r.f > s && r.type != 's';
    };
    // The caller's value is overwritten: `s` serves only to hand back the threshold finally used.
    s = 2;
    while (true) {
        io::write_list(io::Console, "seuil de fréquence :", s);
        size_t count = 0;
        bool doubled = false;
        for (const Line& r : read) {
            if (!listed(r)) continue;
            // True when one more line qualifies after kMaxListed have been counted, so exactly
            // kMaxListed lines still pass. The threshold then goes from 2 to 4, 8 and so on, and
            // since a frequency has four columns the doubling must come to an end.
            if (count + 1 >= static_cast<size_t>(kMaxListed + 1)) {
                io::write(io::Console, "(a)", "Plus de 4000 mots dans A3_DICB.tri...");
                io::write(io::Console, "(a)", "augmentation du seuil");
                s *= 2;
                doubled = true;
                break;
            }
            ++count;
        }
        if (doubled) continue;
        std::vector<std::string> keys, saved, lines;
        for (size_t k = 0; k < dicb.size(); ++k) {
            if (!listed(read[k])) continue;
            // Padding to a fixed width keeps the substr calls below within the string, whatever
            // the length of the line.
            std::string l = pad(std::string_view(dicb[k]), 34);
            saved.push_back(l.substr(4, 5));
            std::string key = l;
            // Columns 5-9 of the key become a class letter and the frequency with leading zeros:
            // type " " with frequency 12 gives "a0012", and type "r" gives " 0012". Both analysed
            // types thus fall into one class, and frequencies compare correctly as text. The line
            // itself stays unchanged for printing.
            key[4] = l[8] == ' ' || l[8] == 'a' ? 'a' : ' ';
            std::string freq = l.substr(4, 4);
            std::replace(freq.begin(), freq.end(), ' ', '0');
            key.replace(5, 4, freq);
            keys.push_back(std::move(key));
            lines.push_back(std::move(l));
        }
        io::write_list(io::Console, "Nombre de lignes à trier :", static_cast<int>(lines.size()));
        // The sort returns positions, which index `saved` and `lines` alike because the three
        // lists are filled in step.
        std::vector<int> order = tvr::S_TRI(std::span<const std::string>(keys), 5, 9, false);
        io::write(io::Console, "(a)", "Fin du tri...");
        io::write(io::Console, "(a)", "  ");
        std::vector<std::string> out;
        for (int i : order) {
            long f = 0;
            // The result needs no test, since only lines whose frequency was readable are listed.
            a2::read_int(saved[i].substr(0, 4), f);
            // Marks forms with at least six times the threshold: from 12 when it is 2, from 24
            // when it is 4. The text taken from the line starts at column 13, the last key column,
            // so the line number and the first three key columns are left out.
            out.push_back(std::string(f >= 6L * s ? "TC" : "  ") + saved[i] + lines[i].substr(12, 22));
        }
        return out;
    }
}

}  // namespace

std::vector<std::string> tri_freq(const std::vector<std::string>& dicb, int& threshold) {
    return tri_freq_of(dicb, threshold);
}

// Same result as the overload above. The shared template needs only a size and an indexed text,
// which spares TRI_FREQ a string for each line.
std::vector<std::string> tri_freq(const a23::LineBlock& dicb, int& threshold) {
    return tri_freq_of(dicb, threshold);
}

namespace {

constexpr int kDico = 1, kCle = 2, kDicb = 3, kIs = 4, kHapax = 5, kTri = 16;
constexpr int kTrace = tvr::units::kTrace, kReport = tvr::units::kReport;

}  // namespace

// Settles the thresholds and the key list, builds the lines, then writes the results, the report
// and the trace. A stop inside build_dicb comes before A3_DICB, A3_hapax and A3_is are written.
void CDICB(tvr::StageContext& ctx) {
    for (const char* line : {" ", "----------------------------", "* A3 : Calcul de DICB      *",
                             "----------------------------", " "})
        io::write(io::Console, "(a)", cp1252::from_source(line));
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    const std::string dico_path = folder + "A2_DICO";
    if (!io::exists(dico_path)) {
        io::write(io::Console, "(a,a,a)", "*** Où est ", dico_path, "?");
        ctx.stop("### A3: A2_DICO est introuvable!");
    }
    io::write_list(io::Console, "param =", par.line);
    Thresholds t;
    // Two columns are skipped, then the minimum for forms, the minimum for starred words and the
    // maximum are read, four columns each.
    io::read_internal(par.line, "(2x,3i4)", t.fmin, t.fmins, t.fmax);
    // The maximum has three readings: below 1 it means kWindow, from 1 to 9 it selects a trace
    // line, and from 10 it is the frequency itself. A 3 looks up "$A243".
    if (t.fmax < 1) {
        t.fmax = kWindow;
    } else if (t.fmax <= 9) {
        std::string key = io::format("(4H$A24,i1)", t.fmax);
        io::write_list(io::Console, "mota=", key);
        std::string value = ctx.handed(folder + std::string(tvr::protocol::results::kHandedA), key);
        io::write(io::Console, "(a)", value);
        if (a2::is_blank(value)) {
            // Without its frequency class every analysed form would be
            // above a maximum of 0.
            io::write(io::Console, "(a,a,a)", "*** A33 : pas de ligne ", key,
                      " dans le fichier trace : fréquence maximale 3000");
            t.fmax = kWindow;
        } else {
            // Skips the five characters of the key and reads the seven columns after it.
            io::read_internal(value, "(5x,I7)", t.fmax);
        }
    }
    std::string cle = a2::table_path(folder, "TVR_CLE");
    if (cle.empty()) ctx.stop("### A3: TVR_CLE est introuvable!");
    std::vector<std::string> cle_lines = a2::read_lines(kCle, cle, true);
    // The advice on rebuilding the file is added only if the list in use is the one in the corpus
    // folder.
    check_key_list_end(cle_lines, cle, cle == folder + "TVR_CLE");
    io::write(io::Console, "(a)", " ");
    ctx.report("A3 : Liste des clés et valeurs d'analyse (TVR_CLE) :", "$");
    io::write(io::Console, "(a)", " ");
    std::vector<std::string> shown;
    KeyList keys;
    // The lines read so far go to the report before the stop is passed on with the name of the key
    // file, so the report ends on the line that was refused.
    try {
        keys = read_key_list(cle_lines, &shown);
    } catch (const StageStop& stop) {
        for (const std::string& s : shown) io::write(kReport, "(a)", s);
        io::stop_in_hand_file(stop, cle, 0);
    }
    for (const std::string& s : shown) io::write(kReport, "(a)", s);
    // Applied after every way of setting the maximum, including a value taken from the trace.
    // build_dicb relies on it to stop when its minimum reaches kWindow + 1.
    if (t.fmax > kWindow) t.fmax = kWindow;
    io::write_list(kReport, " ");
    io::write_list(io::Console, "A34 : Fréquence maximale d'un mot analysé   :", t.fmax);
    io::write_list(kReport, "A34 : Fréquence maximale d'un mot analysé   :", t.fmax);
    io::write_list(kReport, " ");
    io::write(io::Console, "(a)", " ");

    io::open(kDico, dico_path, io::Status::Old);
    DicoFile dico(kDico);
    const Dicb d = build_dicb(dico, keys, t);
    io::close(kDico);
    a2::write_records(kDicb, folder + "A3_DICB", d.lines);
    a2::write_records(kHapax, folder + "A3_hapax", d.hapax);

    const int lines = static_cast<int>(d.lines.size());
    const long retained = d.supplementary + d.analysable + d.outside;
    const float mean = lines - d.ns == 0 ? 0.0f
                                         : static_cast<float>(d.supplementary + d.analysable) /
                                               static_cast<float>(lines - d.ns);
    // Occurrences outside the window are left out of the base: 700 analysable and 300
    // supplementary give 70 percent. The zero test avoids a division by zero when nothing falls in
    // either sum.
    const long base = d.supplementary + d.analysable;
    const float percent =
        base == 0 ? 0.0f : static_cast<float>(d.analysable) * 100.0f / static_cast<float>(base);
    io::write_list(kReport, " ");
    io::write_list(kReport, "Nombre de mots analysés                     :", d.na);
    io::write_list(kReport, "Nombre de mots supplémentaires de type \"r\"  :", d.nr);
    io::write_list(kReport, "Nombre de mots supplémentaires de type \"s\"  :", d.ns);
    io::write_list(kReport, "Nombre d'occurrences retenues               :", retained);
    io::write_list(kReport, "Moyenne par mot                             : ", mean);
    io::write_list(kReport, "Nombre d'occurrences analysables (fréq.> 3) :", d.analysable, " soit", percent,
                   "%");
    io::write_list(kReport, "Nombre d'occurrences supplémentaires        :", d.supplementary);
    io::write_list(kReport, "Nombre d'occurrences hors fenêtre fréquence :", d.outside);
    io::endfile(kReport);
    io::close(kReport);

    std::string none;
    tvr::S_VAL("  ", none, 0);
    // build_dicb works on its own copy of the thresholds, so the minimums it may have raised are
    // found only in d.used, not in `t`.
    io::write(kTrace, "(a,2i4)", "$A30 Freqm FreqS :", d.used.fmin, d.used.fmins);
    io::write(kTrace, "(a,i5)", "$A31 Nombre de mots analyses     :", d.na);
    io::write(kTrace, "(a,i5)", "$A32 Nombre de mots sup type \"r\" :", d.nr);
    io::write(kTrace, "(a,i5)", "$A33 Nombre total de mots        :", lines - d.ns);
    io::write(kTrace, "(a,i5)", "$A34 Nombre de mots sup type \"s\" :", d.ns);
    io::write(kTrace, "(a,i5)", "$A35 Nombre de lignes de DICB    :", lines);
    io::write(kTrace, "(a,i8)", "$A36 Nombre d'occurrences anal.  :", d.analysable);
    io::endfile(kTrace);
    io::close(kTrace);

    io::open(kIs, folder + "A3_is", io::Status::Replace);
    {
        io::detail::Unit& u = io::detail::unit(kIs);
        // Each record is written before the buffer is refilled, so no list of records is held in
        // memory.
        each_index_record(d, [&u](std::string_view r) { u.put_record(r); });
    }
    io::endfile(kIs);
    io::close(kIs);
    io::write(io::Console, "(a)", "*** Fin du module CDICB ***");
}

// Reads A3_DICB back from disk and writes the listing beside it, under two heading records.
// A3_DICB itself is not changed.
void TRI_FREQ(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", "*** TRI des fréquences de D'UN C2_DICB... ***");
    io::write(io::Console, "(a)", " ");
    ctx.par("C1");
    const tvr::ParLine par = ctx.par("B1");
    if (par.corpus_len < 1) ctx.stop("### A3: Erreur / nom du Dossier!");
    const std::string folder = par.corpus_folder();
    const std::string dicb = folder + "A3_DICB";
    if (!io::exists(dicb)) ctx.stop("### A3: Le fichier A3_DICB est introuvable!");
    int threshold = 2;
    // The lines in one block rather than a string each, with room for the
    // file at once (its lines of 33 columns and their ends).
    a23::LineBlock lines;
    struct stat st {};
    // The size serves only to reserve memory; if stat fails, the lines are still read and the
    // block grows as needed. A file of 340 bytes, at 34 bytes a line with its end, reserves room
    // for 11 lines.
    if (::stat(dicb.c_str(), &st) == 0 && st.st_size > 0)
        lines.reserve(static_cast<size_t>(st.st_size) / (kDicbWidth + 1) + 1, static_cast<size_t>(st.st_size));
    a2::read_records(kDicb, dicb, [&lines](std::string_view rec) { lines.push_back(rec); });
    std::vector<std::string> listed = tri_freq(lines, threshold);
    io::open(kTri, folder + "A3_DICB.tri", io::Status::Replace);
    io::write(kTri, "(a)", "  Fréq. Clé Forme réduite ");
    io::write(kTri, "(a)", "  ");
    for (const std::string& l : listed) io::write(kTri, "(a)", l);
    io::endfile(kTri);
    io::close(kTri);
}

// CDICB must finish first, as TRI_FREQ stops when A3_DICB is absent and otherwise lists whatever
// that file holds.
void work(tvr::StageContext& ctx) {
    CDICB(ctx);
    TRI_FREQ(ctx);
}

}  // namespace a3
