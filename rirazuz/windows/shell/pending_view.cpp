#include "pending_view.h"

#include "widgets/window_text.h"
#include "viewer_style.h"

#include <QLabel>
#include <QVBoxLayout>

using rirazuz::Commande;

QString VueEnAttente::titreVue(Commande c) {
    switch (c) {
        case Commande::CDH:
            return u8("Arbres de la Classification Descendante Hiérarchique");
        case Commande::AFC:
            return u8("Analyse Factorielle des Correspondances");
        case Commande::Uce:
            return u8("UCE Caractéristiques");
        case Commande::Secteurs:
            return u8("Représentations en Secteurs");
        case Commande::Presences:
            return u8("Présences significatives");
        case Commande::CAH:
            return u8("Arbres de la Classification Ascendante Hiérarchique");
        case Commande::FormesCompletes:
            return u8("Dictionnaire des Formes Complètes");
        case Commande::FormesReduites:
            return u8("Dictionnaire des Formes Réduites");
        case Commande::Segments:
            return u8("Segments répétés");
        case Commande::Cles:
            return u8("Clés catégorielles");
        case Commande::Absences:
            return u8("Absences significatives");
        // Neither command is registered below, so both leave the switch and get the empty title.
        case Commande::Synthese:
        case Commande::Rapport:
            break;
    }
    return {};
}

VueEnAttente::VueEnAttente(Session& session, const DemandeVue& demande, QWidget* parent)
    : TVue(session, demande, parent) {
    setObjectName(QStringLiteral("VueEnAttente%1").arg(rirazuz::numeroBouton(demande.vue)));
    // The session's caption is read once, here; a later change of legende does not reach a window
    // already made.
    setWindowTitle(titreVue(demande.vue) + u8(" - ") + session.legende);
    auto* centre = new QWidget(this);
    fondUni(centre, Qt::white);
    auto* texte =
        new QLabel(titreVue(demande.vue) + u8("\n\nCette vue n'est pas encore disponible."), centre);
    texte->setObjectName(QStringLiteral("Texte"));
    texte->setAlignment(Qt::AlignCenter);
    texte->setFont(policeVue(13));
    auto* l = new QVBoxLayout(centre);
    l->addWidget(texte);
    setCentralWidget(centre);
}

void enregistrerVuesEnAttente(Session& session) {
    // Assigning through the map replaces a maker already present, so a command's own maker has to
    // be registered after this call to take effect. The lambda captures nothing: the session and
    // the request come with each call, and the new view has no parent, which leaves its ownership
    // to the caller.
    for (Commande c : {Commande::CDH, Commande::AFC, Commande::Uce, Commande::Secteurs, Commande::Presences,
                       Commande::CAH, Commande::FormesCompletes, Commande::FormesReduites, Commande::Segments,
                       Commande::Cles, Commande::Absences})
        session.fabriques[c] = [](Session& s, const DemandeVue& d) -> TVue* {
            return new VueEnAttente(s, d);
        };
}
