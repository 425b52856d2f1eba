#include "plan_list.h"

#include "corpus_info.h"
#include "main/runner/other_corpus.h"
#include "plan/plan.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <sstream>

namespace {

// Upper case of a UTF-8 name, for comparisons that ignore case.
QString majuscules(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toUpper();
}

}  // namespace

std::optional<std::vector<EntreeListePlans>> LireListePlans(const std::string& chemin) {
    const fsx::FileRead lu = fsx::read_file(chemin);
    if (!lu.ok()) return std::nullopt;
    return LignesListePlans(lu.bytes);
}

std::vector<EntreeListePlans> LignesListePlans(std::string_view octets) {
    std::vector<EntreeListePlans> liste;
    std::istringstream in{std::string(octets)};
    std::string ligne;
    while (std::getline(in, ligne)) {
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        const auto tab = ligne.find('\t');
        if (tab == std::string::npos) continue;
        liste.push_back({ligne.substr(0, tab), ligne.substr(tab + 1)});
    }
    return liste;
}

bool PlanDansListe(const std::vector<EntreeListePlans>& liste, std::string_view fichierPlan,
                   std::string_view cheminCorpus) {
    const QString plan = majuscules(fichierPlan);
    const QString corpus = majuscules(cheminCorpus);
    return std::any_of(liste.begin(), liste.end(), [&](const EntreeListePlans& e) {
        return majuscules(e.fichierPlan) == plan && majuscules(e.cheminCorpus) == corpus;
    });
}

namespace {

// The lock that every writer of the list holds from its read to its
// replacement, so that two windows or programs that write at once each
// keep the other's lines: a file beside the list, never the list itself,
// which every replacement puts anew under its name. The kernel gives it
// back when the writer closes it or dies.
class VerrouListePlans {
public:
    explicit VerrouListePlans(const std::string& cheminListe) {
        const std::string chemin = fsx::create_name(cheminListe + kSuffixeVerrouListePlans);
        fd_ = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0) return;
        // A writer holds it for a read and a write of a small file: a lock
        // held for long is a writer stuck, whose list is not waited for.
        for (int essai = 0; essai < 5000; ++essai) {
            int r;
            do r = ::flock(fd_, LOCK_EX | LOCK_NB);
            while (r != 0 && errno == EINTR);
            if (r == 0) {
                tenu_ = true;
                return;
            }
            if (errno != EWOULDBLOCK) return;
            ::usleep(2000);
        }
    }
    ~VerrouListePlans() {
        if (fd_ >= 0) ::close(fd_);
    }
    VerrouListePlans(const VerrouListePlans&) = delete;
    VerrouListePlans& operator=(const VerrouListePlans&) = delete;
    bool tenu() const { return tenu_; }

private:
    int fd_ = -1;
    bool tenu_ = false;
};

// The list's bytes without the lines of the plan `plan` (upper case), the
// other lines as they are, each ended.
std::string SansLignesDuPlan(const std::string& octets, const QString& plan) {
    std::string texte;
    std::size_t debut = 0;
    while (debut < octets.size()) {
        std::size_t fin = octets.find('\n', debut);
        fin = fin == std::string::npos ? octets.size() : fin + 1;
        std::string_view ligne(octets.data() + debut, fin - debut);
        debut = fin;
        const auto tab = ligne.find('\t');
        if (tab != std::string_view::npos && majuscules(ligne.substr(0, tab)) == plan) continue;
        texte += ligne;
        if (texte.back() != '\n') texte += "\r\n";
    }
    return texte;
}

}  // namespace

bool CreerListePlans(const std::string& cheminListe) {
    const VerrouListePlans verrou(cheminListe);
    if (!verrou.tenu()) return false;
    // Made empty only when missing: a list that another writer made
    // meanwhile keeps its lines.
    return fsx::exists(cheminListe) || fsx::replace_file(cheminListe, "");
}

Inscription InscrirePlan(const std::string& cheminListe, const std::string& fichierPlan,
                         const std::string& cheminCorpus) {
    if (!fsx::is_file(cheminListe)) return Inscription::ListeIllisible;
    const VerrouListePlans verrou(cheminListe);
    if (!verrou.tenu()) return Inscription::EcritureImpossible;
    const std::string chemin = fsx::resolve(cheminListe);
    const fsx::FileRead lu = fsx::read_file(chemin);
    if (!lu.ok()) return Inscription::ListeIllisible;
    const auto liste = LignesListePlans(lu.bytes);
    const QString plan = majuscules(fichierPlan);
    const auto lignesDuPlan = std::count_if(liste.begin(), liste.end(), [&plan](const EntreeListePlans& e) {
        return majuscules(e.fichierPlan) == plan;
    });
    if (lignesDuPlan == 1 && PlanDansListe(liste, fichierPlan, cheminCorpus)) return Inscription::DejaListee;
    const std::string nouvelle = fichierPlan + '\t' + cheminCorpus + "\r\n";
    if (lignesDuPlan == 0) {
        // A last line without its line end must not swallow the new one.
        const bool finSansLigne = !lu.bytes.empty() && lu.bytes.back() != '\n';
        return fsx::replace_file(chemin, lu.bytes + (finSansLigne ? "\r\n" : "") + nouvelle)
                   ? Inscription::Ajoutee
                   : Inscription::EcritureImpossible;
    }
    // A plan file holds one plan, of one corpus: the plan made anew under
    // that name takes the place of its earlier lines, and goes last as a
    // plan just created does. The other lines stay as they are.
    return fsx::replace_file(chemin, SansLignesDuPlan(lu.bytes, plan) + nouvelle) ? Inscription::Remplacee
                                                                                 : Inscription::EcritureImpossible;
}

