#include "treatment_list.h"

#include "class_profiles.h"
#include "file_dates.h"
#include "result_names.h"
#include "shares.h"
#include "text_lines.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/seal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace rirazuz {

const char* texteGenre(Genre g) {
    switch (g) {
        case Genre::Double:
            return "double";
        case Genre::Simple:
            return "simple";
        case Genre::Formes:
            return "formes";
        case Genre::Variable:
            return "variable";
        case Genre::Tous:
            return "tous";
    }
    return "";
}

std::optional<Genre> genreDeCode(char code) {
    switch (code) {
        case 'd':
            return Genre::Double;
        case 's':
            return Genre::Simple;
        case 'f':
            return Genre::Formes;
        case 'v':
            return Genre::Variable;
        default:
            return std::nullopt;
    }
}

const char* enteteGenre(Genre g) {
    switch (g) {
        case Genre::Double:
            return "Classifications doubles";
        case Genre::Simple:
            return "Classifications simples";
        case Genre::Formes:
            return "Tris croisés sur une forme";
        case Genre::Variable:
            return "Tris croisés sur une variable";
        case Genre::Tous:
            return "Liste des traitements";
    }
    return "";
}

const char* prefixeGenre(Genre g) {
    switch (g) {
        case Genre::Double:
            return "Classification double";
        case Genre::Simple:
            return "Classification simple";
        case Genre::Formes:
            return "Tri croisé sur une forme";
        case Genre::Variable:
            return "Tri croisé sur une variable";
        case Genre::Tous:
            return "";
    }
    return "";
}

std::vector<std::string> identifiantsClassification(Genre g) {
    std::vector<std::string> ids;
    for (int j = 1; j <= 8; ++j)
        for (int k = 1; k <= 8; ++k) {
            if (g == Genre::Double ? !(j < k) : k != j) continue;
            for (int l = 1; l <= 9; ++l)
                ids.push_back(
                    {static_cast<char>('0' + j), static_cast<char>('0' + k), static_cast<char>('0' + l)});
        }
    return ids;
}

namespace {

// A cross-sort's identifier is its word ("$lieu_", "travail"), a
// classification's three digits.
// The step whose run writes the class profiles of the treatment again: the
// step of Tvr_C2, which writes them with its table of u.c.e. by class; an
// earlier one when the seals of that table name it (the tables of step B
// it was made from written otherwise since).
char etapeQuiRefait(const std::string& dossierResultats, const std::string& identifiant) {
    const std::string table = dossierResultats + std::string(noms::kTableUce) + identifiant;
    if (!fsx::is_file(table)) return 'C';
    const std::optional<std::string> faute = io::seal::fault_of(fsx::resolve(table));
    const char etape = faute ? tvr::run_mark::stepNamedIn(cp1252::to_utf8(*faute)).value_or('C') : 'C';
    return std::min(etape, 'C');
}

bool identifiantTriCroise(std::string_view id) {
    return !(id.size() == 3 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '1' && c <= '9'; }));
}

// The identifiers of the treatments that have result files in the folder
// (file bytes), in name order.
std::set<std::string> traitementsDuDossier(const std::string& dossierResultats) {
    std::set<std::string> ids;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fsx::resolve(dossierResultats), ec), fin; !ec && it != fin;
         it.increment(ec)) {
        const std::string nom = it->path().filename().string();
        const std::string_view id = tvr::protocol::treatment_of_file(nom);
        if (!id.empty()) ids.emplace(id);
    }
    return ids;
}

}  // namespace

std::vector<std::string> identifiantsListe(const std::string& path) {
    std::vector<std::string> ids;
    const std::optional<std::string> bytes = readBytes(path);
    if (!bytes) return ids;
    std::set<std::string> vus;
    for (const std::string& line : splitLines(*bytes)) {
        if (line.empty() || !vus.insert(line).second) continue;
        ids.push_back(line);
    }
    return ids;
}

std::string suffixeResultats(const std::string& identifiant) {
    if (!identifiant.empty() && identifiant[0] == '*') return "$" + identifiant.substr(1);
    return identifiant;
}

std::string LigneTraitement::texteTraitement() const {
    if (estClassification() && identifiant.size() == 3)
        return std::string{identifiant[0], '.', identifiant[1], '.', identifiant[2]};
    return cp1252::to_utf8(identifiant);
}

std::string textePourcentage(long long classees, long long total) {
    // More classified than there are: the files are not of one analysis.
    if (total <= 0 || classees < 0 || classees > total) return "     ?";
    // Two decimals, rounded as the report and the synthesis page give the
    // share, a whole one too: the list, the Résumé and the page agree.
    char b[64];
    std::snprintf(b, sizeof b, "%5s%%", textePartDecimale(classees, total).c_str());
    return b;
}

