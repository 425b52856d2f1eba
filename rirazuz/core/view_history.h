// The history of the views visited since the last return to the synthesis
// page. It records the main window's tool buttons that stand for the views;
// a move back or forth runs the stored button's command again, so that the
// view reached is always made anew.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rirazuz {

// The commands of the tool bars, numbered as their tool buttons.
enum class Commande {
    Synthese = 3,          // main window to the front
    CDH = 4,               // descending classification trees
    AFC = 5,               // factor map
    Uce = 6,               // characteristic u.c.e.
    Secteurs = 7,          // charts
    Presences = 8,         // significant presences
    CAH = 9,               // ascending classification trees
    Rapport = 10,          // summary report in the editor
    FormesCompletes = 11,  // dictionary of complete forms
    FormesReduites = 12,   // dictionary of reduced forms
    Segments = 13,         // repeated segments
    Cles = 14,             // categorical keys
    Absences = 15,         // significant absences
};

// The number of the tool button of a command ("ToolButton" + number).
inline int numeroBouton(Commande c) { return static_cast<int>(c); }

// The main-window button recorded by a view of that command, when the main
// window has one (3, 4, 5, 6, 8, 9 and 11).
bool aBoutonPrincipal(Commande c);

class HistoriqueVues {
public:
    std::vector<Commande> boutons;  // entries may repeat
    int indexCourant = 0;           // the position of the view shown
    int dernierIndex = 0;           // the position reached by the latest forward move
    bool enAvant = false;           // the next view shown advances the position

    // The main window's show: ["Synthèse"] at 0, the next view advances.
    void reinitialiser();

    // Exit rule, at every close of a view: at position 0 the history
    // restarts with ["Synthèse"]; elsewhere it is left alone.
    void sortieVue();

    // Entry rule, at every show of a view: its own main-window button (if
    // any) is appended; the position advances when enAvant, else enAvant
    // is set again.
    void entreeVue(std::optional<Commande> boutonPropre);

    // "Suivante" of a view after its show: a next entry exists and the
    // position is not the latest forward one. The factor map uses the
    // first condition alone.
    bool suivanteActive() const;
    bool suivanteActiveCarte() const;

    // "Précédente" and "Suivante": the stored button to run, if any; the
    // view that runs it must close before running it.
    std::optional<Commande> precedente();
    std::optional<Commande> suivante();

    // A view's command button: the new view is appended after the last
    // entry.
    void versLaFin();

    // "3 4 11" for tests and messages.
    std::string texte() const;
};

}  // namespace rirazuz
