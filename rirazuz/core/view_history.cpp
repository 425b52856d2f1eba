/*
 * Keeps a list of visited buttons and a position in it. A move back or forth shifts the position
 * and clears enAvant, so that the view it reopens does not advance the position a second time;
 * that view's entry sets the flag again.
 */
#include "view_history.h"

namespace rirazuz {

bool aBoutonPrincipal(Commande c) {
    switch (c) {
        case Commande::Synthese:
        case Commande::CDH:
        case Commande::AFC:
        case Commande::Uce:
        case Commande::Presences:
        case Commande::CAH:
        case Commande::FormesCompletes:
            return true;
        default:
            return false;
    }
}

void HistoriqueVues::reinitialiser() {
    boutons.assign(1, Commande::Synthese);
    indexCourant = 0;
    enAvant = true;
}

void HistoriqueVues::sortieVue() {
    if (indexCourant != 0) return;
    boutons.assign(1, Commande::Synthese);
    enAvant = true;
}

void HistoriqueVues::entreeVue(std::optional<Commande> boutonPropre) {
    // Appended even after a move back: from 3 4 5 at position 2, going back to 4 gives 3 4 5 4 at
    // position 1.
    if (boutonPropre && aBoutonPrincipal(*boutonPropre)) boutons.push_back(*boutonPropre);
    if (enAvant) {
        ++indexCourant;
        dernierIndex = indexCourant;
    } else {
        enAvant = true;
    }
}

bool HistoriqueVues::suivanteActive() const {
    return indexCourant + 1 < static_cast<int>(boutons.size()) && dernierIndex != indexCourant;
}

bool HistoriqueVues::suivanteActiveCarte() const {
    return indexCourant + 1 < static_cast<int>(boutons.size());
}

std::optional<Commande> HistoriqueVues::precedente() {
    enAvant = false;
    if (indexCourant <= 0) return std::nullopt;
    --indexCourant;
    // A view without a main button advances the position but adds no entry, so the position can
    // still lie past the end here.
    if (indexCourant >= static_cast<int>(boutons.size())) return std::nullopt;
    return boutons[static_cast<std::size_t>(indexCourant)];
}

std::optional<Commande> HistoriqueVues::suivante() {
    enAvant = false;
    if (indexCourant + 1 >= static_cast<int>(boutons.size())) return std::nullopt;
    ++indexCourant;
    return boutons[static_cast<std::size_t>(indexCourant)];
}

void HistoriqueVues::versLaFin() {
    // The next forward entry then lands on the button it appends.
    indexCourant = boutons.empty() ? 0 : static_cast<int>(boutons.size()) - 1;
}

std::string HistoriqueVues::texte() const {
    std::string t;
    for (Commande c : boutons) t += (t.empty() ? "" : " ") + std::to_string(numeroBouton(c));
    return t;
}

}  // namespace rirazuz