std::optional<LigneTraitement> lireTraitement(const std::string& dossierResultats, Genre genre,
                                              const std::string& identifiant, const DatesDesRuns* dates,
                                              const std::set<std::string>* dansLeDossier) {
    const std::string profils = dossierResultats + std::string(noms::kProfils) + identifiant;
    // A profile file there but unreadable (a FIFO, a link loop) still makes
    // a row: its opening names it with its reason. A treatment whose
    // profiles alone are gone makes one too, without figures: its opening
    // says what makes it whole (profilsManquants).
    const bool absents = !fsx::exists(profils);
    if (absents) {
        const std::set<std::string> lus = dansLeDossier ? std::set<std::string>() : traitementsDuDossier(dossierResultats);
        if ((dansLeDossier ? *dansLeDossier : lus).count(identifiant) == 0) return std::nullopt;
    }
    LigneTraitement l;
    l.genre = genre;
    l.identifiant = identifiant;
    l.dateProfils = dateTraitement(dossierResultats, identifiant, dates);
    if (absents) l.etapeProfilsAbsents = etapeQuiRefait(dossierResultats, identifiant);

    // The table of u.c.e. by class: the u.c.e. recorded are the second
    // 12-column field of its first line.
    if (const auto tuce = readBytes(dossierResultats + std::string(noms::kTableUce) + identifiant)) {
        const std::vector<std::string> lines = splitLines(*tuce);
        if (!lines.empty()) l.totalUce = parseInteger(columns(lines[0], 13, 24));
    }
    // The profile file: line 4 "Nombre des classes retenues  :" and the
    // highest class number, line 5 "Statistique effectuée sur les" and the
    // classified u.c.e.; both are read whole, whatever their width. (The
    // first field of "C2_TUCE." is the highest key that occurs, which can be
    // below the number of classes.)
    if (const auto prof = readBytes(profils)) {
        const std::vector<std::string> lines = splitLines(*prof);
        if (lines.size() > 3) {
            const std::size_t colon = lines[3].find(':');
            if (colon != std::string::npos)
                if (const auto n = parseInteger(lines[3].substr(colon + 1)))
                    l.nombreClasses = static_cast<int>(*n);
        }
        if (lines.size() > 4) {
            const std::string& line = lines[4];
            const std::size_t d = line.find_first_of("0123456789");
            if (d != std::string::npos) {
                const std::size_t e = line.find_first_not_of("0123456789", d);
                l.uceClassees =
                    parseInteger(line.substr(d, e == std::string::npos ? std::string::npos : e - d));
            }
        }
    }
    // Profiles that the opening refuses (cut inside a class's block, a
    // class count that the blocks belie) give no figure to the list either,
    // in a folder without seals as in one whose seals name the fault.
    if ((l.nombreClasses || l.uceClassees) && ChargerProfilsClasses(profils).refuse()) {
        l.nombreClasses.reset();
        l.uceClassees.reset();
    }
    l.pourcentage = (l.totalUce && l.uceClassees) ? textePourcentage(*l.uceClassees, *l.totalUce)
                                                  : textePourcentage(0, 0);
    return l;
}

std::optional<std::string> profilsManquants(const std::string& dossierResultats, const LigneTraitement& ligne) {
    const std::string profils = std::string(noms::kProfils) + ligne.identifiant;
    if (fsx::exists(dossierResultats + profils)) return std::nullopt;
    const std::string nom = cp1252::to_utf8(profils);
    if (ligne.estClassification()) {
        const char etape = ligne.etapeProfilsAbsents != 0 ? ligne.etapeProfilsAbsents
                                                          : etapeQuiRefait(dossierResultats, ligne.identifiant);
        return "Le fichier « " + nom + " » de la classification " + ligne.texteTraitement() +
               " n'est plus dans le dossier d'analyse : ses résultats ne sont pas entiers. Relancez l'analyse à "
               "partir de l'étape " + std::string(1, etape) +
               " pour la refaire ; les autres traitements de ce corpus restent proposés.";
    }
    std::string mot = ligne.identifiant;
    if (!mot.empty() && mot[0] == '$') mot[0] = '*';
    return "Le fichier « " + nom + " » du tri-croisé « " + cp1252::to_utf8(mot) +
           " » n'est plus dans le dossier d'analyse : ses résultats ne sont pas entiers. Relancez ce tri-croisé "
           "pour les refaire ; les autres traitements de ce corpus restent proposés.";
}

std::optional<tvr::run_mark::Interruption> interruptionAnalyse(const std::string& dossierAnalyse) {
    if (dossierAnalyse.empty()) return std::nullopt;
    return tvr::run_mark::read(dossierAnalyse);
}

bool classificationEntiere(const std::optional<tvr::run_mark::Interruption>& mark) {
    return tvr::run_mark::stepWhole(mark, 'C') || !mark->treatment.empty();
}

bool traitementEntier(const std::optional<tvr::run_mark::Interruption>& mark, const std::string& identifiant) {
    return tvr::run_mark::stepWhole(mark, 'C') || !tvr::run_mark::concerns(*mark, identifiant) ||
           tvr::run_mark::classificationWholeAtStop(*mark);
}

std::string messageAnalyseInterrompue(const tvr::run_mark::Interruption& mark,
                                      const tvr::run_mark::SmallCorpusFacts& facts) {
    // The step to run again from is Tavelor's and the editor's: a stop
    // that found an earlier step's file missing names that step.
    return tvr::run_mark::interruptedSentence(mark) + " Ses résultats " + tvr::run_mark::resultsState(mark) +
           " et ne sont pas proposés.\n" + tvr::run_mark::restartSentence(mark, facts) + " L'analyse se relance depuis Tavelor.";
}

