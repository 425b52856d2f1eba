#include "chart_data.h"

#include "result_checks.h"

#include "file_dates.h"
#include "result_names.h"
#include "text_lines.h"
#include "treatment.h"

#include "platform/file_read.h"

#include <algorithm>
#include <map>

namespace rirazuz {

namespace {

// The number at the start of a field: leading blanks skipped, reading stops
// at the first character that is no digit; nullopt when there is no digit.
std::optional<int> nombreEnTete(std::string_view champ) {
    std::size_t i = 0;
    while (i < champ.size() && champ[i] == ' ') ++i;
    bool negatif = false;
    if (i < champ.size() && (champ[i] == '-' || champ[i] == '+')) negatif = champ[i++] == '-';
    long long valeur = 0;
    std::size_t chiffres = 0;
    for (; i < champ.size() && champ[i] >= '0' && champ[i] <= '9' && chiffres < 10; ++i, ++chiffres)
        valeur = valeur * 10 + (champ[i] - '0');
    if (chiffres == 0) return std::nullopt;
    return static_cast<int>(negatif ? -valeur : valeur);
}

std::string_view jusquAuBlanc(std::string_view texte) {
    const std::size_t p = texte.find(' ');
    return p == std::string_view::npos ? texte : texte.substr(0, p);
}

std::vector<std::string_view> mots(std::string_view ligne) {
    std::vector<std::string_view> resultat;
    std::size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && ligne[i] == ' ') ++i;
        const std::size_t debut = i;
        while (i < ligne.size() && ligne[i] != ' ') ++i;
        if (i > debut) resultat.push_back(ligne.substr(debut, i - debut));
    }
    return resultat;
}

// The lines of a text with the offset just after each one's end.
struct LigneLue {
    std::string_view texte;
    std::size_t apres = 0;
};
std::vector<LigneLue> lignesAvecPositions(std::string_view octets) {
    std::vector<LigneLue> lignes;
    std::size_t debut = 0;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if (octets[i] != '\n' && octets[i] != '\r') continue;
        const std::string_view texte = octets.substr(debut, i - debut);
        if (octets[i] == '\r' && i + 1 < octets.size() && octets[i + 1] == '\n') ++i;
        lignes.push_back({texte, i + 1});
        debut = i + 1;
    }
    if (debut < octets.size()) lignes.push_back({octets.substr(debut), octets.size()});
    return lignes;
}

ChargementGraphiques erreurFichier(const std::string& texte, const std::string& fichier = {}) {
    ChargementGraphiques c;
    c.erreur = ErreurGraphiques{ErreurGraphiques::Fichier, texte, fichier};
    return c;
}

// The start of a class block's title: " Classe n°" (the degree sign is one
// byte in the file).
constexpr std::string_view kTitreClasse = " Classe n\xB0";
constexpr std::string_view kNombreUce = " Nombre d'u.c.e.                 :";

}  // namespace

const Variable* DonneesGraphiques::variable(std::string_view nom) const {
    for (const Variable& v : listeVariables)
        if (v.nom == nom) return &v;
    return nullptr;
}

std::string nomVariable(std::string_view modalite) {
    if (!modalite.empty() && modalite.front() == '*') modalite.remove_prefix(1);
    modalite = jusquAuBlanc(modalite);
    const std::size_t p = modalite.find('_');
    return std::string(p == std::string_view::npos ? modalite : modalite.substr(0, p));
}

