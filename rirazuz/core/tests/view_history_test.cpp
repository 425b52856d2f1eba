// The view history, driven step by step as the views drive it: the worked
// examples of the history as tables of steps (the state after each step).
#include "rirazuz/core/view_history.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using rirazuz::Commande;
using rirazuz::HistoriqueVues;

// One step: a main-window opening, a view's move or a view's command, with
// the view shown at the end of it. Each view closes before the stored
// button runs (the close's exit rule sees the new position).
enum class Geste { Ouverture, Precedente, Suivante, Bouton, FermetureVue };

struct Pas {
    Geste geste;
    std::optional<Commande> vue;  // the view shown by the step (Synthese: none)
    const char* boutons;          // expected list
    int index;
    int dernier;
    bool suivante;  // "Suivante" of the view shown, by the usual rule
};

// Plays a gesture; returns the view that ends up shown.
std::optional<Commande> jouer(HistoriqueVues& h, const Pas& p) {
    std::optional<Commande> cible = p.vue;
    switch (p.geste) {
        case Geste::Ouverture:
            break;
        case Geste::Bouton:
            h.versLaFin();
            h.sortieVue();
            break;
        case Geste::Precedente:
            cible = h.precedente();
            h.sortieVue();
            break;
        case Geste::Suivante:
            cible = h.suivante();
            h.sortieVue();
            break;
        case Geste::FermetureVue:
            h.sortieVue();
            return std::nullopt;
    }
    if (cible && *cible != Commande::Synthese) h.entreeVue(*cible);
    return cible;
}

void rejouer(const std::vector<Pas>& pas) {
    HistoriqueVues h;
    h.reinitialiser();
    int n = 0;
    for (const Pas& p : pas) {
        ++n;
        const std::optional<Commande> montree = jouer(h, p);
        if (p.vue) {
            EXPECT_EQ(montree, p.vue) << "step " << n;
        }
        EXPECT_EQ(h.texte(), p.boutons) << "step " << n;
        EXPECT_EQ(h.indexCourant, p.index) << "step " << n;
        EXPECT_EQ(h.dernierIndex, p.dernier) << "step " << n;
        EXPECT_EQ(h.suivanteActive(), p.suivante) << "step " << n;
    }
}

// The CDH window, then the factor map from its tool bar, back and forth.
TEST(ViewHistory, TreeAndFactorMap) {
    HistoriqueVues h;
    h.reinitialiser();
    EXPECT_EQ(h.texte(), "3");
    rejouer({
        {Geste::Ouverture, Commande::CDH, "3 4", 1, 1, false},
        {Geste::Bouton, Commande::AFC, "3 4 5", 2, 2, false},
        {Geste::Precedente, Commande::CDH, "3 4 5 4", 1, 2, true},
        {Geste::Suivante, Commande::AFC, "3 4 5 4 5", 2, 2, false},
        {Geste::Precedente, Commande::CDH, "3 4 5 4 5 4", 1, 2, true},
        // Back to position 0: the main window comes to the front and the
        // closing of the tree view restarts the history.
        {Geste::Precedente, Commande::Synthese, "3", 0, 2, false},
    });
}

// The factor map's own rule for "Suivante": at position 2 of five entries it
// stays enabled where the usual rule disables it.
TEST(ViewHistory, FactorMapRuleForSuivante) {
    HistoriqueVues h;
    h.reinitialiser();
    h.entreeVue(Commande::CDH);
    h.versLaFin();
    h.sortieVue();
    h.entreeVue(Commande::AFC);
    h.precedente();
    h.sortieVue();
    h.entreeVue(Commande::CDH);
    h.suivante();
    h.sortieVue();
    h.entreeVue(Commande::AFC);
    EXPECT_EQ(h.texte(), "3 4 5 4 5");
    EXPECT_EQ(h.indexCourant, 2);
    EXPECT_FALSE(h.suivanteActive());
    EXPECT_TRUE(h.suivanteActiveCarte());
}

// The CDH window, the dictionary from its tool bar, back and forth.
TEST(ViewHistory, TreeAndDictionary) {
    rejouer({
        {Geste::Ouverture, Commande::CDH, "3 4", 1, 1, false},
        {Geste::Bouton, Commande::FormesCompletes, "3 4 11", 2, 2, false},
        {Geste::Precedente, Commande::CDH, "3 4 11 4", 1, 2, true},
        {Geste::Suivante, Commande::FormesCompletes, "3 4 11 4 11", 2, 2, false},
    });
}

// A view without a main-window button (the categorical keys) records
// nothing but advances the position, so that "Précédente" re-creates the
// view before it; "Suivante" then re-opens that same kind of view.
TEST(ViewHistory, ViewWithoutAButtonOfItsOwn) {
    rejouer({
        {Geste::Ouverture, Commande::Uce, "3 6", 1, 1, false},
        {Geste::Bouton, Commande::Cles, "3 6", 2, 2, false},
        {Geste::Precedente, Commande::Uce, "3 6 6", 1, 2, true},
        {Geste::Suivante, Commande::Uce, "3 6 6 6", 2, 2, false},
    });
}

TEST(ViewHistory, EdgeCases) {
    // "Précédente" from the first view goes back to the synthesis page and
    // leaves a history of one entry.
    rejouer({
        {Geste::Ouverture, Commande::Presences, "3 8", 1, 1, false},
        {Geste::Precedente, Commande::Synthese, "3", 0, 1, false},
    });
    // A close at position 0 restarts the history; elsewhere it leaves it.
    rejouer({
        {Geste::Ouverture, Commande::Presences, "3 8", 1, 1, false},
        {Geste::FermetureVue, std::nullopt, "3 8", 1, 1, false},
    });
    // "Suivante" with no next entry moves nothing.
    HistoriqueVues h;
    h.reinitialiser();
    h.entreeVue(Commande::CAH);
    EXPECT_FALSE(h.suivante());
    EXPECT_EQ(h.indexCourant, 1);
    EXPECT_FALSE(h.enAvant);
    // "Précédente" at position 0 moves nothing.
    h.reinitialiser();
    EXPECT_FALSE(h.precedente());
    EXPECT_EQ(h.indexCourant, 0);
    // A view opened from the main window's menu while a view is shown does
    // not jump to the end first: it records itself after the last entry and
    // advances the position by one from where it was.
    h.reinitialiser();
    h.entreeVue(Commande::Uce);
    h.versLaFin();
    h.sortieVue();
    h.entreeVue(Commande::AFC);
    h.precedente();
    h.sortieVue();
    h.entreeVue(Commande::Uce);  // [3 6 5 6] at 1
    h.sortieVue();
    h.entreeVue(Commande::CAH);  // from the menu
    EXPECT_EQ(h.texte(), "3 6 5 6 9");
    EXPECT_EQ(h.indexCourant, 2);
    EXPECT_EQ(h.dernierIndex, 2);
}

}  // namespace