std::string messageAnalyseEnCours() {
    return "Une analyse de ce corpus est en cours : ses résultats ne sont pas proposés avant sa fin.\n"
           "Ouvrez-les de nouveau quand elle sera finie.";
}

std::string avisAnalyseEnCours() {
    return "Une analyse de ce corpus est en cours : ces résultats peuvent changer avant sa fin.";
}

std::vector<LigneTraitement> ScannerTraitements(const std::string& dossierResultats, Genre genre,
                                                const std::string& identifiantInitial) {
    std::vector<LigneTraitement> lignes;
    const DatesDesRuns dates(dossierResultats);
    // The lists are what the cross-sort window prepared; a cross-sort whose
    // results are in the folder is listed even when they lost its line
    // (deleted, cut, changed), as a starred word's ("$") or a form's.
    const std::vector<std::string> formes = identifiantsListe(dossierResultats + std::string(noms::kListeFormes));
    const std::vector<std::string> variables =
        identifiantsListe(dossierResultats + std::string(noms::kListeVariables));
    const std::set<std::string> dansLeDossier = traitementsDuDossier(dossierResultats);
    const auto scanner = [&](Genre g) {
        std::vector<std::string> ids;
        if (estClassificationGenre(g)) {
            ids = identifiantsClassification(g);
        } else {
            ids = g == Genre::Formes ? formes : variables;
            for (const std::string& id : dansLeDossier)
                if (identifiantTriCroise(id) && (id[0] == '$') == (g == Genre::Variable) &&
                    std::find(formes.begin(), formes.end(), id) == formes.end() &&
                    std::find(variables.begin(), variables.end(), id) == variables.end())
                    ids.push_back(id);
        }
        const std::string initial = suffixeResultats(identifiantInitial);
        for (const std::string& id : ids) {
            std::optional<LigneTraitement> l = lireTraitement(dossierResultats, g, id, &dates, &dansLeDossier);
            if (!l) continue;
            l->cocheeAvance = id == identifiantInitial || id == initial;
            lignes.push_back(std::move(*l));
        }
    };
    if (genre == Genre::Tous) {
        for (Genre g : {Genre::Double, Genre::Simple, Genre::Formes, Genre::Variable}) scanner(g);
    } else {
        scanner(genre);
    }
    return lignes;
}

namespace {

std::string texteClasses(const LigneTraitement& l) {
    // Its classes are to be made again, not unknown.
    if (l.etapeProfilsAbsents != 0) return std::string("à refaire (") + l.etapeProfilsAbsents + ")";
    if (!l.nombreClasses) return "  ? classes";
    char b[32];
    std::snprintf(b, sizeof b, "%2d classes", *l.nombreClasses);
    return b;
}

// The percentage as a number for sorting; -1 when there is none.
double valeurPourcentage(const LigneTraitement& l) {
    if (!l.totalUce || !l.uceClassees || *l.totalUce <= 0 || *l.uceClassees > *l.totalUce) return -1;
    return static_cast<double>(*l.uceClassees) / static_cast<double>(*l.totalUce);
}

}  // namespace

std::array<std::string, 6> cellulesLigne(const LigneTraitement& l, bool tous) {
    std::array<std::string, 6> c;
    c[0] = tous ? std::string(prefixeGenre(l.genre)) + "   " + l.texteTraitement() : l.texteTraitement();
    c[1] = texteClasses(l);
    c[2] = std::string(trimBlanks(l.pourcentage));
    c[3] = texteDateCourt(l.dateProfils);
    c[4] = texteHeure(l.dateProfils);
    c[5] = std::to_string(l.dateProfils);
    return c;
}

void trierLignes(std::vector<std::size_t>& ordre, const std::vector<LigneTraitement>& lignes, bool tous,
                 int colonne, int& etat) {
    const bool decroissant = etat != 2;
    etat = decroissant ? 2 : 1;
    const auto cle = [&](std::size_t i, std::size_t j) -> int {  // <0, 0, >0
        const LigneTraitement& a = lignes[i];
        const LigneTraitement& b = lignes[j];
        switch (colonne) {
            case 1: {
                const int x = a.nombreClasses.value_or(-1), y = b.nombreClasses.value_or(-1);
                return (x > y) - (x < y);
            }
            case 2: {
                const double x = valeurPourcentage(a), y = valeurPourcentage(b);
                return (x > y) - (x < y);
            }
            case 3:
                return (a.dateProfils > b.dateProfils) - (a.dateProfils < b.dateProfils);
            default: {
                const std::string x = cellulesLigne(a, tous)[static_cast<std::size_t>(colonne == 4 ? 4 : 0)];
                const std::string y = cellulesLigne(b, tous)[static_cast<std::size_t>(colonne == 4 ? 4 : 0)];
                return x.compare(y);
            }
        }
    };
    std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t i, std::size_t j) {
        const int c = cle(i, j);
        return decroissant ? c > 0 : c < 0;
    });
}

}  // namespace rirazuz
