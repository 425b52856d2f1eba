/*
 * Converts an analysis plan between its PlanAnalyse fields and the fixed-column text of its
 * 23-line file, and keeps the small text files that go with it. Two static tables, one for flag
 * lines and one for parameter lines, tie columns to members; the checker, the writer and the
 * reader all walk them, so a column changed there changes in all three. defautPlan is the common
 * gate: construireLignes may run only on a plan it has accepted, and AnalyserPlan passes what it
 * read through it before replacing the caller's plan. Files are replaced whole through fsx. The
 * name checks near the end apply limits of the stage programs that the plan file's own layout does
 * not show.
 */
#include "plan/plan.h"

#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"

#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace {

// Ends the lines of the plan file, of "&&_0/plan.txt" and of the Init text alike. The plan reader
// also takes a bare LF.
constexpr const char* kFinLigne = "\r\n";

// One value of a parameter line: an integer, a text, the table flag k of
// TablesCDH, or a constant that is written but never read.
struct Champ {
    // Used in messages only. K leaves it empty because both the checker and the reader skip
    // constants before they would name them.
    const char* nom;
    // One of entier, texte, table and constante is set, by the helpers E, T, Table and K. Users
    // test constante, then texte, and hand what is left to entierDe, so a new kind of value needs
    // a branch in defautPlan, construireLignes and lireChamps.
    int PlanAnalyse::*entier = nullptr;
    std::string PlanAnalyse::*texte = nullptr;
    int table = -1;
    const char* constante = nullptr;
    // A text is read back from the rightmost `largeur` columns of its field.
    std::size_t largeur = 4;
};

Champ E(const char* nom, int PlanAnalyse::*m) { return Champ{nom, m, nullptr, -1, nullptr, 4}; }
Champ T(const char* nom, std::string PlanAnalyse::*m, std::size_t largeur) {
    return Champ{nom, nullptr, m, -1, nullptr, largeur};
}
Champ Table(int k) { return Champ{"TablesCDH", nullptr, nullptr, k, nullptr, 4}; }
Champ K(const char* valeur) { return Champ{"", nullptr, nullptr, -1, valeur, 4}; }

// The position in champs fixes the columns: value k, from 0, takes columns 3+4k to 6+4k, after the
// two-letter key. Inserting a value moves those after it, in the writer and the reader at once.
struct LigneParametres {
    int numero;
    const char* cle;
    std::vector<Champ> champs;
};

// Lines 10 to 23 except 16 (C1), which carries C12 to the end of the line.
const std::vector<LigneParametres>& lignesParametres() {
    using P = PlanAnalyse;
    static const std::vector<LigneParametres> lignes = {
        {10, "A1", {E("A11", &P::A11), E("A12", &P::A12), E("A13", &P::A13)}},
        {11, "A2", {E("A21", &P::A21), E("A22", &P::A22)}},
        {12, "A3", {E("A31", &P::A31), E("A32", &P::A32), E("A33", &P::A33)}},
        {13,
         "B1",
         {E("B11", &P::B11), E("B12", &P::B12), E("B13", &P::B13), E("B14", &P::B14), E("B15", &P::B15),
          E("B16", &P::B16), E("B17", &P::B17), K("1"), K("0")}},
        {14,
         "B2",
         {E("B21", &P::B21), E("B22", &P::B22), E("B23", &P::B23), E("B24", &P::B24), E("B25", &P::B25),
          E("B26", &P::B26), E("B27", &P::B27), E("B28", &P::B28)}},
        {15,
         "B3",
         {E("B31", &P::B31), E("B32", &P::B32), Table(0), Table(1), Table(2), Table(3), Table(4), Table(5),
          Table(6), Table(7)}},
        {17, "C2", {T("C21", &P::C21, 4), E("C22", &P::C22)}},
        {18,
         "C3",
         {E("C31", &P::C31), E("C32", &P::C32), E("C33", &P::C33), E("C34", &P::C34), E("C35", &P::C35),
          E("C36", &P::C36)}},
        {19, "D1", {T("D11", &P::D11, 4), E("D12", &P::D12), E("D13", &P::D13)}},
        {20, "D2", {E("D21", &P::D21)}},
        {21, "D3", {E("D31", &P::D31), T("D32", &P::D32, 1), E("D33", &P::D33)}},
        {22, "D4", {E("D41", &P::D41), T("D42", &P::D42, 2), E("D43", &P::OptionD4)}},
        {23, "D5", {T("D51", &P::D51, 2), T("D52", &P::D52, 4)}},
    };
    return lignes;
}

