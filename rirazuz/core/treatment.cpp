#include "treatment.h"

#include "stages/common/corpus_print.h"

#include "file_dates.h"
#include "init_file.h"
#include "result_names.h"
#include "text_lines.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/seal.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

std::string TraitementOuvert::fichierResultat(std::string_view prefixe) const {
    return dossierResultats + std::string(prefixe) + identifiant;
}

std::string TraitementOuvert::texteTraitement() const {
    rirazuz::LigneTraitement l;
    l.genre = genre;
    l.identifiant = identifiant;
    return l.texteTraitement();
}

const std::vector<const TUce*>& TraitementOuvert::toutesUce() const {
    static const std::vector<const TUce*> aucune;
    return corpus ? corpus->toutesUce : aucune;
}

namespace rirazuz {

void fixerDossiers(TraitementOuvert& t, const std::string& dossierAnalyse) {
    if (dossierAnalyse.empty()) return;
    t.dossierAnalyse = withTrailingSlash(fsx::from_windows(dossierAnalyse));
    t.dossierResultats = t.dossierAnalyse + std::string(noms::kDossierResultats);
}

void ouvrirLigne(TraitementOuvert& t, const LigneTraitement& ligne) {
    t.identifiant = ligne.identifiant;
    t.genre = ligne.genre;
    t.estClassification = ligne.estClassification();
    t.fichierProfils = t.fichierResultat(noms::kProfils);
    t.fichierAntiProfils = t.fichierResultat(noms::kAntiProfils);
    t.nombreClasses = ligne.nombreClasses.value_or(0);
    t.totalUce = ligne.totalUce ? alignerDroite(std::to_string(*ligne.totalUce)) : std::string();
    t.uceClassees = ligne.uceClassees ? alignerDroite(std::to_string(*ligne.uceClassees)) : std::string();
    t.dateProfils = ligne.dateProfils;
    t.textePourcentage = "Pourcentage des UCE classées : " + std::string(trimBlanks(ligne.pourcentage));
}

EtatVues ActiverVues(const TraitementOuvert& t) {
    // A folder or an unreadable file under the name is there: its view says
    // why it cannot show it.
    const auto existe = [&](std::string_view prefixe) { return fsx::exists(t.fichierResultat(prefixe)); };
    const auto existeCorpus = [&](std::string_view nom) {
        return fsx::exists(t.dossierAnalyse + std::string(nom));
    };
    EtatVues e;
    e.presences = fsx::exists(t.fichierProfils);
    e.absences = fsx::exists(t.fichierAntiProfils);
    e.cles = existe(noms::kCles);
    e.uce = existe(noms::kUce);
    e.segments =
        existe(noms::kSegments) && fsx::exists(t.dossierResultats + std::string(noms::kSegmentsTexte));
    e.afc = existe(noms::kAfc);
    e.cdh = e.uce && t.estClassification && t.genre != Genre::Formes && t.genre != Genre::Variable;
    e.cah = existe(noms::kCah);
    e.secteurs = e.presences && existe(noms::kDictionnaireClasses) && existe(noms::kUciClasses);
    e.formesCompletes = existeCorpus(noms::kDictionnaire);
    e.formesReduites = existeCorpus(noms::kDictionnaireReduit);
    e.texte = !t.fichierCorpus.empty() && existeCorpus(t.fichierCorpus);
    if (!e.afc) e.sansAfc = raisonSansAfc(t.dossierAnalyse, t.identifiant);
    return e;
}

std::string raisonSansAfc(const std::string& dossierAnalyse, const std::string& identifiant) {
    const std::optional<std::string> octets =
        readBytes(fsx::join(dossierAnalyse, std::string(tvr::protocol::results::kReportRuns)));
    if (!octets) return {};
    // The heading of the factor analysis of each run of the treatment: what
    // follows the last one tells of the files there now.
    const std::string entete = "A.F.C. du tableau C2_DICB." + identifiant;
    std::string montre = identifiant;
    if (!montre.empty() && montre[0] == '$') montre[0] = '*';
    const std::string ouverture = std::string(tvr::protocol::kNoFactorMapOpening) + montre + " :";
    std::string raison;
    for (const std::string& ligne : splitLines(*octets)) {
        const std::string_view l = trimBlanks(ligne);
        if (l.size() >= entete.size() && l.substr(l.size() - entete.size()) == entete)
            raison.clear();
        else if (l.rfind(ouverture, 0) == 0)
            raison = cp1252::to_utf8(std::string(l));
    }
    return raison;
}

std::vector<std::string_view> fichiersDeVue(Commande c) {
    using namespace noms;
    switch (c) {
        case Commande::CDH:
            return {kProfils, kDendrogramme};
        case Commande::AFC:
            return {kAfc, kProfils};
        case Commande::Uce:
            return {kProfils, kUce};
        case Commande::Secteurs:
            return {kProfils, kDictionnaireClasses, kUciClasses};
        case Commande::Presences:
            return {kProfils, kDictionnaire, kUce};
        case Commande::Absences:
            return {kAntiProfils, kDictionnaire, kUce};
        case Commande::CAH:
            return {kCah, kProfils, kDictionnaire, kUce};
        case Commande::FormesCompletes:
            return {kDictionnaire, kUce};
        case Commande::FormesReduites:
            return {kDictionnaireReduit, kDictionnaire, kUce};
        case Commande::Segments:
            return {kSegments, kSegmentsTexte};
        case Commande::Cles:
            return {kCles, kListeCles};
        case Commande::Synthese:
        case Commande::Rapport:
            break;
    }
    return {};
}

std::string avisInterruption(const TraitementOuvert& t, Commande c) {
    if (!t.interruption || !tvr::run_mark::concerns(*t.interruption, t.identifiant)) return {};
    // A treatment's file by its whole name: the mark may leave that
    // treatment's classes whole and its later files not.
    for (std::string_view f : fichiersDeVue(c))
        if (!tvr::run_mark::fileWhole(t.interruption,
                                      f.ends_with('.') ? fsx::file_name(t.fichierResultat(f)) : std::string(f))) {
            tvr::run_mark::SmallCorpusFacts facts = tvr::run_mark::smallCorpusFactsOf(t.dossierAnalyse, t.fichierPlan);
            // What the seals say of the plan's own treatment is not said of another one.
            if (facts.treatment != t.identifiant) facts.sealsFrom.reset();
            return tvr::run_mark::interruptedResultsNotice(*t.interruption, facts);
        }
    return {};
}

namespace {

// The prints of the files read so far, by path, with the size and date
// they had then: a file not written since is not read again at each
// command of a view.
struct ContenuConnu {
    std::int64_t taille = 0;
    std::int64_t modification = 0;
    std::uint64_t contenu = 0;
};

std::optional<std::uint64_t> contenuFichier(const std::string& chemin, std::int64_t taille,
                                            std::int64_t modification) {
    static std::mutex garde;
    static std::map<std::string, ContenuConnu> connus;
    {
        const std::lock_guard<std::mutex> verrou(garde);
        const auto it = connus.find(chemin);
        if (it != connus.end() && it->second.taille == taille && it->second.modification == modification)
            return it->second.contenu;
    }
    std::int64_t lue = 0;
    std::uint64_t contenu = 0;
    // Read while a stage writes it, its bytes are not those of its size:
    // no print, the date judges.
    if (!io::seal::hash_file(chemin, lue, contenu) || lue != taille) return std::nullopt;
    const std::lock_guard<std::mutex> verrou(garde);
    connus[chemin] = {taille, modification, contenu};
    return contenu;
}

EmpreinteTraitement empreinteFichiers(const TraitementOuvert& t, const std::vector<std::string_view>& noms) {
    EmpreinteTraitement e;
    for (std::string_view n : noms) {
        // A result file ends with "." and the identifier; the segments'
        // text lies beside them; the others lie in the corpus folder.
        const std::string chemin = n.ends_with('.')            ? t.fichierResultat(n)
                                   : n == noms::kSegmentsTexte ? t.dossierResultats + std::string(n)
                                                               : t.dossierAnalyse + std::string(n);
        EmpreinteFichier f;
        f.fichier = chemin;
        std::error_code ec;
        const std::filesystem::path p = fsx::resolve(chemin);
        f.present = std::filesystem::is_regular_file(p, ec) && !fsx::check_readable(chemin).unreadable();
        if (f.present) {
            const auto taille = std::filesystem::file_size(p, ec);
            f.taille = ec ? -1 : static_cast<std::int64_t>(taille);
            const auto date = std::filesystem::last_write_time(p, ec);
            f.modification = ec ? -1 : static_cast<std::int64_t>(date.time_since_epoch().count());
            if (f.taille >= 0 && f.modification != -1)
                f.contenu = contenuFichier(chemin, f.taille, f.modification);
        }
        e.push_back(std::move(f));
    }
    return e;
}

void ajouterNom(std::vector<std::string_view>& noms, std::string_view n) {
    if (std::find(noms.begin(), noms.end(), n) == noms.end()) noms.push_back(n);
}

}  // namespace

EmpreinteTraitement empreinteTraitement(const TraitementOuvert& t) {
    // Every file that a view reads, and those that the opening alone reads.
    std::vector<std::string_view> noms{noms::kProfils, noms::kTableUce, noms::kDendrogramme};
    for (Commande c : {Commande::CDH, Commande::AFC, Commande::Uce, Commande::Secteurs, Commande::Presences,
                       Commande::Absences, Commande::CAH, Commande::FormesCompletes, Commande::FormesReduites,
                       Commande::Segments, Commande::Cles})
        for (std::string_view n : fichiersDeVue(c)) ajouterNom(noms, n);
    return empreinteFichiers(t, noms);
}

EmpreinteTraitement empreinteTraitement(const TraitementOuvert& t, Commande vue) {
    // The class records and the u.c.e. count that the opening read stand
    // in every view (its classes, its tabs, its shares).
    std::vector<std::string_view> noms{noms::kProfils, noms::kTableUce};
    for (std::string_view n : fichiersDeVue(vue)) ajouterNom(noms, n);
    return empreinteFichiers(t, noms);
}

namespace {

// Whether the file at `i` of `maintenant` is not what `avant` knew of it.
bool fichierChange(const EmpreinteTraitement& avant, const EmpreinteTraitement& maintenant, std::size_t i) {
    const EmpreinteFichier& f = maintenant[i];
    if (!f.present) return false;
    if (i >= avant.size() || avant[i].fichier != f.fichier) return true;
    const EmpreinteFichier& a = avant[i];
    if (!a.present && !a.vu) return true;
    if (a.present && a.taille == f.taille && a.modification == f.modification) return false;
    // Written again, or put back: its bytes say whether it changed, when
    // both are known.
    return !a.contenu || !f.contenu || a.taille != f.taille || *a.contenu != *f.contenu;
}

// Whether the stages seal the file where it lies: its name is one they
// seal and its corpus folder holds their table.
bool fichierScelle(const std::string& chemin) {
    const io::seal::Place lieu = io::seal::place_of(fsx::resolve(chemin));
    return io::seal::is_sealed_name(lieu.name) &&
           fsx::exists(lieu.root + std::string(tvr::protocol::results::kSeals));
}

}  // namespace

bool resultatsReecrits(const EmpreinteTraitement& avant, const EmpreinteTraitement& maintenant) {
    for (std::size_t i = 0; i < maintenant.size(); ++i)
        if (fichierChange(avant, maintenant, i)) return true;
    return false;
}

EmpreinteTraitement empreinteSuivie(const EmpreinteTraitement& avant, const EmpreinteTraitement& maintenant) {
    EmpreinteTraitement e = maintenant;
    for (std::size_t i = 0; i < e.size() && i < avant.size(); ++i) {
        if (avant[i].fichier != e[i].fichier) continue;
        if (e[i].present) {
            // Damage is not what the treatment was opened with.
            if (fichierChange(avant, maintenant, i) && !refusSceau(e[i].fichier).empty()) e[i] = avant[i];
            continue;
        }
        if (!avant[i].present && !avant[i].vu) continue;
        e[i] = avant[i];
        e[i].present = false;
        e[i].vu = true;
    }
    return e;
}

ChangementResultats changementResultats(const EmpreinteTraitement& avant, const EmpreinteTraitement& maintenant) {
    ChangementResultats c;
    bool refaits = false;
    bool changes = false;
    for (std::size_t i = 0; i < maintenant.size(); ++i) {
        if (!fichierChange(avant, maintenant, i)) continue;
        const std::string& chemin = maintenant[i].fichier;
        if (std::string refus = refusSceau(chemin); !refus.empty()) {
            if (c.fichier.empty()) {
                c.fichier = chemin;
                c.refus = std::move(refus);
            }
            continue;
        }
        (fichierScelle(chemin) ? refaits : changes) = true;
    }
    // A run makes the treatment's results another's, whatever else changed.
    if (refaits)
        c.genre = ChangementResultats::Genre::Refaits;
    else if (!c.fichier.empty())
        c.genre = ChangementResultats::Genre::Endommages;
    else if (changes)
        c.genre = ChangementResultats::Genre::Changes;
    return c;
}

std::string texteTailleCorpus(std::int64_t octets) {
    char b[64];
    if (octets < 1024) {
        std::snprintf(b, sizeof b, "%lld Octets", static_cast<long long>(octets));
    } else if (octets < 1048576) {
        std::snprintf(b, sizeof b, "%lld Ko", static_cast<long long>(octets / 1024));
    } else {
        // The megabytes as a real, so that the two decimals mean something.
        std::snprintf(b, sizeof b, "%.2f Mo", static_cast<double>(octets) / 1048576.0);
    }
    return b;
}

std::string corpusDesResultats(const TraitementOuvert& t) {
    const std::string lu = tvr::corpus_print::readByStepA(t.dossierResultats);
    std::string nom = tvr::corpus_print::nameReadByStepA(t.dossierResultats);
    // A record made before names were kept: the results are another file's
    // when that file has the bytes step A read and the plan's corpus has
    // not (a corpus saved since is still the plan's).
    if (nom.empty() && !lu.empty() && lu != tvr::corpus_print::of(t.dossierAnalyse + t.fichierCorpus))
        nom = tvr::corpus_print::fileWithPrint(t.dossierAnalyse, lu, t.fichierCorpus);
    return nom.empty() || fsx::same_name_ignoring_case(nom, t.fichierCorpus) ? t.fichierCorpus : nom;
}

std::string texteEnteteCorpus(const TraitementOuvert& t) {
    // The results name the corpus they were made from: another corpus of
    // the folder may have replaced the plan's.
    const std::string nom = corpusDesResultats(t);
    const bool autre = !fsx::same_name_ignoring_case(nom, t.fichierCorpus);
    const std::string corpus = t.dossierAnalyse + nom;
    const std::optional<std::int64_t> taille = fileSize(corpus);
    const std::string lu = tvr::corpus_print::readByStepA(t.dossierResultats);
    const std::optional<std::int64_t> avant = tvr::corpus_print::size(lu);
    std::string texteTaille = taille ? texteTailleCorpus(*taille) : "?";
    // The results describe the text that step A read: a corpus saved since
    // is said, beside the size of the text they describe; one no longer
    // there, by the size of that text.
    if (taille && avant && lu != tvr::corpus_print::of(corpus))
        texteTaille = texteTailleCorpus(*avant) + " (modifié depuis : " + texteTaille + ")";
    else if (!taille && avant && autre)
        texteTaille = texteTailleCorpus(*avant);
    return "Corpus : " + nom + "; taille : " + texteTaille +
           "; analyse faite le : " + texteDateLong(dateTraitement(t.dossierResultats, t.identifiant));
}

std::string texteDendroParDefaut() {
    std::string echelle(17, ' ');
    for (int i = 0; i < 10; ++i) echelle += "----|";
    const std::string branche = "|" + std::string(48, '-') + "+";
    const std::string lignes[] = {"",
                                  "",
                                  echelle,
                                  "  ",
                                  " Cl. 1 (  00uce) " + branche,
                                  std::string(66, ' ') + "+",
                                  " Cl. 2 (  00uce) " + branche,
                                  "",
                                  ""};
    std::string texte;
    for (const std::string& l : lignes) texte += l + "\r\n";
    return texte;
}

bool EcrireDendroParDefaut(const TraitementOuvert& t) {
    return fsx::replace_file(t.fichierResultat(noms::kDendrogramme), texteDendroParDefaut());
}

TextesResume textesResume(const TraitementOuvert& t) {
    TextesResume r;
    r.titre = "Resume " + t.dossierAnalyse;
    r.traitement = t.texteTraitement();
    switch (t.genre) {
        case Genre::Double:
            r.type = "dendrogrammes de la classification double";
            break;
        case Genre::Simple:
            r.type = "dendrogramme de la Classification simple";
            break;
        case Genre::Formes:
            r.type = "tri croisé sur une forme";
            break;
        case Genre::Variable:
            r.type = "tri croisé sur une variable";
            break;
        case Genre::Tous:
            break;
    }
    r.date = "Du " + texteDateLong(dateTraitement(t.dossierResultats, t.identifiant));
    r.pourcentage = t.textePourcentage;
    return r;
}

}  // namespace rirazuz
