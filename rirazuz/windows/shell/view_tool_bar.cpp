/*
 * Builds the tool bar of a view from a table of layouts and turns its clicks into steps through
 * the session's view history and into commands. ConfigBarre::pour gives the layout, the BarreVue
 * constructor makes and connects the buttons, entree sets their states when the view shows, and
 * sortie applies the history's exit rule when it closes. Handlers that move the history position
 * do so before closing the view, because the close runs sortie; the command comes last, through a
 * session reference held locally. From 4 on, a button's number is also cast to a Commande, so the
 * two numberings must stay aligned.
 */
#include "view_tool_bar.h"

#include <QResizeEvent>

#include <algorithm>

#include "session.h"
#include "widgets/window_text.h"
#include "viewer_style.h"

#include <QAction>
#include <QLayout>
#include <QToolButton>
#include <QWidget>

using rirazuz::Commande;

namespace {

struct Bouton {
    int numero;
    const char* bulle;
    int image;
};

// Looked up by numero, so the order of the rows is free; image is the index that goes into the
// picture's file name.
const Bouton kBoutons[] = {
    {1, "Précédente", 0},
    {2, "Suivante", 1},
    {3, "Synthèse", 2},
    {4, "Classification descendante hiérarchique", 3},
    {5, "Analyse factorielle des correspondances", 4},
    {6, "u.c.e. caractéristiques", 5},
    {7, "Représentation en secteurs", 6},
    {8, "Formes caractéristiques", 7},
    {9, "Classification ascendante hiérarchique", 8},
    {10, "Rapport", 9},
    {11, "Dictionnaires", 10},
    {12, "Formes réduites", 11},
    {13, "Segments répétés", 12},
    {14, "Clés catégorielles", 13},
    {15, "Absences significatives", 14},
};

// Gives nullptr for a number without a row, such as the 0 that marks a separator; callers must
// test for it.
const Bouton* trouver(int numero) {
    for (const Bouton& b : kBoutons)
        if (b.numero == numero) return &b;
    return nullptr;
}

}  // namespace

// Kept outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one.
static void enregistrerImages() { Q_INIT_RESOURCE(rirazuz); }

void initialiserImages() {
    // The initialiser of a local static runs once, so later calls cost only a check.
    static const bool faite = (enregistrerImages(), true);
    (void)faite;
}

QString bulleBouton(int numero) {
    const Bouton* b = trouver(numero);
    return b ? u8(b->bulle) : QString();
}

QIcon imageBouton(int numero) {
    initialiserImages();
    const Bouton* b = trouver(numero);
    if (!b) return {};
    // The index is padded to two digits: button 4 has index 3 and loads "bouton03.png".
    return QIcon(QStringLiteral(":/rirazuz/bouton%1.png").arg(b->image, 2, 10, QLatin1Char('0')));
}

QAction* ajouterBouton(QToolBar* barre, int numero, QSize taille) {
    QAction* a = barre->addAction(imageBouton(numero), bulleBouton(numero));
    a->setObjectName(QStringLiteral("ToolButton%1").arg(numero));
    a->setToolTip(bulleBouton(numero));
    // The bar creates the widget for the action itself, so it has to be fetched back to fix its
    // size; it takes the same object name as the action.
    if (QWidget* w = barre->widgetForAction(a)) {
        w->setFixedSize(taille);
        w->setObjectName(QStringLiteral("ToolButton%1").arg(numero));
    }
    return a;
}

void ajouterSeparateur(QToolBar* barre, const QString& nom, int largeur) {
    // A plain widget rather than QToolBar's own separator, so that its width can be set here and
    // changed later by resizeEvent, which finds it by this name.
    auto* espace = new QWidget(barre);
    espace->setObjectName(nom);
    espace->setFixedSize(largeur, 1);
    barre->addWidget(espace);
}

