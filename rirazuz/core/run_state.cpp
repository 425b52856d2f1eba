#include "run_state.h"

#include "treatment_list.h"

namespace rirazuz {

bool analyseEnCours(const std::string& dossierAnalyse) { return tvr::run_mark::runGoingOn(dossierAnalyse); }

EtatAnalyse etatAnalyse(const std::string& dossierAnalyse) {
    EtatAnalyse etat;
    // The lock first: a run that ends between the two reads leaves its
    // final mark (or none), which says the rest.
    etat.enCours = analyseEnCours(dossierAnalyse);
    etat.marque = interruptionAnalyse(dossierAnalyse);
    return etat;
}

ReponseListe reponseListe(const EtatAnalyse& etat, std::size_t offerts, std::size_t retenus) {
    if (offerts > 0 && classificationEntiere(etat.marque))
        return etat.enCours ? ReponseListe::ListeEnCours : ReponseListe::Liste;
    // Nothing to offer: while a run goes on its results are on their way,
    // whatever the mark withholds meanwhile.
    if (etat.enCours) return ReponseListe::BoiteEnCours;
    if (!classificationEntiere(etat.marque) || retenus > 0) return ReponseListe::BoiteInterrompue;
    return ReponseListe::BoiteAucunTraitement;
}

std::string avisAnalyseEnCoursListe() {
    return "Une analyse de ce corpus est en cours : les résultats de ces traitements peuvent changer avant sa fin.";
}

std::string avisAnalyseFinie() {
    return "L'analyse de ce corpus est finie : les résultats de cette vue ont changé depuis son ouverture.";
}

std::string raisonAnalyseEnCours() {
    return "une analyse de ce corpus est en cours et le récrit ; ouvrez-le de nouveau quand elle sera finie";
}

}  // namespace rirazuz
