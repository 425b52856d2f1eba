#include "stages/d/d1/muce.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "stages/c/shared/int_records.h"
#include "stages/common/class_results.h"
#include "stages/common/datetime.h"
#include "stages/common/recio.h"
#include "stages/common/fields.h"
#include "stages/common/uce_records.h"
#include "stages/common/units.h"

namespace d1 {

namespace {

void console(std::string_view bytes) { io::write(io::Console, "(a)", bytes); }

// An I field of w columns at out, as the layout writes it.
void put_i(char* out, int w, int v) {
    if (!tvr::int_records::put_field(out, static_cast<std::size_t>(w), v)) io::detail::put_int(out, w, -1, v);
}

// The next u.c.e. of "B1_donn": the u.c.i. ordinal, the u.c.e. number and
// its forms. False at the end of the file.
struct DonnRecord {
    int ordinal = 0;
    int uce = 0;
    int kz = 0;
    std::vector<int> forms;
};

// One "(20I5)" record of the unit into `line`: the fields parsed here, as
// the layout would parse them. A record with a malformed field is read
// again through the layout, for its stop.
io::Rd read_twenty(io::detail::Unit& u, int unit, std::array<int, 20>& line) {
    std::string_view rec;
    const io::Rd rd = u.next_record(rec);
    if (rd != io::Rd::Ok) return rd;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const std::size_t from = 5 * k;
        // The usual field, digits right-aligned after blanks, read here; any
        // other goes through the general parser, which reads it the same.
        if (from + 5 <= rec.size()) {
            const char* p = rec.data() + from;
            const char* const end = p + 5;
            while (p < end && *p == ' ') ++p;
            int value = 0;
            const char* d = p;
            while (d < end && static_cast<unsigned>(*d - '0') < 10) value = value * 10 + (*d++ - '0');
            if (d == end) {
                line[k] = value;
                continue;
            }
        }
        std::int64_t v = 0;
        if (!io::detail::parse_int(from < rec.size() ? rec.substr(from, 5) : std::string_view(), v) ||
            v < INT32_MIN || v > INT32_MAX) {
            u.backspace();
            return io::try_read(unit, "(20I5)", std::span(line));
        }
        line[k] = static_cast<int>(v);
    }
    return io::Rd::Ok;
}

bool read_donn_record(int unit, DonnRecord& r) {
    io::detail::Unit& u = io::detail::unit(unit);
    std::array<int, 20> line{};
    io::Rd rd = read_twenty(u, unit, line);
    if (rd == io::Rd::End) return false;
    if (rd != io::Rd::Ok) io::stop_on(unit, rd);
    r.ordinal = line[0];
    r.uce = line[1];
    r.kz = line[2];
    // The vector keeps its room from one u.c.e. to the next.
    const auto n = static_cast<std::size_t>(std::max(r.kz, 0));
    r.forms.resize(n);
    int p = 3;
    for (std::size_t i = 0; i < n; ++i) {
        if (p == 20) {
            rd = read_twenty(u, unit, line);
            if (rd != io::Rd::Ok) io::stop_on(unit, rd);
            p = 0;
        }
        r.forms[i] = line[static_cast<std::size_t>(p++)];
    }
    return true;
}

// A line of "A2_DICO", as io::try_read(unit, "(I5,31X,A)", number, form)
// reads it; a plain file's record is taken straight from its buffer.
io::Rd read_dico_line(int unit, int& number, io::Text& form) {
    io::detail::Unit* u = io::detail::find_unit(unit);
    if (u != nullptr && u->plain_text()) {
        std::string_view rec;
        const io::Rd rd = u->next_record(rec);
        if (rd != io::Rd::Ok) return rd;
        constexpr std::size_t kFormColumn = 36;
        if (tvr::int_records::read_field(rec, 0, 5, number)) {
            form.assign(rec.size() > kFormColumn ? rec.substr(kFormColumn, form.size()) : std::string_view());
            return io::Rd::Ok;
        }
        u->backspace();
    }
    return io::try_read(unit, "(I5,31X,A)", number, form);
}

// The header text that a class file waits to write before its next u.c.e.
struct ClassFile {
    bool open = false;
    std::string pending;  // empty when the last line written is a u.c.e.
};

}  // namespace

int automatic_threshold(int nstc) { return std::clamp(nstc / 2000, 2, 50); }

