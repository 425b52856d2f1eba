#include "segmentation_reading.h"

#include "platform/cp1252.h"
#include "stages/a/a1/tables.h"

#include <algorithm>
#include <deque>
#include <cstdio>

namespace redigel {
namespace {

// The widths by which the stage judges a line: the columns where it looks
// for "*", its record, the end a starred line must stay before.
constexpr std::size_t kColonnesJugees = 250;
constexpr std::size_t kLargeurEnregistrement = 256;
constexpr std::size_t kLargeurEtoilee = 240;
constexpr std::size_t kColonnesNumero = 9;
constexpr long kNumeroMax = 99999999;

std::string cp(std::string_view utf8) { return cp1252::from_source(utf8); }

std::string_view colonnes(std::string_view s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

// One past the last non-blank column (1-based), or 1 for a blank text.
std::size_t apresDernierNonBlanc(std::string_view s) {
    const std::size_t k = s.find_last_not_of(' ');
    return k == std::string_view::npos ? 1 : k + 2;
}

// The line as the stage copies it to judge it: 250 columns (more by the
// letters its ligatures add) from its first word, without the blanks after.
std::string_view copie(std::string_view ligne, std::size_t ajout) {
    const std::size_t a = a1::first_word(ligne);
    if (a == ligne.size()) return {};
    const std::string_view l = colonnes(ligne.substr(a), kColonnesJugees + ajout);
    return l.substr(0, l.find_last_not_of(' ') + 1);
}

// The number of a numbered starred line: blanks ignored, a sign may lead.
bool lireNombre(std::string_view champ, long& valeur) {
    std::string chiffres;
    for (char c : champ)
        if (c != ' ') chiffres += c;
    std::size_t i = 0;
    bool negatif = false;
    if (i < chiffres.size() && (chiffres[i] == '+' || chiffres[i] == '-')) negatif = chiffres[i++] == '-';
    valeur = 0;
    if (i == chiffres.size()) return i == 0;
    for (; i < chiffres.size(); ++i) {
        if (chiffres[i] < '0' || chiffres[i] > '9') return false;
        valeur = valeur * 10 + (chiffres[i] - '0');
    }
    if (negatif) valeur = -valeur;
    return true;
}

std::string numeroDUnite(int n) {
    char t[16];
    std::snprintf(t, sizeof t, "%04d", n);
    return t;
}

// Whether a starred record holds a starred word after its number.
bool aUnMotEtoile(std::string_view enregistrement) {
    std::size_t de = 0;
    const std::size_t numero = enregistrement.find("*-");
    if (numero != std::string_view::npos) {
        de = enregistrement.find(' ', numero);
        if (de == std::string_view::npos) return false;
    }
    for (std::size_t i = de; i + 1 < enregistrement.size(); ++i)
        if (enregistrement[i] == '*' && enregistrement[i + 1] != ' ' && enregistrement[i + 1] != '*') return true;
    return false;
}

// The starred words of a record as the analysis will know them: runs of
// blanks made one, a blank that opens no starred word made "_".
// The line as the user typed it, read: the unit's number the analysis
// gives a "****" line is no word of the user's and is not shown, unless a
// word joined it ("**** *0001_a"); a numbered line shows its own number.
std::string commeLuParLAnalyse(std::string_view enregistrement, bool quatre) {
    std::string l = a1::starred_record_as_read(a1::without_star_slips(enregistrement));
    while (!l.empty() && l.back() == ' ') l.pop_back();
    if (l.compare(0, 7, "**** *-") != 0) return l;
    const std::size_t finNumero = std::min(l.find(' ', 7), l.size());
    const std::string_view numero = std::string_view(l).substr(7, finNumero - 7);
    const bool seul = numero.find_first_not_of("0123456789") == std::string_view::npos;
    if (!quatre) return l.substr(7);
    if (!seul) {
        l.erase(6, 1);  // "*-0001_a" as the results show it, "*0001_a"
        return l;
    }
    return "****" + l.substr(finNumero);
}

// What to do of a word without "*" joined to the word before it.
constexpr const char* kMettreUneEtoile =
    "Mettez « * » devant ce mot s'il est une variable, ou « _ » à la place du blanc qui le précède s'il fait partie "
    "du mot d'avant";

// What the stage says of a line, without "Ligne N : ", as a sentence.
std::string phrase(std::string raison) {
    if (!raison.empty() && raison[0] >= 'a' && raison[0] <= 'z') raison[0] = static_cast<char>(raison[0] - 'a' + 'A');
    return raison;
}

class Lecteur {
public:
    explicit Lecteur(std::string_view t, const std::vector<std::size_t>& ajoutees, LectureSegmentation& r)
        : t_(t), r_(r) {
        for (std::size_t d = 0; d < t.size();) {
            std::size_t f = t.find('\n', d);
            const std::size_t fin = f == std::string_view::npos ? t.size() : f + 1;
            if (f == std::string_view::npos) f = t.size();
            std::string_view l = t.substr(d, f - d);
            // Every carriage return before the line feed ends the line (CR CR LF).
            while (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            // A carriage return alone within the line is a blank, as the
            // stage reads it; the line stays one line.
            const bool cr = l.find('\r') != std::string_view::npos;
            if (cr) {
                std::string b(l);
                std::replace(b.begin(), b.end(), '\r', ' ');
                l = plies_.emplace_back(std::move(b));
            }
            // As the stage takes the line: a tab or a no-break space of a
            // starred line is a blank (the length stays).
            const std::string_view plie = a1::fold_line(l, piece_);
            if (plie.data() != l.data()) l = plies_.emplace_back(plie);
            const std::size_t ajout =
                ajoutees.empty() ? 0
                                 : static_cast<std::size_t>(std::lower_bound(ajoutees.begin(), ajoutees.end(), f) -
                                                            std::lower_bound(ajoutees.begin(), ajoutees.end(), d));
            lignes_.push_back({l, d, f, fin, ajout, cr});
            r_.debutsDesLignes.push_back(d);
            d = fin;
        }
    }

    void lire() {
        std::size_t i = 0;
        while (i < lignes_.size() && a1::line_words(lignes_[i].texte).blank()) ++i;
        if (i == lignes_.size()) {
            avertir(1, 1, "Le texte est vide : l'analyse n'aura rien à lire");
            return;
        }
        suivante_ = i;
        // Text before any starred line belongs to a unit of its own,
        // starred "*TVR"; a "****" line opens its own unit, starred words or
        // not.
        // A comment line is no starred line, whatever "*" it holds.
        const std::string_view premiere = colonnes(a1::from_first_word(lignes_[i].texte), kLargeurEnregistrement);
        const bool quatre = premiere.compare(0, 4, "****") == 0 && (premiere.size() == 4 || premiere[4] == ' ');
        if (a1::line_words(lignes_[i].texte).comment ||
            (!quatre && !a1::spreadsheet_separator(premiere) && premiere.find(" *") == std::string_view::npos))
            traiter("**** *TVR ", kAucune);
        while (suivante_ < lignes_.size()) prendre(suivante_++);
        // A thematic line without text ends the text.
        if (derniere_ == Derniere::Theme && !texte_) avertir(derniereLigne_, debutDe(derniereLigne_), kThemeSansTexte);
    }

private:
    struct Ligne {
        std::string_view texte;  // without its line end
        std::size_t debut;       // 0-based offset
        std::size_t finDeLigne;  // offset of its line feed, or the size of the text
        std::size_t fin;         // past its line end
        std::size_t ajout;       // the bytes its ligatures add
        bool cr = false;         // it holds a carriage return alone
    };
    // What the last starred record of the text was, for a record without
    // text after it.
    enum class Derniere { Aucune, Defaut, Reponse, Theme };
    static constexpr std::size_t kAucune = static_cast<std::size_t>(-1);  // the default unit's line

    int numero(std::size_t i) const { return static_cast<int>(i) + 1; }
    std::size_t debutDe(int ligne) const { return lignes_[static_cast<std::size_t>(ligne - 1)].debut + 1; }

    static constexpr const char* kThemeSansTexte =
        "Ligne thématique (« -* ») sans texte (la ligne thématique ou étoilée suivante vient sans texte entre "
        "elles) : l'analyse laisse ce thème de côté. Écrivez le texte de ce thème sous sa ligne, ou ôtez-la";
    static constexpr const char* kReponseSansTexte =
        "Réponse sans texte (la ligne étoilée suivante vient sans texte entre elles) : l'analyse laisse cette "
        "unité de côté, ses variables ne sont pas données à la réponse suivante. Écrivez le texte de la réponse "
        "sous cette ligne étoilée, ou ôtez-la";
    static constexpr const char* kRetourChariot =
        "Un retour chariot seul (CR) dans la ligne est lu comme un blanc, non comme une fin de ligne. Coupez la "
        "ligne à cet endroit par un retour à la ligne ordinaire";

    // A new record of the user's: the one before, without text, is left
    // out (a thematic line's, or an answer's when blank lines came between).
    void nouvelEnregistrement(bool theme) {
        if (!texte_ && derniere_ == Derniere::Theme)
            avertir(derniereLigne_, debutDe(derniereLigne_), kThemeSansTexte);
        else if (!texte_ && !theme && derniere_ == Derniere::Reponse)
            avertir(derniereLigne_, debutDe(derniereLigne_), kReponseSansTexte);
    }

    void refuser(std::size_t i, std::size_t colonne, std::string_view message) {
        r_.refus.push_back({numero(i), lignes_[i].debut + colonne + 1, cp(message)});
    }
    void avertir(int ligne, std::size_t position, std::string_view message) {
        r_.avertissements.push_back({ligne, position, cp(message)});
    }

    // Said once for the line, at its first "*" wherever it stands; each of
    // its stars is marked.
    void refuserEtoile(std::size_t i) {
        const std::string_view jugee = lignes_[i].texte;
        const std::size_t etoile = jugee.find('*');
        refuser(i, etoile == std::string_view::npos ? 0 : etoile, a1::kStarOutsideStarredLine);
        if (etoile == std::string_view::npos) return;
        for (std::size_t e = jugee.find('*', etoile + 1); e != std::string_view::npos; e = jugee.find('*', e + 1))
            r_.refus.back().autresPositions.push_back(lignes_[i].debut + e + 1);
    }

    void refuserTableur(std::size_t i, char separateur) {
        const std::string_view l = lignes_[i].texte;
        refuser(i, l.find('*'), phrase(a1::star_fault_text(a1::StarFault::Separator, separateur)));
    }

    void prendre(std::size_t i) {
        const std::string_view ligne = lignes_[i].texte;
        const a1::LineWords mots = a1::line_words(ligne);
        if (mots.passed_over()) return;
        if (mots.too_long(lignes_[i].ajout)) {
            refuser(i, 0, "Plus de 1499 caractères ! Coupez-la en lignes plus courtes");
            return;
        }
        traiter(ligne.substr(0, mots.end), i);
    }

    // A non-blank line; `i` its index, or kAucune for the default unit.
    void traiter(std::string_view ligne, std::size_t i) {
        const std::size_t ajout = i != kAucune ? lignes_[i].ajout : 0;
        if (const std::string_view jugee = colonnes(a1::from_first_word(ligne), kColonnesJugees + ajout);
            jugee.find('*') == std::string_view::npos) {
            // Text (its first columns may be blank), unless it holds a "*"
            // further on.
            if (ligne.find('*') != std::string_view::npos)
                refuserEtoile(i);
            else
                texte_ = true;
            return;
        }
        const std::string_view c = copie(ligne, ajout);
        if (i != kAucune && lignes_[i].cr) avertir(numero(i), lignes_[i].debut + 1, kRetourChariot);
        if (c[0] == '-' && c.find('*') == 1) {
            thematique(c, i, ajout);
            return;
        }
        if (const char separateur = a1::spreadsheet_separator(c)) {
            refuserTableur(i, separateur);
            return;
        }
        const bool quatre = c.compare(0, 4, "****") == 0 && (c.size() == 4 || c[4] == ' ');
        std::string enregistrement = "**** *-";
        if (quatre) {
            enregistrement += numeroDUnite(++unites_);
            enregistrement += c.substr(4);
        } else {
            std::string neuf(colonnes(c, kColonnesNumero));
            neuf.resize(kColonnesNumero, ' ');
            const std::size_t b = neuf.find(' ');
            long valeur = 0;
            if (neuf.substr(0, b).find(cp1252::kFullWidthDigit) != std::string::npos) {
                refuser(i, static_cast<std::size_t>(c.data() - ligne.data()),
                        phrase(a1::star_fault_text(a1::StarFault::FullWidth)));
                return;
            }
            if (b == std::string::npos || !lireNombre(std::string_view(neuf).substr(0, b), valeur)) {
                refuserEtoile(i);
                return;
            }
            if (valeur < 1 || valeur > kNumeroMax) {
                refuser(i, static_cast<std::size_t>(c.data() - ligne.data()),
                        phrase(a1::star_fault_text(a1::StarFault::Number)));
                return;
            }
            enregistrement += c;
        }
        if (i != kAucune) ajouterEtoilee(i);
        std::vector<std::size_t> suites;
        std::vector<std::size_t> deplaces;  // the lines whose words without "*" joined the number
        std::size_t ajoutEnregistrement = ajout;
        a1::RecordLines lignes;
        lignes.start(i != kAucune ? numero(i) : 0);
        bool sansTexte = false;
        if (!suite(enregistrement, i, suites, ajoutEnregistrement, lignes, deplaces, sansTexte)) return;
        if (sansTexte) {
            // The next answer's "****" line follows: this answer has no
            // text, and the analysis leaves it out (the unit the stage opens
            // before a text without a starred line just gives way).
            r_.lignesEtoilees.erase(
                r_.lignesEtoilees.end() - static_cast<std::ptrdiff_t>(suites.size() + (i != kAucune ? 1 : 0)),
                r_.lignesEtoilees.end());
            if (i == kAucune && suites.empty()) return;
            const std::size_t l = i != kAucune ? i : suites.front();
            avertir(numero(l), lignes_[l].debut + 1, kReponseSansTexte);
            return;
        }
        ligneEtoilee(enregistrement, i, suites, quatre, ajoutEnregistrement, lignes, deplaces);
    }

    void ajouterEtoilee(std::size_t i) {
        // As typed, without its line end's carriage returns; one alone is a
        // blank, as the analysis reads it.
        std::string l(t_.substr(lignes_[i].debut, lignes_[i].finDeLigne - lignes_[i].debut));
        while (!l.empty() && l.back() == '\r') l.pop_back();
        std::replace(l.begin(), l.end(), '\r', ' ');
        r_.lignesEtoilees.push_back({numero(i), std::move(l), {}});
    }

    // The lines that go on with a starred line ("*" in their first column)
    // are added to its record; what follows it must hold no other "*" than
    // a thematic line's. False when the text ends on the starred line.
    // `ajout`: the bytes that ligatures added to the record, its lines'
    // added as they are read.
    // `sansTexte`: set when the next line opens a starred line of its own
    // ("****"): the starred line has no text.
    bool suite(std::string& enregistrement, std::size_t i, std::vector<std::size_t>& suites, std::size_t& ajout,
               a1::RecordLines& lignes, std::vector<std::size_t>& deplaces, bool& sansTexte) {
        bool tropLong = false;
        bool apresBlanc = false;  // blank lines after the starred line
        for (;;) {
            // Measured as typed; the letters that ligatures add have room
            // up to the record's width.
            const std::size_t k = apresDernierNonBlanc(enregistrement);
            // The default unit's record is named by the line that made it long.
            if (k - ajout > kLargeurEtoilee && !tropLong) {
                tropLong = true;
                refuser(i != kAucune ? i : suites.back(), 0,
                        "Ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés");
            }
            if (k > kLargeurEnregistrement + 1 && !tropLong) {
                tropLong = true;
                refuser(i != kAucune ? i : suites.back(), 0, phrase(a1::ligatures_too_long(false)));
            }
            if (enregistrement.size() > kLargeurEnregistrement) enregistrement.resize(kLargeurEnregistrement);
            if (suivante_ >= lignes_.size() && apresBlanc) {
                sansTexte = true;  // blank lines alone end the text
                return true;
            }
            if (suivante_ >= lignes_.size()) {
                const std::size_t l = i != kAucune ? i : suites.back();
                refuser(l, 0, phrase(a1::kStarredLineAtEnd));
                return false;
            }
            // A comment line is passed over here too, whatever it holds.
            if (a1::line_words(lignes_[suivante_].texte).comment) {
                ++suivante_;
                continue;
            }
            if (a1::line_words(lignes_[suivante_].texte).blank()) {
                apresBlanc = true;
                ++suivante_;
                continue;
            }
            // Judged from its first word, whatever blanks stand before it.
            const std::size_t decalage = a1::first_word(lignes_[suivante_].texte);
            const std::string_view mots = lignes_[suivante_].texte.substr(decalage);
            const std::string_view brute = colonnes(mots, kLargeurEnregistrement);
            const std::size_t etoile = brute.find('*');
            if (apresBlanc) {
                // After blank lines, the next answer's "****" line alone
                // makes this one an answer without text; any other line is
                // read as a line of its own.
                sansTexte = brute.compare(0, 4, "****") == 0 && (brute.size() == 4 || brute[4] == ' ') &&
                            !a1::spreadsheet_separator(brute, true);
                return true;
            }
            if (etoile == std::string_view::npos) return true;
            if (const char separateur = a1::spreadsheet_separator(brute, true)) {
                refuserTableur(suivante_++, separateur);
                return true;
            }
            if (brute.compare(0, 4, "****") == 0 && (brute.size() == 4 || brute[4] == ' ')) {
                sansTexte = true;
                return true;
            }
            if (etoile == 0) {
                // A second starred line gives its starred words, not its
                // "****"; the words of the lines before stay as written.
                if (lignes_[suivante_].cr)
                    avertir(numero(suivante_), lignes_[suivante_].debut + 1, kRetourChariot);
                lignes.append(k, numero(suivante_));
                const a1::MovedWords deplace = a1::append_continuation(enregistrement, k, brute);
                if (deplace.length > 0) {
                    lignes.insert(deplace.at, deplace.length, numero(suivante_));
                    deplaces.push_back(suivante_);
                }
                ajout += lignes_[suivante_].ajout;
                suites.push_back(suivante_);
                ajouterEtoilee(suivante_++);
                continue;
            }
            if (etoile == 1 && brute[0] == '-') return true;  // a thematic line
            if (a1::opens_starred_line(brute)) {
                const std::size_t debut = brute.find_first_not_of(' ');
                refuser(suivante_++, debut == std::string_view::npos ? 0 : decalage + debut,
                        phrase(a1::star_fault_text(a1::StarFault::AfterStarred)));
                return true;
            }
            refuserEtoile(suivante_++);
            return true;
        }
    }

    void ligneEtoilee(std::string enregistrement, std::size_t i, const std::vector<std::size_t>& suites,
                      bool quatre, std::size_t ajout, const a1::RecordLines& lignes,
                      const std::vector<std::size_t>& deplaces) {
        enregistrement.resize(std::min(enregistrement.size(), std::min(kLargeurEnregistrement, kLargeurEtoilee + ajout)));
        enregistrement.resize(apresDernierNonBlanc(enregistrement) - 1);
        etoileeAjout_ = ajout;
        // The default unit's record is named by its first line going on
        // with it (it always holds "*TVR" otherwise).
        const std::size_t l = i != kAucune ? i : suites.empty() ? 0 : suites.front();
        if (i != kAucune) nouvelEnregistrement(false);
        derniere_ = i != kAucune ? Derniere::Reponse : Derniere::Defaut;
        derniereLigne_ = numero(l);
        texte_ = false;
        etoileeQuatre_ = quatre;
        etoilee_ = a1::without_star_slips(enregistrement);
        ligneEtoilee_ = i != kAucune ? numero(i) : 0;
        aEtoilee_ = true;
        motsLus(enregistrement, lignes);
        // One warning per line, in the order of the text.
        std::vector<std::pair<std::size_t, std::string>> dits;
        const auto dire = [&dits](std::size_t ligne, std::string message) {
            for (const auto& d : dits)
                if (d.first == ligne) return;
            dits.emplace_back(ligne, std::move(message));
        };
        const std::size_t apresNumero = enregistrement.find(' ', 6);
        const bool sansMot = !aUnMotEtoile(enregistrement) &&
                             (apresNumero == std::string::npos ||
                              enregistrement.find_first_not_of(" *", apresNumero) == std::string::npos);
        // Taken: a unit without starred words, its number alone. Said, for
        // a word may have been forgotten.
        const std::string lu = cp1252::to_utf8(
            commeLuParLAnalyse(sansMot ? enregistrement.substr(0, apresNumero) : enregistrement, quatre));
        if (sansMot)
            dire(l, "Ligne étoilée sans mot étoilé : l'analyse lira « " + lu + " », une unité sans variable étoilée");

        // Slips that the stage takes without a word and makes odd starred
        // words of: a starred line read as the rest of the one before it,
        // a word without "*" joined to the unit's number.
        for (std::size_t s : suites) {
            const std::string_view brute = a1::from_first_word(lignes_[s].texte);
            if (i == kAucune) {
                // No line before it: the text's own unit, which opens the text.
                dire(s, "Lue comme la suite de la ligne étoilée « **** *TVR » que l'analyse met en tête d'un "
                        "texte qui n'en a pas : l'analyse lira « " + lu + " »");
                break;
            }
            if (brute.compare(0, 4, "****") == 0) {
                const bool joint = std::find(deplaces.begin(), deplaces.end(), s) != deplaces.end();
                dire(s, std::string("Lue comme la suite de la ligne étoilée d'avant") +
                            (joint ? ", son mot sans « * » après « **** » joint au numéro de l'unité" : "") +
                            " : l'analyse lira « " + lu + " »");
            }
        }
        if (!sansMot) {
            for (std::size_t mot = a1::joined_word(enregistrement); mot != std::string::npos;
                 mot = a1::joined_word(enregistrement, enregistrement.find(' ', mot))) {
                const int numeroLigne = lignes.line_at(mot);
                const std::size_t ligne = numeroLigne > 0 ? static_cast<std::size_t>(numeroLigne - 1) : l;
                if (mot == enregistrement.find_first_not_of(' ', apresNumero)) {
                    const bool numerote = !quatre && ligne == l;
                    dire(ligne, std::string(numerote ? "Un mot sans « * » après le numéro" : "Un mot sans « * » après « **** »") +
                                    " se joint au numéro de l'unité : l'analyse lira « " + lu + " ». " + kMettreUneEtoile);
                } else {
                    // After a starred word that has its modality: the unit loses it.
                    const std::size_t avant = enregistrement.find_last_not_of(' ', mot - 1);
                    const std::size_t debutAvant = enregistrement.rfind(' ', avant) + 1;
                    const std::string etoile = cp1252::to_utf8(enregistrement.substr(debutAvant, avant + 1 - debutAvant));
                    dire(ligne, "Un mot sans « * » après « " + etoile + " » se joint à ce mot étoilé : l'analyse lira « " +
                                    lu + " ». " + kMettreUneEtoile);
                }
                if (enregistrement.find(' ', mot) == std::string::npos) break;
            }
        }
        // A star with a blank after it makes one word of the star and the
        // word after it.
        if (const std::size_t etoile = a1::star_before_blank(enregistrement); etoile != std::string::npos) {
            const int numeroLigne = lignes.line_at(etoile);
            dire(numeroLigne > 0 ? static_cast<std::size_t>(numeroLigne - 1) : l, etoileSuivieDUnBlanc(lu));
        }
        // A star alone is left out, more stars than one before a word are one.
        for (const std::size_t etoile : a1::lone_stars(enregistrement)) {
            const int numeroLigne = lignes.line_at(etoile);
            dire(numeroLigne > 0 ? static_cast<std::size_t>(numeroLigne - 1) : l, etoileSeule(lu));
        }
        for (const std::size_t etoile : a1::double_stars(enregistrement)) {
            const int numeroLigne = lignes.line_at(etoile);
            dire(numeroLigne > 0 ? static_cast<std::size_t>(numeroLigne - 1) : l, etoilesEnTrop(lu));
        }
        std::sort(dits.begin(), dits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [ligne, message] : dits) avertir(numero(ligne), lignes_[ligne].debut + 1, message);
    }

    static std::string etoileSeule(const std::string& lu) {
        return "Une « * » seule, sans mot collé, est laissée de côté : l'analyse lira « " + lu +
               " ». Ôtez cette « * », ou collez-lui le mot étoilé qu'elle devait ouvrir";
    }
    static std::string etoilesEnTrop(const std::string& lu) {
        return "Un mot commence par plusieurs « * », lues comme une seule : l'analyse lira « " + lu +
               " ». Ne laissez qu'une « * » devant ce mot";
    }

    static std::string etoileSuivieDUnBlanc(const std::string& lu) {
        return "Une « * » suivie d'un blanc se joint au mot d'après (« * mot » est lu « *_mot ») : l'analyse lira « " +
               lu + " ». Collez le mot à sa « * »";
    }

    // The starred words of a record as the stage writes them, each given to
    // the line it stands on: a word starts at a "*" after a blank (the
    // blanks that open no word join words), the unit's number aside.
    void motsLus(const std::string& enregistrement, const a1::RecordLines& lignes) {
        // As the stage reads them: a star alone no word, more stars one.
        const std::string lu = a1::starred_record_as_read(a1::without_star_slips(enregistrement));
        const std::size_t numero = enregistrement.find("*-");
        if (numero == std::string::npos) return;
        const std::vector<std::size_t> seules = a1::lone_stars(enregistrement);
        std::vector<std::size_t> debuts;
        for (std::size_t p = numero + 1; p < enregistrement.size(); ++p)
            if (enregistrement[p] == '*' && enregistrement[p - 1] == ' ' &&
                std::find(seules.begin(), seules.end(), p) == seules.end())
                debuts.push_back(p);
        std::vector<std::string> mots;
        for (std::size_t p = lu.find(' ', lu.find("*-")); p != std::string::npos;) {
            const std::size_t debut = p + 1;
            p = lu.find(' ', debut);
            mots.emplace_back(lu.substr(debut, p == std::string::npos ? std::string::npos : p - debut));
        }
        for (std::size_t k = 0; k < std::min(debuts.size(), mots.size()); ++k) {
            if (mots[k].empty() || mots[k][0] != '*') continue;
            const int ligne = lignes.line_at(debuts[k]);
            for (auto e = r_.lignesEtoilees.rbegin(); e != r_.lignesEtoilees.rend(); ++e) {
                if (e->ligne == ligne) {
                    e->mots.push_back(mots[k]);
                    break;
                }
                if (e->ligne < ligne) break;
            }
        }
    }

    void thematique(std::string_view c, std::size_t i, std::size_t ajout) {
        if (c.size() - ajout > kLargeurEtoilee) {
            refuser(i, 0, "Ligne thématique (« -* ») de plus de 240 caractères ! Raccourcissez ses mots étoilés");
            return;
        }
        if (c.size() > kLargeurEnregistrement) {
            refuser(i, 0, phrase(a1::ligatures_too_long(true)));
            return;
        }
        if (!aEtoilee_) {
            refuser(i, 0, "Erreur dans la ligne étoilée !");
            return;
        }
        nouvelEnregistrement(true);
        derniere_ = Derniere::Theme;
        derniereLigne_ = numero(i);
        texte_ = false;
        // Its "-" is a blank for the analysis: "-* theme" is read "*_theme".
        std::string lue(c);
        lue[0] = ' ';
        const std::string ensembleLu = etoilee_ + lue;
        const std::string lu = cp1252::to_utf8(commeLuParLAnalyse(ensembleLu, etoileeQuatre_));
        if (a1::star_before_blank(lue) != std::string::npos)
            avertir(numero(i), lignes_[i].debut + 1, etoileSuivieDUnBlanc(lu));
        if (a1::word_without_star(ensembleLu, etoilee_.size()) != std::string::npos)
            avertir(numero(i), lignes_[i].debut + 1,
                    "Un mot sans « * » se joint au thème d'avant : l'analyse lira « " + lu +
                        " ». Mettez « * » devant ce mot s'il est un autre thème, ou « _ » à la place du blanc qui "
                        "le précède s'il fait partie du thème");
        if (!a1::lone_stars(ensembleLu, etoilee_.size()).empty())
            avertir(numero(i), lignes_[i].debut + 1, etoileSeule(lu));
        if (!a1::double_stars(ensembleLu, etoilee_.size()).empty())
            avertir(numero(i), lignes_[i].debut + 1, etoilesEnTrop(lu));
        // The thematic line, its "-" made a blank, after the starred line of
        // its text.
        const std::size_t ensemble = etoilee_.size() + c.size();
        if (ensemble - etoileeAjout_ - ajout <= kLargeurEnregistrement && ensemble > kLargeurEnregistrement) {
            refuser(i, 0, phrase(a1::ligatures_too_long(true)));
        } else if (ensemble - etoileeAjout_ - ajout > kLargeurEnregistrement) {
            std::string m =
                "Ligne thématique (« -* ») dont les mots étoilés, ajoutés à ceux de la ligne étoilée de son texte";
            if (ligneEtoilee_ > 0) m += " (ligne " + std::to_string(ligneEtoilee_) + ")";
            m += ", font plus de 249 caractères ! Raccourcissez les mots étoilés de l'une ou de l'autre";
            refuser(i, 0, m);
        }
    }

    std::string_view t_;
    LectureSegmentation& r_;
    std::string piece_;
    std::deque<std::string> plies_;  // the lines that fold_line changed
    std::vector<Ligne> lignes_;
    std::size_t suivante_ = 0;  // the next line the stage reads
    int unites_ = 0;            // the "****" lines numbered so far
    std::string etoilee_;       // the record of the last starred line, that a thematic line extends
    std::size_t etoileeAjout_ = 0;  // the bytes its ligatures add
    int ligneEtoilee_ = 0;
    bool aEtoilee_ = false;
    bool etoileeQuatre_ = true;  // it was a "****" line, not a numbered one
    Derniere derniere_ = Derniere::Aucune;
    int derniereLigne_ = 0;      // its line
    bool texte_ = false;         // a line of text came after it
};

}  // namespace

int LectureSegmentation::ligneDe(std::size_t position) const {
    const std::size_t octet = position == 0 ? 0 : position - 1;
    const auto apres = std::upper_bound(debutsDesLignes.begin(), debutsDesLignes.end(), octet);
    return std::max(1, static_cast<int>(apres - debutsDesLignes.begin()));
}

LectureSegmentation lireCommeLaSegmentation(std::string_view octets, const std::vector<std::size_t>& ajoutees) {
    LectureSegmentation r;
    Lecteur(octets, ajoutees, r).lire();
    std::stable_sort(r.refus.begin(), r.refus.end(),
                     [](const RemarqueLecture& a, const RemarqueLecture& b) { return a.position < b.position; });
    return r;
}

}  // namespace redigel
