/*
 * Builds the map's model from the analysis listing and the khi2 of the profile report. The listing
 * is read first, the khi2 are added to its data, and only then is everything copied into the
 * model, which stays empty when a step fails. Centres, colours, visibility and pixels are left at
 * their defaults for the view's other functions to fill.
 */
#include "factor_map.h"

#include "afc_data.h"
#include "result_names.h"
#include "treatment.h"

namespace rirazuz::carte {

namespace {
Statut statut(StatutForme s) {
    switch (s) {
        case StatutForme::Analyse:
            return Statut::Analyse;
        case StatutForme::Supplementaire:
            return Statut::Supplementaire;
        case StatutForme::Etoile:
            return Statut::Etoile;
    }
    // Reached only by a value outside the enumerators.
    return Statut::Analyse;
}
}  // namespace

void modeleDepuisDonnees(const DonneesAfc& d, ModeleCarte& m) {
    m = ModeleCarte{};
    m.nbClasses = d.nbClasses;
    m.nbColonnes = d.nbColonnes;
    m.nbAxes = d.nbAxes;
    m.points.reserve(d.listeFormes.size());
    for (const FormeAfc& f : d.listeFormes) {
        PointCarte p;
        p.libelle = f.libelle;
        // Taken before the push, so `numero` is the point's index; the lists and envelopes index
        // `points` with it.
        p.numero = static_cast<int>(m.points.size());
        p.categorie = f.categorie;
        p.statut = statut(f.statut);
        p.khi2 = f.khi2;
        p.effectifs = f.effectifs;
        p.valeurs[Coordonnees] = f.coordonnees;
        p.valeurs[Correlations] = f.correlations;
        p.valeurs[Contributions] = f.contributions;
        m.points.push_back(std::move(p));
    }
    for (const auto& v : d.valeursPropres) m.valeursPropres.push_back({v.valeur, v.pourcentage});
    m.maxi = {d.maxCoordonnees, d.maxCorrelations, d.maxContributions};
    m.mini = {d.minCoordonnees, d.minCorrelations, d.minContributions};
}

Lecture chargerModele(const TraitementOuvert& t, ModeleCarte& m, std::string* erreur,
                      const std::function<void()>& avantKhi2) {
    // Emptied first so that a failed reading does not leave the previous map's points in place.
    m = ModeleCarte{};
    LectureAfc l = LireAfc(t.fichierResultat(noms::kAfc), t.nombreClasses);
    switch (l.etat) {
        case EtatAfc::Absent:
            return Lecture::ListingIllisible;
        case EtatAfc::Illisible:
            // Points read before the fault would stand at the origin or
            // elsewhere than the analysis put them: none is shown.
            if (erreur) *erreur = l.erreur;
            return Lecture::Endommage;
        case EtatAfc::Ok:
        // A listing without factors still loads like a complete one.
        case EtatAfc::SansFacteurs:
            break;
    }
    if (!t.classes) return Lecture::ProfilIllisible;
    if (avantKhi2) avantKhi2();
    // Has to precede the copy, which takes each form's khi2 as it stands.
    ChargerKhi2Afc(l.donnees, *t.classes);
    modeleDepuisDonnees(l.donnees, m);
    return Lecture::Ok;
}

}  // namespace rirazuz::carte
