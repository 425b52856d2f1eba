/*
 * Runs one classification after another, for each table field of the "B3" line that asks for one.
 * The functions share open stream numbers rather than data: work opens "file12", CDH opens the
 * input, listing and tree files, and CDH1 expects them all ready. CDH1 turns the two input files
 * into tables, has ALGBAS divide them and stores the tree. "file12" is written in sequence by all
 * three, so the order of their writes is its layout. SORTCDH runs once that file is closed.
 */
#include "stages/b/b3/stage.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>

#include "stages/b/b3/division.h"
#include "stages/b/b3/out.h"
#include "stages/common/stage.h"
#include "stages/common/recio.h"
#include "stages/c/shared/int_records.h"

namespace b3 {

namespace {

// Holds for 0 to 9 only; the table numbers used here run from 1 to 8.
std::string digit(int k) { return std::string(1, static_cast<char>('0' + k)); }

void console_text(std::string_view layout_text) { io::write(io::Console, "(a)", layout_text); }

}  // namespace

// After two skipped columns, c21 takes columns 3 to 6, c22 columns 7 to 10, and field k starts at
// column 7 + 4k: field 1 covers 11 to 14, field 8 covers 39 to 42.
B3Line read_b3_line(const std::string& line) {
    B3Line b;
    std::vector<io::Text> fields(8, io::Text(4));
    io::read_internal(line, "(2x,2i4,8a4)", b.c21, b.c22, fields);
    for (const io::Text& f : fields) b.fields.push_back(f.str());
    return b;
}

// The comparison is on exact characters, not on a number: "0   " with the zero on the left still
// asks.
bool field_asks(const std::string& field) {
    const std::string f = tvr::padded(field, 4);
    return f != "   0" && f != "    ";
}

std::vector<DicRecord> read_dicb(int unit) {
    std::vector<DicRecord> dic;
    DicRecord d;
    io::Text key(4);
    std::string text;
    // The same record and buffers serve every turn, and push_back stores a copy, so the list keeps
    // the order of the file.
    while (io::read_more(unit, "(2I4,A1,A4,1X,A)", d.word, d.freq, d.type, key, text)) {
        std::copy_n(key.data(), 4, d.key.begin());
        d.text = tvr::padded(text, 20);
        dic.push_back(d);
    }
    return dic;
}

namespace {
// The unit records of "B2_donn.", straight from the unit's buffer.
constexpr tvr::int_records::IntLayout kDonnLayout{"(20I4)", 4};
}  // namespace

// Flattens the records into one word list. After each record start receives the word count so far,
// so a record's words end where the next one's begin. The reason for stopping goes to d.end, and
// the records completed before it are kept.
DonnFile read_donn(int unit) {
    DonnFile d;
    d.path = io::path_of(unit);
    io::read(unit, "(I4)", d.header_jma);
    // Room for the most the file can hold, from its size (a field takes 4
    // columns, a record at least a line of 3 fields), reserved once: only
    // what is filled is touched, and nothing is copied as the file is read.
    std::error_code ec;
    // With the error code a failed size query does not throw; the vectors then simply grow as they
    // fill. A file of 26000 bytes reserves 6500 words and 2000 records.
    const std::uintmax_t bytes = std::filesystem::file_size(d.path, ec);
    if (!ec) {
        const auto records = static_cast<std::size_t>(std::min<std::uintmax_t>(bytes / 13, max_unit_records));
        d.word.reserve(static_cast<std::size_t>(bytes / 4));
        d.unit_no.reserve(records);
        d.start.reserve(records + 1);
    }
    // A word outside 1 to max_word is dropped but still uses up one of the announced places. The
    // bound also makes the 16-bit cast lossless.
    auto keep = [&d](int w) {
        if (w > 0 && w <= max_word) d.word.push_back(static_cast<std::uint16_t>(w));
    };
    std::array<int, 20> v{};
    for (;;) {
        io::Rd r = tvr::int_records::try_read_i4(unit, kDonnLayout, v);
        if (r != io::Rd::Ok) {
            d.end = r == io::Rd::End ? DonnFile::End::Eof : DonnFile::End::Bad;
            return d;
        }
        // Tested after a successful read, so a file of exactly 9999 records ends as Eof and only
        // one more gives TooMany.
        if (static_cast<int>(d.size()) == max_unit_records) {
            d.end = DonnFile::End::TooMany;
            return d;
        }
        const int unit_no = v[1];
        // v[2] announces the number of words, a negative one counting as none. The first line has
        // room for 17 and each following line for 20: 40 words take 17 + 20 + 3, three lines.
        int left = std::max(v[2], 0);
        for (int p = 3; p < 20 && left > 0; ++p, --left) keep(v[p]);
        while (left > 0) {
            r = tvr::int_records::try_read_i4(unit, kDonnLayout, v);
            if (r != io::Rd::Ok) {
                // The record cut short is not taken.
                d.word.resize(static_cast<std::size_t>(d.start.back()));
                d.end = r == io::Rd::End ? DonnFile::End::Eof : DonnFile::End::Bad;
                return d;
            }
            for (int p = 0; p < 20 && left > 0; ++p, --left) keep(v[p]);
        }
        // Both lists grow only once the record is complete, which keeps them in step and lets a
        // cut record be undone by going back to start.back(). A record whose words were all
        // dropped stays, with an empty range.
        d.unit_no.push_back(unit_no);
        d.start.push_back(static_cast<int>(d.word.size()));
    }
}

// Closes the trace and report units itself, but leaves the listing, tree and input units open for
// CDH to finish.
void CDH1(int k, int c21, float c22, const std::string& field) {
    const Out out{io::Console, units::kListing};
    const std::string suffix = digit(k);

    io::rewind(units::kDonn);
    DonnFile donn = read_donn(units::kDonn);
    const int jma = donn.header_jma;
    if (jma <= 10) tvr::stop("### B3: Moins de dix racines !");
    // jt enters only the printed figures below; it sizes nothing.
    const int jt = std::max(jma + 1, 32);
    out.lst_free(" ");
    out.lst_free("Classification Descendante Hierarchique.");
    out.lst_free(" ");
    out.con(
        "(1X,A40,/,/,'   jma jmax   na  tsj npos ncar zobj nale nids zeps  zac',/,"
        "1X,3I5,F5.1,2I5,F5.1,2I5,F5.1,1X,E7.1,/)",
        "Classification Descendante Hierarchique.", jma, jma, c21 - 1, tsj, npos, ncar, zobj, nale, nids,
        2.7f, zac);
    // A tree of 6 classes needs 11 nodes, 6 terminal and 5 divided.
    const int na = nodes_allowed(c21);
    // For jma = 500 and 6 classes, jt is 501 and na is 11: 9999 + 15030 + 66 + 13 = 25108.
    out.con_free("Nombre de mémoires utilisées :", 9999 + 30 * jt + 6 * na + 13);

    io::rewind(units::kDicb);
    std::vector<DicRecord> dic = read_dicb(units::kDicb);
    B3Tables t;
    const ReadingOut ro{out, units::kArbre, tvr::units::kReport, io::path_of(units::kDicb)};
    // Must stay the same formula as in CDH, which prints the value; k = 2 gives 255.
    const int jra = 131 * k - 7;
    const ReadingSummary s = LECDO(dic, donn, field, jra, c22, t, ro);
    // The files as read are not needed past the reading: their room goes
    // to the divisions.
    donn = DonnFile{};
    dic = std::vector<DicRecord>{};

    tvr::S_VAL("    ", "$B3", 0);
    io::write(tvr::units::kTrace, "(4a,3i5,a)", "$B3", suffix, " CDH", suffix, s.ones, s.imax, s.analysed,
              " Nbre uns ; Nbre uc ; Nbre de mots");
    // The trace, and the report just below, are finished before the divisions start, so a line
    // meant for either must be written above its endfile.
    io::endfile(tvr::units::kTrace);
    io::close(tvr::units::kTrace);
    io::write_list(tvr::units::kReport, "Nombre d'items analysables                  :", s.analysed);
    io::write_list(tvr::units::kReport, "Nombre d'unités de contexte                 :", s.imax);
    io::write_list(tvr::units::kReport, "Nombre de \"1\"                               :", s.ones);
    io::endfile(tvr::units::kReport);
    io::close(tvr::units::kReport);

    // This record has a fixed length whatever the number of kept units: 3000 units leave 6999
    // zeros behind them. The copy checks no bound, so it relies on the reading never keeping more
    // than max_unit_records units.
    std::vector<int> unit_numbers(max_unit_records, 0);
    std::copy(t.unit_no.begin(), t.unit_no.end(), unit_numbers.begin());
    io::write_bin(units::kFile12, unit_numbers);
    io::write_bin(units::kFile12, t.item_of_word);

    out.con("(' Nombre maximum d''unités par classes (npos):',I7)", npos);
    out.con("(' chides :',20I5)", t.ones.imax, t.ones.jmax, t.ones.ones(), jma);
    out.con("(' chides :',20I5)", jt, 10 * jt, na);
    const CdhTree tree = ALGBAS(t, na, out);
    out.con_free("fin de Chides");

    const int np = tree.np;
    // The sizes go ahead of the arrays they describe.
    io::write_bin(units::kFile12, tree.imax, tree.jmax, np);
    io::write_bin(units::kFile12, tree.unit_no);
    io::write_bin(units::kFile12, tree.unit_node);
    io::write_bin(units::kFile12, tree.item_node);
    // Index 0 is unused in these vectors; skipping it makes each list start at the root, node 1.
    io::write_bin(units::kFile12, std::span(tree.first).subspan(1), std::span(tree.second).subspan(1),
                  std::span(tree.size).subspan(1));
    io::write_bin(units::kFile12, std::span(tree.code).subspan(1));
}

// Needs k from 1 to 8 and "file12" already open with its first record written.
void CDH(int k, const tvr::ParLine& par) {
    const std::string dashes(52, '-');
    io::write_list(io::Console, " ");
    console_text(dashes);
    io::write_list(io::Console, "* CDH : Classification Descendante Hierarchique    *");
    console_text(dashes);
    io::write_list(io::Console, " ");
    console_text(" nombre maximum d'u.s. : 9999");
    console_text(" nombre maximum d'items : 1500");
    console_text(" nombre maximun de \"un\" dans Tij : 150000");
    console_text(" nombre maximum de classes terminales : 15");
    console_text(" ");

    io::write(io::Console, "(a,i1)", "  C.D.H. du tableau DONN.", k);
    const int jra = 131 * k - 7;
    io::write_list(io::Console, " Valeur de jra =", jra);

    const B3Line b3 = read_b3_line(par.line);
    const std::string analysis = par.analysis_folder();
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "Nom du dossier traité:", analysis);
    io::write(io::Console, "(1x,a4,2i4,8a4)", "C31:", b3.c21, b3.c22, b3.fields[0], b3.fields[1],
              b3.fields[2], b3.fields[3], b3.fields[4], b3.fields[5], b3.fields[6], b3.fields[7]);
    io::write_list(io::Console, " ");

