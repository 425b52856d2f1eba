#include "analysis_summary.h"

#include "result_lines.h"

#include "corpus/corpus_loader.h"
#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/corpus_print.h"
#include "stages/common/protocol.h"
#include "stages/common/step_a_inputs.h"

#include <algorithm>
#include <set>

namespace redigel {

namespace {

constexpr const char* kErreurFichier = "Erreur fichier";

// "n°" and "é" in the files' code page.
const std::string kClasseNo = "Classe n\xB0";
const std::string kTableauCles = "Tableau croisant classes et cl\xE9s";
const std::string kTableauKhi2 = "Tableau des chi2 (sign\xE9s)";
const std::string kTableauPartitions = "Tableau croisant les deux partitions";
const std::string kFormesAssociees = "Formes associ\xE9" "es au contexte ";

bool contient(std::string_view ligne, std::string_view motif) { return ligne.find(motif) != std::string_view::npos; }

// An identifier may only name files of the results folder: no folder part.
bool identifiantSur(const std::string& id) {
    if (id.empty() || id.find('/') != std::string::npos || id.find('\\') != std::string::npos ||
        id.find("..") != std::string::npos)
        return false;
    return std::none_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Integers written in fields of `largeur` columns from column `premiere`,
// as many as the line holds.
std::vector<int> champs(std::string_view ligne, std::size_t premiere, std::size_t largeur) {
    std::vector<int> r;
    for (std::size_t c = premiere; c + largeur - 1 <= ligne.size(); c += largeur) {
        const auto v = entier(colonnes(ligne, c, c + largeur - 1));
        if (!v) break;
        r.push_back(static_cast<int>(*v));
    }
    return r;
}

// The figure of line `index` of a vocabulary file, when the line is the
// one its label names and the figure is one; empty otherwise (a line lost
// or doubled would give another figure under the label).
const char* const kLigneUci = "u.c.i.";
std::string chiffreDeLigne(const std::vector<std::string>& lignes, std::size_t index, std::string_view libelle) {
    if (index >= lignes.size()) return {};
    const std::string_view ligne = lignes[index];
    const std::size_t deuxPoints = ligne.find(':');
    if (deuxPoints == std::string_view::npos || ligne.substr(0, deuxPoints).find(libelle) == std::string_view::npos)
        return {};
    const std::string chiffre = chiffreApresDeuxPoints(lignes, index);
    const bool lisible = !chiffre.empty() && std::all_of(chiffre.begin(), chiffre.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-';
    });
    return lisible ? chiffre : std::string();
}

// How many fields of `largeur` columns from column `premiere` hold
// anything: a field that is not a figure makes `champs` stop short of it.
std::size_t nombreDeChamps(std::string_view ligne, std::size_t premiere, std::size_t largeur) {
    std::size_t n = 0;
    for (std::size_t c = premiere; c <= ligne.size(); c += largeur)
        if (!sansBlancs(colonnes(ligne, c, c + largeur - 1)).empty()) n = (c - premiere) / largeur + 1;
    return n;
}

bool blanche(std::string_view ligne) { return sansBlancs(ligne).empty(); }

// A chi-square or a percentage of the profiles as the stage writes it:
// digits, a point and two decimals, within blanks.
bool khi2Lisible(std::string_view champ) {
    champ = sansBlancs(champ);
    const std::size_t point = champ.find('.');
    if (point == std::string_view::npos || point == 0 || champ.size() - point != 3) return false;
    const auto chiffres = [](std::string_view t) { return t.find_first_not_of("0123456789") == std::string_view::npos; };
    return chiffres(champ.substr(0, point)) && chiffres(champ.substr(point + 1));
}

// Whether the stage `programme` ended in the runs that a mark follows: the
// mark names the earliest stage whose files may be mixed, so each stage
// before it wrote its files whole.
bool etageTermine(const std::optional<tvr::run_mark::Interruption>& marque, std::string_view programme) {
    if (!marque) return true;
    for (std::size_t i = 0; i < tvr::protocol::kStages.size(); ++i)
        if (tvr::protocol::kStages[i].program == programme) return i < marque->stage;
    return false;
}

}  // namespace

int numeroDeCode(char code) {
    if (code >= 'A' && code <= 'Z') return code - 'A' + 1;
    if (code >= 'a' && code <= 'z') return code - 'a' + 27;
    if (code >= '0' && code <= '9') return code - '0' + 53;
    return 0;
}

void TAnalyse::signaler(const char* texte, const char* titre) { messages.push_back({texte, titre}); }

bool TAnalyse::etapeEntiere(std::string_view nom) const { return tvr::run_mark::fileWhole(interruption, nom); }

std::optional<std::vector<std::string>> TAnalyse::lireResultat(const std::string& chemin, bool* endommage) {
    std::string raison;
    auto lignes = lireLignes(chemin, &raison);
    if (!lignes) {
        if (!raison.empty()) {
            signalerIllisible(chemin, raison);
            *endommage = true;
        }
        return std::nullopt;
    }
    if (!finitParUneFinDeLigne(chemin)) {
        signalerEndommage(chemin);
        *endommage = true;
        return std::nullopt;
    }
    return lignes;
}

std::string phraseEtapesEntieres(const tvr::run_mark::Interruption& marque,
                                 const tvr::run_mark::SmallCorpusFacts& faits) {
    std::vector<char> entieres;
    for (const char etape : {'A', 'B', 'C', 'D'})
        if (tvr::run_mark::stepWhole(marque, etape)) entieres.push_back(etape);
    const std::string relancer = tvr::run_mark::restartSentence(marque, faits);
    if (entieres.empty())
        return "Aucune étape de cette analyse n'est entière : le résumé n'en montre aucun résultat. " + relancer;
    std::string liste;
    for (std::size_t k = 0; k < entieres.size(); ++k) {
        if (k > 0) liste += k + 1 == entieres.size() ? " et " : ", ";
        liste += entieres[k];
    }
    const char* debut = entieres.size() > 1 ? "Ce résumé ne montre que les résultats des étapes entières ("
                                            : "Ce résumé ne montre que les résultats de l'étape entière (";
    return debut + liste + "). " + relancer;
}

void TAnalyse::signalerEndommage(const std::string& chemin) {
    // One caption for every damaged file, that of the summary's file boxes.
    messages.push_back({"Le fichier « " + cp1252::to_utf8(nomAffiche(fsx::file_name(chemin))) +
                            " » est endommagé : le résumé ne montre pas ce qu'il devait contenir.",
                        kProblemeFichier});
}

void TAnalyse::signalerIllisible(const std::string& chemin, const std::string& raison) {
    messages.push_back({"Le fichier « " + cp1252::to_utf8(nomAffiche(fsx::file_name(chemin))) +
                            " » ne peut pas être lu (" + raison +
                            ") : le résumé ne montre pas ce qu'il devait contenir.",
                        kProblemeFichier});
}

std::string TAnalyse::cheminResultat(const std::string& nom) const {
    return dossierAnalyse + "&&_0/" + nom + identifiant;
}

std::string TAnalyse::cheminCorpus(const std::string& nom) const { return dossierAnalyse + nom; }

namespace {

// The corpus that the results of "&&_0" were made from when it is not the
// plan's: the name their record keeps, else (a record of an earlier
// version) the file of the folder that has the bytes step A read when the
// plan's file has not.
std::string corpusDesResultats(const std::string& dossier, const std::string& fichierCorpus) {
    const std::string resultats = dossier + "&&_0";
    std::string nom = tvr::corpus_print::nameReadByStepA(resultats);
    if (nom.empty()) {
        const std::string lu = tvr::corpus_print::readByStepA(resultats);
        if (!lu.empty() && lu != tvr::corpus_print::of(dossier + fichierCorpus))
            nom = tvr::corpus_print::fileWithPrint(dossier, lu, fichierCorpus);
    }
    return nom.empty() || fsx::same_name_ignoring_case(nom, fichierCorpus) ? std::string() : nom;
}

}  // namespace

bool TAnalyse::lirePlan() {
    nomPlan = std::string(fsx::file_name(fsx::from_windows(fichierPlan)));
    const auto lignes = lireLignes(fichierPlan);
    if (!lignes || lignes->empty()) return false;
    dossierAnalyse = fsx::from_windows(sansBlancsFinaux((*lignes)[0]));
    if (!dossierAnalyse.empty() && dossierAnalyse.back() != '/') dossierAnalyse += '/';
    if (lignes->size() > 1) fichierCorpus = sansBlancsFinaux((*lignes)[1]);
    return !dossierAnalyse.empty();
}

void TAnalyse::Creer() {
    if (!identifiant.empty() && identifiant[0] == '*') identifiant[0] = '$';
    planLu = lirePlan();
    if (!planLu) {
        if (const fsx::FileRead f = fsx::read_file(fichierPlan); f.unreadable()) {
            signalerIllisible(fichierPlan, fsx::read_fault_reason(f));
        } else {
            signaler("Erreur d'ouverture du plan ", kErreurFichier);
        }
        return;
    }
    corpusResultats = corpusDesResultats(dossierAnalyse, fichierCorpus);
    interruption = tvr::run_mark::read(dossierAnalyse);
    // Another treatment's cross-sort left this one's files as they were.
    if (interruption && !tvr::run_mark::concerns(*interruption, identifiant)) interruption.reset();
    if (interruption) faitsInterruption = tvr::run_mark::smallCorpusFactsOf(dossierAnalyse, fichierPlan);
    if (interruption)
        messages.push_back({tvr::run_mark::interruptedSentence(*interruption) + "\n" +
                                phraseEtapesEntieres(*interruption, faitsInterruption),
                            "Analyse interrompue", true});
    lireVocabulaire();
    if (!identifiantSur(identifiant)) {
        // Without a usable identifier no result file of the analysis can
        // be named: each reader says so as for a missing file.
        identifiant.clear();
    }
    lireProfils();
    charguce();
    recupseg();
    recupcle();
    recupcrois();
    if (profilsLus) recupprof();
}

void TAnalyse::lireVocabulaire() {
    bool endommage = false;
    if (etapeEntiere("A2_Mot")) {
        if (const auto a2 = lireResultat(cheminCorpus("A2_Mot"), &endommage)) {
            nbFormesDistinctes = chiffreDeLigne(*a2, 0, "formes distinctes");
            nbOccurrences = chiffreDeLigne(*a2, 1, "occurrences");
            frequenceMoyenne = chiffreDeLigne(*a2, 2, "quence moyenne");
            nbHapax = chiffreDeLigne(*a2, 3, "hapax");
            // The stage writes six lines: the four figures shown, the
            // highest frequency and a blank line. A line doubled after the
            // figures would go unseen otherwise.
            const bool sixLignes = a2->size() == 6 && !chiffreDeLigne(*a2, 4, "quence maximum").empty() &&
                                   blanche((*a2)[5]);
            if (nbFormesDistinctes.empty() || nbOccurrences.empty() || frequenceMoyenne.empty() || nbHapax.empty() ||
                !sixLignes)
                signalerEndommage(cheminCorpus("A2_Mot"));
        } else if (!endommage) {
            signaler("Erreur d'ouverture d'A2_mot", kErreurFichier);
        }
    }
    endommage = false;
    if (etapeEntiere("B1_mot")) {
        if (const auto b1 = lireResultat(dossierAnalyse + "&&_0/B1_mot", &endommage)) {
            nbFormesReduites = chiffreDeLigne(*b1, 0, "mots analys");
            nbMotsSupplementaires = chiffreDeLigne(*b1, 1, "type \"r\"");
            nbMotsEtoilesB1 = chiffreDeLigne(*b1, 3, "type \"s\"");
            nbUci = chiffreDeLigne(*b1, 6, kLigneUci);
            nbUce = chiffreDeLigne(*b1, 8, "u.c.e. s");
            if (nbFormesReduites.empty() || nbMotsSupplementaires.empty() || nbMotsEtoilesB1.empty() ||
                nbUci.empty() || nbUce.empty())
                signalerEndommage(dossierAnalyse + "&&_0/B1_mot");
        } else if (!endommage) {
            signaler("Erreur d'ouverture de B1_mot", kErreurFichier);
        }
    } else if (etapeEntiere("A2_Mot") && etageTermine(interruption, "Tvr_B1")) {
        // The count of u.c.i. is a figure of the corpus, shown with those of
        // step A; the stage that counts it writes it in "B1_mot", which a
        // run stopped later in step B left whole.
        if (const auto b1 = lireResultat(dossierAnalyse + "&&_0/B1_mot", &endommage)) {
            nbUci = chiffreDeLigne(*b1, 6, kLigneUci);
            if (nbUci.empty()) signalerEndommage(dossierAnalyse + "&&_0/B1_mot");
        }
    }
    // Shown with the whole step's figures, it is never left blank.
    if (interruption && etapeEntiere("A2_Mot") && nbUci.empty()) nbUci = "inconnu";
}

void TAnalyse::lireProfils() {
    classes.clear();
    nbClasses = 0;
    nbUceClassees = 0;
    profilsLus = false;
    if (!etapeEntiere("C2_PROFp.")) return;
    bool endommage = false;
    const auto lignes =
        identifiant.empty() ? std::nullopt : lireResultat(cheminResultat("C2_PROFp."), &endommage);
    if (!lignes) {
        if (!endommage) signaler("Erreur d'ouverture des profils", kErreurFichier);
        return;
    }
    const std::vector<std::string>& l = *lignes;
    if (l.size() > 3) nbClasses = static_cast<int>(entier(apresDeuxPoints(l[3])).value_or(0));
    if (l.size() > 4) {
        // "Statistique effectuée sur les" + count + " u.c.e. classees".
        const std::string_view s = l[4];
        const std::size_t les = s.find(" les ");
        if (les != std::string_view::npos) {
            const std::string_view reste = s.substr(les + 5);
            nbUceClassees = static_cast<int>(premierEntier(reste).value_or(0));
        }
    }
    // Each block is found by the number its title names (columns 11-13):
    // a class that was not kept has no block.
    bool coupe = false;
    long long uceDesBlocs = 0;
    for (std::size_t i = 5; i < l.size(); ++i) {
        if (!contient(l[i], kClasseNo)) continue;
        const auto numero = entier(colonnes(l[i], 11, 13));
        if (!numero || *numero < 1) continue;
        if (i + 1 >= l.size() || colonnes(l[i + 1], 1, 2) != " -") continue;
        if (i + 2 < l.size()) uceDesBlocs += premierEntier(colonnes(l[i + 2], 35, 42)).value_or(0);
        // The rows follow the column titles and an empty line.
        std::size_t r = i + 2;
        while (r < l.size() && !contient(l[r], "identification") && !contient(l[r], kClasseNo)) ++r;
        if (r >= l.size() || contient(l[r], kClasseNo)) continue;
        ++r;
        while (r < l.size() && blanche(l[r]) && l[r].size() < 2) ++r;  // the empty line
        TClasse classe;
        classe.numero = static_cast<int>(*numero);
        for (; r < l.size() && !blanche(l[r]); ++r) {
            const std::string_view row = l[r];
            const auto k = entier(colonnes(row, 8, 11));
            const auto t = entier(colonnes(row, 13, 16));
            // Every figure of a row is checked, shown or not: the rows are
            // ordered by the chi-square, and a row whose form number or
            // percentage does not read is not the stage's.
            if (!k || !t || !entier(colonnes(row, 2, 5)) || !khi2Lisible(colonnes(row, 18, 25)) ||
                !khi2Lisible(colonnes(row, 26, 33))) {
                coupe = true;
                break;
            }
            TFormes f;
            f.marque = colonnes(row, 7, 7) == "*";
            f.effectifClasse = static_cast<int>(*k);
            f.effectifTotal = static_cast<int>(*t);
            f.khi2 = std::string(colonnes(row, 26, 33));
            f.libelle = " " + sansBlancsFinaux(colonnesDepuis(row, 42));
            // Decreasing chi-square text; of two equal texts the later first.
            auto place = std::find_if(classe.formes.begin(), classe.formes.end(),
                                      [&](const TFormes& g) { return g.khi2 <= f.khi2; });
            classe.formes.insert(place, std::move(f));
        }
        // Each block closes with its count of selected words, after an
        // empty line.
        std::size_t c = r;
        while (c < l.size() && blanche(l[c])) ++c;
        if (c >= l.size() || !contient(l[c], "Nombre de mots s")) {
            coupe = true;
        } else if (premierEntier(apresDeuxPoints(l[c])) != static_cast<long long>(classe.formes.size())) {
            // It counts the block's rows: a row lost or doubled.
            coupe = true;
        }
        if (classe.numero > nbClasses) coupe = true;
        i = r - 1;
        classes.push_back(std::move(classe));
    }
    // The count is the highest class that a u.c.e. holds: without a block
    // (too few u.c.e. to be kept) that class's u.c.e. are classified ones
    // that the blocks do not count.
    const bool derniereSansBloc =
        std::none_of(classes.begin(), classes.end(), [&](const TClasse& c) { return c.numero == nbClasses; });
    if (derniereSansBloc && nbUceClassees > 0 && uceDesBlocs >= nbUceClassees) coupe = true;
    // A profile file without its count of classes or without a class, or
    // whose last block was cut short.
    if (nbClasses < 1 || classes.empty() || coupe) {
        signalerEndommage(cheminResultat("C2_PROFp."));
        classes.clear();
        nbClasses = 0;
        nbUceClassees = 0;  // a figure of a damaged file is not shown either
        return;
    }
    profilsLus = true;
}

void TAnalyse::charguce() {
    corpus.reset();
    uceLues = false;
    if (!etapeEntiere("D1_UCE.")) return;
    if (!identifiant.empty()) {
        const std::string chemin = cheminResultat("D1_UCE.");
        if (const fsx::FileRead f = fsx::check_readable(chemin); f.unreadable()) {
            signalerIllisible(chemin, fsx::read_fault_reason(f));
            return;
        }
        // A file cut short shows fewer units than the analysis made.
        if (fsx::is_file(fsx::resolve(chemin)) && !finitParUneFinDeLigne(chemin)) {
            signalerEndommage(chemin);
            return;
        }
        ChargementCorpus c = ChargerCorpus(chemin);
        if (c.corpus && c.enregistrementsIllisibles > 0) {
            signalerEndommage(chemin);
            return;
        }
        corpus = std::move(c.corpus);
    }
    if (!corpus) {
        signaler("Pour accéder aux concordances d'une forme il faut que l'étape D1 de l'analyse soit effectuée",
                 kProblemeFichier);
        return;
    }
    uceLues = true;
}

void TAnalyse::recupseg() {
    segments.clear();
    segmentsLus = false;
    if (!etapeEntiere("D2_SR.")) return;
    bool endommage = false;
    const auto lignes =
        identifiant.empty() ? std::nullopt : lireResultat(cheminResultat("D2_SR."), &endommage);
    if (!lignes) {
        if (!endommage) signaler("Erreur d'ouverture des segments répétés des classes", kProblemeFichier);
        return;
    }
    segmentsLus = true;
    for (const std::string& ligne : *lignes) {
        if (ligne.size() < 2 || ligne[1] == ' ' || ligne[1] == '*') continue;
        SegmentClasse s;
        s.classe = sansAucunBlanc(colonnes(ligne, 3, 4));
        s.frequence = sansAucunBlanc(colonnes(ligne, 5, 7));
        s.segment = sansBlancsFinaux(blancsReduits(colonnesDepuis(ligne, 8)));
        segments.push_back(std::move(s));
    }
}

void TAnalyse::recupsegtexte() {
    segmentsTexte.clear();
    if (!etapeEntiere("D2_SR")) return;
    bool endommage = false;
    const auto lignes = lireResultat(dossierAnalyse + "&&_0/D2_SR", &endommage);
    if (!lignes) {
        if (!endommage) signaler("Erreur d'ouverture des segments répétés du texte", kProblemeFichier);
        return;
    }
    for (const std::string& ligne : *lignes) {
        if (blanche(ligne)) continue;
        SegmentTexte s;
        s.frequence = sansAucunBlanc(colonnes(ligne, 3, 6));
        s.segment = sansBlancsFinaux(blancsReduits(colonnesDepuis(ligne, 7)));
        segmentsTexte.push_back(std::move(s));
    }
}

void TAnalyse::recupcle() {
    tableCles.clear();
    cles.clear();
    clesLues = false;
    const char* absent = "Pour accéder aux clés catégorielles il faut que l'étape C2 de l'analyse soit effectuée";
    if (!etapeEntiere("C2_CATG.")) return;
    bool endommage = false, vide = false;
    std::optional<std::vector<std::string>> lignes;
    if (!identifiant.empty()) {
        const std::string chemin = cheminResultat("C2_CATG.");
        std::string raison;
        lignes = lireLignes(chemin, &raison);
        if (!raison.empty()) {
            signalerIllisible(chemin, raison);
            return;
        }
        // A cross-sort ("$" identifiers) has no key to cross with its
        // classes: the stage leaves the file empty. A classification's is
        // never empty.
        vide = lignes && lignes->empty() && identifiant[0] == '$';
        if (lignes && !vide) lignes = lireResultat(chemin, &endommage);
    }
    if (!lignes) {
        if (!endommage) signaler(absent, kProblemeFichier);
        return;
    }
    const std::vector<std::string>& l = *lignes;
    // Blocks of ten classes: each block's table of counts, then its table
    // of signed chi-squares; each names its classes in its head line. The
    // file is whole when each key has both values for every class named.
    std::set<int> classesNommees;
    bool coupe = false;
    for (std::size_t i = 0; i < l.size(); ++i) {
        const bool effectifs = contient(l[i], kTableauCles);
        if (!effectifs && !contient(l[i], kTableauKhi2)) continue;
        std::size_t r = i + 1;
        while (r < l.size() && !contient(l[r], "* Classes *")) ++r;
        if (r >= l.size()) {
            coupe = true;
            break;
        }
        const std::vector<int> numeros = champs(l[r], 20, 6);
        if (numeros.size() != nombreDeChamps(l[r], 20, 6)) coupe = true;
        classesNommees.insert(numeros.begin(), numeros.end());
        while (r < l.size() && !contient(l[r], "* Poids")) ++r;
        if (r >= l.size()) coupe = true;
        ++r;
        while (r < l.size() && blanche(l[r])) ++r;
        for (; r < l.size() && !blanche(l[r]); ++r) {
            const std::string_view row = l[r];
            if (row.size() < 7 || row[6] == ' ') continue;
            const char code = row[6];
            auto cle = std::find_if(tableCles.begin(), tableCles.end(),
                                    [&](const CleClasses& c) { return c.code == code; });
            if (cle == tableCles.end()) {
                tableCles.push_back({});
                cle = std::prev(tableCles.end());
                cle->code = code;
            }
            const std::vector<int> v = champs(row, 20, 6);
            if (v.size() != numeros.size() || nombreDeChamps(row, 20, 6) != numeros.size()) coupe = true;
            for (std::size_t j = 0; j < v.size() && j < numeros.size(); ++j)
                (effectifs ? cle->effectifsClasses : cle->khi2Classes)[numeros[j]] = v[j];
        }
        i = r;
    }
    if (tableCles.empty() && !vide) coupe = true;
    for (const CleClasses& c : tableCles)
        if (c.effectifsClasses.size() != classesNommees.size() || c.khi2Classes.size() != classesNommees.size())
            coupe = true;
    if (coupe) {
        signalerEndommage(cheminResultat("C2_CATG."));
        tableCles.clear();
        return;
    }
    clesLues = true;

    // The keys that step A applied, as it noted them, rather than those of
    // the corpus folder, which the keys editor may have changed since; an
    // analysis whose step A left no note is told by the corpus folder's.
    namespace inputs = tvr::step_a_inputs;
    const inputs::Record appliquees = inputs::read(dossierAnalyse + "&&_0", inputs::kKeys);
    const std::string liste =
        appliquees.state == inputs::Record::Absent ? cheminCorpus("Tvr_cle") : dossierAnalyse + "&&_0/" + std::string(inputs::kKeys);
    std::string raison;
    const auto cle = appliquees.state == inputs::Record::Whole
                         ? std::optional<std::vector<std::string>>(decouperLignes(appliquees.content))
                         : appliquees.state == inputs::Record::Damaged ? std::nullopt : lireLignes(liste, &raison);
    if (appliquees.state == inputs::Record::Damaged) {
        if (appliquees.unreadable.empty()) signalerEndommage(liste);
        else signalerIllisible(liste, appliquees.unreadable);
        clesLues = false;
        return;
    }
    if (!cle) {
        if (raison.empty()) {
            signaler(absent, kProblemeFichier);
        } else {
            signalerIllisible(liste, raison);
        }
        return;
    }
    // The key list is whole when each line is "<code> <status digit>
    // <label>" up to its closing "$" line (written without a line end),
    // names each key once and names every key of the tables: a list cut
    // short, emptied or with a line lost or changed would show too few
    // categories or tables without their labels.
    std::vector<TCles> lues;
    bool entiere = true;
    bool fermee = false;
    for (const std::string& ligne : *cle) {
        if (!ligne.empty() && ligne[0] == '$') {
            fermee = true;
            break;
        }
        const bool lisible = ligne.size() >= 5 && ligne[1] == ' ' && ligne[2] >= '0' && ligne[2] <= '9' &&
                             ligne[3] == ' ';
        const bool nouvelle =
            std::none_of(lues.begin(), lues.end(), [&](const TCles& c) { return !ligne.empty() && c.code == ligne[0]; });
        if (!lisible || !nouvelle) {
            entiere = false;
            break;
        }
        TCles c;
        c.code = ligne[0];
        c.statut = ligne[2];
        c.libelle = std::string(colonnesDepuis(ligne, 4));
        lues.push_back(std::move(c));
    }
    for (const CleClasses& t : tableCles)
        if (std::none_of(lues.begin(), lues.end(), [&](const TCles& c) { return c.code == t.code; }))
            entiere = false;
    if (!fermee || !entiere) {
        signalerEndommage(liste);
        clesLues = false;  // no list of categories rather than part of it
        return;
    }
    for (CleClasses& t : tableCles)
        for (const TCles& c : lues)
            if (t.code == c.code) t.libelle = c.libelle;
    cles = std::move(lues);
}

void TAnalyse::recupcrois() {
    croisement = {};
    croisementLu = false;
    // Only a classification crosses two partitions: a cross-sort (its
    // identifier a word, not three digits) has no crossing to ask for.
    if (!identifiant.empty() && (identifiant[0] < '1' || identifiant[0] > '9')) return;
    if (!etapeEntiere("C_Crois.")) return;
    bool endommage = false;
    const auto lignes =
        identifiant.empty() ? std::nullopt : lireResultat(cheminResultat("C_Crois."), &endommage);
    if (!lignes) {
        if (!endommage)
            signaler("Pour accéder aux croisements il faut que l'étape C de l'analyse soit effectuée",
                     kProblemeFichier);
        return;
    }
    const std::vector<std::string>& l = *lignes;
    TCroisement& t = croisement;
    // Blocks of ten columns, each with every row: the counts of each block,
    // then the signed chi-squares of each block. The file is whole when
    // both tables have every cell of every row and column named.
    bool coupe = false;
    std::size_t cellulesLues[2] = {0, 0};
    for (std::size_t i = 0; i < l.size(); ++i) {
        // The total of the tables: " 491 u.c.e classées sur   712 soit ...".
        if (t.nbUceClassees == 0 && contient(l[i], "u.c.e class") && contient(l[i], " sur "))
            t.nbUceClassees = static_cast<int>(premierEntier(l[i]).value_or(0));
        const bool effectifs = contient(l[i], kTableauPartitions);
        if (!effectifs && !contient(l[i], kTableauKhi2)) continue;
        std::size_t r = i + 1;
        while (r < l.size() && !contient(l[r], "classe  *")) ++r;
        if (r >= l.size()) {
            coupe = true;
            break;
        }
        const std::size_t tete = r;
        const std::vector<int> numeros = champs(l[tete], 12, 5);
        while (r < l.size() && !contient(l[r], "poids *")) ++r;
        if (r >= l.size()) {
            coupe = true;
            break;
        }
        const std::vector<int> poids = champs(l[r], 12, 5);
        // Every field of the head line and of the weights is a figure: a
        // field that is not would end the block's columns early.
        if (numeros.size() != nombreDeChamps(l[tete], 12, 5) || poids.size() != numeros.size()) {
            coupe = true;
            break;
        }
        // Where this block's columns go in the whole table.
        std::vector<std::size_t> place;
        for (std::size_t j = 0; j < numeros.size(); ++j) {
            auto at = std::find(t.classesColonnes.begin(), t.classesColonnes.end(), numeros[j]);
            if (at == t.classesColonnes.end()) {
                t.classesColonnes.push_back(numeros[j]);
                t.poidsColonnes.push_back(poids[j]);
                at = std::prev(t.classesColonnes.end());
            }
            place.push_back(static_cast<std::size_t>(at - t.classesColonnes.begin()));
        }
        ++r;
        while (r < l.size() && blanche(l[r])) ++r;
        auto& table = effectifs ? t.effectifs : t.khi2Signes;
        for (; r < l.size() && !blanche(l[r]); ++r) {
            const auto classe = entier(colonnes(l[r], 2, 4));
            const auto poidsLigne = entier(colonnes(l[r], 5, 9));
            if (!classe || !poidsLigne) {
                coupe = true;
                break;
            }
            auto at = std::find(t.classesLignes.begin(), t.classesLignes.end(), static_cast<int>(*classe));
            if (at == t.classesLignes.end()) {
                t.classesLignes.push_back(static_cast<int>(*classe));
                t.poidsLignes.push_back(static_cast<int>(*poidsLigne));
                at = std::prev(t.classesLignes.end());
            }
            const auto ligne = static_cast<std::size_t>(at - t.classesLignes.begin());
            if (table.size() <= ligne) table.resize(ligne + 1);
            const std::vector<int> v = champs(l[r], 12, 5);
            if (v.size() != place.size() || nombreDeChamps(l[r], 12, 5) != place.size()) coupe = true;
            cellulesLues[effectifs ? 0 : 1] += std::min(v.size(), place.size());
            for (std::size_t j = 0; j < v.size() && j < place.size(); ++j) {
                if (table[ligne].size() <= place[j]) table[ligne].resize(place[j] + 1, 0);
                table[ligne][place[j]] = v[j];
            }
        }
        i = r;
    }
    const std::size_t cellules = t.classesLignes.size() * t.classesColonnes.size();
    if (cellules == 0 || coupe || cellulesLues[0] != cellules || cellulesLues[1] != cellules) {
        signalerEndommage(cheminResultat("C_Crois."));
        croisement = {};
        return;
    }
    croisementLu = true;
    // Every row as wide as the columns read.
    for (auto* table : {&t.effectifs, &t.khi2Signes}) {
        table->resize(t.classesLignes.size());
        for (auto& row : *table) row.resize(t.classesColonnes.size(), 0);
    }
}

void TAnalyse::recupprof() {
    if (!etapeEntiere("D1_Prof.")) return;
    bool endommage = false;
    const auto lignes =
        identifiant.empty() ? std::nullopt : lireResultat(cheminResultat("D1_Prof."), &endommage);
    if (!lignes) {
        if (!endommage)
            signaler("Pour accéder aux profils il faut que l'étape D1 de l'analyse soit effectuée", kProblemeFichier);
        return;
    }
    const std::vector<std::string>& l = *lignes;
    TClasse* classe = nullptr;
    // Every line is one the stage writes: its headings (lines that begin
    // with a blank, before the first class), a blank or dash line around a
    // class's title, the title, an entry or the rest of a long one. Any other
    // (a title re-encoded, bytes overwritten) drops forms, and is said.
    bool section = false;
    bool etrangere = false;
    const auto controle = [](std::string_view t) {
        return std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
    };
    for (std::size_t i = 0; i < l.size(); ++i) {
        const std::string_view ligne = l[i];
        const std::string_view nue = sansBlancs(ligne);
        if (controle(ligne)) {
            etrangere = true;
            continue;
        }
        if (nue.empty() || nue.find_first_not_of('-') == std::string_view::npos) continue;
        if (contient(ligne, kFormesAssociees)) {
            section = true;
            // The section of the class whose code ends the title.
            const std::string titre = sansBlancsFinaux(ligne);
            const int numero = titre.empty() ? 0 : numeroDeCode(titre.back());
            auto c = std::find_if(classes.begin(), classes.end(),
                                  [&](const TClasse& k) { return k.numero == numero; });
            classe = c == classes.end() ? nullptr : &*c;
            continue;
        }
        // An entry: class code, key digit, blank, the reduced form, " : "
        // and its complete forms; a long entry goes on over lines that
        // begin with one blank.
        const bool entree = ligne.size() >= 4 && ligne[0] != ' ' && ligne[1] != ' ' && ligne[2] == ' ' &&
                            contient(ligne.substr(3), " :");
        if (!section && !entree && ligne.front() == ' ') continue;  // a heading
        if (!entree || !section) {
            // The rest of a long entry is read with its entry.
            etrangere = true;
            continue;
        }
        if (!classe) continue;
        const std::size_t sep = ligne.find(" : ", 3);
        if (sep == std::string_view::npos) continue;
        const std::string forme = std::string(sansBlancs(ligne.substr(2, sep - 2)));
        std::string associees = sansBlancsFinaux(ligne.substr(sep));
        while (i + 1 < l.size() && l[i + 1].size() > 1 && l[i + 1][0] == ' ' && l[i + 1][1] != ' ') {
            // The writer closed the cut line with ";": the list goes on.
            if (!associees.empty() && associees.back() == ';') associees.back() = ',';
            associees += sansBlancsFinaux(l[++i]);
            if (controle(l[i])) etrangere = true;
        }
        for (TFormes& f : classe->formes) {
            if (sansBlancs(f.libelle) == forme) {
                f.formesAssociees = associees;
                break;
            }
        }
    }
    if (etrangere) signalerEndommage(cheminResultat("D1_Prof."));
}

}  // namespace redigel