int read_forms_to_reduced(int unit, D1Tables& t) {
    // "(20I5)": the count, then that many values, read straight into the
    // table; then the values are checked, in their order.
    io::detail::Unit& u = io::detail::unit(unit);
    std::array<int, 20> line{};
    io::Rd rd = read_twenty(u, unit, line);
    if (rd != io::Rd::Ok) io::stop_on(unit, rd);
    const int n = line[0];
    if (n > kMaxForms) stop("### D1: MUCE : B1_is > 50000 formes");
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    int p = 1;
    for (std::size_t f = 1; f <= count; ++f) {
        if (p == 20) {
            rd = read_twenty(u, unit, line);
            if (rd != io::Rd::Ok) io::stop_on(unit, rd);
            p = 0;
        }
        t.reduced_of_form[f] = line[static_cast<std::size_t>(p++)];
    }
    // The entries beyond are 0: a fresh table is, and only those that an
    // earlier read set are cleared (the table is sized for the largest
    // dictionary: clearing it whole would touch every page).
    for (std::size_t f = count + 1; f <= t.reduced_set; ++f) t.reduced_of_form[f] = 0;
    t.reduced_set = count;
    for (std::size_t f = 1; f <= count; ++f) {
        const int r = t.reduced_of_form[f];
        if (r < 0 || r > kMaxReducedForms) stop("### D1: MUCE : B1_is : numéro de racine > 3000");
    }
    return static_cast<int>(count);
}

void read_reduced_classes(int unit, D1Tables& t) {
    int number = 0, key = 0;
    char type = ' ', letter = ' ';
    for (;;) {
        const io::Rd rd = io::try_read(unit, "(I4,4X,2A,I1)", number, type, letter, key);
        if (rd == io::Rd::End) break;
        if (rd != io::Rd::Ok) io::stop_on(unit, rd);
        if (type == 'r' || type == 's') continue;
        if (number < 0 || number > kMaxReducedForms) stop("### D1: MUCE : C2_DICB : numéro de racine > 3000");
        t.key_digit[static_cast<std::size_t>(number)] = key;
        t.reduced_class[static_cast<std::size_t>(number)] = class_of_letter(letter);
    }
}

void read_forms(int unit, D1Tables& t) {
    int number = 0;
    io::Text form(kFormReadLength);
    for (;;) {
        const io::Rd rd = read_dico_line(unit, number, form);
        if (rd == io::Rd::End) break;
        if (rd != io::Rd::Ok) io::stop_on(unit, rd);
        t.nl = std::max(t.nl, number);
        if (number < 1 || number > kMaxForms) continue;
        auto& text = t.form_text[static_cast<std::size_t>(number)];
        text.fill(' ');
        int& length = t.form_length[static_cast<std::size_t>(number)];
        if (number <= 9) {
            text[0] = kSeparators[static_cast<std::size_t>(number - 1)];
            length = 1;
            continue;
        }
        std::copy(form.data(), form.data() + kFormReadLength, text.begin() + 1);
        length = static_cast<int>(form.len_before_blanks(1)) + 1;
        if (form[0] == '*') length = -length;
    }
}