// The flags take columns 4, 6, 8 and so on, one digit each, with a blank before each digit. The
// third character of debut is the blank before the first flag.
struct LigneDrapeaux {
    int numero;
    const char* debut;  // columns 1-3
    std::vector<std::pair<const char*, int PlanAnalyse::*>> drapeaux;
};

const std::vector<LigneDrapeaux>& lignesDrapeaux() {
    using P = PlanAnalyse;
    static const std::vector<LigneDrapeaux> lignes = {
        {4, "ET ", {{"A", &P::EtapeA}, {"B", &P::EtapeB}, {"C", &P::EtapeC}, {"D", &P::EtapeD}}},
        {5, "A  ", {{"A1", &P::OperationA1}, {"A2", &P::OperationA2}, {"A3", &P::OperationA3}}},
        {6, "B  ", {{"B1", &P::OperationB1}, {"B2", &P::OperationB2}, {"B3", &P::OperationB3}}},
        {7, "C  ", {{"C1", &P::OperationC1}, {"C2", &P::OperationC2}, {"C3", &P::OperationC3}}},
        {8,
         "D  ",
         {{"D1", &P::OperationD1},
          {"D2", &P::OperationD2},
          {"D3", &P::OperationD3},
          {"D4", &P::OperationD4},
          {"D5", &P::OperationD5}}},
    };
    return lignes;
}

// Valid for an integer or a table flag only: for a text or a constant, entier is null and must not
// be followed. This overload lets the reader store a value; the const one serves the checker and
// the writer.
int& entierDe(PlanAnalyse& p, const Champ& c) {
    return c.table >= 0 ? p.TablesCDH[static_cast<std::size_t>(c.table)] : p.*(c.entier);
}
int entierDe(const PlanAnalyse& p, const Champ& c) {
    return c.table >= 0 ? p.TablesCDH[static_cast<std::size_t>(c.table)] : p.*(c.entier);
}

// Tables are counted from 1 in messages, so index 0 gives "de la table 1 de la ligne B3".
std::string nomChamp(const Champ& c) {
    return c.table >= 0 ? "de la table " + std::to_string(c.table + 1) + " de la ligne B3"
                        : std::string(c.nom);
}

// A line break inside a value would split its line and shift all those after it, which the reader
// finds by number. The blank, 0x20, is allowed here.
bool aCaractereDeControle(std::string_view s) {
    // Read as unsigned char so that bytes from 0x80 up, as in accented letters, do not turn
    // negative and pass for control characters.
    for (unsigned char ch : s) {
        if (ch < 0x20 || ch == 0x7f) return true;
    }
    return false;
}

// Wider than a plain space: tabs, carriage returns and the other control characters up to 0x20
// count as blank when SansBlancs trims.
bool estBlanc(unsigned char ch) { return ch <= 0x20; }

// A fault of the plan: the line of the plan file that would carry it, and
// what is wrong.
struct Defaut {
    // Kept apart from the message because AnalyserPlan reports the line, while ErreurPlan and the
    // writers pass on the message alone.
    int ligne;
    std::string message;
};