    const std::string suffix = digit(k);
    // Second record of "file12", after the number written by work: the digit as a single
    // character.
    io::write_bin(units::kFile12, suffix[0]);
    const std::string field = b3.fields[k - 1];

    const std::string title = io::format("(a,i1)", "B3: Classification descendante hiérarchique de DONN.", k);
    tvr::S_RAP(std::string_view(title), par.folder_line, par.corpus_len, "$", 0);
    io::write(io::Console, "(1x,A,i1,i4,F4.0,a)", "CDH de DONN:", k, b3.c21, tsj, suffix);

    io::write_list(io::Console, " ");
    io::write_list(io::Console, "* C21 : Nombre de classes (15 max) :", b3.c21);
    // Each division adds one class, so c21 classes take c21 - 1 divisions. A c21 of 1 gives 0 and
    // stops here, before any input file is opened.
    const int divisions = b3.c21 - 1;
    if (divisions < 1 || divisions > 15) {
        io::write_list(io::Console, " CDH1 : Erreur dans le nombre de classes ! ");
        tvr::stop("### B3: Erreur dans le nombre de classes !");
    }
    io::write_list(io::Console, "* C22 : fréquence minimum pour conserver un",
                   " vocable dans l'analyse :", b3.c22);
    io::write_list(io::Console, " ");
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "Sortie du profil des classes :");
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "   0 : pas de sortie (ni profil, ni tableau final)");
    io::write_list(io::Console, "   1 : sortie des profils seuls");
    io::write_list(io::Console, " ");
    // The choice shown is a constant; nothing is read from the console.
    io::write_list(io::Console, "*** votre choix (0) :", 0);
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "Analyse du fichier DONN." + suffix);
    io::write_list(io::Console, " ");

    const std::string donn = analysis + "B2_donn." + suffix;
    // Checked ahead of the open so that the stop message can name the table.
    if (!io::exists(donn)) tvr::stop(io::format("(a,i1,a)", "### B3: B2_donn.", k, " est absent !"));
    io::open(units::kDonn, donn, io::Status::Old);
    io::open(units::kDicb, analysis + "B1_DICB", io::Status::Old);
    // The suffix keeps the results of the tables apart, while a new run of the same table replaces
    // its old listing and tree.
    io::open(units::kListing, analysis + "B3_cdh." + suffix, io::Status::Replace);
    io::open(units::kArbre, analysis + "B3_arbre." + suffix, io::Status::Replace);
    io::write_list(units::kArbre, "Classification Descendante Hierarchique");
    io::write_list(units::kArbre, "Dossier : ", analysis, " suffixe : ", suffix);

    CDH1(k, b3.c21, static_cast<float>(b3.c22), field);

    io::write_list(units::kListing, "Fin de la classification");
    io::endfile(units::kListing);
    io::close(units::kListing);
    io::write(units::kArbre, "(a)", " ");
    // Must be closed before work calls SORTCDH, which appends its trees to this same file.
    io::close(units::kArbre);
    io::close(units::kDonn);
    io::close(units::kDicb);
    io::write_list(io::Console, "Fin de la classification");
}

