/*
 * Turns an editor document into the Windows-1252 bytes that are checked, and byte positions back
 * into document positions. The check runs the automaton first; unless that finds a fault of the
 * whole text, its errors give way to the refusals of the segmentation reading, plus one for the
 * size when a character table is given. The starred words, starred lines and warnings come from
 * that same reading. The added-letter offsets point into the bytes, so both must come from the
 * same conversion. The last functions are stateless searches for the next error or the
 * neighbouring starred word.
 */
#include "corpus_lists.h"

#include "corpus_checker.h"
#include "segmentation_reading.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "stages/common/protocol.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace redigel {

// `sautes` holds document indexes to leave out, ascending and without duplicates: one cursor walks
// it beside the text, and an index it has passed would block all the later ones.
TexteVerifie::TexteVerifie(std::u16string_view document, const std::vector<std::size_t>& sautes) {
    octets_.reserve(document.size() + document.size() / 16 + 16);
    // Document index minus byte index for the next byte. It grows when a document unit yields no
    // byte and shrinks when a unit yields an extra one.
    std::ptrdiff_t ecart = 0;
    const auto decaler = [this, &ecart](std::ptrdiff_t de) {
        ecart += de;
        // Several shifts before the same byte merge into one entry, which keeps the offsets
        // strictly ascending for the binary search in positionDocument.
        if (!ecarts_.empty() && ecarts_.back().octet == octets_.size())
            ecarts_.back().ecart = ecart;
        else
            ecarts_.push_back({octets_.size(), ecart});
    };
    auto saute = sautes.begin();
    for (std::size_t i = 0; i < document.size(); ++i) {
        const char16_t c = document[i];
        if (saute != sautes.end() && *saute == i) {
            ++saute;
            decaler(1);
            continue;
        }
        if (c < 0x80) {
            if (c == u'\n') {
                octets_ += '\r';
                // Recorded after the CR, so CR and LF both lead back to the one document line
                // feed. In "a\nb" the bytes are a, CR, LF, b: LF is byte 2 and b is byte 3, and
                // with the shift of -1 they give document indexes 1 and 2.
                decaler(-1);
            }
            octets_ += static_cast<char>(c);
            continue;
        }
        char32_t caractere = c;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < document.size() && document[i + 1] >= 0xDC00 &&
            document[i + 1] < 0xE000) {
            caractere = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (document[i + 1] - 0xDC00);
            ++i;
        }
        const int b = (caractere >= 0xD800 && caractere < 0xE000) ? -1 : cp1252::from_unicode(caractere);
        if (caractere > 0xFFFF) {  // lacking (an emoji): a blank for its two units
            octets_ += ' ';
            decaler(1);
            continue;
        }
        // As the stage reads pasted text: the soft hyphen is nothing, a
        // combining mark joins the letter before it, a ligature is its
        // letters, a zero-width character nothing.
        if (caractere == 0xAD || (b < 0 && cp1252::is_combining_mark(caractere))) {
            // A mark that cannot be composed with the byte before it, or that opens the text, is
            // dropped; in either case its unit adds no byte.
            if (caractere != 0xAD && !octets_.empty()) {
                const unsigned char c = cp1252::compose(static_cast<unsigned char>(octets_.back()), caractere);
                if (c != 0) octets_.back() = static_cast<char>(c);
            }
            decaler(1);
            continue;
        }
        char plie[3];
        const int n = b < 0 ? cp1252::fold_lacking(caractere, plie) : -1;
        if (n < 0) {
            octets_ += b >= 0                                   ? static_cast<char>(b)
                       : cp1252::is_fullwidth_digit(caractere) ? cp1252::kFullWidthDigit
                                                               : ' ';
            continue;
        }
        if (n == 0) decaler(1);
        for (int k = 0; k < n; ++k) {
            if (k > 0) {
                // Each letter after the first moves the shift back by one, so all the letters of a
                // ligature lead to the same document unit. Their byte offsets are kept for the
                // segmentation reading and the segment count.
                decaler(-1);
                ajoutees_.push_back(octets_.size());
            }
            octets_ += plie[k];
        }
    }
}