std::optional<Defaut> defautPlan(const PlanAnalyse& p) {
    auto texteDeLigne = [](int ligne, std::string_view quoi, std::string_view v) -> std::optional<Defaut> {
        // Counts bytes, not letters: an accented letter in UTF-8 uses two of the 255.
        if (v.size() > kLongueurLigneDossier) {
            return Defaut{ligne, std::string(quoi) + " dépasse " + std::to_string(kLongueurLigneDossier) +
                                     " caractères"};
        }
        if (aCaractereDeControle(v)) {
            return Defaut{ligne, std::string(quoi) + " contient un caractère de contrôle"};
        }
        if (!v.empty() && (v.front() == ' ' || v.back() == ' ')) {
            return Defaut{ligne, std::string(quoi) + " commence ou finit par un blanc"};
        }
        return std::nullopt;
    };
    if (auto d = texteDeLigne(1, "Le dossier du corpus", p.DossierCorpus)) return d;
    if (auto d = texteDeLigne(2, "Le nom du fichier corpus", p.FichierCorpus)) return d;
    if (auto m = ErreurCheminCorpus(p.DossierCorpus, p.FichierCorpus)) {
        return Defaut{ErreurCheminCorpus(p.DossierCorpus, "") ? 1 : 2, *m};
    }

    for (const auto& l : lignesDrapeaux()) {
        for (const auto& [nom, m] : l.drapeaux) {
            int v = p.*m;
            // A flag has a single column. A value of 10 would take two and push the following
            // flags out of the columns where the reader looks for them.
            if (v < 0 || v > 9) {
                std::string quoi = l.numero == 4 ? "L'étape " : "L'opération ";
                return Defaut{l.numero, quoi + nom + " vaut " + std::to_string(v) + " (0 ou 1 attendu)"};
            }
        }
    }

    // B11 has a narrower range than its field: the general test below would let 10 or -1 through,
    // since both fit in four columns.
    if (p.B11 < 0 || p.B11 > 9) {
        return Defaut{13, "Le numéro d'analyse B11 doit être un chiffre (" + std::to_string(p.B11) + ")"};
    }
    for (const auto& l : lignesParametres()) {
        for (const auto& c : l.champs) {
            if (c.constante) continue;
            if (c.texte) {
                const std::string& v = p.*(c.texte);
                if (v.empty()) return Defaut{l.numero, "Le paramètre " + nomChamp(c) + " est vide"};
                if (aCaractereDeControle(v)) {
                    return Defaut{l.numero,
                                  "Le paramètre " + nomChamp(c) + " contient un caractère de contrôle"};
                }
                // For a text the limit is largeur, not the four columns. D32 has a width of 1, so
                // "ab" is refused: the reader would take back only its last column.
                if (v.size() > c.largeur) {
                    return Defaut{l.numero, "Le paramètre " + nomChamp(c) + " dépasse " +
                                                std::to_string(c.largeur) + " caractère" +
                                                (c.largeur > 1 ? "s" : "") + " : " + v};
                }
            } else {
                int v = entierDe(p, c);
                // The bounds are the longest numbers of four characters, sign included: "-999" and
                // "9999". With -1000 Cadrer4 would return nothing, and construireLignes uses its
                // result without a test.
                if (v < -999 || v > 9999) {
                    return Defaut{l.numero, "Le paramètre " + nomChamp(c) +
                                                " ne tient pas dans 4 caractères : " + std::to_string(v)};
                }
            }
        }
    }

    if (p.C11 < -999 || p.C11 > 9999) {
        return Defaut{16, "Le paramètre C11 ne tient pas dans 4 caractères : " + std::to_string(p.C11)};
    }
    // Nine columns come before C12: two for "C1", four for C11 and three blanks. That leaves 60 -
    // 9 = 51 bytes.
    const std::size_t maxC12 = kLongueurLignePlan - 9;
    if (p.C12.empty()) return Defaut{16, "L'identifiant C12 est vide"};
    if (p.C12.size() > maxC12) {
        return Defaut{16, "L'identifiant C12 dépasse " + std::to_string(maxC12) + " caractères"};
    }
    if (aCaractereDeControle(p.C12)) return Defaut{16, "L'identifiant C12 contient un caractère de contrôle"};
    // C12 becomes the suffix of result file names: it must not lead elsewhere.
    if (p.C12.find_first_of("/\\") != std::string::npos || p.C12.find("..") != std::string::npos) {
        return Defaut{16, "L'identifiant C12 ne doit contenir ni \"/\", ni \"\\\", ni \"..\""};
    }
    // front() and back() need a non-empty text, which the test on empty C12 above ensures. End
    // blanks are refused because the reader trims C12.
    if (p.C12.front() == ' ' || p.C12.back() == ' ') {
        return Defaut{16, "L'identifiant C12 commence ou finit par un blanc"};
    }
    return std::nullopt;
}