void work(tvr::StageContext& ctx) {
    // The eight table fields of the "B3" line; a plan without one asks for
    // no classification.
    const tvr::ParLine* par = ctx.find_par();
    if (!par) return;
    std::vector<io::Text> fields(8, io::Text(4));
    // Skips the columns of c21 and c22 and reads the same eight fields as read_b3_line: field 3 is
    // in columns 19 to 22.
    io::read_internal(par->line, "(10x,8a4)", fields);
    io::write_list(io::Console, "B3 : ee=", fields);

    for (int k = 1; k <= 8; ++k) {
        io::write_list(io::Console, "B3 : ", k, "->", fields[k - 1]);
        if (!field_asks(fields[k - 1].str())) continue;
        // Each table starts a fresh "file12". Its first record is k, which SORTCDH needs from the
        // file because it is not passed the table number.
        io::open_unformatted(units::kFile12, std::string(kFile12), io::Status::Replace);
        io::write_bin(units::kFile12, k);
        io::write_list(io::Console, "Appel CDH n0,", k);
        CDH(k, *par);
        // The file has to be complete and its unit free before SORTCDH takes it up and the next
        // table reopens it.
        io::endfile(units::kFile12);
        io::close(units::kFile12);
        io::write_list(io::Console, "*** Appel SORTCDH ***");
        io::write_list(io::Console, " ");
        SORTCDH(*par);
    }
}

}  // namespace b3
