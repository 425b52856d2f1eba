// The tool bar that every view repeats: the main window's buttons, with
// "Précédente" and "Suivante" walking the view history and the others
// asking the main window for their command. It also carries the two history
// rules that every view applies: on its show (entree) and on its close
// (sortie). A view never opens another view itself, and after asking for a
// command it touches nothing of itself: the command may delete it (views are
// deleted later, by the event loop, so the running handler stays safe).
#pragma once

#include "rirazuz/core/view_history.h"

#include <QIcon>
#include <QSize>
#include <QString>
#include <QToolBar>

#include <map>
#include <optional>
#include <vector>

class QAction;
class QWidget;
class Session;

// Registers the pictures of the viewer (they live in a static library).
void initialiserImages();

// The hint and picture index of tool button `numero` (1 to 15).
QString bulleBouton(int numero);
QIcon imageBouton(int numero);
// A push button of a tool bar, named "ToolButton" + numero.
QAction* ajouterBouton(QToolBar* barre, int numero, QSize taille);
// A separator of a given width.
void ajouterSeparateur(QToolBar* barre, const QString& nom, int largeur);

// The tool bar of one kind of view.
struct ConfigBarre {
    rirazuz::Commande vue =
        rirazuz::Commande::CDH;  // recorded in the history when the main window has its button
    int boutonPropre = 4;        // shown pressed and disabled
    std::vector<int> boutons;    // left to right; 0 stands for the separator
    QSize tailleBouton{67, 41};
    int largeurSeparateur = 0;
    QString nomSeparateur = QStringLiteral("ToolButton16");
    bool suivanteCarte = false;      // "Suivante" by the factor map's rule
    bool syntheseVersLaFin = false;  // "Synthèse" puts the position on the last entry
    bool syntheseFerme = true;       // "Synthèse" closes the view
    bool commandeFerme = true;       // a command button closes the view before the command runs

    // The tool bar of each view of the viewer.
    static ConfigBarre pour(rirazuz::Commande vue);
};

class BarreVue : public QToolBar {
    Q_OBJECT

public:
    BarreVue(Session& session, QWidget* vue, ConfigBarre config);

    const ConfigBarre& config() const { return config_; }
    // The button of that number, nullptr when the view does not hold it.
    QAction* bouton(int numero) const;

    // Entry rule, first step of the view's show: the buttons take the
    // states of the main window's commands, the view records itself, and
    // "Suivante" is set.
    void entree();
    // Exit rule, at every close of the view: at position 0 the history
    // restarts.
    void sortie();

public slots:
    void ToolButton1Click();   // "Précédente"
    void ToolButton2Click();   // "Suivante"
    void ToolButton3Click();   // "Synthèse"
    void ToolButton10Click();  // "Rapport"
    // Buttons 4 to 9, 11 to 15: the main window's command of that view.
    void commande(rirazuz::Commande c);

protected:
    // The separator gives up width, down to none, so that every button of
    // a view narrower than the bar's buttons and separator stays on the bar
    // (none hidden behind the bar's "»").
    void resizeEvent(QResizeEvent* event) override;

private:
    // "Précédente" and "Suivante": closes the view, then shows the stored
    // view, if any.
    void aller(std::optional<rirazuz::Commande> cible);

    Session& session_;
    QWidget* vue_;
    ConfigBarre config_;
    std::map<int, QAction*> boutons_;
};