// Builds the lines of a plan already checked.
std::vector<std::string> construireLignes(const PlanAnalyse& p) {
    std::vector<std::string> lignes;
    lignes.reserve(kNombreLignesPlan);
    lignes.push_back(p.DossierCorpus);
    lignes.push_back(p.FichierCorpus);
    lignes.push_back("..");
    // With the four steps selected, the first of these lines is "ET 1 1 1 1".
    for (const auto& l : lignesDrapeaux()) {
        std::string s = l.debut;
        bool premier = true;
        for (const auto& d : l.drapeaux) {
            if (!premier) s += ' ';
            s += std::to_string(p.*(d.second));
            premier = false;
        }
        lignes.push_back(s);
    }
    lignes.push_back("..");
    // Cadrer4 returns nothing for an empty or over-long value; the dereference relies on
    // defautPlan having excluded both.
    auto champ = [](std::string_view v) { return *Cadrer4(v); };
    for (const auto& l : lignesParametres()) {
        if (l.numero == 17) {
            // Line 16, C1: C11, three blanks, then C12 to the end of the line.
            // A leading "*" is written "$", since the identifier becomes a
            // file name suffix.
            std::string c12 = p.C12;
            if (c12[0] == '*') c12[0] = '$';
            // With C11 = 0 and C12 = "121" this gives "C1   0   121", the identifier starting in
            // column 10.
            lignes.push_back("C1" + champ(std::to_string(p.C11)) + "   " + c12);
        }
        std::string s = l.cle;
        for (const auto& c : l.champs) {
            if (c.constante)
                s += champ(c.constante);
            else if (c.texte)
                s += champ(p.*(c.texte));
            else
                s += champ(std::to_string(entierDe(p, c)));
        }
        lignes.push_back(s);
    }
    return lignes;
}

// Splits a file into lines; the carriage returns before the LF are dropped
// (CR LF, and CR CR LF of a file saved again by some editors) and a last
// line without a line end counts. A UTF-8 byte-order mark that an editor
// put before the text is no part of its first line.
std::vector<std::string_view> decouperLignes(std::string_view contenu) {
    if (contenu.starts_with("\xEF\xBB\xBF")) contenu.remove_prefix(3);
    std::vector<std::string_view> lignes;
    std::size_t debut = 0;
    while (debut < contenu.size()) {
        std::size_t fin = contenu.find('\n', debut);
        // Computed before fin is moved to the end of the content, since npos is what tells a
        // missing LF. It then equals the size and ends the loop.
        std::size_t suivant = fin == std::string_view::npos ? contenu.size() : fin + 1;
        if (fin == std::string_view::npos) fin = contenu.size();
        std::string_view l = contenu.substr(debut, fin - debut);
        while (fin < contenu.size() && !l.empty() && l.back() == '\r') l.remove_suffix(1);
        // Reached with effect only for a last line without LF, where the loop above does not run;
        // a single carriage return is dropped there.
        if (fin == contenu.size() && !l.empty() && l.back() == '\r') l.remove_suffix(1);
        lignes.push_back(l);
        debut = suivant;
    }
    return lignes;
}

// A decimal integer with leading blanks allowed and nothing after it.
std::optional<int> entierDecimal(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negatif = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negatif = s[i] == '-';
        ++i;
    }
    if (i == s.size()) return std::nullopt;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // Stops long before v could overflow, whatever the length of the text.
        if (v > 1000000) return std::nullopt;
    }
    return static_cast<int>(negatif ? -v : v);
}

std::string colonnes(std::size_t premiere, std::size_t derniere) {
    return "colonnes " + std::to_string(premiere) + " à " + std::to_string(derniere);
}

// Holds the bare detail; AnalyserPlan adds the opening words and the line number in one place.
struct ErreurLecture {
    int ligne;
    std::string detail;
};

}  // namespace

