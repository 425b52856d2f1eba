// Second pass of Tvr_A1: codes every calibrated segment of "A0_STC" with
// the coding table, lowers capitals as the plan asks, joins the locutions
// into single forms and writes "A1_STC", the input of the dictionary stage,
// with the stage's section of the report.

#include "stages/a/a1/tables.h"

#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"

#include <string>
#include <vector>

namespace a1 {

namespace {

struct Words {
    std::vector<int> start;    // 1-based position of each word in the coded text
    std::vector<int> initial;  // 1 to 26 for "a" to "z", 0 otherwise
};

bool ends_word(char c) {
    constexpr std::string_view kAfterLocution = " /,;:!?.";
    return kAfterLocution.find(c) != std::string_view::npos;
}

// Joins the locutions found where words begin into single forms, in place
// (a replacement never changes the length of the text).
void REMPL_LOC(const A1Tables& t, std::string& text, const Words& words) {
    const int j = static_cast<int>(text.size());
    auto at = [&](int pos) { return pos >= 1 && pos <= j ? text[pos - 1] : ' '; };
    const int count = static_cast<int>(words.start.size());
    for (int i = 2; i <= count; ++i) {
        const int key = locution_key(words.initial[i - 2], words.initial[i - 1]);
        if (key < 1 || key > kLocutionKeys) continue;
        for (int e = t.loc.heads[key]; e != 0; e = t.loc.entries[e - 1].link) {
            const Locution& loc = t.loc.entries[e - 1];
            int n = loc.length;
            const int s = words.start[i - 2];
            int end = s + n - 1;
            if (end > kRecordWidth) break;
            // The text from s to end against the locution's first `count`
            // characters, compared where it stands (no copy for each
            // candidate); a last "'" compares as "e" ("qu'" as "que").
            auto same = [&](int count) {
                if (static_cast<int>(loc.text.size()) < count) return false;
                for (int k = 0; k < count; ++k) {
                    char c = at(s + k);
                    if (s + k == end && c == '\'') c = 'e';
                    if (c != loc.text[k]) return false;
                }
                return true;
            };
            bool match;
            if (n > 0 && loc.text[n - 1] == '<') {
                match = same(n - 1);
                if (match) {
                    --end;
                    --n;
                }
            } else {
                match = same(n) && (end + 1 >= j || ends_word(at(end + 1)));
            }
            if (match) {
                if (end > j) text.resize(end, ' ');
                text.replace(s - 1, n, loc.joined, 0, n);
                break;
            }
        }
    }
}

// Cuts a coded text longer than a record after its last whole word.
std::string fit_record(A1Tables& t, std::string text, int number) {
    if (static_cast<int>(text.size()) <= kRecordWidth) return text;
    std::size_t keep = kRecordWidth;
    if (text[kRecordWidth] != ' ') {
        const std::size_t b = text.rfind(' ', kRecordWidth - 1);
        keep = b == std::string::npos ? kRecordWidth : b + 1;
    }
    const std::string lost = text.substr(keep);
    text.resize(keep);
    if (lost.find_first_not_of(' ') != std::string::npos) {
        ++t.cut_segments;
        io::write_list(io::Console,
                       "*** A1: Segment trop long après codage, coupé à 256 caractères :", number);
    }
    return text;
}

}  // namespace

int LONG_LIGNE(std::string_view text) {
    const std::size_t e = text.find_last_not_of(' ');
    return e == std::string_view::npos ? 0 : static_cast<int>(e) + 1;
}

std::string CODE_STC(A1Tables& t, std::string_view text, int number) {
    const bool case_rule = t.A11 == 1;
    const CharTable& coding = case_rule ? t.cod_split : t.cod;
    const CharTable& codes = case_rule ? t.cod_words : t.cod;

    int previous = 0;
    const std::string out = CODE_TEXTE(text, coding, Pass::Second, previous);
    const int m = static_cast<int>(out.size());

    std::string coded;
    coded.reserve(m + m / 4);
    Words words;
    bool leading = true;
    int w = 1;
    for (int i = 1; i <= m; ++i) {
        const char x = out[i - 1];
        int k = codes.code_of(x);
        if (leading && k >= 5) continue;  // leading separators are dropped
        leading = false;
        coded.push_back(x);
        const int j = static_cast<int>(coded.size());
        if (k > 5) {
            // A punctuation separator stays on its word and is followed by
            // a blank.
            coded.push_back(' ');
            k = 5;
        }
        if (case_rule && k == 2) {
            // A capital next to a small letter is lowered: "Mot" -> "mot",
            // "MOT" stays.
            const bool small_after = i < m && codes.code_of(out[i]) == 1;
            const bool small_before = i > 1 && codes.code_of(out[i - 2]) == 1;
            if (small_after || small_before) {
                if (const char small = lower_cp1252(x)) coded[j - 1] = small;
            }
        }
        if (k == 5) {
            const int len = static_cast<int>(coded.size());
            const unsigned char first = w <= len ? static_cast<unsigned char>(coded[w - 1]) : ' ';
            words.start.push_back(w);
            words.initial.push_back(first >= 'a' && first <= 'z' ? first - 96 : 0);
        } else if (k <= 3 && previous > 4) {
            w = static_cast<int>(coded.size());  // a word starts
        }
        previous = k;
    }

    REMPL_LOC(t, coded, words);
    if (coded.size() <= 1 && (coded.empty() || coded[0] < 'a' || coded[0] > 'z')) return {};
    return fit_record(t, std::move(coded), number);
}

void LIT_STC(tvr::StageContext& ctx, A1Tables& t) {
    io::write_list(io::Console, "------------------------------------------------------");
    io::write_list(io::Console, "*  ETAPE 1: SEGMENTATION ET CALCUL DES DICTIONNAIRES *");
    io::write_list(io::Console, "------------------------------------------------------");
    io::write_list(io::Console, "  ");
    io::write_list(io::Console, "+++ A1 : Lecture et découpage du texte en segments +++");
    io::write_list(io::Console, "    (chaque segment aura moins de 240 caractères)");
    io::write_list(io::Console, " ");

    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    const std::string path = folder + std::string(files::kA0Stc);
    const std::string shown_path = cp1252::from_utf8(path);
    io::write_list(io::Console, "Nom du corpus traité : ", shown_path.substr(0, 140));
    if (!io::exists(path)) {
        io::write_list(io::Console, shown_path);
        ctx.stop("### A1: Le fichier est introuvable!");
    }
    io::open(units::kStcIn, path, io::Status::Old);

    int a13 = 0, a14 = 0;
    io::read_internal(par.line, "(2x,4i4)", t.A11, t.A12, a13, a14);
    t.A12 = 0;  // the end-of-line marks are already in "A0_STC"

    io::write_list(io::Console, "* A11 : Transformation des majuscules en minuscules :");
    io::write_list(io::Console, " ");
    io::write_list(io::Console, " 0 : pas de transformation ");
    io::write_list(io::Console, " 1 : seulement dans certains cas");
    io::write_list(io::Console, "     (règle : Mot -> mot ; MOT -> MOT )");
    io::write_list(io::Console, " 2 : transformation complète ");
    io::write_list(io::Console, "  ");
    io::write_list(io::Console, "*** Votre choix : ", t.A11);
    io::write_list(io::Console, " ");

    LIT_COD_LOC(t, folder);

    tvr::S_RAP("A1: Lecture du corpus", par.folder_line, par.corpus_len,
               "A12 : Traitement des fins de ligne du corpus :", 0);
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "* A12 : Traitement des fins de ligne du corpus");
    io::write_list(io::Console, "  ");
    io::write_list(io::Console, "Valeur de A12                 :", t.A12);
    io::write_list(io::Console, "La marque de fin de ligne est : \" \"");
    tvr::S_RAP(" ", par.folder_line, par.corpus_len, "N° marque de la fin de ligne :", t.A12);
    tvr::S_RAP(" ", par.folder_line, par.corpus_len, "$", 0);