void build_uce(D1Tables& t, const std::vector<int>& forms, int origin, int voc_unit, BuiltUce& u) {
    u.starred.clear();
    u.marked = 0;
    // A plain file takes its records straight into its buffer.
    io::detail::Unit* voc = voc_unit != 0 ? &io::detail::unit(voc_unit) : nullptr;
    const bool direct = voc != nullptr && voc->plain_text();
    // The text is laid in a buffer with room for every form (at most " #"
    // and 31 characters each, the stored text being 32 columns with blanks
    // after the form): each stored text is copied whole, a fixed copy, and
    // the length moves on by the form's own length only.
    const std::size_t room = forms.size() * (kFormTextLength + 2);
    if (u.room.size() < room) u.room.resize(room);
    char* const text = u.room.data();
    std::size_t length = 0;
    bool starred_full = false;
    for (int f : forms) {
        if (f < 1 || f > t.nl || f > kMaxForms) continue;
        const int code = t.form_length[static_cast<std::size_t>(f)];
        if (code == 0) continue;
        const auto& stored = t.form_text[static_cast<std::size_t>(f)];
        const int r = t.reduced_of_form[static_cast<std::size_t>(f)];
        if (code < 0) {
            // Starred words are kept only while they all fit in the header.
            const std::size_t n = static_cast<std::size_t>(-code);
            if (!starred_full && u.starred.size() + n <= static_cast<std::size_t>(kStarredLimit))
                u.starred.append(stored.data(), n);
            else
                starred_full = true;
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(code);
        if (origin > 0 && origin == t.reduced_class[static_cast<std::size_t>(r)]) {
            ++t.marked_total;
            ++u.marked;
            const int key = t.key_digit[static_cast<std::size_t>(r)];
            if (direct) {
                // "(i2,i1,i4,a)", field by field.
                char* out = voc->record_space(7 + stored.size());
                put_i(out, 2, origin);
                put_i(out + 2, 1, key);
                put_i(out + 3, 4, r);
                std::memcpy(out + 7, stored.data(), stored.size());
                voc->record_done();
            } else if (voc != nullptr) {
                io::write(voc_unit, "(i2,i1,i4,a)", origin, key, r,
                          std::string_view(stored.data(), stored.size()));
            }
            // " #" and the form without its leading blank.
            text[length] = ' ';
            text[length + 1] = '#';
            std::memcpy(text + length + 2, stored.data() + 1, kFormTextLength - 1);
            length += n + 1;
        } else {
            std::memcpy(text + length, stored.data(), kFormTextLength);
            length += n;
        }
    }
    u.text.assign(text, length);
}

std::string uci_header(int number, std::string_view key, std::string_view starred, int cls) {
    std::string line = io::format("(i4)", number);
    line += " *";
    line += key;
    line += ' ';
    line += starred.size() <= 1 ? std::string_view(" ") : starred;
    if (cls >= 1 && cls <= kMaxClasses) line += tvr::class_mark_text(cls);
    return line;
}

void MUCE(tvr::StageContext& ctx, D1Tables& t) {
    const std::string dashes(45, '-');
    io::write_list(io::Console, " ");
    console(dashes);
    io::write(io::Console, "(a)", "* MUCE : Calcul des uce du corpus           *");
    console(dashes);

    const C1Line c1 = read_c1_line(ctx.par("C1"));
    if (c1.blank()) return;
    const std::string suffix = c1.name();

    const tvr::ParLine c2 = ctx.par("C2");
    const std::string folder = c2.analysis_folder();
    const std::string donn = folder + "B1_donn";
    if (!io::exists(donn)) {
        io::write_list(io::Console, "MUCE : Pas de fichier ", donn);
        stop("### D1: B1_donn est introuvable...");
    }

    const tvr::ParLine d1 = ctx.par("D1");
    io::read_internal(d1.line, "(2x,3i4)", t.threshold, t.min_marked);
    const int presentation = 1;
    if (t.threshold == 0) {
        // A count of 100000 segments or more does not fit its five columns
        // (asterisks): the threshold is then the highest one.
        const std::string b16 =
            tvr::padded(ctx.handed(folder + std::string(tvr::protocol::results::kHandedB), "$B16"), 29);
        int nstc = 0;
        if (b16.find('*', 24) != std::string::npos) {
            io::write_list(io::Console, "valeur de nstc :", b16.substr(24, 5));
            t.threshold = automatic_threshold(100000);
        } else {
            io::try_read_internal(b16, "(24X,i5)", nstc);
            io::write_list(io::Console, "valeur de nstc :", nstc);
            t.threshold = automatic_threshold(nstc);
        }
    }
    io::write_list(io::Console, "Nom du dossier :", folder);
    io::write_list(io::Console, "Suffixe de l'analyse : ", c1.suffix);
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "D1 : valeur du seuil choisi pour le chi² :", t.threshold);
    io::write_list(io::Console, "D1 : nombre minimum de mots marqués      :", t.min_marked);
    io::write_list(io::Console, "D1 : type de présentation pour D1_UCE    :", presentation);

    t.key_digit.fill(0);
    t.reduced_class.fill(0);
    const std::string is = folder + "B1_is";
    const std::string dicb = folder + "C2_DICB." + suffix;
    const std::string tuce = folder + "C2_TUCE." + suffix;
    const std::string tuci = folder + "C2_TUCI." + suffix;
    const std::string dico = ctx.corpus_folder() + "A2_DICO";
    // Every input is there before a result of the treatment is written
    // again: a missing one stops the stage with its name and the step that
    // writes it, and leaves the earlier results as they were.
    require_input("B1_is", is);
    require_input("C2_DICB", dicb);
    require_input("B1_donn", donn);
    require_input("C2_TUCE", tuce);
    require_input("C2_TUCI", tuci);
    require_input("A2_DICO", dico);
    io::open(units::kIs, is, io::Status::Old);
    const int forms = read_forms_to_reduced(units::kIs, t);
    io::close(units::kIs);
    io::open(units::kDicb, dicb, io::Status::Old);
    read_reduced_classes(units::kDicb, t);
    io::close(units::kDicb);

    io::write_list(io::Console, "Ouverture des fichiers... suffixe :", c1.suffix);
    io::open(units::kDonn, donn, io::Status::Old);
    io::open(units::kUce, folder + std::string(tvr::kUceFileName) + suffix, io::Status::Replace);
    io::open(units::kLet, folder + "D1_let." + suffix, io::Status::Replace);
    io::open(units::kTuce, tuce, io::Status::Old);
    io::open(units::kTuci, tuci, io::Status::Old);
    io::open(units::kDico, dico, io::Status::Old);
    io::open(units::kProf, folder + "D1_Prof." + suffix, io::Status::Replace);
    const std::string date = io::date_text(io::today());

    tvr::TuceHead head;
    if (const io::Rd rd = tvr::read_tuce_head(units::kTuce, head); rd != io::Rd::Ok)
        io::stop_on(units::kTuce, rd);
    const int nc = head.keys;

    // The letter of class n in the key string, blank when the class has none.
    auto letter_of = [&head](int n) {
        const auto i = static_cast<std::size_t>(n - 1);
        return i < head.key_codes.size() ? head.key_codes[i] : ' ';
    };
    std::array<ClassFile, kMaxClasses + 1> files{};
    for (int n = 1; n <= nc; ++n) {
        const char letter = letter_of(n);
        if (letter == ' ') continue;
        const int unit = units::kClassFile + n;
        io::open(unit, folder + class_file_name(n, suffix), io::Status::Replace);
        files[static_cast<std::size_t>(n)].open = true;
        io::write(unit, "(a,a)", " Date de l'analyse :", date);
        // The folder line is not wrapped like a free-layout line: the head
        // keeps its five lines whatever the length of the folder.
        io::write(unit, "(a,a)", " Nom du dossier :", folder);
        io::write_list(unit, "Suffixe de l'analyse : ", c1.suffix);
        io::write_list(unit, "Clé sélectionnée : ", std::string(1, letter));
        io::write_list(unit, " ");
    }
    // The class files of this treatment that this run does not write (an
    // earlier run gave more classes, or a letter that is now blank) go:
    // TRIUCE and the readers after it find the class files by their names.
    for (int n = 1; n <= kMaxClasses; ++n) {
        const std::string stale = folder + class_file_name(n, suffix);
        if (files[static_cast<std::size_t>(n)].open || !io::exists(stale)) continue;
        io::open(units::kClassFile + n, stale, io::Status::Old);
        io::close(units::kClassFile + n, true);
    }

    read_forms(units::kDico, t);
    io::close(units::kDico);
    io::open(units::kVoc, folder + "D1_voc." + suffix, io::Status::Replace);
    console("Fin de lecture de DICO");
    int skipped[3] = {0, 0, 0};
    io::read(units::kDonn, "(3i5)", skipped);
    io::write_list(io::Console, "Nombre de mots retenus                   :", t.nl);
    if (t.nl > kMaxForms) stop("### D1: MUCE : nl > 50000");
    // The index of the forms counts every entry of the dictionary of forms:
    // another count is a dictionary of another analysis, whose forms would
    // stand in the units' text.
    if (t.nl != forms)
        io::stop_disagreeing(dico, std::to_string(t.nl) + " formes", is, std::to_string(forms) + " formes");

    DonnRecord donn_record;
    BuiltUce u;  // one for every u.c.e.: its strings keep their room
    tvr::TuceRecord tuce_record;
    bool tuce_pending = false;  // a record read ahead, kept for a later u.c.e.
    bool have_previous = false;
    int previous_key = 0;
    while (read_donn_record(units::kDonn, donn_record)) {
        if (donn_record.kz < 1) stop("### D1: MUCE: stop car kz =0 !");
        if (!tuce_pending) {
            const io::Rd rd = tvr::int_records::read_tuce_record(units::kTuce, head, tuce_record);
            if (rd == io::Rd::Bad) io::stop_on(units::kTuce, rd);
            tuce_pending = rd == io::Rd::Ok;
        }
        // A u.c.e. that "C2_TUCE." does not hold is written nowhere; the
        // record read ahead waits for its own u.c.e.
        if (!tuce_pending || tuce_record.uce > donn_record.uce) {
            io::write_list(io::Console, "=> Attention! l'uce", donn_record.uce, " n'est pas retranscrite");
            continue;
        }
        tuce_pending = false;
        if (tuce_record.uce < donn_record.uce) {
            io::write_list(io::Console, "MUCE : erreur dans DONN ou TUCE", tuce_record.uce, donn_record.uce,
                           "nuce < nuce2");
            io::stop_in_files("### D1: MUCE : nuce < nuce2", donn, tuce);
        }

        const int origin = tuce_record.origin_class;
        build_uce(t, donn_record.forms, origin, units::kVoc, u);
        int cls = origin;
        int score = tuce_record.value;
        if (tuce_record.new_class != origin) cls = score = 0;
        if (u.starred.size() <= 1) u.starred = " ";
        if (u.text.size() <= 1) u.text = " ";

        const int key = tuce_record.uci_number;
        if (!have_previous || key != previous_key) {
            int uci_class = 0;
            const io::Rd rd = io::try_read(units::kTuci, "(18x,i2)", uci_class);
            if (rd != io::Rd::Ok) {
                console("Fin de fichier anormale pour C2_TUCI." + suffix);
                io::stop_in_file("### D1:MUCE : Fin de fichier anormale", tuci);
            }
            const std::string key_text = std::to_string(key).substr(0, kUciKeyLength - 1);
            io::write(units::kUce, "(a)",
                      uci_header(tuce_record.uci_ordinal, key_text, u.starred, uci_class));
            io::write(units::kLet, "(a)", uci_header(donn_record.uce, key_text, u.starred, uci_class));
            const std::string plain = uci_header(tuce_record.uci_ordinal, key_text, u.starred, 0);
            for (int n = 1; n <= nc; ++n)
                if (files[static_cast<std::size_t>(n)].open)
                    files[static_cast<std::size_t>(n)].pending = plain;
            previous_key = key;
            have_previous = true;
        }

        tvr::write_uce_record(units::kUce, tvr::UceLayout::Corpus, donn_record.uce, cls, score, u.text);

        if (cls > 0 && score >= t.threshold && u.marked >= t.min_marked && cls <= nc &&
            files[static_cast<std::size_t>(cls)].open) {
            ClassFile& file = files[static_cast<std::size_t>(cls)];
            const int unit = units::kClassFile + cls;
            if (!file.pending.empty()) io::write(unit, "(a)", file.pending);
            file.pending.clear();
            tvr::write_uce_record(unit, tvr::UceLayout::Class, donn_record.uce, 0, score, u.text);
            ++t.class_count[static_cast<std::size_t>(cls)];
        }
    }

    io::endfile(units::kVoc);
    io::close(units::kVoc);
    io::endfile(units::kUce);
    io::close(units::kUce);
    io::endfile(units::kLet);
    io::close(units::kLet);
    io::close(units::kDonn);
    io::close(units::kTuce);
    io::close(units::kTuci);

    std::string none;
    tvr::S_VAL("  ", none, 0);
    for (int n = 1; n <= nc; ++n) {
        if (!files[static_cast<std::size_t>(n)].open) continue;
        const int unit = units::kClassFile + n;
        const int count = t.class_count[static_cast<std::size_t>(n)];
        const std::string letter(1, letter_of(n));
        if (count > 0) {
            io::write(tvr::units::kTrace, "(4a,i5)", "$D11", letter, c1.suffix, " ", count);
            io::write_list(io::Console, "Classe " + letter + " Nombre d'uce:", count);
            io::endfile(unit);
            io::close(unit);
        } else {
            io::close(unit, true);
        }
    }
    io::endfile(tvr::units::kTrace);
    io::close(tvr::units::kTrace);
    io::write_list(io::Console, "Nombre d'occurrences marquées :", t.marked_total);
}

}  // namespace d1