// Starts from a fresh object, so a parameter added to PlanAnalyse is reset without any change
// here. A new file or name field, however, must be added to these copies or it would be cleared.
void PlanStandard(PlanAnalyse& plan) {
    PlanAnalyse standard;
    standard.DossierCorpus = plan.DossierCorpus;
    standard.CheminCorpus = plan.CheminCorpus;
    standard.FichierCorpus = plan.FichierCorpus;
    standard.FichierPlan = plan.FichierPlan;
    standard.CheminPlan = plan.CheminPlan;
    plan = std::move(standard);
}

// "12" becomes "  12", and a value of four characters comes back as it is.
std::optional<std::string> Cadrer4(std::string_view valeur) {
    if (valeur.empty() || valeur.size() > 4) return std::nullopt;
    return std::string(4 - valeur.size(), ' ') + std::string(valeur);
}

std::optional<std::string> ErreurPlan(const PlanAnalyse& plan) {
    if (auto d = defautPlan(plan)) return d->message;
    return std::nullopt;
}

std::vector<std::string> LignesPlan(const PlanAnalyse& plan) {
    if (auto d = defautPlan(plan)) throw std::invalid_argument(d->message);
    return construireLignes(plan);
}

std::optional<std::string> EcrirePlan(std::ostream& out, const PlanAnalyse& plan) {
    if (auto d = defautPlan(plan)) return d->message;
    // The text is put together first and written in one call. The return value speaks of the plan
    // only; whether the stream took the bytes is for the caller to test.
    std::string texte;
    for (const auto& l : construireLignes(plan)) {
        texte += l;
        texte += kFinLigne;
    }
    out.write(texte.data(), static_cast<std::streamsize>(texte.size()));
    return std::nullopt;
}

EcriturePlan EnregistrerPlan(const std::string& chemin, const PlanAnalyse& plan) {
    // Checked before the file is touched, so a refused plan leaves it as it was. EcrirePlan
    // repeats the same check on the same plan, which is why its result can be dropped below.
    if (auto d = defautPlan(plan)) return {EtatEcriture::PlanIncorrect, d->message};
    std::ostringstream out;
    EcrirePlan(out, plan);
    int erreur = 0;
    if (!fsx::replace_file(chemin, out.str(), &erreur))
        return {EtatEcriture::OuvertureImpossible, fsx::error_reason(erreur) + " (" + chemin + ")"};
    return {};
}