ConfigBarre ConfigBarre::pour(Commande vue) {
    const std::vector<int> principale = {1, 2, 0, 3, 4, 5, 6, 8, 9, 11, 10};
    const std::vector<int> longue = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
    const std::vector<int> absences = {1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
    const std::vector<int> secteurs = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
    enum : unsigned { VersLaFin = 1, Carte = 2, SeparateurBouton12 = 4, ResteOuverte = 8 };
    struct Ligne {
        Commande vue;
        int boutonPropre;
        // Refers to the local vectors above, so the table must not outlive this call, for instance
        // by becoming static; the chosen list is copied into the result.
        const std::vector<int>& boutons;
        QSize taille;
        int separateur;
        unsigned drapeaux;
    };
    // VersLaFin: "Synthèse" puts the position on the last entry; Carte:
    // "Suivante" by the factor map's rule; ResteOuverte: neither "Synthèse"
    // nor a command button closes the view.
    const Ligne table[] = {
        {Commande::CAH, 9, principale, {67, 41}, 94, 0},
        {Commande::CDH, 4, principale, {67, 41}, 102, 0},
        {Commande::FormesCompletes, 11, principale, {48, 41}, 92, VersLaFin},
        {Commande::FormesReduites, 11, longue, {40, 35}, 0, VersLaFin},
        {Commande::Presences, 8, principale, {59, 41}, 78, VersLaFin},
        {Commande::Absences, 15, absences, {45, 35}, 23, VersLaFin | SeparateurBouton12 | ResteOuverte},
        {Commande::Uce, 6, principale, {64, 41}, 94, 0},
        {Commande::AFC, 5, principale, {67, 41}, 94, VersLaFin | Carte},
        {Commande::Secteurs, 7, secteurs, {51, 35}, 23, SeparateurBouton12},
        {Commande::Cles, 14, longue, {39, 35}, 0, VersLaFin},
        {Commande::Segments, 13, longue, {36, 35}, 0, 0},
    };
    // A view without a row in the table keeps the defaults and an empty button list, which gives a
    // bar with no buttons.
    ConfigBarre c;
    c.vue = vue;
    for (const Ligne& l : table) {
        if (l.vue != vue) continue;
        c.boutonPropre = l.boutonPropre;
        c.boutons = l.boutons;
        c.tailleBouton = l.taille;
        c.largeurSeparateur = l.separateur;
        // The separator can take this name without a clash because none of the button lists holds
        // 12.
        if (l.drapeaux & SeparateurBouton12) c.nomSeparateur = QStringLiteral("ToolButton12");
        c.syntheseVersLaFin = l.drapeaux & VersLaFin;
        c.suivanteCarte = l.drapeaux & Carte;
        c.syntheseFerme = c.commandeFerme = !(l.drapeaux & ResteOuverte);
    }
    return c;
}

void BarreVue::resizeEvent(QResizeEvent* event) {
    // Finds nothing when the layout has no 0 in its list; the separator step is then skipped.
    QWidget* espace = findChild<QWidget*>(config_.nomSeparateur, Qt::FindDirectChildrenOnly);
    if (espace && config_.largeurSeparateur > 0) {
        int boutons = 0;
        for (const auto& [n, a] : boutons_)
            if (const QWidget* w = widgetForAction(a)) boutons += w->width();
        const QMargins m = contentsMargins();
        const QMargins l = layout()->contentsMargins();
        // Some pixels kept for the bar's own frame and item margins.
        const int libre = event->size().width() - m.left() - m.right() - l.left() - l.right() - boutons - 16;
        // For the CAH bar, 10 buttons of 67 take 670. At a width of 740, with no layout margins,
        // 740 - 5 - 670 - 16 leaves 49, so the separator shrinks from 94 to 49; at 691 or less it
        // is 0, and from 785 it has its full width.
        const int largeur = std::clamp(libre, 0, config_.largeurSeparateur);
        if (espace->width() != largeur) espace->setFixedSize(largeur, 1);
    }
    QToolBar::resizeEvent(event);
}

BarreVue::BarreVue(Session& session, QWidget* vue, ConfigBarre config)
    : QToolBar(vue), session_(session), vue_(vue), config_(std::move(config)) {
    setObjectName(QStringLiteral("ToolBar1"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(28, 28));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFixedHeight(41);
    setContentsMargins(5, 0, 0, 0);
    layout()->setSpacing(0);
    fondUni(this, kCouleurMenu);
    // Reads the member, since the config parameter has already been moved from.
    for (int n : config_.boutons) {
        if (n == 0) {
            ajouterSeparateur(this, config_.nomSeparateur, config_.largeurSeparateur);
            continue;
        }
        QAction* a = ajouterBouton(this, n, config_.tailleBouton);
        boutons_[n] = a;
        // Disabled as well as checked, so a click can neither uncheck it nor ask for the view
        // already shown.
        if (n == config_.boutonPropre) {
            a->setCheckable(true);
            a->setChecked(true);
            a->setEnabled(false);
        }
        switch (n) {
            case 1:
                connect(a, &QAction::triggered, this, &BarreVue::ToolButton1Click);
                break;
            case 2:
                connect(a, &QAction::triggered, this, &BarreVue::ToolButton2Click);
                break;
            case 3:
                connect(a, &QAction::triggered, this, &BarreVue::ToolButton3Click);
                break;
            case 10:
                connect(a, &QAction::triggered, this, &BarreVue::ToolButton10Click);
                break;
            // The number is captured as a command by value, so one slot serves all the remaining
            // buttons.
            default: {
                const Commande c = static_cast<Commande>(n);
                connect(a, &QAction::triggered, this, [this, c] { commande(c); });
            }
        }
    }
}

QAction* BarreVue::bouton(int numero) const {
    const auto it = boutons_.find(numero);
    return it == boutons_.end() ? nullptr : it->second;
}

void BarreVue::entree() {
    // Every command button follows the state of its command, so that a view
    // whose files are missing cannot be asked for from here either.
    for (auto& [n, a] : boutons_) {
        // "Précédente" and "Suivante" depend on the history and are set below, "Synthèse" is left
        // as it is, and the view's own button must stay disabled.
        if (n <= 3 || n == config_.boutonPropre) continue;
        a->setEnabled(session_.actif(static_cast<Commande>(n)));
    }
    // Recorded before "Suivante" is judged, so that the answer takes this view into account.
    session_.historique.entreeVue(config_.vue);
    const rirazuz::HistoriqueVues& h = session_.historique;
    if (QAction* suivante = bouton(2))
        suivante->setEnabled(config_.suivanteCarte ? h.suivanteActiveCarte() : h.suivanteActive());
    // Enabled even when no earlier view is stored: the click then just closes the view.
    if (QAction* precedente = bouton(1)) precedente->setEnabled(true);
}

void BarreVue::sortie() { session_.historique.sortieVue(); }

// The target is worked out as the argument, so the history has already moved when aller closes the
// view and sortie looks at the position.
void BarreVue::ToolButton1Click() { aller(session_.historique.precedente()); }

void BarreVue::ToolButton2Click() { aller(session_.historique.suivante()); }

void BarreVue::aller(std::optional<Commande> cible) {
    // The view may be deleted by its close: the session is kept aside.
    Session& session = session_;
    vue_->close();
    if (cible) session.commander(*cible);
}

void BarreVue::ToolButton3Click() {
    // Must come before the close, since sortie restarts the history when the position is 0.
    if (config_.syntheseVersLaFin) session_.historique.versLaFin();
    Session& session = session_;
    if (config_.syntheseFerme) vue_->close();
    session.commander(Commande::Synthese);
}

// Unlike the other commands, this one leaves the history position alone and closes the view
// whatever commandeFerme says.
void BarreVue::ToolButton10Click() {
    Session& session = session_;
    vue_->close();
    session.commander(Commande::Rapport);
}

void BarreVue::commande(Commande c) {
    // Done for every layout, whereas "Synthèse" does it only where syntheseVersLaFin is set.
    session_.historique.versLaFin();
    Session& session = session_;
    // False for the Absences layout, whose view stays open while the command runs.
    if (config_.commandeFerme) vue_->close();
    session.commander(c);
}