bool RetirerPlan(const std::string& cheminListe, std::string_view fichierPlan) {
    if (!fsx::is_file(cheminListe)) return false;
    const VerrouListePlans verrou(cheminListe);
    if (!verrou.tenu()) return false;
    const std::string chemin = fsx::resolve(cheminListe);
    const fsx::FileRead lu = fsx::read_file(chemin);
    if (!lu.ok()) return false;
    const QString plan = majuscules(fichierPlan);
    const auto liste = LignesListePlans(lu.bytes);
    // A list without the plan's lines is left as it is, byte for byte.
    if (std::none_of(liste.begin(), liste.end(),
                     [&plan](const EntreeListePlans& e) { return majuscules(e.fichierPlan) == plan; }))
        return true;
    return fsx::replace_file(chemin, SansLignesDuPlan(lu.bytes, plan));
}

std::optional<QString> ErreurNomFichierPlan(std::string_view nom) {
    if (nom.empty()) return QString::fromUtf8("Le nom du plan d'analyse est vide");
    for (unsigned char c : nom) {
        if (c < 0x20 || c == 0x7f) {
            return QString::fromUtf8("Le nom du plan d'analyse contient un caractère de contrôle");
        }
        if (c == ' ') return QString::fromUtf8("Le nom du plan d'analyse ne doit pas contenir de blanc");
        if (c == '/' || c == '\\') {
            return QString::fromUtf8("Le nom du plan d'analyse ne doit contenir ni « / » ni « \\ »");
        }
    }
    if (nom.find("..") != std::string_view::npos) {
        return QString::fromUtf8("Le nom du plan d'analyse ne doit pas contenir « .. »");
    }
    return std::nullopt;
}

bool NomDeTrace(std::string_view nom) {
    const std::string_view prefixe = tvr::protocol::kTracePrefix;
    return nom.size() >= prefixe.size() && fsx::same_name_ignoring_case(nom.substr(0, prefixe.size()), prefixe);
}

std::optional<QString> ErreurNomPlan(std::string_view nom) {
    if (auto erreur = ErreurNomFichierPlan(nom)) return erreur;
    if (fsx::same_name_ignoring_case(nom, tvr::protocol::kBatchPlan)) {
        return QString::fromUtf8("«\u00a0%1\u00a0» est le plan des analyses sans fenêtre (tavelor-batch), qui le "
                                 "remplace à chacune d'elles : renommez ce plan.")
            .arg(QString::fromUtf8(nom.data(), static_cast<qsizetype>(nom.size())));
    }
    if (!NomDeTrace(nom)) return std::nullopt;
    const auto u8 = [](std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); };
    const QString fichier = u8(nom) + (nom.ends_with(".pl") ? QString() : QStringLiteral(".pl"));
    const QString prefixe = u8(tvr::protocol::kTracePrefix);
    // No line break inside the quotes.
    return QString::fromUtf8("Le nom du plan d'analyse ne doit pas commencer par «\u00a0%1\u00a0» : «\u00a0%2\u00a0» "
                             "est le nom du fichier de trace du plan «\u00a0%3\u00a0».")
        .arg(prefixe, fichier, fichier.mid(prefixe.size()));
}

std::string FichierTracePlan(std::string_view fichierPlan) {
    return std::string(tvr::protocol::kTracePrefix) + std::string(fichierPlan);
}

namespace {

// The corpus's name up to its last ".", made a bare file name: blanks and
// separators become "_", control characters and leading dots go, ".."
// becomes ".".
QString RadicalDuCorpus(const QString& fichierCorpus) {
    const int point = fichierCorpus.lastIndexOf('.');
    const QString radical = point < 0 ? fichierCorpus : fichierCorpus.left(point);
    QString nom;
    for (const QChar c : radical) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) continue;
        nom += c == ' ' || c == '/' || c == '\\' ? QChar('_') : c;
    }
    while (nom.contains(QStringLiteral(".."))) nom.replace(QStringLiteral(".."), QStringLiteral("."));
    while (nom.startsWith('.')) nom.remove(0, 1);
    return nom;
}

}  // namespace

QString NomPlanPropose(const QString& fichierCorpus) {
    QString nom = RadicalDuCorpus(fichierCorpus);
    if (nom.isEmpty()) return QStringLiteral("plan");
    if (RaisonPrefixePlan(fichierCorpus)) nom.prepend(QStringLiteral("P_"));
    return nom;
}