LecturePlan AnalyserPlan(std::string_view contenu, PlanAnalyse& plan) {
    const auto lignes = decouperLignes(contenu);
    // Starts as a copy so that the fields absent from the file (FichierPlan, CheminPlan,
    // CodeTraitement) keep the caller's values, and so that an error halfway leaves plan
    // untouched.
    PlanAnalyse lu = plan;

    // Takes line numbers from 1, as in the messages, and returns nothing past the end of the file.
    auto ligne = [&](int n) -> std::optional<std::string_view> {
        if (static_cast<std::size_t>(n) > lignes.size()) return std::nullopt;
        return lignes[static_cast<std::size_t>(n - 1)];
    };

    auto lire = [&]() -> std::optional<ErreurLecture> {
        for (int n : {1, 2}) {
            auto l = ligne(n);
            if (!l) return ErreurLecture{n, "ligne absente"};
            std::string t = SansBlancs(*l);
            if (t.size() > kLongueurLigneDossier) {
                return ErreurLecture{n, "plus de " + std::to_string(kLongueurLigneDossier) + " caractères"};
            }
            (n == 1 ? lu.DossierCorpus : lu.FichierCorpus) = t;
        }
        // Plain concatenation: no separator is added, so the folder must already end with "/".
        lu.CheminCorpus = lu.DossierCorpus + lu.FichierCorpus;

        for (const auto& d : lignesDrapeaux()) {
            auto l = ligne(d.numero);
            if (!l) return ErreurLecture{d.numero, "ligne absente"};
            // Only two letters are compared. The blank in column 3 is checked further down, as the
            // blank before the first flag.
            std::string_view debut(d.debut, 2);
            if (l->substr(0, 2) != debut) {
                return ErreurLecture{d.numero, "« " + std::string(debut) + " » attendu en colonnes 1 et 2"};
            }
            for (std::size_t k = 0; k < d.drapeaux.size(); ++k) {
                std::size_t col = 4 + 2 * k;  // column of the flag, counted from 1
                // The length test comes first and also covers the index col - 2 used for the blank
                // below. For the third flag, k = 2, the digit is in column 8 and its blank in
                // column 7.
                if (l->size() < col || (*l)[col - 1] < '0' || (*l)[col - 1] > '9') {
                    return ErreurLecture{d.numero, "chiffre attendu en colonne " + std::to_string(col)};
                }
                if ((*l)[col - 2] != ' ') {
                    return ErreurLecture{d.numero, "blanc attendu en colonne " + std::to_string(col - 1)};
                }
                lu.*(d.drapeaux[k].second) = (*l)[col - 1] - '0';
            }
        }

        auto lireChamps = [&](int numero, std::string_view l,
                              const std::vector<Champ>& champs) -> std::optional<ErreurLecture> {
            for (std::size_t k = 0; k < champs.size(); ++k) {
                const Champ& c = champs[k];
                // The index still counts the constant, and the length is not tested for it: line
                // B1 may end at column 30, after B17.
                if (c.constante) continue;  // written for the stages, never read
                std::size_t premiere = 3 + 4 * k;
                // For the second value, k = 1, the field is columns 7 to 10 and the line needs at
                // least 10 characters. This test is also what keeps the substr below within the
                // line.
                if (l.size() < premiere + 3) {
                    return ErreurLecture{numero, "ligne trop courte, " + nomChamp(c) + " attendu en " +
                                                     colonnes(premiere, premiere + 3)};
                }
                std::string_view f = l.substr(premiere - 1, 4);
                if (c.texte) {
                    // The columns left of the text must be blank. D42 has a width of 2: "  -2"
                    // gives "-2", whereas " 1-2" is refused rather than cut.
                    std::string_view devant = f.substr(0, 4 - c.largeur);
                    if (devant.find_first_not_of(' ') != std::string_view::npos) {
                        return ErreurLecture{
                            numero, nomChamp(c) + " trop long en " + colonnes(premiere, premiere + 3)};
                    }
                    lu.*(c.texte) = std::string(f.substr(4 - c.largeur));
                } else {
                    auto v = entierDecimal(f);
                    if (!v) {
                        return ErreurLecture{numero, nomChamp(c) + " n'est pas un nombre entier en " +
                                                         colonnes(premiere, premiere + 3)};
                    }
                    entierDe(lu, c) = *v;
                }
            }
            return std::nullopt;
        };

        for (const auto& p : lignesParametres()) {
            if (p.numero == 17) {
                auto l = ligne(16);
                if (!l) return ErreurLecture{16, "ligne absente"};
                if (l->substr(0, 2) != "C1") return ErreurLecture{16, "« C1 » attendu en colonnes 1 et 2"};
                if (auto e = lireChamps(16, *l, {E("C11", &PlanAnalyse::C11)})) return e;
                // substr would throw on a line shorter than 6 characters; lireChamps has just
                // refused such a line, as C11 ends in column 6.
                std::string_view reste = l->substr(6);
                if (reste.substr(0, 3).find_first_not_of(' ') != std::string_view::npos) {
                    return ErreurLecture{16, "blancs attendus en colonnes 7 à 9"};
                }
                // C12 has no fixed width: it is the rest of the line, trimmed. An empty one is let
                // through here and refused by defautPlan. A leading "$" turns back into the "*"
                // that construireLignes replaced.
                std::string c12 = SansBlancs(reste);
                if (!c12.empty() && c12[0] == '$') c12[0] = '*';
                lu.C12 = c12;
            }
            auto l = ligne(p.numero);
            if (!l) return ErreurLecture{p.numero, "ligne absente"};
            if (l->substr(0, 2) != p.cle) {
                return ErreurLecture{p.numero, "« " + std::string(p.cle) + " » attendu en colonnes 1 et 2"};
            }
            if (auto e = lireChamps(p.numero, *l, p.champs)) return e;
        }

        // What is read must be writable as it stands.
        if (auto d = defautPlan(lu)) return ErreurLecture{d->ligne, d->message};
        return std::nullopt;
    };

    if (auto e = lire()) {
        LecturePlan r;
        r.etat = EtatLecture::PlanIncorrect;
        r.ligne = e->ligne;
        r.message = "Plan d'analyse incorrect à la ligne " + std::to_string(e->ligne) + " : " + e->detail;
        return r;
    }
    // The only assignment to the caller's plan, reached when nothing was at fault.
    plan = std::move(lu);
    return {};
}