    io::write_list(io::Console, " ");
    io::open(units::kStcOut, folder + std::string(files::kA1Stc), io::Status::Replace);
    io::write_list(io::Console, "knf:=", par.corpus_len);
    io::write_list(io::Console, " ");

    int starred = 0;
    int lines_read = 0;
    int number = 0;
    t.coded_segments = 0;
    t.cut_segments = 0;
    std::string record;
    while (io::try_read(units::kStcIn, "(a)", record) == io::Rd::Ok) {
        std::string text = record.size() > 6 ? record.substr(6, kRecordWidth) : std::string();
        const bool starred_line = text.find('*') != std::string::npos;
        if (!starred_line) {
            // A segment keeps the number it has in "A0_STC", so that the
            // later stages find its text there by that number.
            int n = 0;
            number = io::try_read_internal(record, "(i5)", n) == io::Rd::Ok && n > 0 ? n : number + 1;
        }
        if (!text.empty() && text[0] == '&') continue;
        const int length = LONG_LIGNE(text);
        if (length == 0) continue;
        ++lines_read;
        text.resize(length);
        if (starred_line) {
            ++starred;
            io::write(units::kStcOut, "(a,a)", "**** *", text);
            continue;
        }
        const std::string coded = CODE_STC(t, text, number);
        if (coded.empty()) continue;
        ++t.coded_segments;
        io::write(units::kStcOut, "(i5,1x,A)", number, coded);
    }

    io::write_list(io::Console, "Nombre de lignes lues       :", lines_read);
    io::write_list(io::Console, " ");
    if (t.cut_segments > 0)
        io::write_list(io::Console,
                       "*** A1: Segments coupés à 256 caractères après codage :", t.cut_segments);
    io::close(units::kStcIn);
    io::endfile(units::kStcOut);
    io::close(units::kStcOut);

    io::write_list(tvr::units::kReport, " ");
    io::write_list(tvr::units::kReport, "Nombre de lignes étoilées :", starred);
    if (t.lacking > 0)
        io::write_list(tvr::units::kReport, "Caractères absents de Windows-1252 (remplacés par un blanc) :",
                       static_cast<long>(t.lacking));
    io::endfile(tvr::units::kReport);
    io::close(tvr::units::kReport);
}

void work(tvr::StageContext& ctx) {
    A1Tables t;
    LIT_CORPUS(ctx, t);
    LUCE(ctx, t);
    LIT_STC(ctx, t);
}

}  // namespace a1