std::optional<QString> RaisonPrefixePlan(const QString& fichierCorpus) {
    const QString nom = RadicalDuCorpus(fichierCorpus);
    if (nom.isEmpty()) return std::nullopt;
    // The stages take any name that begins with "P_": a name too short for
    // them keeps the corpus's name after it.
    const std::string champ = nom.left(kLongueurNomPlan).toStdString() + ".pl";
    if (NomDeTrace(champ)) {
        return QString::fromUtf8("« P_ » ajouté : « TVR_t_ » nomme les fichiers de trace.");
    }
    if (ErreurNomPlanEtapes(champ)) {
        return QString::fromUtf8("« P_ » ajouté : trois caractères au moins avant le point.");
    }
    return std::nullopt;
}

bool PlanAResultats(const std::string& dossierCorpus) {
    // A classification counts when its profiles exist and are whole: an
    // interrupted run may have left step C or later ones mixed.
    const auto marque = tvr::run_mark::read(dossierCorpus);
    for (const char* profils : {"C2_Profp.121", "C2_Profp.111"})
        if (tvr::run_mark::fileWhole(marque, profils) && fsx::exists(dossierCorpus + "&&_0/" + profils)) return true;
    return false;
}

namespace {

// The folder holds results of a classification, and they are of the
// listed corpus: a run of another corpus of the folder (a second plan of
// it) replaced its step A, whose record names the corpus it read.
bool ResultatsDuCorpus(const std::string& cheminPlan, const std::string& dossier, const std::string& fichierCorpus) {
    if (!PlanAResultats(dossier)) return false;
    PlanAnalyse plan;
    PlanStandard(plan);
    // The plan's analysis folder ("&&_" and the digit of B11) is looked at
    // first; a plan that cannot be read is taken as the standard one.
    PlanAnalyse lu = plan;
    if (LirePlanFichier(cheminPlan, lu).etat == EtatLecture::Ok) plan = lu;
    plan.DossierCorpus = dossier;
    plan.FichierCorpus = fichierCorpus;
    plan.CheminCorpus = dossier + fichierCorpus;
    return !runner::otherCorpusInFolder(plan);
}

}  // namespace

std::vector<LigneListePlans> PlansListes(const std::string& dossierProgrammes,
                                         const std::vector<EntreeListePlans>& liste) {
    // A plan listed on several lines (a list written before a plan made
    // anew under its name took the place of its line) shows once: with the
    // corpus that its file names, else with its last line's.
    std::map<QString, std::size_t> retenue;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const QString nom = majuscules(liste[i].fichierPlan);
        const auto deja = retenue.find(nom);
        if (deja == retenue.end()) {
            retenue.emplace(nom, i);
            continue;
        }
        PlanAnalyse plan;
        const bool duFichier = LirePlanFichier(fsx::join(dossierProgrammes, liste[i].fichierPlan), plan).etat ==
                                   EtatLecture::Ok &&
                               majuscules(liste[deja->second].cheminCorpus) == majuscules(plan.CheminCorpus);
        if (!duFichier) deja->second = i;
    }
    std::vector<LigneListePlans> lignes;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const auto& e = liste[i];
        if (retenue[majuscules(e.fichierPlan)] != i) continue;
        if (ErreurNomFichierPlan(e.fichierPlan)) continue;
        const std::string chemin = fsx::join(dossierProgrammes, e.fichierPlan);
        if (!fsx::is_file(chemin)) continue;
        LigneListePlans l;
        l.fichierPlan = e.fichierPlan;
        l.nomPlan = QString::fromStdString(e.fichierPlan);
        const auto slash = e.cheminCorpus.rfind('/');
        const std::string dossier = slash == std::string::npos ? "" : e.cheminCorpus.substr(0, slash + 1);
        l.nomCorpus = QString::fromStdString(slash == std::string::npos ? e.cheminCorpus
                                                                        : e.cheminCorpus.substr(slash + 1));
        l.modification = DateModification(chemin);
        l.date = TexteDatePlan(l.modification);
        l.analyseFaite = ResultatsDuCorpus(chemin, dossier, e.cheminCorpus.substr(dossier.size()))
                             ? QStringLiteral("Oui")
                             : QStringLiteral("Non");
        lignes.push_back(std::move(l));
    }
    return lignes;
}

void TrierPlans(std::vector<LigneListePlans>& lignes, ColonneTri colonne, bool descendant) {
    auto texte = [colonne](const LigneListePlans& l) -> const QString& {
        switch (colonne) {
            case ColonneTri::NomPlan:
                return l.nomPlan;
            case ColonneTri::NomCorpus:
                return l.nomCorpus;
            case ColonneTri::AnalyseFaite:
                return l.analyseFaite;
            case ColonneTri::Date:
                break;
        }
        return l.date;
    };
    auto avant = [&](const LigneListePlans& a, const LigneListePlans& b) {
        if (colonne == ColonneTri::Date) return a.modification < b.modification;
        return texte(a).toUpper() < texte(b).toUpper();
    };
    if (descendant) {
        std::stable_sort(lignes.begin(), lignes.end(),
                         [&](const auto& a, const auto& b) { return avant(b, a); });
    } else {
        std::stable_sort(lignes.begin(), lignes.end(), avant);
    }
}