LecturePlan LirePlanFichier(const std::string& chemin, PlanAnalyse& plan) {
    const fsx::FileRead contenu = fsx::read_file(chemin);
    // A path that has no file name part gets the shorter message below, since there would be
    // nothing to name.
    if (contenu.unreadable() && !fsx::file_name(chemin).empty())
        return {EtatLecture::OuvertureImpossible, 0,
                "Impossible d'ouvrir le plan d'analyse " + fsx::file_name(chemin) + " (" +
                    fsx::read_fault_reason(contenu) + ")"};
    if (!contenu.ok()) return {EtatLecture::OuvertureImpossible, 0, "Impossible d'ouvrir le plan d'analyse"};
    // A second working copy, so that the contents and the two path fields reach the caller
    // together or not at all.
    PlanAnalyse lu = plan;
    LecturePlan r = AnalyserPlan(contenu.bytes, lu);
    if (r.etat != EtatLecture::Ok) return r;
    lu.CheminPlan = chemin;
    std::size_t slash = chemin.rfind('/');
    // "/x/essai.pl" gives "essai.pl"; a path without "/" is itself the name.
    lu.FichierPlan = slash == std::string::npos ? chemin : chemin.substr(slash + 1);
    plan = std::move(lu);
    return r;
}

std::string CheminPlanTxt(std::string_view dossierCorpus) {
    return SansBlancs(dossierCorpus) + "&&_0/plan.txt";
}

std::string LireCodeTraitement(std::string_view dossierCorpus) {
    const fsx::FileRead lu = fsx::read_file(CheminPlanTxt(dossierCorpus));
    if (!lu.ok()) return "d";
    // Without an LF, find returns npos and substr takes the whole content, so a file without a
    // line end is read too.
    std::string l = lu.bytes.substr(0, lu.bytes.find('\n'));
    if (!l.empty() && l.back() == '\r') l.pop_back();
    return l;
}

bool EcrireCodeTraitement(std::string_view dossierCorpus, std::string_view code) {
    return EcrireFichierEntier(CheminPlanTxt(dossierCorpus), std::string(code) + kFinLigne);
}

// The lines carry no label, so their order is the format. C12 keeps a leading "*" here, whereas
// the plan file has "$" in its place.
std::vector<std::string> LignesInit(const PlanAnalyse& plan) {
    return {plan.DossierCorpus, plan.C12, plan.CodeTraitement, SansBlancs(plan.FichierCorpus),
            plan.CheminPlan};
}

std::string TexteInit(const PlanAnalyse& plan) {
    std::string texte;
    for (const auto& l : LignesInit(plan)) texte += l + kFinLigne;
    return texte;
}

bool EcrireInit(const std::string& chemin, const PlanAnalyse& plan) { return EcrireFichierEntier(chemin, TexteInit(plan)); }

// Moves both ends inward. For a text made only of blanks the first loop reaches fin, the second
// does not run and the result is empty.
std::string SansBlancs(std::string_view texte) {
    std::size_t debut = 0;
    std::size_t fin = texte.size();
    while (debut < fin && estBlanc(static_cast<unsigned char>(texte[debut]))) ++debut;
    while (fin > debut && estBlanc(static_cast<unsigned char>(texte[fin - 1]))) --fin;
    return std::string(texte.substr(debut, fin - debut));
}