// Takes a position counted from 1 and gives a document index counted from 0. Zero or less gives 0,
// and a position past the end is taken as the last byte.
std::size_t TexteVerifie::positionDocument(int positionVerificateur) const {
    if (positionVerificateur <= 0) return 0;
    std::size_t b = static_cast<std::size_t>(positionVerificateur) - 1;
    if (b >= octets_.size()) b = octets_.empty() ? 0 : octets_.size() - 1;
    // The shift in force is that of the last entry at or before the byte, hence the step back from
    // the first entry beyond it. Before the first entry the shift is 0.
    const auto apres = std::upper_bound(ecarts_.begin(), ecarts_.end(), b,
                                        [](std::size_t o, const Ecart& e) { return o < e.octet; });
    const std::ptrdiff_t ecart = apres == ecarts_.begin() ? 0 : std::prev(apres)->ecart;
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(b) + ecart);
}

namespace {

// The error lines at the head of the checker's result; `fin` receives the
// offset where the starred-lines text starts.
std::vector<ErreurCorpus> lireErreurs(const std::string& resultat, int nombre, std::size_t& fin) {
    std::vector<ErreurCorpus> erreurs;
    erreurs.reserve(static_cast<std::size_t>(nombre));
    std::size_t i = 0;
    for (int k = 0; k < nombre && i < resultat.size(); ++k) {
        std::size_t lf = resultat.find('\n', i);
        if (lf == std::string::npos) lf = resultat.size();
        const std::string_view l(resultat.data() + i, lf - i);
        ErreurCorpus e;
        const std::size_t b1 = l.find(' ');
        const std::size_t b2 = b1 == std::string_view::npos ? b1 : l.find(' ', b1 + 1);
        std::from_chars(l.data(), l.data() + std::min(b1, l.size()), e.ligne);
        if (b1 != std::string_view::npos) {
            std::from_chars(l.data() + b1 + 1, l.data() + std::min(b2, l.size()), e.position);
        }
        if (b2 != std::string_view::npos) e.message = std::string(l.substr(b2 + 1));
        erreurs.push_back(std::move(e));
        i = lf + 1;
    }
    fin = std::min(i, resultat.size());
    return erreurs;
}

}  // namespace

void ajouterDefautFichier(std::vector<ErreurCorpus>& erreurs, cp1252::TextFault defaut) {
    if (defaut == cp1252::TextFault::None) return;
    std::string texte = cp1252::from_source(cp1252::text_fault_message(defaut) + " !");
    // Keeps the call repeatable: a fault already at the head of the list, as the check itself puts
    // it there, is not added twice.
    if (!erreurs.empty() && erreurs.front().message == texte) return;
    erreurs.insert(erreurs.begin(), ErreurCorpus{1, 1, std::move(texte)});
}