ChargementGraphiques lireDonneesGraphiques(std::string_view profils, std::string_view dicb,
                                           std::string_view let, int nbUce,
                                           const std::function<void(std::int64_t, std::int64_t)>& progression) {
    DonneesGraphiques d;
    d.nbUce = std::max(nbUce, 0);

    // Profile report: the header, then the u.c.e. of each class block. A
    // block goes to the class its title names: a class that was not kept has
    // no block and no u.c.e.
    const std::vector<LigneLue> lignesProfils = lignesAvecPositions(profils);
    if (lignesProfils.size() < 5) return erreurFichier("Le fichier des profils est incomplet.");
    const auto nbClasses = nombreEnTete(columns(lignesProfils[3].texte, 32, 42));
    const auto nbUceClassees = nombreEnTete(columns(lignesProfils[4].texte, 31, 41));
    if (!nbClasses || *nbClasses < 0 || !nbUceClassees)
        return erreurFichier("Le fichier des profils est illisible (nombre de classes ou d'u.c.e.).");
    if (*nbClasses > kMaxClassesGraphiques) {
        ChargementGraphiques c;
        c.erreur = ErreurGraphiques{ErreurGraphiques::TropDeClasses,
                                    "Trop de classes pour les calculs graphiques", {}};
        return c;
    }
    d.nbClasses = *nbClasses;
    d.nbUceClassees = std::max(*nbUceClassees, 0);
    d.uceParClasse.assign(static_cast<std::size_t>(d.nbClasses) + 1, 0);
    int classe = 0;
    for (std::size_t i = 5; i < lignesProfils.size(); ++i) {
        const std::string_view l = lignesProfils[i].texte;
        if (l.substr(0, kTitreClasse.size()) == kTitreClasse) {
            classe = nombreEnTete(columns(l, 11, 13)).value_or(0);
        } else if (l.substr(0, kNombreUce.size()) == kNombreUce) {
            if (classe >= 1 && classe <= d.nbClasses)
                d.uceParClasse[static_cast<std::size_t>(classe) - 1] =
                    std::max(nombreEnTete(columns(l, 35, 42)).value_or(0), 0);
            classe = 0;
            if (progression)
                progression(static_cast<std::int64_t>(lignesProfils[i].apres),
                            static_cast<std::int64_t>(profils.size()));
        }
    }
    d.uceParClasse.back() = std::max(d.nbUce - d.nbUceClassees, 0);

    // Words x classes table: the starred words are its last lines, from the
    // first one with "*" in column 15.
    const std::vector<std::string> lignesDicb = splitLines(dicb);
    std::size_t premiere = lignesDicb.size();
    for (std::size_t i = 0; i < lignesDicb.size(); ++i)
        if (lignesDicb[i].size() >= 15 && lignesDicb[i][14] == '*') {
            premiere = i;
            break;
        }
    for (std::size_t i = premiere; i < lignesDicb.size(); ++i) {
        const std::string& l = lignesDicb[i];
        if (trimBlanks(l).empty()) continue;
        Modalite m;
        m.nom = std::string(jusquAuBlanc(columns(l, 15, 34)));
        m.effectifsClasses.assign(static_cast<std::size_t>(d.nbClasses) + 1, 0);
        long long somme = 0;
        for (int c = 0; c < d.nbClasses; ++c) {
            const std::size_t debut = 35 + 5 * static_cast<std::size_t>(c);
            const int n = std::max(nombreEnTete(columns(l, debut, debut + 4)).value_or(0), 0);
            m.effectifsClasses[static_cast<std::size_t>(c)] = n;
            somme += n;
        }
        // A total too wide for its field is written as asterisks: the sum of
        // the classes is then the best count known.
        const auto effectif = nombreEnTete(columns(l, 5, 8));
        m.effectif = effectif ? *effectif : static_cast<int>(somme);
        m.effectifsClasses.back() = static_cast<int>(std::max<long long>(m.effectif - somme, 0));
        if (m.nom.empty()) continue;
        d.modalites.push_back(std::move(m));
    }

    // Variables, in the order of their first modality; consecutive
    // modalities of one variable count it once.
    for (const Modalite& m : d.modalites) {
        const std::string v = nomVariable(m.nom);
        if (d.listeVariables.empty() || d.listeVariables.back().nom != v) d.listeVariables.push_back({v, false});
    }

    // Unit file: the lines that carry each starred word, and the variables
    // of which one line carries two modalities or more.
    std::map<std::string_view, std::size_t> indexModalite;
    for (std::size_t i = 0; i < d.modalites.size(); ++i) indexModalite.emplace(d.modalites[i].nom, i);
    std::vector<int> derniereLigne(d.modalites.size(), -1);
    std::map<std::string, bool> multiple;
    const std::vector<std::string> lignesLet = splitLines(let);
    d.nbLignesLet = static_cast<int>(lignesLet.size());
    for (std::size_t n = 0; n < lignesLet.size(); ++n) {
        std::map<std::string, int> parVariable;
        for (std::string_view mot : mots(lignesLet[n])) {
            const auto trouve = indexModalite.find(mot);
            if (trouve != indexModalite.end() && derniereLigne[trouve->second] != static_cast<int>(n)) {
                derniereLigne[trouve->second] = static_cast<int>(n);
                ++d.modalites[trouve->second].nbUciAvec;
            }
            if (mot.size() > 1 && mot.front() == '*' && mot.find('_') != std::string_view::npos)
                if (++parVariable[nomVariable(mot)] == 2) multiple[nomVariable(mot)] = true;
        }
    }
    for (Modalite& m : d.modalites) m.nbUciSans = d.nbLignesLet - m.nbUciAvec;
    for (Variable& v : d.listeVariables) v.multiple = multiple.count(v.nom) > 0;

    ChargementGraphiques c;
    c.donnees = std::move(d);
    return c;
}