// "essai.pl" gives 5. ".pl" has its point at position 0, so the blank rule applies and gives 3. A
// point beyond column 60 is not seen, because the name is cut first.
int LongueurNomPlanEtapes(std::string_view nomPlan) {
    nomPlan = nomPlan.substr(0, kLongueurLignePlan);
    const auto point = nomPlan.find('.');
    if (point != std::string_view::npos && point > 0) return static_cast<int>(point);
    // Blanks after the name are part of the run.
    int blancs = 0;
    for (std::size_t i = 0; i < nomPlan.size(); ++i) {
        if (nomPlan[i] != ' ') {
            blancs = 0;
        } else if (++blancs == 3) {
            // i is on the third blank, so i - 2 is the first one and equals the length before the
            // run: for "ab   c", i = 4 and the result is 2.
            return static_cast<int>(i) - 2;
        }
    }
    // A run of one or two blanks at the very end is not counted either, as the blanks that follow
    // the name would complete it to three.
    return static_cast<int>(nomPlan.size()) - blancs;
}

bool NomPlanTropCourt(std::string_view nomPlan) {
    const bool standard = nomPlan.substr(0, 2) == "P_" || nomPlan.substr(0, 2) == "p_";
    // "ab.pl" is too short with 2, "abc.pl" passes with 3, and "P_.pl" passes through its prefix.
    return !standard && LongueurNomPlanEtapes(nomPlan) <= 2;
}

bool NomPlanTropLong(std::string_view nomPlan) {
    std::string colonnes(nomPlan.substr(0, kLongueurLignePlan));
    // Padding to 60 makes the free columns visible as blanks: a name of 58 bytes leaves two and
    // passes, one of 59 leaves a single one and is refused.
    colonnes.resize(kLongueurLignePlan, ' ');
    return colonnes.find("  ") == std::string::npos;
}

std::optional<std::string> ErreurNomPlanEtapes(std::string_view fichierPlan) {
    if (NomPlanTropLong(fichierPlan)) {
        return "Le nom du plan d'analyse « " + std::string(fichierPlan) + " » compte " +
               std::to_string(fichierPlan.size()) + " octets : les programmes de l'analyse n'en lisent que " +
               std::to_string(kLongueurLignePlan - 2) + " au plus, « .pl » compris.";
    }
    if (NomPlanTropCourt(fichierPlan)) {
        return "Le nom du plan d'analyse « " + std::string(fichierPlan) +
               " » est trop court : les programmes de l'analyse veulent au moins trois caractères avant son "
               "premier point (une lettre accentuée en compte deux), ou un nom qui commence par «\u00a0P_\u00a0».";
    }
    return std::nullopt;
}

// The folder is judged before the file name, and the first reason found is returned. defautPlan
// relies on being able to call this with an empty file name to test the folder alone.
std::optional<std::string> ErreurCheminCorpus(std::string_view dossier, std::string_view fichier) {
    using namespace tvr::protocol;
    const auto coupe = [](std::string_view quoi, std::string_view v) -> std::optional<std::string> {
        if (v.find(kLineCut) != std::string_view::npos) {
            return std::string(quoi) +
                   " contient trois blancs de suite : les programmes de l'analyse le couperaient là. "
                   "Renommez-le.";
        }
        if (v.find(kAnalysisMark) != std::string_view::npos) {
            return std::string(quoi) + " contient « &&_ », la marque des dossiers d'analyse. Renommez-le.";
        }
        return std::nullopt;
    };
    if (SansBlancs(dossier).size() > kLongueurDossierCorpus) {
        return "Le chemin du dossier du corpus dépasse " + std::to_string(kLongueurDossierCorpus) +
               " caractères : le dossier d'analyse n'y tiendrait plus. Raccourcissez-le.";
    }
    if (auto m = coupe("Le chemin du dossier du corpus", dossier)) return m;
    if (auto m = coupe("Le nom du fichier corpus", fichier)) return m;
    if (is_corpus_folder_name(SansBlancs(fichier))) {
        return "Le nom du fichier corpus « " + std::string(fichier) +
               " » est celui d'un fichier que l'analyse écrit ou lit dans le dossier du corpus. "
               "Renommez le corpus.";
    }
    return std::nullopt;
}

// Reports success or failure only. EnregistrerPlan calls fsx::replace_file itself in order to
// obtain the error number for its message.
bool EcrireFichierEntier(const std::string& chemin, std::string_view contenu) {
    return fsx::replace_file(chemin, contenu);
}

namespace plan_testing {
void EchecEcriture(long n) { fsx::testing::fail_nth_replace(n); }
}  // namespace plan_testing