namespace {

// The check: what the segmentation stage refuses, each line once, in the
// stage's words, and only that. The automaton serves only to find a fault
// of the whole text (UTF-16, NUL bytes, CR-only line ends); its errors on
// the lines are the Part's words, not the stage's, and are left out.
struct Verification {
    std::vector<ErreurCorpus> erreurs;
    std::vector<ErreurCorpus> avertissements;
    std::vector<LectureSegmentation::Etoilee> lignesEtoilees;
};

// The stage's size stop, without its heading: the check says it in its words.
std::string messageTaille() {
    std::string_view m = tvr::protocol::find_size_stop("A1")->message;
    constexpr std::string_view kTete = "### A1: ";
    if (m.substr(0, kTete.size()) == kTete) m.remove_prefix(kTete.size());
    return cp1252::from_source(std::string(m));
}

Verification verifier(std::string_view octets, const a1::CharTable* caracteres, const a1::CodingTables* codage,
                      const std::vector<std::size_t>& ajoutees) {
    correction verificateur;
    verificateur.preparer(octets);
    int nombre = 0;
    const std::string& resultat = verificateur.verifier(nombre);
    std::size_t fin = 0;
    std::vector<ErreurCorpus> automate = lireErreurs(resultat, nombre, fin);
    Verification v;
    // With such a fault the automaton has scanned nothing and gives that single error, so the
    // segmentation reading is not tried.
    if (verificateur.defautDuTexte() != cp1252::TextFault::None) {
        v.erreurs = std::move(automate);
        return v;
    }
    LectureSegmentation lecture = lireCommeLaSegmentation(octets, ajoutees);
    for (const RemarqueLecture& r : lecture.refus) {
        ErreurCorpus e{static_cast<int>(r.position), r.ligne, r.message};
        for (std::size_t p : r.autresPositions) e.autresPositions.push_back(static_cast<int>(p));
        v.erreurs.push_back(std::move(e));
    }
    // The size: the stage's own count of its calibrated segments.
    if (caracteres) {
        // Without a character table this count is skipped, and a corpus that is too large is then
        // not reported.
        const a1::SegmentCount n = a1::count_calibrated_segments(std::string(octets), *caracteres, 0, codage, ajoutees);
        if (n.over_limit && !lecture.debutsDesLignes.empty()) {
            // The line counts from 1 and is held to the last known line. The error points at the
            // line's first byte, counted from 1: a line that starts at offset 40 gives position
            // 41.
            const std::size_t ligne =
                std::min(static_cast<std::size_t>(n.line), lecture.debutsDesLignes.size());
            v.erreurs.push_back({static_cast<int>(lecture.debutsDesLignes[ligne - 1] + 1), static_cast<int>(ligne),
                                 messageTaille()});
        }
    }
    // The size error was appended last and has to move to its place in the text. Being stable, the
    // sort leaves it after a refusal at the same position.
    std::stable_sort(v.erreurs.begin(), v.erreurs.end(),
                     [](const ErreurCorpus& x, const ErreurCorpus& y) { return x.position < y.position; });
    for (RemarqueLecture& w : lecture.avertissements)
        v.avertissements.push_back({static_cast<int>(w.position), w.ligne, std::move(w.message)});
    v.lignesEtoilees = std::move(lecture.lignesEtoilees);
    return v;
}

}  // namespace

// Runs the same full check as VerifierCorpus but keeps only the errors, so both give the same
// errors for the same arguments.
std::vector<ErreurCorpus> RelireErreurs(std::string_view octets, const a1::CharTable* caracteres,
                                        const a1::CodingTables* codage, const std::vector<std::size_t>& ajoutees) {
    return verifier(octets, caracteres, codage, ajoutees).erreurs;
}

namespace {

// The file of a table that the stage reads: the corpus folder's copy, else
// the active set's.
std::string fichierDeTable(const std::string& dossierCorpus, const std::string& dossierProgrammes,
                           std::string_view nomTable) {
    const std::string nom(nomTable);
    if (!dossierCorpus.empty()) {
        // Folder and name are joined as they are, so the corpus folder must end with its
        // separator; the same holds for the programs folder below.
        const std::string copie = dossierCorpus + nom;
        if (fsx::exists(copie)) return copie;
    }
    return dossierProgrammes + std::string(a1::files::kSetFolder) + "/" + nom;
}

}  // namespace

std::optional<a1::CharTable> tableDesCaracteres(const std::string& dossierCorpus,
                                                const std::string& dossierProgrammes) {
    return a1::load_cdb(fichierDeTable(dossierCorpus, dossierProgrammes, a1::files::kCdb));
}

std::optional<a1::CodingTables> tablesDeCodage(const std::string& dossierCorpus,
                                               const std::string& dossierProgrammes) {
    // The two files are looked up separately, so one may come from the corpus folder while the
    // other comes from the active set.
    return a1::load_coding(fichierDeTable(dossierCorpus, dossierProgrammes, a1::files::kCod),
                           fichierDeTable(dossierCorpus, dossierProgrammes, a1::files::kLoc));
}