ChargementGraphiques ChargerGraphiques(const TraitementOuvert& t,
                                       const std::function<void(std::int64_t, std::int64_t)>& progression) {
    const std::string cheminProfils = t.fichierResultat(noms::kProfils);
    const std::string cheminDicb = t.fichierResultat(noms::kDictionnaireClasses);
    const std::string cheminLet = t.fichierResultat(noms::kUciClasses);
    std::optional<std::string> contenus[3];
    const std::string* chemins[3] = {&cheminProfils, &cheminDicb, &cheminLet};
    for (int i = 0; i < 3; ++i) {
        contenus[i] = readBytes(*chemins[i]);
        if (!contenus[i]) {
            const std::string raison = raisonLecture(*chemins[i]);
            return erreurFichier("Impossible de lire le fichier des graphiques" +
                                     (raison.empty() ? std::string() : " (" + raison + ")") + ".",
                                 *chemins[i]);
        }
    }
    const int nbUce = static_cast<int>(parseInteger(t.totalUce).value_or(0));
    ChargementGraphiques c = lireDonneesGraphiques(*contenus[0], *contenus[1], *contenus[2], nbUce, progression);
    if (c.erreur && c.erreur->genre == ErreurGraphiques::Fichier && c.erreur->fichier.empty())
        c.erreur->fichier = cheminProfils;
    if (!c.donnees) return c;
    c.donnees->dateProfils = dateTraitement(t.dossierResultats, t.identifiant);
    // The counts of a damaged table or unit list would make wrong pies (an
    // empty table would say the corpus has no variables): none is drawn.
    std::optional<std::size_t> nbUci =
        t.corpus && !t.corpus->listeUci.empty() ? std::optional<std::size_t>(t.corpus->listeUci.size()) : std::nullopt;
    // The u.c.i. of a damaged unit file (cut short, said at the opening)
    // are not a measure of the unit list: the fault is not the list's.
    if (nbUci) {
        const auto tuce = readBytes(t.fichierResultat(noms::kTableUce));
        const auto entete = tuce ? lireEnteteTableUce(*tuce) : std::nullopt;
        const auto uce = readBytes(t.fichierResultat(noms::kUce));
        if (!uce || !defautUnites(*uce, t.corpus->toutesUce.size(),
                                  entete ? std::optional<long long>(entete->uce) : std::nullopt)
                         .empty())
            nbUci.reset();
    }
    const std::pair<std::string, const std::string*> defauts[] = {
        {defautDictionnaireClasses(*contenus[1], c.donnees->nbClasses), &cheminDicb},
        {defautUciClasses(*contenus[2], nbUci), &cheminLet}};
    for (const auto& [defaut, chemin] : defauts)
        if (!defaut.empty())
            return erreurFichier("Le fichier est endommagé (" + defaut + ") : les graphiques ne peuvent pas être dessinés.",
                                 *chemin);
    return c;
}

}  // namespace rirazuz