ListesCorpus VerifierCorpus(std::string_view octets, const a1::CharTable* caracteres,
                            const a1::CodingTables* codage, const std::vector<std::size_t>& ajoutees) {
    ListesCorpus listes;
    Verification v = verifier(octets, caracteres, codage, ajoutees);
    listes.erreurs = std::move(v.erreurs);
    listes.avertissements = std::move(v.avertissements);

    // Starred-word occurrences, as the segmentation reads them.
    std::vector<std::string> occurrences;
    // Must run before the starred lines are filled in, since that loop moves the words away. The
    // leading star is cut off, and a star alone is not counted.
    for (const LectureSegmentation::Etoilee& e : v.lignesEtoilees)
        for (const std::string& mot : e.mots)
            if (mot.size() > 1) occurrences.push_back(mot.substr(1));

    // Distinct words, from the last occurrence backwards.
    {
        // `occurrences` must not change while this index lives, or its keys would dangle.
        std::unordered_map<std::string_view, std::size_t> index;  // views of `occurrences`
        index.reserve(occurrences.size());
        for (auto it = occurrences.rbegin(); it != occurrences.rend(); ++it) {
            // The map holds an index into the word list, not a pointer, because the list may
            // reallocate as it grows. For a, b, a the backward walk gives a with 2, then b with 1.
            const auto [place, nouveau] = index.try_emplace(*it, listes.motsEtoiles.size());
            if (nouveau) {
                listes.motsEtoiles.push_back({std::string(*it), 1});
            } else {
                ++listes.motsEtoiles[place->second].effectif;
            }
        }
    }

    // Starred lines, each in its place in the text.
    listes.lignesEtoilees.reserve(v.lignesEtoilees.size());
    for (LectureSegmentation::Etoilee& e : v.lignesEtoilees) {
        // The line number is stored counted from 0 here, while the errors keep theirs from 1.
        listes.lignesEtoilees.push_back({std::move(e.texte), e.ligne - 1, std::move(e.mots)});
        // Reaching the threshold only raises the flag; the lines after it are still listed.
        if (listes.lignesEtoilees.size() == kLignesEtoileesAvertissement) listes.avertissementLignes = true;
    }
    return listes;
}

std::string texteErreurs(const std::vector<ErreurCorpus>& erreurs) {
    std::string t;
    for (const ErreurCorpus& e : erreurs) {
        t += "ligne  ";
        t += std::to_string(e.ligne);
        t += '\t';
        t += e.message;
        t += '\n';
    }
    return t;
}

// Gives the index of the first error at or after the caret, or -1 without wrapping round. With
// positions 5, 12, 30 and the caret at 12 it gives 1, so the caller must go past an error to reach
// the next. The positions must ascend for this to be the nearest.
int erreurSuivante(const std::vector<std::size_t>& positions, std::size_t caret) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] >= caret) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// The selection is a start and a length, without the star. Only a blank, a line feed or the end of
// the text closes the word, so a lone star gives an empty selection.
Selection motApresEtoile(std::u16string_view texte, std::size_t etoile) {
    std::size_t fin = etoile + 1;
    while (fin < texte.size() && texte[fin] != u' ' && texte[fin] != u'\n') ++fin;
    return {etoile + 1, fin - etoile - 1};
}

}  // namespace

// The search includes `finSelection` itself. In "x *ab *cd", starting at 0 selects "ab" (start 3,
// length 2); going on from its end, 5, selects "cd" at 7; from 9, the end of the text, there is
// nothing more.
std::optional<Selection> motEtoileSuivant(std::u16string_view texte, std::size_t finSelection) {
    if (finSelection >= texte.size()) return std::nullopt;
    const std::size_t etoile = texte.find(u'*', finSelection);
    if (etoile == std::u16string_view::npos) return std::nullopt;
    return motApresEtoile(texte, etoile);
}

std::optional<Selection> motEtoilePrecedent(std::u16string_view texte, std::size_t caret) {
    if (caret <= 1 || texte.empty()) return std::nullopt;
    // When the caret stands at the start of a selected word, its own star is at caret - 1, so the
    // search starts one before that. In "x *ab *cd" a caret at 7 starts at 5 and finds the star at
    // 2. The early return above keeps the subtraction from wrapping.
    std::size_t depart = std::min(caret - 2, texte.size() - 1);
    const std::size_t etoile = texte.rfind(u'*', depart);
    if (etoile == std::u16string_view::npos) return std::nullopt;
    // In a run of stars the backward search meets the last one first. Going back to the first
    // makes "****" select its last three stars, as the forward search does when it comes from
    // before the run.
    std::size_t premiere = etoile;
    while (premiere > 0 && texte[premiere - 1] == u'*') --premiere;
    return motApresEtoile(texte, premiere);
}

}  // namespace redigel
